// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatehome.h"
#include "savefolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
};

void TestSaveFolder::initTestCase()
{
    // The user's own settings stay untouched.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSaveFolder::init()
{
    QSettings(QStringLiteral("konchoida"), QStringLiteral("konchoida")).clear();
}

void TestSaveFolder::startsInTheFolderLastSavedTo()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString fallback = QDir(pictures).exists() ? pictures : QDir::homePath();
    QCOMPARE(SaveFolder::start(), fallback);

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    SaveFolder::remember(first.filePath(QStringLiteral("k.png")));
    QCOMPARE(SaveFolder::start(), first.path());
    // Kept for the next run: a fresh settings object reads it back.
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
}

QTEST_GUILESS_MAIN(TestSaveFolder)
#include "tst_savefolder.moc"
