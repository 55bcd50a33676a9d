// What the start command installs beside the program: the modprobe option
// that keeps the amplifier's output reports on the control pipe.

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The kernel's HID_QUIRK_NO_OUTPUT_REPORTS_ON_INTR_EP: hidraw then sends output
// reports as SET_REPORT on the control pipe, never on the interrupt-OUT endpoint.
constexpr quint32 NoOutputReportsOnInterruptEndpoint = 1u << 18;

QString sourceFile(const char *relative)
{
    return QStringLiteral(KV_SOURCE_DIR "/") + QLatin1String(relative);
}

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT
private slots:
    void usbhidQuirkForTheAmplifier();
};

void TestPackaging::usbhidQuirkForTheAmplifier()
{
    QFile conf(sourceFile("packaging/kv260-usbhid.conf"));
    QVERIFY2(conf.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(conf.fileName()));
    // One line that is not a comment: the option for usbhid, vendor:product:quirks.
    QStringList options;
    for (const QString &line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            options << t;
    }
    QCOMPARE(options.size(), 1);
    const QRegularExpression form(QStringLiteral("^options usbhid quirks=0x([0-9a-fA-F]{1,4}):0x([0-9a-fA-F]{1,4}):0x([0-9a-fA-F]{1,8})$"));
    const QRegularExpressionMatch m = form.match(options.first());
    QVERIFY2(m.hasMatch(), qPrintable(options.first()));
    QCOMPARE(m.captured(1).toUInt(nullptr, 16), 0x8888u);
    QCOMPARE(m.captured(2).toUInt(nullptr, 16), 0x1234u);
    QCOMPARE(m.captured(3).toUInt(nullptr, 16), NoOutputReportsOnInterruptEndpoint);
}

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
