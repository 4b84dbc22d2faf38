// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "applicationtitle.h"
#include "privatehome.h"
#include "windowarguments.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

#include <string>
#include <vector>

// Table-driven checks of the title derived from a program's path and of how the command line is
// read. Each _data slot fills the rows that QtTest feeds one at a time to the slot of the same
// name, which fetches them by column name. The command line slots turn the row's list into
// standard strings and pass it straight to WindowArguments, so no window opens.
class TestApplicationTitle : public QObject
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void fromPath_data();
    void fromPath();
    void ofThisProgram();
    void commandLine_data();
    void commandLine();
    void sessionClientId_data();
    void sessionClientId();
};

void TestApplicationTitle::fromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    // The folder goes, the name is cut at its first period and letters after the first are
    // lowered: PLOTTER.V2.EXE gives PLOTTER, then Plotter.
    QTest::newRow("windows path, two extensions") << "C:\\Tools\\PLOTTER.V2.EXE" << "Plotter";
    QTest::newRow("bare file name") << "plot.exe" << "plot";
    QTest::newRow("windows path, lower case") << "C:\\Tools\\plot.exe" << "plot";
    QTest::newRow("linux path") << "/usr/bin/konchoida" << "konchoida";
    QTest::newRow("upper case without extension") << "/opt/KONCHOIDA" << "Konchoida";
    QTest::newRow("mixed case keeps the first") << "/opt/kONCHOIDA" << "konchoida";
    // Both separators count on every platform and the later one wins, so dir.d\Run.Me is cut after
    // the backslash, leaving Run.Me and then Run.
    QTest::newRow("backslash after the last slash") << "/home/u/dir.d\\Run.Me" << "Run";
    QTest::newRow("slash after the last backslash") << "C:\\a\\b.c/Prog.x" << "Prog";
    QTest::newRow("period in a folder only") << "/a.b/c.d/konchoida" << "konchoida";
    QTest::newRow("non-ASCII letters") << "/bin/ŽÁBA.exe" << "Žába";
    // This character takes two UTF-16 units in a QString, so the pair must come through whole
    // while BC after it becomes bc.
    QTest::newRow("first character outside the BMP") << "/bin/\U0001D400BC" << "\U0001D400bc";
    // The first period is the name's first character, so nothing is left before it.
    QTest::newRow("name starting with a period") << "/home/u/.konchoida" << "";
    QTest::newRow("path ending in a separator") << "/usr/bin/" << "";
    QTest::newRow("empty path") << "" << "";
}

void TestApplicationTitle::fromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFromPath(path), title);
}

void TestApplicationTitle::ofThisProgram()
{
    // The expected title is this test's own executable name, so renaming the built program makes
    // this fail.
    QCOMPARE(applicationTitle(), QStringLiteral("tst_applicationtitle"));
}

void TestApplicationTitle::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("answer"); // "window", "help" or "version"

    QTest::newRow("none") << QStringList() << "window";
    QTest::newRow("--version") << QStringList{"--version"} << "version";
    QTest::newRow("--help") << QStringList{"--help"} << "help";
    QTest::newRow("after ignored ones") << QStringList{"-reverse", "x", "--version"} << "version";
    QTest::newRow("the first of the two") << QStringList{"--help", "--version"} << "help";
    QTest::newRow("Qt's own arguments ignored")
        << QStringList{"-platform", "offscreen", "-style", "windows"} << "window";
    // Only a whole argument with exact case counts: a value joined on, a single dash or a leading
    // space leaves it ignored.
    QTest::newRow("near misses ignored")
        << QStringList{"-version", "--Version", "--help=1", "-h", "help", "--", " --help"}
        << "window";
}

namespace {

// The strings are UTF-8 and have no program name in front, so an empty list gives an empty vector.
std::vector<std::string> standardArguments(const QStringList &arguments)
{
    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(argument.toStdString());
    return args;
}

} // namespace

void TestApplicationTitle::sessionClientId_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("id");

    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("separate") << QStringList{"--sm-client-id", "10ab"} << "10ab";
    QTest::newRow("joined") << QStringList{"--sm-client-id=10ab"} << "10ab";
    // Both spellings compete by position: the joined 1 comes first, the separate 2 later, so 2 is
    // the id.
    QTest::newRow("the last one") << QStringList{"--sm-client-id=1", "--sm-client-id", "2"} << "2";
    // A missing value gives the same empty id as no option at all.
    QTest::newRow("no value after it") << QStringList{"--sm-client-id"} << "";
    QTest::newRow("near misses") << QStringList{"-sm-client-id", "x", "--sm-client-idx=y"} << "";
}

void TestApplicationTitle::sessionClientId()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, id);

    const std::vector<std::string> args = standardArguments(arguments);
    QCOMPARE(QString::fromStdString(WindowArguments::sessionClientId(args)), id);
    // The window opens with it: it is no question the program answers.
    QVERIFY(!WindowArguments::answer(args));
}

void TestApplicationTitle::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, answer);

    const std::vector<std::string> args = standardArguments(arguments);
    const std::optional<std::string> text = WindowArguments::answer(args);
    if (answer == "window") {
        QVERIFY(!text);
        return;
    }
    // QVERIFY leaves the test when there is no text, so the dereference below needs a value to be
    // reached.
    QVERIFY(text);
    const QString printed = QString::fromStdString(*text);
    if (answer == "version") {
        // Only the form of three dotted numbers is held, so a new version number needs no change
        // here.
        QVERIFY2(QRegularExpression("^konchoida [0-9]+\\.[0-9]+\\.[0-9]+\n$").match(printed).hasMatch(),
                 qPrintable(printed));
    } else {
        QVERIFY(printed.startsWith("Použití: konchoida [--help | --version]\n"));
        QVERIFY(printed.contains("--version  vypsat verzi\n"));
    }
}

QTEST_GUILESS_MAIN(TestApplicationTitle)
#include "tst_applicationtitle.moc"
