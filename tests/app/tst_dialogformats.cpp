// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogformats.h"
#include "privatehome.h"

#include <QTest>

using konchoida::FormatKind;

// Checks what a file dialog offers for each set of format kinds and how a chosen filter leads back
// to a format. The data rows pair a set with its exact filters and with the sentence that lists
// its types. The last test goes the other way, from filter text to suffix, including a filter the
// set does not offer.
class TestDialogFormats : public QObject
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void offers_data();
    void offers();
    void filterNamesItsFormat();
};

void TestDialogFormats::offers_data()
{
    QTest::addColumn<bool>("vectors");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<QStringList>("filters");
    // The names are joined by commas, with "nebo" before the last one, so two formats need no
    // comma: "GIF nebo WebP".
    QTest::addColumn<QString>("types");

    // The picture's dialog leaves out the still WebP, which the tool writes.
    QTest::newRow("picture") << false << false
                             << QStringList{"PNG (*.png)", "BMP (*.bmp)", "PPM (*.ppm)",
                                            "JPEG (*.jpg *.jpeg)"}
                             << "PNG, BMP, PPM nebo JPEG";
    QTest::newRow("picture with vectors")
        << true << false << QStringList{"PNG (*.png)",         "BMP (*.bmp)", "PPM (*.ppm)",
                                        "JPEG (*.jpg *.jpeg)", "SVG (*.svg)", "PDF (*.pdf)"}
        << "PNG, BMP, PPM, JPEG, SVG nebo PDF";
    QTest::newRow("animation") << false << true
                               << QStringList{"Animace GIF (*.gif)", "Animace WebP (*.webp)"}
                               << "GIF nebo WebP";
}

void TestDialogFormats::offers()
{
    QFETCH(bool, vectors);
    QFETCH(bool, animation);
    QFETCH(QStringList, filters);
    QFETCH(QString, types);

    // The animation flag is tested first, so vectors would have no effect in a row that set both.
    // Raster comes before Vector because the expected lists follow that order.
    const DialogFormats formats = animation ? DialogFormats{FormatKind::Animation}
                                  : vectors ? DialogFormats{FormatKind::Raster, FormatKind::Vector}
                                            : DialogFormats{FormatKind::Raster};
    QCOMPARE(formats.filters(), filters);
    QCOMPARE(formats.types(), types);
}

void TestDialogFormats::filterNamesItsFormat()
{
    const DialogFormats pictures{FormatKind::Raster, FormatKind::Vector};
    // A filter with two patterns yields the first suffix: "*.jpg *.jpeg" gives jpg.
    QCOMPARE(pictures.formatOfFilter(QStringLiteral("JPEG (*.jpg *.jpeg)")), QStringLiteral("jpg"));
    QCOMPARE(pictures.formatOfFilter(QStringLiteral("PDF (*.pdf)")), QStringLiteral("pdf"));
    // The GIF filter belongs to animations, so a set of pictures answers with its default format,
    // png.
    QCOMPARE(pictures.formatOfFilter(QStringLiteral("Animace GIF (*.gif)")), QStringLiteral("png"));
    QCOMPARE(pictures.defaultFormat(), QStringLiteral("png"));
    const DialogFormats animations{FormatKind::Animation};
    QCOMPARE(animations.formatOfFilter(QStringLiteral("Animace WebP (*.webp)")),
             QStringLiteral("webp"));
    QCOMPARE(animations.formatOfFilter(QString()), QStringLiteral("gif"));
}

// Only a core application is created, so nothing tested here may need a widget or a display.
QTEST_GUILESS_MAIN(TestDialogFormats)
#include "tst_dialogformats.moc"
