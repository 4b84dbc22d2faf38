// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatehome.h"
#include "savefolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestSaveFolder : public QObject
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void initTestCase();
    void init();
    void startsInTheFolderLastSavedTo();
    void aStrangeSettingsFileNeitherHoldsNorBreaksASave_data();
    void aStrangeSettingsFileNeitherHoldsNorBreaksASave();
};

namespace {

int g_warnings = 0;
QtMessageHandler g_defaultHandler = nullptr;

void countWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("soubor nastavení")))
        ++g_warnings;
    g_defaultHandler(type, context, message);
}

QString fallbackFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

void TestSaveFolder::initTestCase()
{
    // The user's own settings stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    g_defaultHandler = qInstallMessageHandler(countWarnings);
}

void TestSaveFolder::init()
{
    const QString file = SaveFolder::settingsFile();
    QDir(file).removeRecursively();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".lock"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    g_warnings = 0;
}

void TestSaveFolder::startsInTheFolderLastSavedTo()
{
    const QString fallback = fallbackFolder();
    QCOMPARE(SaveFolder::start(), fallback);

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    SaveFolder::remember(first.filePath(QStringLiteral("k.png")));
    QCOMPARE(SaveFolder::start(), first.path());
    // Kept for the next run, in Qt's own format: QSettings reads it back.
    QCOMPARE(QSettings(QStringLiteral("konchoida"), QStringLiteral("konchoida"))
                 .value(QStringLiteral("ukladani/posledniSlozka"))
                 .toString(),
             first.path());
    SaveFolder::remember(second.filePath(QStringLiteral("a.gif")));
    QCOMPARE(SaveFolder::start(), second.path());

    // A folder that has gone since is not offered.
    const QString gone = second.path();
    second.remove();
    QVERIFY(!QDir(gone).exists());
    QCOMPARE(SaveFolder::start(), fallback);
    QCOMPARE(g_warnings, 0);
}

// A settings file that would freeze the window or fill the memory, as QSettings met it: a FIFO
// (an open that waits for a writer), a held lock (a wait with no end), a folder, a 100 MB
// file. None holds the save; only the lock leaves the file usable, and it is written; the others
// are left as they are, with one warning, and the folder is remembered for the run.
void TestSaveFolder::aStrangeSettingsFileNeitherHoldsNorBreaksASave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("fifo") << QStringLiteral("fifo") << false;
    QTest::newRow("heldLock") << QStringLiteral("heldLock") << true;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("hundredMegabytes") << QStringLiteral("hundredMegabytes") << false;
}

void TestSaveFolder::aStrangeSettingsFileNeitherHoldsNorBreaksASave()
{
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    const QString file = SaveFolder::settingsFile();
    const QByteArray native = QFile::encodeName(file);
    QLockFile lock(file + QStringLiteral(".lock"));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    } else if (kind == QLatin1String("heldLock")) {
        QVERIFY(lock.tryLock(0));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QFile big(file);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.write("[ukladani]\nposledniSlozka=/\n") > 0);
        QVERIFY(big.resize(100 * 1024 * 1024));
    }
    struct stat before
    {
    };
    ::lstat(native.constData(), &before);

    QTemporaryDir saved;
    QVERIFY(saved.isValid());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(SaveFolder::start(), fallbackFolder());
    SaveFolder::remember(saved.filePath(QStringLiteral("k.png")));
    QCOMPARE(SaveFolder::start(), saved.path());
    SaveFolder::remember(saved.filePath(QStringLiteral("k.png")));
    // Two reads and two saves: a wait on the file would take the whole time limit.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    struct stat after
    {
    };
    ::lstat(native.constData(), &after);
    if (kept) {
        QCOMPARE(g_warnings, 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(QFile::encodeName(saved.path())));
    } else {
        QCOMPARE(g_warnings, 1);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
    }
}

QTEST_GUILESS_MAIN(TestSaveFolder)
#include "tst_savefolder.moc"
