// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"
#include "picturemenu.h"
#include "rendertool.h"

#include "formats.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cmath>

// The window laid out for screens of other densities: the font grows with the density, and the
// controls, their fonts and the picture with the height of "0" in it. The expected figures are
// reckoned here from the layout at 96 pixels per inch, in floating point, not by the window's
// own arithmetic.
class TestDensity : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }

    void controls_data();
    void controls();
    void pictureIsTheToolsAtTheSameDensity_data();
    void pictureIsTheToolsAtTheSameDensity();
    void outerSizeStaysAndTheContentsScroll_data();
    void outerSizeStaysAndTheContentsScroll();
    void savedFilesAreTheToolsAtTheSameDensity_data();
    void savedFilesAreTheToolsAtTheSameDensity();
};

namespace {

// At 48 and 144 dpi the font comes to 5.5 and 16.5 pixels: halves round up, to 6 and 17.
const int kDensities[] = {48, 72, 96, 110, 120, 144, 168, 192, 240};

int nearest(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

struct Expected
{
    int font;       // the window's font, in pixels
    int textHeight; // of "0" in it
    double factor;  // of every edge and every font of a control's own
};

Expected expectedAt(int density)
{
    const int font = nearest(11.0 * density / 96.0);
    // The window's font is 11 pixels with a 13-pixel line at 96 dpi; its line grows with it.
    const int textHeight = nearest(font * 13.0 / 11.0);
    return {font, textHeight, textHeight == 13 ? 1.0 : textHeight / 13.0};
}

int edge(int laidOut, const Expected &e)
{
    return nearest(laidOut * e.factor);
}

QRect scaledRect(const QRect &laidOut, const Expected &e)
{
    const int left = edge(laidOut.left(), e);
    const int top = edge(laidOut.top(), e);
    return {left, top, edge(laidOut.left() + laidOut.width(), e) - left,
            edge(laidOut.top() + laidOut.height(), e) - top};
}

// The layout at 96 dpi; a label's size is its text's (-1), a font 0 is the parent's.
struct Control
{
    const char *name;
    const char *parent; // "" for the window's client area
    QRect laidOut;
    int font;
};

const Control kControls[] = {
    {"Image1", "", {440, 16, 545, 593}, 0},
    {"Label2", "", {8, 33, -1, -1}, 16},
    {"Label3", "", {112, 64, -1, -1}, 19},
    {"Label5", "", {112, 104, -1, -1}, 19},
    {"Label9", "", {16, 600, -1, -1}, 13},
    {"Label8", "", {16, 464, -1, -1}, 0},
    {"GroupBox1", "", {40, 192, 353, 257}, 16},
    {"Button2", "", {296, 504, 97, 33}, 16},
    {"Label1", "GroupBox1", {16, 40, -1, -1}, 13},
    {"Label4", "GroupBox1", {24, 80, -1, -1}, 0},
    {"Label6", "GroupBox1", {24, 112, -1, -1}, 0},
    {"Label7", "GroupBox1", {24, 136, -1, -1}, 13},
    {"Edit1", "GroupBox1", {272, 32, 57, 28}, 0},
    {"Button1", "GroupBox1", {272, 216, 59, 25}, 16},
    {"Button3", "GroupBox1", {48, 216, 129, 25}, 0},
    {"Edit2", "GroupBox1", {272, 70, 57, 28}, 0},
    {"Edit3", "GroupBox1", {272, 112, 57, 28}, 0},
    {"Button4", "GroupBox1", {40, 168, 153, 25}, 0},
};

} // namespace

void TestDensity::controls_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("index");
    for (const int density : kDensities)
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::addRow("%d dpi, %s", density, kControls[i].name) << density << i;
}

void TestDensity::controls()
{
    QFETCH(int, density);
    QFETCH(int, index);
    const Control &c = kControls[index];
    const Expected e = expectedAt(density);

    TForm1 form(nullptr, density);
    QCOMPARE(form.densityScale().textHeight(), e.textHeight);
    QCOMPARE(form.font().pixelSize(), e.font);

    auto *widget = form.findChild<QWidget *>(QLatin1String(c.name));
    QVERIFY(widget);
    const QRect expected = scaledRect(c.laidOut, e);
    QCOMPARE(widget->pos(), expected.topLeft());
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(widget->size(), label->sizeHint());
    else
        QCOMPARE(widget->size(), expected.size());

    // A font of the control's own is scaled; an inherited one is the parent's, which for the
    // group box's controls is the group box's scaled font.
    int font = c.font != 0 ? edge(c.font, e) : e.font;
    if (c.font == 0 && QByteArray(c.parent) == "GroupBox1")
        font = edge(16, e);
    QCOMPARE(widget->font().pixelSize(), font);

    if (auto *image = qobject_cast<ImageWidget *>(widget)) {
        // The raster is the control's size, pixel for pixel.
        QCOMPARE(image->clientWidth(), expected.width());
        QCOMPARE(image->clientHeight(), expected.height());
    }
}

void TestDensity::pictureIsTheToolsAtTheSameDensity_data()
{
    QTest::addColumn<int>("density");
    for (const int density : kDensities)
        QTest::addRow("%d dpi", density) << density;
}

// The axes through the centre of the scaled raster, the curve traced in it with the pens of 1
// and 2 pixels: the tool's picture at the same density, pixel for pixel, and what the window
// paints.
void TestDensity::pictureIsTheToolsAtTheSameDensity()
{
    QFETCH(int, density);
    const Expected e = expectedAt(density);
    m_form = std::make_unique<TForm1>(nullptr, density);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    enter("150", "400", "30");
    click("Button1");
    QTRY_COMPARE_WITH_TIMEOUT(phase(), konchoida::TracePhase::Finished, 60000);
    timer()->stop();

    const konchoida::RasterCanvas &canvas = *image()->raster();
    const int width = edge(985, e) - edge(440, e);
    const int height = edge(609, e) - edge(16, e);
    QCOMPARE(canvas.width(), width);
    QCOMPARE(canvas.height(), height);
    QCOMPARE(canvas.pixel(10, height / 2), konchoida::clYellow);
    QCOMPARE(canvas.pixel(width / 2, height - 1), konchoida::clYellow);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("tool.png")).toStdString();
    const konchoida::test::ToolRun run = konchoida::test::runRenderTool(
        dir.path().toStdString(),
        {"--density", std::to_string(density), "-o", path, "150", "400", "30"});
    QCOMPARE(run.exitCode, 0);
    const QImage tool = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    const QImage raster(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(),
                        canvas.height(), QImage::Format_RGB32);
    QCOMPARE(raster, tool);
    QCOMPARE(image()->grab().toImage().convertToFormat(QImage::Format_RGB32), tool);
    m_form.reset();
}

void TestDensity::outerSizeStaysAndTheContentsScroll_data()
{
    pictureIsTheToolsAtTheSameDensity_data();
}

void TestDensity::outerSizeStaysAndTheContentsScroll()
{
    QFETCH(int, density);
    m_form = std::make_unique<TForm1>(nullptr, density);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->size(), QSize(987, 643));
    auto *area = m_form->findChild<QScrollArea *>();
    QVERIFY(area);
    // The client area scrolls exactly when the scaled controls reach past it.
    const QRect extent = area->widget()->childrenRect();
    const bool wider = extent.right() + 1 > area->viewport()->width();
    const bool taller = extent.bottom() + 1 > area->viewport()->height();
    QCOMPARE(area->horizontalScrollBar()->maximum() > 0, wider);
    QCOMPARE(area->verticalScrollBar()->maximum() > 0, taller);
    QCOMPARE(wider || taller, density > 96);
    m_form.reset();
}

void TestDensity::savedFilesAreTheToolsAtTheSameDensity_data()
{
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("pixelsPerMetre"); // PNG's and BMP's, the nearest whole number
    QTest::newRow("96 dpi") << 96 << 3780;
    QTest::newRow("144 dpi") << 144 << 5669;
    QTest::newRow("192 dpi") << 192 << 7559;
}

// The picture's menu saves each format as the tool writes it for the window's density, byte for
// byte, so that each states that density as the tool's do (density_export_test reads them
// back); Qt reads the PNG's and BMP's density here too.
void TestDensity::savedFilesAreTheToolsAtTheSameDensity()
{
    QFETCH(int, density);
    QFETCH(int, pixelsPerMetre);
    m_form = std::make_unique<TForm1>(nullptr, density);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    enter("150", "400", "30");
    click("Button1");
    QTRY_COMPARE_WITH_TIMEOUT(phase(), konchoida::TracePhase::Finished, 60000);
    timer()->stop();

    auto *menu = m_form->findChild<PictureMenu *>();
    QVERIFY(menu);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const char *suffix : {"png", "bmp", "jpg", "svg", "pdf"}) {
        const QString name = QString::fromLatin1(suffix);
        const std::string path = dir.filePath("tool." + name).toStdString();
        const konchoida::test::ToolRun run = konchoida::test::runRenderTool(
            dir.path().toStdString(),
            {"-q", "--density", std::to_string(density), "-o", path, "150", "400", "30"});
        QCOMPARE(run.exitCode, 0);
        const konchoida::FileFormat *format =
            konchoida::formatForPath(path, konchoida::FormatKind::Raster);
        if (!format)
            format = konchoida::formatForPath(path, konchoida::FormatKind::Vector);
        QVERIFY(format);
        const QString saved = dir.filePath("window." + name);
        QVERIFY(menu->savePicture(saved, *format));
        const QByteArray bytes = bytesOf(saved);
        QVERIFY2(!bytes.isEmpty() && bytes == bytesOf(QString::fromStdString(path)), suffix);
        if (name == "png" || name == "bmp") {
            const QImage image(saved);
            QCOMPARE(image.dotsPerMeterX(), pixelsPerMetre);
            QCOMPARE(image.dotsPerMeterY(), pixelsPerMetre);
        }
    }
    m_form.reset();
}

KONCHOIDA_FORM_TEST_MAIN(TestDensity)
#include "tst_density.moc"
