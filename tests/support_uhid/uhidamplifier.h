#pragma once

#include "uhiddevice.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace simamp {
class SimAmplifier;
}

namespace kvtest {

// The kernel front of a simulated amplifier: the amplifier logic of the
// in-process tests (simamp::SimAmplifier, simamp::KV260Amplifier) behind a
// uhid device, so the program reaches it through hidraw exactly as it reaches
// the amplifier on USB.
//   UHID_OUTPUT                -> amplifier->outputReport(report)
//   UHID_GET_REPORT of input   -> amplifier->takeInputReport(), handed back
//                                 with UHID_GET_REPORT_REPLY; a late answer
//                                 after its delay
//   no input report prepared   -> the request fails at once, as a device that
//   (a silent amplifier)          stalls it (holding it would keep the caller
//                                 in the kernel for uhid's 5 s)
//   UHID_SET_REPORT of feature -> amplifier->featureReport(report) (the
//                                 switch to the boot loader)
//   unplug()                   -> the amplifier unplugged, then UHID_DESTROY
// An amplifier that drops off by itself (its Unplug fault, or the switch) is
// destroyed in the kernel as well, and a late answer still waiting when the
// amplifier goes is never given: the caller's request ends with the device.
// The boot loader (simamp::SimBootLoader) plugs in the same way.
//
// Without an amplifier behind it output reports are only recorded and input
// reports fail.
class UhidAmplifier
{
public:
    // amplifier (not owned) may be null.
    explicit UhidAmplifier(simamp::SimAmplifier *amplifier,
                           UhidDevice::Config config = amplifierApplicationInterface());
    ~UhidAmplifier(); // unplugs
    UhidAmplifier(const UhidAmplifier &) = delete;
    UhidAmplifier &operator=(const UhidAmplifier &) = delete;

    // Plugs the amplifier in and creates the device in the kernel. False,
    // with *error, when it can't.
    bool plugIn(QString *error = nullptr);
    // Unplugs the amplifier, then removes the device from the kernel.
    void unplug();

    // The device's hidraw node once the kernel has made it; empty after timeoutMs.
    QString waitForHidraw(int timeoutMs = 10000) const { return m_device.waitForHidraw(timeoutMs); }
    // True while a late answer is being held back from the kernel.
    bool isHoldingAnswer() const { return m_holding.load() > 0; }

    // The kernel device, with the reports it handled (UhidDevice::events()).
    const UhidDevice &device() const { return m_device; }

private:
    void output(const QByteArray &report);
    UhidDevice::Answer inputReport(UhidDevice::ReportType type);
    quint16 setReport(UhidDevice::ReportType type, const QByteArray &report);
    void unplugFromHandler();
    void joinUnplugger();

    simamp::SimAmplifier *m_amplifier;
    UhidDevice m_device;
    std::atomic<int> m_holding{0};
    // An unplug, once started, is the only one until the next plugIn; the
    // handler thread can't remove its own device, so a helper thread does.
    std::mutex m_unplugMutex;
    bool m_unplugStarted = false;
    std::thread m_unplugger;
};

} // namespace kvtest
