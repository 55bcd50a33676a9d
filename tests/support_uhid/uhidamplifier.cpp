#include "uhidamplifier.h"

#include "simamplifier.h"

namespace kvtest {

UhidAmplifier::UhidAmplifier(simamp::SimAmplifier *amplifier, UhidDevice::Config config)
    : m_amplifier(amplifier), m_device(std::move(config))
{
    m_device.onOutput = [this](const QByteArray &report) { output(report); };
    m_device.onGetReport = [this](quint8, UhidDevice::ReportType type) { return inputReport(type); };
    m_device.onSetReport = [this](quint8, UhidDevice::ReportType type, const QByteArray &report) {
        return setReport(type, report);
    };
}

UhidAmplifier::~UhidAmplifier()
{
    unplug();
}

bool UhidAmplifier::plugIn(QString *error)
{
    joinUnplugger(); // the amplifier's own unplug must be over before the device comes back
    {
        std::lock_guard<std::mutex> lock(m_unplugMutex);
        m_unplugStarted = false;
    }
    if (m_amplifier)
        m_amplifier->plug();
    return m_device.plugIn(error);
}

void UhidAmplifier::unplug()
{
    {
        std::lock_guard<std::mutex> lock(m_unplugMutex);
        m_unplugStarted = true;
    }
    joinUnplugger();
    // The amplifier first: a late answer waiting for it gives up, so the
    // handler thread is free when the device goes.
    if (m_amplifier)
        m_amplifier->unplug();
    m_device.unplug();
}

void UhidAmplifier::joinUnplugger()
{
    std::thread unplugger;
    {
        std::lock_guard<std::mutex> lock(m_unplugMutex);
        unplugger = std::move(m_unplugger);
    }
    if (unplugger.joinable())
        unplugger.join();
}

// On the handler thread, which UhidDevice::unplug() joins: the removal runs
// on a thread of its own and the handler carries on until it is stopped.
void UhidAmplifier::unplugFromHandler()
{
    std::lock_guard<std::mutex> lock(m_unplugMutex);
    if (m_unplugStarted)
        return;
    m_unplugStarted = true;
    m_unplugger = std::thread([this] { m_device.unplug(); });
}

void UhidAmplifier::output(const QByteArray &report)
{
    if (!m_amplifier)
        return;
    m_amplifier->outputReport(report);
    if (!m_amplifier->isPlugged())
        unplugFromHandler();
}

quint16 UhidAmplifier::setReport(UhidDevice::ReportType type, const QByteArray &report)
{
    if (!m_amplifier || type != UhidDevice::ReportType::Feature)
        return 0;
    const bool taken = m_amplifier->featureReport(report);
    if (!m_amplifier->isPlugged())
        unplugFromHandler(); // switched away: the device goes after its answer
    return taken ? 0 : 5; // EIO
}

UhidDevice::Answer UhidAmplifier::inputReport(UhidDevice::ReportType type)
{
    if (!m_amplifier || type != UhidDevice::ReportType::Input)
        return UhidDevice::Answer::withError();
    const simamp::SimAmplifier::InputReport in = m_amplifier->takeInputReport();
    if (!in.ok) {
        if (m_amplifier->isPlugged())
            return UhidDevice::Answer::withError(); // silent: nothing to answer with
    } else if (in.delayMs <= 0) {
        return UhidDevice::Answer::withReport(in.report);
    } else {
        ++m_holding;
        const bool stillPlugged = m_amplifier->waitUnlessUnplugged(in.delayMs);
        --m_holding;
        if (stillPlugged)
            return UhidDevice::Answer::withReport(in.report);
    }
    // Gone before the answer: the request ends with the device.
    unplugFromHandler();
    return UhidDevice::Answer::hold();
}

} // namespace kvtest
