// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "privatehome.h"
#include "imagefile.h"
#include "savefilename.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Runs typed file names through SaveFileName::checked and compares the path, the refusal text and
// the format it gives back. QtTest calls checked() once for each row that checked_data() adds, so
// a new case needs only a row. A refused name is a row with an empty path and the full text of the
// refusal.
class TestSaveFileName : public QObject
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void checked_data();
    void checked();
};

void TestSaveFileName::checked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // empty: refused
    QTest::addColumn<QString>("refusal");

    // Ends with the list of types that checked() passes as its fourth argument, so the two change
    // together.
    const QString wrongSuffix =
        QStringLiteral("přípona „.%1“ neodpovídá žádnému z nabízených typů; zvolte PNG nebo BMP");
    QTest::newRow("a known suffix") << "/d/k.png" << "/d/k.png" << "";
    QTest::newRow("a known suffix in capitals") << "/d/K.PNG" << "/d/K.PNG" << "";
    QTest::newRow("dots in the name") << "/d/graf.v2.bmp" << "/d/graf.v2.bmp" << "";
    QTest::newRow("no suffix takes the chosen type's") << "/d/k" << "/d/k.png" << "";
    // Only a dot in the last part of the path starts a suffix; the one in "d.x" must not count.
    QTest::newRow("a folder with a dot, no suffix") << "/d.x/k" << "/d.x/k.png" << "";
    QTest::newRow("GIF in the picture's dialog") << "/d/k.gif" << "" << wrongSuffix.arg("gif");
    QTest::newRow("TIFF in the picture's dialog") << "/d/k.tiff" << "" << wrongSuffix.arg("tiff");
    QTest::newRow("an unknown suffix") << "/d/graf.v2" << "" << wrongSuffix.arg("v2");
    QTest::newRow("a trailing dot, to which the dialog added its suffix")
        << "/d/noext..png" << ""
        << QStringLiteral("jméno „noext..png“ má před příponou tečku navíc; zadejte je bez ní");
    QTest::newRow("a trailing dot")
        << "/d/noext." << ""
        << QStringLiteral("jméno „noext.“ má před příponou tečku navíc; zadejte je bez ní");
}

void TestSaveFileName::checked()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, refusal);

    // The picture's own rule for which suffixes it writes, narrowed to two types.
    const SaveFileName::FormatOf formatOf = [](const QString &path) {
        const konchoida::FileFormat *format = konchoida::formatForPath(
            QFile::encodeName(path).toStdString(), konchoida::FormatKind::Raster);
        // Null stands for a suffix not offered, even where the raster table has a format for it.
        return format && (format->name == "png" || format->name == "bmp") ? format : nullptr;
    };
    // Starts non-empty, so the accepted rows, which expect an empty refusal, also prove that the
    // old text is cleared.
    QString reason = QStringLiteral("stale");
    const SaveFileName::Accepted accepted = SaveFileName::checked(
        typed, QStringLiteral("png"), formatOf, QStringLiteral("PNG nebo BMP"), &reason);
    QCOMPARE(accepted.path, written);
    QCOMPARE(reason, refusal);
    // The format found for the name goes with it: the one its suffix names, the chosen type's
    // for a name without one.
    const QString suffix = QFileInfo(written).suffix().toLower();
    // "/d/k" becomes "/d/k.png" and so expects "png"; a refused row has no suffix and expects no
    // format.
    QCOMPARE(accepted.format ? QString::fromStdString(accepted.format->name) : QString(), suffix);
}

QTEST_GUILESS_MAIN(TestSaveFileName)
#include "tst_savefilename.moc"
