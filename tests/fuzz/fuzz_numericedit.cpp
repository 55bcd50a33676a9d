// Text typed into the numeric edits, through their parsing and value
// pipeline, in the configurations the panels use.
//
// Input: a byte that picks the edit, a byte that picks its value before the
// typing, then the typed text (UTF-8).

#include "mzlineedit.h"

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

void delayEdit(MZLineEdit *e, int decimals, float maximum, float step)
{
    e->setDecimals(decimals);
    e->setRange(0.0f, maximum);
    e->setStep(step);
    e->mSetValue(1.0f);
    e->setSnapToStep(true);
}

// The edits of the channel strip, the EQ-point editor, the crossover panel
// and the delay panel, and one as constructed.
const std::function<void(MZLineEdit *)> kSetups[] = {
    [](MZLineEdit *) {},
    [](MZLineEdit *e) { // channel gain
        e->setRange(-60.0f, 0.0f);
        e->setSpecialValueText(-60.0f, QStringLiteral("关闭"));
    },
    [](MZLineEdit *e) { e->setRange(0.4f, 20.0f); },    // EQ Q
    [](MZLineEdit *e) { e->setRange(-12.0f, 12.0f); }, // EQ gain
    [](MZLineEdit *e) { // EQ frequency
        e->setRange(19.7f, 21000.0f);
        e->setDecimalsCallback([](float hz) { return hz < 10000.0f ? 1 : 0; });
        e->setStepCallback([](float hz) { return hz < 10000.0f ? 0.1f : 1.0f; });
    },
    [](MZLineEdit *e) { // crossover frequency
        e->setDecimals(1);
        e->setRange(19.6f, 20600.0f);
        e->setStep(0.1f);
        e->setStepCallback([](float hz) { return hz < 200.0f ? 0.1f : 100.0f; }); // finer steps down low
        e->setSpecialValueText(19.6f, QStringLiteral("OFF"));
        e->setSuffix(QStringLiteral("Hz"));
    },
    [](MZLineEdit *e) { delayEdit(e, 3, 20.0f, 0.023f); },            // ms
    [](MZLineEdit *e) { delayEdit(e, 2, 680.0f, 0.782f); },           // cm
    [](MZLineEdit *e) { delayEdit(e, 2, 267.71655f, 0.30787402f); }, // inch
};
constexpr int kSetupCount = int(sizeof(kSetups) / sizeof(kSetups[0]));

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    auto edit = std::make_unique<MZLineEdit>();
    kSetups[data[0] % kSetupCount](edit.get());
    // A value before the typing, somewhere around the edit's range.
    edit->mSetValue(float(int(data[1]) - 128) * 0.37f);
    edit->setText(QString::fromUtf8(reinterpret_cast<const char *>(data + 2), int(size - 2)));
    edit->mDealInput();
    if (!std::isfinite(edit->value()))
        std::abort(); // typing must never put a non-number into a setting
    edit->stepUp();
    edit->stepDown();
    if (!std::isfinite(edit->value()))
        std::abort();
    return 0;
}
