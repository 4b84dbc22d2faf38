// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"
#include "rendertool.h"

#include <QClipboard>
#include <QTemporaryDir>

// What the entry fields take: a pasted text only up to its first line break, as a single-line
// field of the desktop takes it, typed text as typed, and texts of any length, which trace
// what konchoida-render traces for the same texts.
class TestEntryFields : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void pasteKeepsTheFirstLine_data();
    void pasteKeepsTheFirstLine();
    void typedTextIsUnchanged();
    void longTextsTraceAsTheTool_data();
    void longTextsTraceAsTheTool();
};

namespace {

void paste(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
}

} // namespace

void TestEntryFields::pasteKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");

    QTest::newRow("a spreadsheet cell with its line break") << "" << 0 << 0 << "5\n" << "5" << 1;
    QTest::newRow("a Windows line break") << "" << 0 << 0 << "12\r\n" << "12" << 2;
    QTest::newRow("two lines: the first") << "" << 0 << 0 << "1000\n50\n" << "1000" << 4;
    QTest::newRow("into the middle, the rest kept") << "19" << 1 << 1 << "0\n7" << "109" << 2;
    QTest::newRow("over a selection") << "1234" << 1 << 3 << "9\n" << "194" << 2;
    QTest::newRow("a first line that is empty") << "7" << 1 << 1 << "\n8" << "7" << 1;
    QTest::newRow("one line as it stands") << "" << 0 << 0 << " 2.5e1" << " 2.5e1" << 6;
}

void TestEntryFields::pasteKeepsTheFirstLine()
{
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, caret);

    auto *edit = control<QLineEdit>("Edit2");
    edit->setText(before);
    edit->setFocus();
    edit->setSelection(selectionStart, selectionEnd - selectionStart);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caret);
}

void TestEntryFields::typedTextIsUnchanged()
{
    auto *edit = control<QLineEdit>("Edit1");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral(" -12.5e+1"));
    QCOMPARE(edit->text(), QStringLiteral(" -12.5e+1"));
}

void TestEntryFields::longTextsTraceAsTheTool_data()
{
    QTest::addColumn<int>("length");
    // The tool takes no argument longer than the system allows (128 KiB): the longest texts
    // are held to its picture for the values they stand for.
    QTest::addColumn<bool>("sameTexts");
    QTest::newRow("40,000 characters") << 40'000 << true;
    QTest::newRow("1,000,000 characters") << 1'000'000 << false;
}

void TestEntryFields::longTextsTraceAsTheTool()
{
    QFETCH(int, length);
    QFETCH(bool, sameTexts);
    // 100 with a long exponent, 600 after a long run of spaces, 40 after leading zeros: each
    // past the 32,767 characters a field holds by default.
    const QStringList texts{
        QStringLiteral("1e") + QString(length - 3, u'0') + u'2',
        QString(length - 3, u' ') + QStringLiteral("600"),
        QString(length - 2, u'0') + QStringLiteral("40"),
    };
    const char *fields[] = {"Edit1", "Edit2", "Edit3"};
    for (int i = 0; i < 3; ++i) {
        auto *edit = control<QLineEdit>(fields[i]);
        paste(edit, texts[i]);
        QCOMPARE(edit->text().size(), qsizetype(length));
    }
    click("Button1");
    QCOMPARE(state().tMax, 100.0);
    QCOMPARE(state().a, 600);
    QCOMPARE(state().b, 40.0);
    QTRY_COMPARE_WITH_TIMEOUT(phase(), konchoida::TracePhase::Finished, 60000);
    timer()->stop();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("tool.png")).toStdString();
    std::vector<std::string> args{"-o", path};
    for (const QString &text : sameTexts ? texts : QStringList{"100", "600", "40"})
        args.push_back(text.toStdString());
    QCOMPARE(konchoida::test::runRenderTool(dir.path().toStdString(), args).exitCode, 0);
    const QImage tool = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image()->picture(), tool);
}

KONCHOIDA_FORM_TEST_MAIN(TestEntryFields)
#include "tst_entryfields.moc"
