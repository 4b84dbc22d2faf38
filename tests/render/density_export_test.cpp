// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Black-box tests of the density the tool's files state with --density: each file read back by
// a reader of its own (ImageMagick's identify, poppler's pdfinfo and pdftoppm, librsvg's
// rsvg-convert, Qt's readers), so that a picture drawn for a screen of D pixels an inch prints
// and shows at the size it had on that screen.
#include "rendertool.h"
#include "tempdirtest.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Under a cross build the tests run in the target's emulator, where QProcess cannot start the
// host's readers.
bool emulated()
{
    return !QStringLiteral(KONCHOIDA_RENDER_EMULATOR).isEmpty();
}

// What a reader prints for a file, or fails the test.
QString readerOutput(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60'000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " is needed\n"
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

struct DensityCase
{
    std::string name;
    int density;
    int width, height;         // the picture in pixels
    int pixelsPerMetre;        // as PNG and BMP store it, the nearest whole number
    std::string points;        // the PDF's page, as pdfinfo prints it
    std::string svgSize;       // the SVG's width and height attributes
    int widthAt96, heightAt96; // the SVG drawn for a screen of 96 pixels an inch
};

const DensityCase kCases[] = {
    // The layout's own density: the files as they always were.
    {"LayoutDensity", 96, 545, 593, 3780, "408.75 x 444.75", "width=\"545\" height=\"593\"", 545,
     593},
    {"OneAndAHalf", 144, 838, 912, 5669, "419 x 456", "width=\"419pt\" height=\"456pt\"", 559, 608},
    {"Double", 192, 1090, 1186, 7559, "408.75 x 444.75", "width=\"408.75pt\" height=\"444.75pt\"",
     545, 593},
};

class DensityExport : public TempDirTest, public testing::WithParamInterface<DensityCase>
{
protected:
    QString path(const std::string &name) const
    {
        return QString::fromStdString((m_dir / name).string());
    }
    // The recommended curve at the row's density, in the file's format.
    void write(const std::string &name)
    {
        const konchoida::test::ToolRun r = konchoida::test::runRenderTool(
            m_dir, {"-q", "--density", std::to_string(GetParam().density), "-o", name, "1000",
                    "1000", "50"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
};

// PNG and BMP in pixels a metre, JPEG in dots an inch: identify, asked for inches, reads each
// back as the density; Qt reads PNG's and BMP's whole pixels a metre.
TEST_P(DensityExport, RasterFilesStateIt)
{
    if (emulated())
        GTEST_SKIP() << "the readers cannot be started from the emulator";
    const DensityCase &c = GetParam();
    for (const std::string format : {"png", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        const std::string name = "picture." + format;
        write(name);
        const QStringList read = readerOutput("identify", {"-units", "PixelsPerInch", "-format",
                                                           "%w %h %x %y", path(name)})
                                     .split(u' ');
        ASSERT_EQ(read.size(), 4) << read.join(u' ').toStdString();
        EXPECT_EQ(read[0].toInt(), c.width);
        EXPECT_EQ(read[1].toInt(), c.height);
        // Whole pixels a metre come within 0.02 of the density (3780 a metre is 96.01 an inch).
        EXPECT_NEAR(read[2].toDouble(), c.density, 0.02);
        EXPECT_NEAR(read[3].toDouble(), c.density, 0.02);
        if (format != "jpg") {
            const QImage image(path(name));
            EXPECT_EQ(image.dotsPerMeterX(), c.pixelsPerMetre);
            EXPECT_EQ(image.dotsPerMeterY(), c.pixelsPerMetre);
        }
    }
}

// The page is the picture's size at the density, in points; rendered at the density, it has
// the raster's pixels again.
TEST_P(DensityExport, PdfPageIsThePictureAtIt)
{
    if (emulated())
        GTEST_SKIP() << "the readers cannot be started from the emulator";
    const DensityCase &c = GetParam();
    write("picture.pdf");
    const QString info = readerOutput("pdfinfo", {path("picture.pdf")});
    EXPECT_TRUE(info.contains(
        QRegularExpression(QString::fromStdString("Page size: +" + c.points + " pts\n"))))
        << info.toStdString();
    readerOutput("pdftoppm", {"-r", QString::number(c.density), "-png", "-singlefile",
                              path("picture.pdf"), path("back")});
    EXPECT_EQ(QImage(path("back.png")).size(), QSize(c.width, c.height));
}

// The SVG keeps the raster's pixel grid in its view box and states its size for the density:
// drawn for a screen of that density it is the raster pixel for pixel, and for one of 96 it
// takes fewer pixels for the same inches.
TEST_P(DensityExport, SvgStatesItsSizeAndKeepsItsPixels)
{
    if (emulated())
        GTEST_SKIP() << "the readers cannot be started from the emulator";
    const DensityCase &c = GetParam();
    write("picture.svg");
    write("picture.png");
    QFile file(path("picture.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string svg = file.readAll().toStdString();
    const std::string viewBox =
        " viewBox=\"0 0 " + std::to_string(c.width) + ' ' + std::to_string(c.height) + '"';
    EXPECT_NE(svg.find(' ' + c.svgSize + viewBox), std::string::npos) << svg.substr(0, 240);

    const QString dpi = QString::number(c.density);
    readerOutput("rsvg-convert",
                 {"--dpi-x", dpi, "--dpi-y", dpi, "-o", path("back.png"), path("picture.svg")});
    const QImage back = rgb(QImage(path("back.png")));
    const QImage raster = rgb(QImage(path("picture.png")));
    ASSERT_EQ(back.size(), raster.size());
    EXPECT_TRUE(back == raster) << "the SVG drawn at its own pixels is the raster";

    readerOutput("rsvg-convert",
                 {"--dpi-x", "96", "--dpi-y", "96", "-o", path("at96.png"), path("picture.svg")});
    EXPECT_EQ(QImage(path("at96.png")).size(), QSize(c.widthAt96, c.heightAt96));
}

INSTANTIATE_TEST_SUITE_P(Tool, DensityExport, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DensityCase> &row) {
                             return row.param.name;
                         });

} // namespace
