// The main form as designed: every control's name, class, parent, place,
// style class, text and state, and which of two overlapping siblings lies on
// top. The form is built on a bare host, as the window's constructor builds it.

#include "formcontrols.h"
#include "kvresources.h"
#include "mzwidget.h"
#include "ui_kv260form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QtTest>

// Each test function gets a freshly built form: init builds it on a new host and cleanup destroys
// it, so changes one test makes to a control (as retranslateSetsClassesAgain does) never reach the
// next. The controls belong to m_host; m_ui only points at them.
class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init();
    void cleanup();

    void everyControlOnceWithAUniqueName();
    void contract_data();
    void contract();
    void stacking_data();
    void stacking();
    void buttonsAndStates();
    void alignments();
    void windowItself();
    void retranslateSetsClassesAgain();

private:
    QWidget *control(const char *name) const;

    MZWidget *m_host = nullptr;
    Ui::KV260Form *m_ui = nullptr;
};

void TestMainForm::init()
{
    m_host = new MZWidget;
    m_ui = new Ui::KV260Form;
    m_ui->setupUi(m_host);
}

// m_ui goes first; the host's deletion then frees the controls it points at. Both pointers go back
// to null so a stale form is never reused.
void TestMainForm::cleanup()
{
    delete m_ui;
    m_ui = nullptr;
    delete m_host;
    m_host = nullptr;
}

// Searches the whole tree under the host, not just its direct children, and returns null when no
// control has that name.
QWidget *TestMainForm::control(const char *name) const
{
    return m_host->findChild<QWidget *>(QLatin1String(name));
}

// Each table row must pass two checks: its name appears nowhere earlier in the table, and exactly
// one widget in the built form carries it. The final count fixes the table's length, so a row that
// is dropped or added also fails.
void TestMainForm::everyControlOnceWithAUniqueName()
{
    QSet<QString> names;
    for (const FormControl &c : kFormControls) {
        QVERIFY2(!names.contains(QLatin1String(c.name)), c.name);
        names.insert(QLatin1String(c.name));
        const QList<QWidget *> found = m_host->findChildren<QWidget *>(QLatin1String(c.name));
        QVERIFY2(found.size() == 1, c.name);
    }
    QCOMPARE(names.size(), 243);
}

// Each row is named after its control, so a failure report says which control broke the contract.
void TestMainForm::contract_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kFormControls)); ++i)
        QTest::newRow(kFormControls[i].name) << i;
}

void TestMainForm::contract()
{
    QFETCH(int, row);
    const FormControl &c = kFormControls[row];
    QWidget *w = control(c.name);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(c.kind));
    QWidget *parent = w->parentWidget();
    QVERIFY(parent);
    if (parent->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        // A scroll area's content sits in its viewport, which sizes it.
        parent = parent->parentWidget();
    } else {
        QCOMPARE(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    }
    // For content inside a scroll area this compares the scroll area's name, because the viewport
    // in between always has the fixed name checked above.
    QCOMPARE(parent->objectName(), QString::fromLatin1(c.parent));

    const QVariant styleClass = w->property("class");
    // An empty style class in the table means the control must carry no class property at all.
    // Combination panels are the one exception.
    if (*c.styleClass)
        QCOMPARE(styleClass.toStringList(), QStringList{QString::fromLatin1(c.styleClass)});
    else if (!dynamic_cast<MZCombinationWidget *>(w))
        QVERIFY(!styleClass.isValid()); // panels may give themselves one

    // A null text in the table means a label or button must show an empty text. Any other kind of
    // control must have a null text in the table.
    const QString text = c.text ? QString::fromUtf8(c.text) : QString();
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), text);
    else
        QVERIFY2(!c.text, "a text on a control that shows none");

    QVERIFY(!w->isHidden()); // the form hides nothing; the window does
}

void TestMainForm::stacking_data()
{
    QTest::addColumn<QString>("under");
    QTest::addColumn<QString>("top");
    for (const auto &pair : kStacking)
        QTest::addRow("%s under %s", pair[0], pair[1]) << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
}

void TestMainForm::stacking()
{
    QFETCH(QString, under);
    QFETCH(QString, top);
    QWidget *u = m_host->findChild<QWidget *>(under);
    QWidget *t = m_host->findChild<QWidget *>(top);
    QVERIFY(u && t);
    // Stacking only has meaning between siblings, so both controls must share a parent before
    // their order is compared.
    QCOMPARE(u->parentWidget(), t->parentWidget());
    // Later among the parent's children means drawn later, on top.
    const QObjectList siblings = u->parentWidget()->children();
    QVERIFY(siblings.indexOf(t) > siblings.indexOf(u));
}

void TestMainForm::buttonsAndStates()
{
    for (const char *name : kFlatButtons) {
        auto *b = qobject_cast<QPushButton *>(control(name));
        QVERIFY2(b && b->isFlat(), name);
    }
    // The disconnect button is the one push button checked to be not flat, next to the
    // kFlatButtons list.
    QVERIFY(!qobject_cast<QPushButton *>(control("title_btn_disconnect"))->isFlat());
    for (const char *name : kCheckedAtStart)
        QVERIFY2(qobject_cast<QAbstractButton *>(control(name))->isChecked(), name);
    for (const char *name : kUncheckedAtStart)
        QVERIFY2(!qobject_cast<QAbstractButton *>(control(name))->isChecked(), name);

    QCOMPARE(m_ui->mainVolume_vslider_mainVolume->orientation(), Qt::Vertical);
    QCOMPARE(m_ui->title_btn_option->font().family(), QStringLiteral("黑体"));
    QVERIFY(m_ui->eqs_scrollArea_eqs->widgetResizable());
    QCOMPARE(m_ui->eqs_scrollArea_eqs->widget(), m_ui->scrollAreaWidgetContents);
    QVERIFY(m_ui->RadioButtonDSP->styleSheet().contains(QLatin1String("Images/ON.png")));
    QVERIFY(m_ui->main_widget_ch7->styleSheet().contains(QLatin1String("rgb(149, 149, 149)")));
    QVERIFY(m_ui->main_widget_ch1->styleSheet().isEmpty());
    QCOMPARE(m_ui->label_4->text(), QStringLiteral("参量\n均衡"));
}

void TestMainForm::alignments()
{
    // Any control that is neither a label nor a line edit gets an empty alignment. Such a name in
    // the three lists below therefore fails every comparison.
    auto alignment = [this](const char *name) -> Qt::Alignment {
        QWidget *w = control(name);
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->alignment();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->alignment();
        return {};
    };
    for (const char *name : kCentred)
        QVERIFY2(alignment(name) == Qt::AlignCenter, name);
    for (const char *name : kLeftCentred)
        QVERIFY2(alignment(name) == (Qt::AlignLeft | Qt::AlignVCenter), name);
    for (const char *name : kRightCentred)
        QVERIFY2(alignment(name) == (Qt::AlignRight | Qt::AlignVCenter), name);
}

// These are the host's own properties as setupUi leaves them, apart from any control.
void TestMainForm::windowItself()
{
    QCOMPARE(m_host->objectName(), QStringLiteral("KV260Form"));
    QCOMPARE(m_host->size(), QSize(1200, 2354));
    QCOMPARE(m_host->minimumSize(), QSize(200, 200));
    QCOMPARE(m_host->windowTitle(), QStringLiteral("Form"));
    // The one control above its container's top edge.
    QCOMPARE(m_ui->eqs_label_number->y(), -1);
}

// The class property and the text are first overwritten on purpose, so the comparisons only pass
// if retranslateUi sets both of them again, not merely if setupUi set them once.
void TestMainForm::retranslateSetsClassesAgain()
{
    m_ui->ais_btn_question->setProperty("class", QStringList{QStringLiteral("other")});
    m_ui->title_btn_save->setText(QStringLiteral("x"));
    m_ui->retranslateUi(m_host);
    QCOMPARE(m_ui->ais_btn_question->property("class").toStringList(), QStringList{QStringLiteral("qustion")});
    QCOMPARE(m_ui->title_btn_save->text(), QStringLiteral("保存"));
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
