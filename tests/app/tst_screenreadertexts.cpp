// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"
#include "formfixture.h"
#include "headlessplot.h"
#include "plotter.h"
#include "screenreadertexts.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <exception>

using konchoida::TracePhase;

// Two kinds of tests share this class. The first two read the real form through Qt's accessibility
// interface, as a screen reader would. The others build a small window, a HeadlessPlot,
// SpokenCurves and ScreenReaderTexts of their own and drive the plotter tick by tick, so no timer
// decides what happens. init() still opens the form before those tests and before each data row,
// so a row starts from a form that no earlier row has touched.
class TestScreenReaderTexts : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void screenReaderTexts_data();
    void screenReaderTexts();
    void pictureDescriptionFollowsTheCurves();
    void aTickCostsTheSameHoweverManyCurves();
    void announcements_data();
    void announcements();
    void announcementsKeepTheirTexts();
};

// The row's tag is the object name of the control, which the test uses to find it. The names are
// compared character for character, so the double space and the blank after "[1000]" in Edit1's
// name belong to the expectation.
void TestScreenReaderTexts::screenReaderTexts_data()
{
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("labelledBy"); // the group box, as Qt relates its contents

    const QString brackets = QStringLiteral(
        "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení.");
    // In the order of focus, then the picture.
    QTest::newRow("Edit1") << QAccessible::EditableText
                           << "Zadejte horní hodnotu parametru  t [1000] " << brackets
                           << QStringList{"GroupBox1", "Label1"};
    QTest::newRow("Button1") << QAccessible::Button << "OK"
                             << "" << QStringList{"GroupBox1"};
    QTest::newRow("Button3") << QAccessible::Button << "Nové zadání"
                             << "" << QStringList{"GroupBox1"};
    QTest::newRow("Edit2") << QAccessible::EditableText << "Zadejte a [1000]" << brackets
                           << QStringList{"GroupBox1", "Label4"};
    QTest::newRow("Edit3") << QAccessible::EditableText << "Zadejte b [50]"
                           << "Vše funguje pro b<>0." << QStringList{"GroupBox1", "Label6"};
    QTest::newRow("Button4") << QAccessible::Button << "Přidat další graf"
                             << "" << QStringList{"GroupBox1"};
    // Button2 stands outside the group box, so nothing labels it, and the list is empty.
    QTest::newRow("Button2") << QAccessible::Button << "Konec"
                             << "" << QStringList();
    QTest::newRow("Image1") << QAccessible::Graphic << "Obrázek konchoidy"
                            << "Zatím není nakreslena žádná křivka." << QStringList();
}

void TestScreenReaderTexts::screenReaderTexts()
{
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, labelledBy);

    QWidget *widget = control(QTest::currentDataTag());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QStringList labels;
    // Each relation is a pair of an accessible interface and its relation flags; the object behind
    // the interface gives the name.
    for (const auto &relation : accessible->relations(QAccessible::Label))
        labels.append(relation.first->object()->objectName());
    // The order of the relations is no part of the test. Sorting them means a row has to list its
    // names in alphabetical order, the group box before the label.
    labels.sort();
    QCOMPARE(labels, labelledBy);
    // Nothing visible changed for it: no label gained an access key.
    for (const QString &label : labelledBy) {
        // GroupBox1 is in the lists too, but it is no QLabel: the cast gives null and it is passed
        // over.
        if (auto *shown = qobject_cast<QLabel *>(control(qPrintable(label))))
            QVERIFY(!shown->text().contains(u'&'));
    }
}

// Follows one picture through a finished curve, a second one being drawn, a third that interrupts
// it, and a start over. The curves stay listed in the order they were drawn, parted by semicolons,
// each with its own state.
void TestScreenReaderTexts::pictureDescriptionFollowsTheCurves()
{
    const auto described = [this] {
        return QAccessible::queryAccessibleInterface(image())->text(QAccessible::Description);
    };
    enter("3", "1000", "50");
    click("Button1");
    QTRY_COMPARE(phase(), TracePhase::Finished);
    QTRY_COMPARE(described(),
                 QStringLiteral("Nakreslená křivka: a = 1000, b = 50, t od -3 do 3, dokončena."));

    click("Button4");
    control<QLineEdit>("Edit1")->setText("1000");
    control<QLineEdit>("Edit2")->setText("500");
    control<QLineEdit>("Edit3")->setText("-20");
    click("Button1");
    // The curve starts at t = -1000 and ends at 1000. Just past -990 it has surely started and is
    // far from its end, so "kreslí se" can be compared without a race against the timer.
    QTRY_VERIFY(state().t > -990.0);
    const QString first = QStringLiteral("a = 1000, b = 50, t od -3 do 3, dokončena; ");
    QCOMPARE(described(),
             "Nakreslené křivky: " + first + "a = 500, b = -20, t od -1000 do 1000, kreslí se.");

    // A rejected a after a graph: the stored bound and a trace with the earlier b.
    const auto watcher = watch(pressKey(Qt::Key_Return));
    // OK is pressed again without "Přidat další graf", so the second curve is cut off and becomes
    // "nedokončena". From "7x" the digits before the letter are kept: the third curve has a = 7
    // although a box reported the entry.
    control<QLineEdit>("Edit1")->setText("10");
    control<QLineEdit>("Edit2")->setText("7x");
    click("Button1");
    QTRY_COMPARE(watcher->seen.size(), 1);
    QTRY_COMPARE(phase(), TracePhase::Finished);
    QTRY_COMPARE(described(), "Nakreslené křivky: " + first +
                                  "a = 500, b = -20, t od -1000 do 1000, nedokončena; "
                                  "a = 7, b = -20, t od -10 do 10, dokončena.");

    // No waiting here: the description has to be back to the empty picture's by the time the click
    // returns.
    click("Button3");
    QCOMPARE(described(), QStringLiteral("Zatím není nakreslena žádná křivka."));
}

// The description is built when a curve starts, finishes or stops, never for a segment that only
// goes on with its curve: a tick costs the same with one curve on the picture as with hundreds.
void TestScreenReaderTexts::aTickCostsTheSameHoweverManyCurves()
{
    QWidget window;
    auto *picture = new QWidget(&window);
    konchoida::test::HeadlessPlot<> plot;
    konchoida::Plotter &plotter = plot.plotter;
    konchoida::SpokenCurves spoken;
    plotter.addObserver(&spoken);
    // texts is given the same spoken that observes the plotter, and spoken is added as an observer
    // before it. The picture and the announcer are children of window, which is declared first and
    // so is destroyed after texts.
    ScreenReaderTexts texts(picture, new Announcer(&window), spoken);
    plotter.addObserver(&texts);
    const auto ok = [&](const char *t) { plot.ok(t, "1000", "50"); };
    QCOMPARE(texts.descriptionsBuilt(), 1); // the empty picture's
    constexpr int curves = 300;
    // A bound of 3 runs from -3 to 3 in six segments, yet adds only two descriptions. After 300
    // curves the count is 1 + 2 * 300 = 601, which also shows that addGraph() after a finished
    // curve builds none.
    for (int curve = 0; curve < curves; ++curve) {
        ok("3");
        plot.traceToEnd();
        plotter.addGraph();
    }
    QCOMPARE(texts.descriptionsBuilt(), 1 + 2 * curves); // each curve's start and end

    ok("1000");
    plotter.tick();
    // Taken after the first tick, so the description for the start is already counted. The 1000
    // ticks that follow cover about half of the 2000 segments from -1000 to 1000, so the curve is
    // still being drawn when the count is compared.
    const int atStart = texts.descriptionsBuilt();
    for (int tick = 0; tick < 1000; ++tick)
        plotter.tick();
    QCOMPARE(texts.descriptionsBuilt(), atStart);
    QVERIFY(picture->accessibleDescription().endsWith(
        QStringLiteral("a = 1000, b = 50, t od -1000 do 1000, kreslí se.")));

    plotter.addGraph(); // stops the curve being traced
    QCOMPARE(texts.descriptionsBuilt(), atStart + 1);
    QVERIFY(picture->accessibleDescription().endsWith(QStringLiteral("nedokončena.")));
}

void TestScreenReaderTexts::announcements_data()
{
    QTest::addColumn<QStringList>("steps"); // "ok T" with a = 1000 and b = 50, "tick N", a button
    QTest::addColumn<QStringList>("heard");

    const QString recommended = QStringLiteral("a = 1000, b = 50, t od -1000 do 1000");
    QTest::newRow("a curve starts")
        << QStringList{"ok 1000", "tick 5"} << QStringList{"Kreslí se křivka " + recommended + "."};
    // From -1 the first tick reaches 0 and the second reaches 1, the end. The three ticks left
    // over must add nothing.
    QTest::newRow("two segments: the start and the end, each once")
        << QStringList{"ok 1", "tick 5"}
        << QStringList{"Kreslí se křivka a = 1000, b = 50, t od -1 do 1.",
                       "Křivka a = 1000, b = 50, t od -1 do 1 je dokončena."};
    // From -0.5 one tick reaches 0.5, so the start and the end fall together, and only the end is
    // told.
    QTest::newRow("one segment: finished at once")
        << QStringList{"ok 0.5", "tick 5"}
        << QStringList{"Křivka a = 1000, b = 50, t od -0.5 do 0.5 je dokončena."};
    // 1e5120 is accepted as an infinite bound, and the failure comes with a tick. Five ticks still
    // give one announcement.
    QTest::newRow("fails at its first segment")
        << QStringList{"ok 1e5120", "tick 5"}
        << QStringList{"Kreslení křivky a = 1000, b = 50, t od minus nekonečno do nekonečno "
                       "se zastavilo."};
    // Two equal texts in a row are both expected: a repeated failure is news again and must not be
    // merged with the one before.
    QTest::newRow("fails again after a new OK")
        << QStringList{"ok 1e5120", "tick 5", "ok 1e5120", "tick 5"}
        << QStringList(2, "Kreslení křivky a = 1000, b = 50, t od minus nekonečno do "
                          "nekonečno se zastavilo.");
    QTest::newRow("fails after a finished curve")
        << QStringList{"ok 1", "tick 5", "addGraph", "ok 1e5120", "tick 5"}
        << QStringList{"Kreslí se křivka a = 1000, b = 50, t od -1 do 1.",
                       "Křivka a = 1000, b = 50, t od -1 do 1 je dokončena.",
                       "Kreslení křivky a = 1000, b = 50, t od minus nekonečno do nekonečno "
                       "se zastavilo."};
    QTest::newRow("a start over withdraws what was told")
        << QStringList{"ok 1", "tick 5", "startOver"} << QStringList{};
    QTest::newRow("after a start over, only the new curve")
        << QStringList{"ok 1", "tick 5", "startOver", "ok 1000", "tick 2"}
        << QStringList{"Kreslí se křivka " + recommended + "."};
    // Three curves make six announcements, of which the last four are expected. Bounds 1, 2 and 3
    // need 2, 4 and 6 segments; each gets one tick more, so each curve is finished before the next
    // OK.
    QTest::newRow("the last few stay")
        << QStringList{"ok 1", "tick 3", "ok 2", "tick 5", "ok 3", "tick 7"}
        << QStringList{"Kreslí se křivka a = 1000, b = 50, t od -2 do 2.",
                       "Křivka a = 1000, b = 50, t od -2 do 2 je dokončena.",
                       "Kreslí se křivka a = 1000, b = 50, t od -3 do 3.",
                       "Křivka a = 1000, b = 50, t od -3 do 3 je dokončena."};
}

// What a screen reader is told: each announcement says what just happened, once, and stays
// as it was told.
void TestScreenReaderTexts::announcements()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, heard);

    QWidget window;
    auto *announcer = new Announcer(&window);
    konchoida::test::HeadlessPlot<> plot;
    konchoida::SpokenCurves spoken;
    plot.plotter.addObserver(&spoken);
    ScreenReaderTexts texts(new QWidget(&window), announcer, spoken);
    plot.plotter.addObserver(&texts);
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        // The bound is handed on as text, as if typed, so that an entry such as 1e5120 goes
        // through the plotter's own reading of numbers.
        if (words[0] == "ok")
            plot.ok(words[1].toStdString(), "1000", "50");
        else if (words[0] == "tick")
            plot.tick(words[1].toInt());
        else if (words[0] == "addGraph")
            plot.plotter.addGraph();
        else if (words[0] == "startOver")
            plot.plotter.startOver();
    }
    QCOMPARE(announcer->texts(), heard);
    // Each is a notification of its own, whose name is its text.
    const QList<QWidget *> shown = window.findChildren<QWidget *>(QStringLiteral("Announcement"));
    QCOMPARE(shown.size(), heard.size());
    for (qsizetype index = 0; index < shown.size(); ++index) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(shown[index]);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QCOMPARE(accessible->text(QAccessible::Name), heard[index]);
        // The window is never shown, so isVisible() would be false for all its children.
        // isHidden() tells whether the widget itself was hidden. With an empty size it takes no
        // room, and without a focus policy it is no stop for the Tab key.
        QVERIFY(!shown[index]->isHidden());
        QVERIFY(shown[index]->size().isEmpty());
        QCOMPARE(shown[index]->focusPolicy(), Qt::NoFocus);
    }
}

// A screen reader may ask for an announcement's text only after the next one has come: it
// still finds its own.
void TestScreenReaderTexts::announcementsKeepTheirTexts()
{
    QWidget window;
    Announcer announcer(&window);
    announcer.announce(QStringLiteral("první"));
    // Looked up while there is only one announcement, so the name can find no other. The interface
    // is taken before the second one comes and read after it, which fails if the first widget is
    // reused for the new text.
    QWidget *first = window.findChild<QWidget *>(QStringLiteral("Announcement"));
    QVERIFY(first);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(first);
    announcer.announce(QStringLiteral("druhé"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("první"));
    QCOMPARE(announcer.texts(), (QStringList{"první", "druhé"}));
}

KONCHOIDA_FORM_TEST_MAIN(TestScreenReaderTexts)

#include "tst_screenreadertexts.moc"
