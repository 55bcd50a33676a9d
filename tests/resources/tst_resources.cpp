// The built-in resource tree: every image that a style sheet or the code
// names is there, decodes as a PNG and has the size it is drawn at; the paths
// the program names without shipping stay absent; nothing unread is shipped;
// and the images come out byte for byte the same on every run.

#include "../../widgets/kit/dialogsheets.h"
#include "kv260style.h"
#include "kvresources.h"
#include "sceneimage.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every path the tests build or strip begins with this prefix. mid(imageFolder.size()) turns
// ":/Res_KV510/Images/logo.png" back into "logo.png", so the trailing slash has to stay.
const QString imageFolder = QStringLiteral(":/Res_KV510/Images/");

// The size each image is drawn at. Stretched plates and backgrounds have the
// size of the control they fill (as the layout gives it, which for the check
// boxes and radio buttons that size their indicator to themselves is the
// widget's own size); handles and marks have their natural size.
const QHash<QString, QSize> &intendedSizes()
{
    // Built once, on the first call. The keys are bare file names, so referencedImage strips
    // imageFolder before looking a path up. A referenced image with no entry here fails that test
    // instead of slipping through unchecked.
    static const QHash<QString, QSize> sizes = {
        // Title bar.
        {"top_small_but.png", {27, 22}}, {"top_small_but_click.png", {27, 22}},
        {"top_big_but.png", {27, 22}}, {"top_big_but_click.png", {27, 22}},
        {"narrow.png", {27, 22}}, {"narrow_click.png", {27, 22}},
        {"top_close_but.png", {27, 22}}, {"top_close_but_click.png", {27, 22}},
        {"save_but.png", {70, 22}}, {"save_but_click.png", {70, 22}}, {"save_but2.png", {70, 22}},
        {"Set_but.png", {60, 22}}, {"Set_but_click.png", {60, 22}},
        {"refresh_ico.png", {26, 26}}, {"refresh_ico_move.png", {26, 26}}, {"refresh_ico_no.png", {26, 26}},
        {"ununited_but.png", {127, 26}}, {"connected_but.png", {127, 26}},
        {"playsoure_off.png", {20, 20}}, {"playsoure_on.png", {20, 20}},
        {"dropDown.png", {20, 20}}, {"dropDown_click.png", {20, 20}},
        // Backgrounds and decorations.
        {"bg_img.png", {1200, 700}}, {"title.png", {1202, 56}}, {"logo.png", {190, 56}},
        {"bg2.png", {1200, 404}}, {"bg3.png", {1021, 386}}, {"sound_bg.png", {962, 26}},
        {"DEQ_bg_2.png", {364, 159}}, {"DEQ_bg_3.png", {364, 217}}, {"DEQ_line.png", {1187, 3}},
        {"CH_line.png", {2, 231}}, {"CH_short_cross_line.png", {100, 3}}, {"EQ_line.png", {2, 170}},
        {"indicate_img.png", {20, 6}},
        // EQ page.
        {"EQ_pass.png", {37, 25}}, {"EQ_pass_click.png", {37, 25}},
        {"DQE_M1_but.png", {36, 36}}, {"DQE_M1_but_move.png", {36, 36}}, {"DQE_M1_but_click.png", {36, 36}},
        {"EQ_light_line.png", {57, 39}}, {"EQ_light_line_checked.png", {57, 39}},
        {"dB_but.png", {38, 22}}, {"dB_but_move.png", {38, 22}}, {"dB_but_click.png", {38, 22}},
        {"DEQ_LS.png", {32, 18}}, {"DEQ_LS_move.png", {32, 18}}, {"DEQ_LS_click.png", {32, 18}},
        {"EQ_circle.png", {10, 10}}, {"EQ_circle_click.png", {10, 10}},
        {"EQ_scale.png", {16, 77}}, {"EQ_slider.png", {16, 16}}, {"EQ_slider_click.png", {16, 16}},
        {"arrow_left.png", {13, 14}}, {"arrow_left_click.png", {13, 14}},
        {"arrow_right.png", {13, 14}}, {"arrow_right_click.png", {13, 14}},
        // Crossover panels.
        {"left_but.png", {20, 20}}, {"left_but_move.png", {20, 20}}, {"left_but_click.png", {20, 20}},
        {"right_but.png", {20, 20}}, {"right_but_move.png", {20, 20}}, {"right_but_click.png", {20, 20}},
        {"channel_scale.png", {79, 16}},
        // Dynamic EQ and input sensitivity.
        {"DEQ_V_but.png", {58, 22}}, {"DEQ_V_but_move.png", {58, 22}}, {"DEQ_V_but_click.png", {58, 22}},
        {"DEQ_work_but.png", {86, 22}}, {"DEQ_work_but_move.png", {86, 22}}, {"DEQ_work_click.png", {86, 22}},
        {"DEQ_but.png", {78, 22}}, {"DEQ_but_move.png", {78, 22}}, {"DEQ_but_click.png", {78, 22}},
        {"help_but.png", {18, 18}}, {"help_but_click.png", {18, 18}},
        // Channel strips and main volume.
        {"CH_but.png", {100, 26}}, {"CH_but_move.png", {100, 26}}, {"CH_but_click.png", {100, 26}},
        {"CH_but_link.png", {100, 26}}, {"CH_scale.png", {76, 116}}, {"volume_scale.png", {73, 121}},
        {"CH_slider.png", {40, 18}}, {"CH_slider_click.png", {40, 18}},
        {"voice_but.png", {20, 20}}, {"voice_but_click.png", {20, 20}}, {"phase_bg.png", {34, 22}},
        {"unit_select_but.png", {20, 20}}, {"unit_select_but_move.png", {20, 20}},
        {"unit_select_but_click.png", {20, 20}},
        // Delay panel and listener pad.
        {"car_img.png", {72, 145}}, {"delay_dot.png", {24, 24}}, {"delay_dot_click.png", {24, 24}},
        {"speaker_bg.png", {116, 158}}, {"speaker_but.png", {22, 22}}, {"speaker_waves.png", {288, 64}},
        {"horn1.png", {22, 22}}, {"horn2.png", {22, 22}}, {"horn3.png", {22, 22}}, {"horn4.png", {22, 22}},
        {"channel_but.png", {125, 24}}, {"channel_but_move.png", {125, 24}}, {"channel_but_click.png", {125, 24}},
        {"delay_but.png", {125, 24}}, {"delay_but_move.png", {125, 24}}, {"delay_but_click.png", {125, 24}},
        {"output_return.png", {90, 36}}, {"output_return_move.png", {90, 36}},
        {"output_return_click.png", {90, 36}},
        // Dialogs.
        {"small_close.png", {27, 22}}, {"small_close_move.png", {27, 22}},
        {"close_but.png", {27, 22}}, {"close_but_click.png", {27, 22}},
        {"confirm_but.png", {98, 36}}, {"confirm_but_click.png", {98, 36}},
        {"round_but.png", {36, 36}}, {"round_but_click.png", {36, 36}},
        {"route_bg.png", {547, 213}},
        {"route_but.png", {48, 26}}, {"route_but_move.png", {48, 26}}, {"route_but_click.png", {48, 26}},
    };
    return sizes;
}

// The images of the main window's style sheet.
const QStringList mainSheetImages = {
    "arrow_left.png", "arrow_left_click.png", "arrow_right.png", "arrow_right_click.png", "bg2.png", "bg3.png",
    "bg_img.png", "car_img.png", "CH_but.png", "CH_but_click.png", "CH_but_link.png", "CH_but_move.png",
    "CH_line.png", "CH_scale.png", "CH_short_cross_line.png", "CH_slider.png", "CH_slider_click.png",
    "channel_but.png", "channel_but_click.png", "channel_but_move.png", "channel_scale.png", "connected_but.png",
    "dB_but.png", "dB_but_click.png", "dB_but_move.png", "delay_but.png", "delay_but_click.png",
    "delay_but_move.png", "delay_dot.png", "delay_dot_click.png", "DEQ_bg_2.png", "DEQ_bg_3.png", "DEQ_but.png",
    "DEQ_but_click.png", "DEQ_but_move.png", "DEQ_line.png", "DEQ_LS.png", "DEQ_LS_click.png", "DEQ_LS_move.png",
    "DEQ_V_but.png", "DEQ_V_but_click.png", "DEQ_V_but_move.png", "DEQ_work_but.png", "DEQ_work_but_move.png",
    "DEQ_work_click.png", "DQE_M1_but.png", "DQE_M1_but_click.png", "DQE_M1_but_move.png", "dropDown.png",
    "dropDown_click.png", "EQ_circle.png", "EQ_circle_click.png", "EQ_light_line.png",
    "EQ_light_line_checked.png", "EQ_line.png", "EQ_pass.png", "EQ_pass_click.png", "EQ_scale.png",
    "EQ_slider.png", "EQ_slider_click.png", "help_but.png", "help_but_click.png", "horn1.png", "horn2.png",
    "horn3.png", "horn4.png", "indicate_img.png", "left_but.png", "left_but_click.png", "left_but_move.png",
    "logo.png", "narrow.png", "narrow_click.png", "output_return.png", "output_return_click.png",
    "output_return_move.png", "phase_bg.png", "playsoure_off.png", "playsoure_on.png", "refresh_ico.png",
    "refresh_ico_move.png", "refresh_ico_no.png", "right_but.png", "right_but_click.png", "right_but_move.png",
    "save_but.png", "save_but_click.png", "Set_but.png", "Set_but_click.png", "sound_bg.png", "speaker_bg.png",
    "speaker_but.png", "title.png", "top_big_but.png", "top_big_but_click.png", "top_close_but.png",
    "top_close_but_click.png", "top_small_but.png", "top_small_but_click.png", "unit_select_but.png",
    "unit_select_but_click.png", "unit_select_but_move.png", "ununited_but.png", "voice_but.png",
    "voice_but_click.png", "volume_scale.png",
};

// Images that code reads outside the main sheet: the title-bar logo, the
// routing button, the channel strip's scale, the listener pad's waves, the
// preset dialog, the routing dialog, and the dialogs' close buttons.
const QStringList codeImages = {
    "logo.png", "save_but2.png", "CH_scale.png", "speaker_waves.png", "confirm_but.png", "confirm_but_click.png",
    "round_but.png", "round_but_click.png", "route_bg.png", "route_but.png", "route_but_move.png",
    "route_but_click.png", "small_close.png", "small_close_move.png", "delay_dot.png", "delay_dot_click.png",
    "close_but.png", "close_but_click.png",
};

// Paths that code names and the tree leaves out on purpose: a missing image
// simply draws nothing.
const QStringList absentPaths = {
    ":/Res_KV510/Images/ON.png",
    ":/Res_KV510/Images/OFF.png",
    ":/Res_KV510/Images/CH_scale_long.png",
};

// Every resource path written as url(...) in a style sheet.
QStringList urlsIn(const QString &sheet)
{
    // Allows blanks and one optional single or double quote on each side. The lazy capture stops
    // before a closing quote, a blank or ')'. For example, url( ":/a.png" ) captures ":/a.png".
    // The pattern is static, so it is compiled only once.
    static const QRegularExpression url(QStringLiteral(R"(url\(\s*["']?([^"')]+?)["']?\s*\))"));
    QStringList paths;
    // Matches come in sheet order, and repeats are kept. styleSheetUrls compares the result as an
    // ordered list.
    auto it = url.globalMatch(sheet);
    while (it.hasNext())
        paths << it.next().captured(1);
    return paths;
}

// Pairs the label used in test-row names with the sheet text that urlsIn scans.
struct Sheet
{
    QString owner;
    QString text;
};

// The style sheets of the forms and dialogs, as the program sets them. Each
// joins this list as it is written; every url(...) in it is then checked like
// the lists above.
QVector<Sheet> styleSheets()
{
    // Sheets are scanned in this order. A new sheet added here feeds referencedImage and
    // treeHoldsOnlyReadImages with no other change.
    return {
        {QStringLiteral("light dialog sheet"), kvLightDialogSheet()},
        {QStringLiteral("dark dialog sheet"), kvDarkDialogSheet()},
        {QStringLiteral("free-link dialog sheet"), kvFreeLinkDialogSheet()},
        {QStringLiteral("main window sheet"), KV260Style::baseSheet()},
    };
}

// Every image reference, as "where it comes from" -> resource path.
QVector<QPair<QString, QString>> references()
{
    // A path can appear more than once. For example, logo.png, CH_scale.png and the delay dots are
    // in both lists, and the main window sheet is scanned as well as listed. Only
    // treeHoldsOnlyReadImages folds the repeats into a set.
    QVector<QPair<QString, QString>> refs;
    for (const QString &name : mainSheetImages)
        refs.append({QStringLiteral("main sheet"), imageFolder + name});
    for (const QString &name : codeImages)
        refs.append({QStringLiteral("code"), imageFolder + name});
    for (const Sheet &sheet : styleSheets()) {
        for (const QString &path : urlsIn(sheet.text)) {
            // Sheet URLs that are deliberately absent are left out here, so referencedImage does
            // not fail on them. absentPath checks them instead.
            if (!absentPaths.contains(path))
                refs.append({sheet.owner, path});
        }
    }
    return refs;
}

} // namespace

// QtTest runs initTestCase first and then the slots in declaration order. Each *_data slot
// supplies the rows for the slot of the same name without the suffix.
class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void styleSheetUrls_data();
    void styleSheetUrls();

    void referencedImage_data();
    void referencedImage();

    void mainSheetUsesItsImages();

    void absentPath_data();
    void absentPath();

    void treeHoldsOnlyReadImages();

    void imagesAreReproducible();

    void factoryScene();
};

void TestResources::initTestCase()
{
    // Every later slot reads ":/" paths, so the tree is set up here before any of them runs. The
    // check after the repeated call confirms the folder is still there.
    kvInitResources();
    kvInitResources(); // a second call must be harmless
    QVERIFY(QFileInfo(QStringLiteral(":/Res_KV510/Images")).isDir());
}

void TestResources::styleSheetUrls_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("paths");

    // Two URLs on one line with no blanks must both come out, in order, with the rest of the rule
    // text ignored.
    QTest::newRow("one-line dialog sheet")
        << QStringLiteral(".title {background-color: #363738;}.close{background:url(:/Res_KV510/Images/"
                          "small_close.png);border:inset;}.close:pressed{background:url(:/Res_KV510/Images/"
                          "small_close_move.png);border:inset;}")
        << QStringList{":/Res_KV510/Images/small_close.png", ":/Res_KV510/Images/small_close_move.png"};
    // The \s* on each side of the pattern must drop the blanks around the path.
    QTest::newRow("blanks inside the parentheses")
        << QStringLiteral("QSlider::groove { border-image:url( :/Res_KV510/Images/CH_scale.png ) ;}")
        << QStringList{":/Res_KV510/Images/CH_scale.png"};
    // Both kinds of quote are stripped, and matching continues across newlines.
    QTest::newRow("quoted, multi-line")
        << QStringLiteral("#background {\n  border-image: url(\":/Res_KV510/Images/route_bg.png\");\n}\n"
                          ".x { image: url(':/Res_KV510/Images/EQ_slider.png'); }")
        << QStringList{":/Res_KV510/Images/route_bg.png", ":/Res_KV510/Images/EQ_slider.png"};
    // A sheet without url(...) gives an empty list, not a list holding one empty string.
    QTest::newRow("no image") << QStringLiteral("QWidget { color: white; }") << QStringList{};
}

void TestResources::styleSheetUrls()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, paths);
    QCOMPARE(urlsIn(sheet), paths);
}

void TestResources::referencedImage_data()
{
    QTest::addColumn<QString>("path");
    for (const auto &ref : references())
        QTest::newRow(qPrintable(ref.first + QStringLiteral(": ") + ref.second.mid(imageFolder.size())))
            << ref.second;
}

void TestResources::referencedImage()
{
    QFETCH(QString, path);
    // Existence is checked first, so a missing file reports itself instead of failing later as an
    // unreadable format.
    QVERIFY2(QFile::exists(path), qPrintable(path + QStringLiteral(" is not in the tree")));

    QImageReader reader(path);
    // The format is judged from the bytes, not the .png suffix. A file of another format named
    // .png therefore fails the next comparison.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));

    // Strips the folder prefix to get the key used in intendedSizes.
    const QString name = path.mid(imageFolder.size());
    QVERIFY2(intendedSizes().contains(name), qPrintable(name + QStringLiteral(" has no intended size")));
    // The size must match exactly, in pixels. An image scaled even by one pixel fails here.
    QCOMPARE(image.size(), intendedSizes().value(name));
}

void TestResources::mainSheetUsesItsImages()
{
    // The window's sheet names exactly the images listed for it: none
    // forgotten in the sheet, none in the list that the sheet no longer uses.
    const QString sheet = KV260Style::baseSheet();
    // An empty sheet fails here with a plain message, before the set comparison below.
    QVERIFY(!sheet.isEmpty());
    QSet<QString> inSheet;
    for (const QString &path : urlsIn(sheet)) {
        // Any URL outside imageFolder fails here. Stripping the prefix from such a URL would give
        // a wrong name for the set.
        QVERIFY2(path.startsWith(imageFolder), qPrintable(path));
        inSheet.insert(path.mid(imageFolder.size()));
    }
    // Both sides are sets, so only membership counts, not order or repetition in the sheet.
    const QSet<QString> listed(mainSheetImages.begin(), mainSheetImages.end());
    QCOMPARE(inSheet, listed);
}

void TestResources::absentPath_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : absentPaths)
        QTest::newRow(qPrintable(path)) << path;
}

void TestResources::absentPath()
{
    QFETCH(QString, path);
    // The file must be missing from the tree.
    QVERIFY(!QFile::exists(path));
    // Loading the path must also give a null image, which is what code naming these paths
    // receives.
    QVERIFY(QImage(path).isNull());
}

void TestResources::treeHoldsOnlyReadImages()
{
    // Gathers every referenced full path. Repeats from references() collapse here.
    QSet<QString> read;
    for (const auto &ref : references())
        read.insert(ref.second);

    QStringList unread;
    QSet<QString> shipped;
    // QDir::Files without the Subdirectories flag lists only the files directly in the folder.
    QDirIterator it(QStringLiteral(":/Res_KV510/Images"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        shipped.insert(path);
        if (!read.contains(path))
            unread << path;
    }
    QVERIFY2(unread.isEmpty(), qPrintable(QStringLiteral("shipped but read by nothing: ") + unread.join(", ")));
    // unread being empty means every shipped file is read. Equal sizes then mean every read path
    // is also shipped, so the two sets are the same.
    QCOMPARE(shipped.size(), read.size());
}

void TestResources::imagesAreReproducible()
{
    // A fresh run of the generator must give the very bytes the tree was
    // built from: no time stamps, no chance, nothing taken from the machine.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under a sanitizer build, a leak report at the generator's exit would make its exit code
    // nonzero. Turning leak detection off keeps that from failing the test.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    generator.setProcessEnvironment(env);
    // KV_IMAGEGEN_PATH is a macro giving the generator's executable. It writes images into
    // <tmp>/Images and a .qrc file beside them.
    generator.start(QStringLiteral(KV_IMAGEGEN_PATH),
                    {QStringLiteral("--images"), dir.filePath(QStringLiteral("Images")), QStringLiteral("--qrc"),
                     dir.filePath(QStringLiteral("kv510.qrc"))});
    // Returns false on a 60-second timeout or a failed start.
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    // On failure, the generator's stderr becomes the test message.
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());

    int compared = 0;
    QDirIterator it(QStringLiteral(":/Res_KV510/Images"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        // Each shipped file is paired with the generated file of the same name. Extra files the
        // generator writes are never compared.
        QFile shipped(path), fresh(dir.filePath(QStringLiteral("Images/") + it.fileName()));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY2(fresh.open(QIODevice::ReadOnly), qPrintable(fresh.fileName()));
        // The comparison is byte for byte, so any embedded time stamp or random value shows up as
        // a difference.
        QVERIFY2(shipped.readAll() == fresh.readAll(), qPrintable(it.fileName() + QStringLiteral(" differs")));
        ++compared;
    }
    // Guards against passing with nothing compared, as would happen if the tree listed no files.
    QVERIFY(compared > 0);
}

namespace {
// The scene's records are packed: compare copies, never references into them.
template <typename T>
T copy(T v)
{
    // QCOMPARE takes its arguments by reference. Passing a packed field directly would bind a
    // reference to a possibly misaligned member, while a by-value copy is a properly aligned
    // temporary.
    return v;
}
} // namespace

void TestResources::factoryScene()
{
    QFile scene(QStringLiteral(":/Res_KV510/default.sce"));
    QVERIFY(scene.open(QIODevice::ReadOnly));
    const QByteArray bytes = scene.readAll();
    // The size and leading bytes are checked before decoding, so a wrong or replaced file fails
    // before the decoder sees it.
    QCOMPARE(bytes.size(), 3095);
    QVERIFY(bytes.startsWith("WR510"));

    // An empty optional means the decoder refused the bytes.
    const std::optional<SceneImage> image = kvSceneImageFromBytes(bytes);
    QVERIFY(image.has_value());
    // One expected routing value per channel, compared index by index with channels[c].
    const quint8 routing[6] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02};
    // One expected centre frequency per EQ band, in band order. QCOMPARE compares floats with its
    // usual fuzzy tolerance.
    const float centres[31] = {20,   25,   31.5f, 40,   50,   63,   80,   100,  125,   160,   200,
                               250,  315,  400,   500,  630,  800,  1000, 1250, 1600,  2000,  2500,
                               3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};
    for (int c = 0; c < 6; ++c) {
        const ChannelRecord &ch = image->channels[c];
        QCOMPARE(copy(ch.inputRouting), routing[c]);
        QCOMPARE(copy(ch.mute), quint8(0));
        QCOMPARE(copy(ch.phase), quint8(0));
        QCOMPARE(copy(ch.gain), 0.0f);
        QCOMPARE(copy(ch.delay), 0.0f);
        QCOMPARE(copy(ch.highPass.frequency), 19.6f);
        QCOMPARE(copy(ch.highPass.slopeType), quint8(3));
        QCOMPARE(copy(ch.highPass.curveType), quint8(0));
        QCOMPARE(copy(ch.lowPass.frequency), 20600.0f);
        QCOMPARE(copy(ch.lowPass.slopeType), quint8(3));
        QCOMPARE(copy(ch.lowPass.curveType), quint8(1));
        QCOMPARE(copy(ch.eqPass), quint8(0));
        for (int b = 0; b < 31; ++b) {
            QCOMPARE(copy(ch.eqBands[b].type), quint8(0));
            QCOMPARE(copy(ch.eqBands[b].frequency), centres[b]);
            QCOMPARE(copy(ch.eqBands[b].gain), 0.0f);
            QCOMPARE(copy(ch.eqBands[b].q), 1.0f);
        }
        // The deqBands array is compared as raw bytes over its whole sizeof. Every byte must be
        // zero, and no reference into the packed record is formed.
        const QByteArray deq(reinterpret_cast<const char *>(ch.deqBands), int(sizeof ch.deqBands));
        QCOMPARE(deq, QByteArray(int(sizeof ch.deqBands), '\0'));
    }
    // And the decoder accepts every value as it stands.
    QCOMPARE(kvSceneImageValues(*image).size(), 6 * 48);
}

// Runs the slots under a core application, with no GUI application created.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
