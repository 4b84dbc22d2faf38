// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"
#include "imagewidget.h"
#include "pictureexporter.h"
#include "picturemenu.h"
#include "plotter.h"
#include "privatehome.h"
#include "renderjob.h"
#include "tform1.h"
#include "writertexts.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gif_lib.h>

#include <cstdlib>
#include <memory>
#include <sstream>

using konchoida::TracePhase;

namespace {

// A tick that drew, as the recorder hears it.
const konchoida::TickOutcome kDrew{konchoida::TickOutcome::Drew, {}, true};

// The formats as the save dialogs find them in the table.
const konchoida::FileFormat &animationFormat(const QString &name)
{
    return *konchoida::findFormat(name.toStdString(), konchoida::FormatKind::Animation);
}

const konchoida::FileFormat &vectorFormat(const QString &name)
{
    return *konchoida::findFormat(name.toStdString(), konchoida::FormatKind::Vector);
}

QImage rasterImage(const ImageWidget *image)
{
    const konchoida::RasterCanvas *canvas = image->raster();
    return QImage(reinterpret_cast<const uchar *>(canvas->bits()), canvas->width(),
                  canvas->height(), qsizetype(canvas->width()) * 4, QImage::Format_RGB32)
        .copy();
}

// A GIF played with giflib, which composes the stored rectangles as a player would: the last
// frame and the total of the delays.
struct GifPlay
{
    QImage last;
    qint64 centiseconds = 0;
};

GifPlay playGif(const QString &path)
{
    GifPlay play;
    int status = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &status);
    if (!gif)
        return play;
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap) {
        QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage &frame = gif->SavedImages[i];
            const GifImageDesc &area = frame.ImageDesc;
            const ColorMapObject *map = area.ColorMap ? area.ColorMap : gif->SColorMap;
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK)
                play.centiseconds += control.DelayTime;
            // A transparent pixel leaves the picture as the frames before drew it.
            for (int y = 0; y < area.Height; ++y)
                for (int x = 0; x < area.Width; ++x) {
                    const int index = frame.RasterBits[y * area.Width + x];
                    if (index == control.TransparentColor)
                        continue;
                    const GifColorType c = map->Colors[index];
                    canvas.setPixel(area.Left + x, area.Top + y, qRgb(c.Red, c.Green, c.Blue));
                }
        }
        play.last = canvas;
    }
    DGifCloseFile(gif, &status);
    return play;
}

QImage lastFrame(const QString &path)
{
    QImageReader reader(path);
    QImage last;
    for (QImage frame; reader.read(&frame);)
        last = frame.convertToFormat(QImage::Format_RGB32);
    return last;
}

} // namespace

class TestPictureExporter : public QObject, public FormFixture
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void init();
    void cleanup();
    void lastFrameIsThePicture_data();
    void lastFrameIsThePicture();
    void vectorsFollowThePicture();
    void cancelLeavesNothing();
    void longSessionsAreNeverRefused_data();
    void longSessionsAreNeverRefused();
    void scriptMatchesTheTool();

private:
    // Ticks until t has moved on by `steps` from where it stands.
    void waitTicks(double steps)
    {
        const double from = state().t;
        QTRY_VERIFY_WITH_TIMEOUT(state().t >= from + steps, 20'000);
    }
    // The user's session as one of the rows runs it, ending with the picture at rest.
    void runSession(const QString &session);

    QTemporaryDir m_dir;
};

void TestPictureExporter::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestPictureExporter::cleanup()
{
    m_form.reset();
}

void TestPictureExporter::runSession(const QString &session)
{
    // Every box is closed once ticks have run in its loop, or at once when none can.
    const auto closer = watch(closeBox());
    if (session == "rejected a traced behind its box") {
        enter("100", "1000", "50");
        click("Button1");
        waitTicks(120);
        click("Button4");
        enter("100", "abc", "");
        click("Button1"); // the box shows; the line of a = 0 grows behind it
        QCOMPARE(closer->seen.size(), 1);
        waitTicks(30);
        click("Button4"); // stops the trace: the picture rests
    } else if (session == "traced while wiped, then a second graph") {
        enter("100", "1000", "50");
        click("Button1");
        waitTicks(40);
        click("Button3"); // wiped and hidden
        enter("60", "x", "");
        click("Button1"); // rejected a: traces on the hidden picture
        waitTicks(60);
        enter("60", "-400", "-20");
        click("Button1");
        QTRY_VERIFY_WITH_TIMEOUT(m_form->plotter().phase() == TracePhase::Finished, 20'000);
    } else if (session == "nothing since the wipe") {
        enter("100", "1000", "50");
        click("Button1");
        waitTicks(10);
        click("Button3");
    }
}

void TestPictureExporter::lastFrameIsThePicture_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("suffix");
    for (const char *session :
         {"rejected a traced behind its box", "traced while wiped, then a second graph",
          "nothing since the wipe"})
        for (const char *suffix : {"gif", "webp"})
            QTest::addRow("%s, %s", session, suffix) << session << suffix;
}

void TestPictureExporter::lastFrameIsThePicture()
{
    QFETCH(QString, session);
    QFETCH(QString, suffix);
    // The arm64 libraries beside the native ones lack Qt's WebP reader (its package cannot be
    // installed for two architectures at once); the native build reads WebP back.
    if (!QImageReader::supportedImageFormats().contains(suffix.toLatin1()))
        QSKIP("this Qt cannot read the animation back");
    runSession(session);
    const QImage onScreen = rasterImage(control<ImageWidget>("Image1"));
    const QString path = m_dir.filePath("growth." + suffix);
    const konchoida::WriteResult saved = m_form->exporter().saveAnimation(
        path, animationFormat(suffix), m_form.get(), {25, 1.0, 0.0});
    QVERIFY2(saved.ok(), konchoida::texts::cannotWrite(saved).c_str());
    QCOMPARE(lastFrame(path), onScreen);
}

void TestPictureExporter::vectorsFollowThePicture()
{
    runSession("rejected a traced behind its box");
    const QImage onScreen = rasterImage(control<ImageWidget>("Image1"));
    const QString path = m_dir.filePath("picture.svg");
    const konchoida::WriteResult saved = m_form->exporter().saveVectors(path, vectorFormat("svg"));
    QVERIFY2(saved.ok(), konchoida::texts::cannotWrite(saved).c_str());

    // Drawn at its size without smoothing, as it asks, the SVG is the picture on screen.
    // Through the shell: under a cross build this test runs in the emulator, where QProcess
    // cannot fork (qemu-user refuses its clone flags). The paths are the test's own.
    const QString command = "rsvg-convert -o '" + m_dir.filePath("back.png") + "' '" + path + "'";
    QVERIFY2(std::system(command.toLocal8Bit().constData()) == 0,
             "rsvg-convert from librsvg2-bin is needed");
    const QImage back = QImage(m_dir.filePath("back.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(back.size(), onScreen.size());
    int differing = 0, black = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            differing += (back.pixel(x, y) & 0xFFFFFF) != (onScreen.pixel(x, y) & 0xFFFFFF);
            black += (back.pixel(x, y) & 0xFFFFFF) == 0;
        }
    QVERIFY(black > 150); // both curves
    QCOMPARE(differing, 0);

    // The picture's menu writes the same vectors in the type its dialog found, whatever the
    // name.
    auto *menu = m_form->findChild<PictureMenu *>();
    QVERIFY(menu);
    QVERIFY(menu->savePicture(m_dir.filePath("menu.svg"), vectorFormat("svg")));
    QVERIFY(menu->savePicture(m_dir.filePath("menu.drawing"), vectorFormat("pdf")));
    QFile svgFile(m_dir.filePath("menu.svg")), pdfFile(m_dir.filePath("menu.drawing"));
    QVERIFY(svgFile.open(QIODevice::ReadOnly) && pdfFile.open(QIODevice::ReadOnly));
    QVERIFY(svgFile.readAll().contains("<svg"));
    QVERIFY(pdfFile.readAll().startsWith("%PDF"));
}

void TestPictureExporter::cancelLeavesNothing()
{
    enter("50000000", "1000", "50");
    click("Button1");
    waitTicks(10);
    // A session too long for the frame limit at the window's pace: its faster growth is said
    // at once, so the progress dialog shows on the first frame, however fast the replay goes,
    // and its 360000 frames leave the cancel time to land.
    for (int tick = 0; tick < 40'000'000; ++tick)
        m_form->exporter().ticked(kDrew, {}, {});
    click("Button4");
    // The dialog is cancelled as soon as it shows.
    const auto cancel =
        ModalDialog::next<QProgressDialog>([](QProgressDialog *progress) { progress->cancel(); });
    const QTemporaryDir dir;
    const QString path = dir.filePath("cancelled.webp");
    const konchoida::WriteResult saved = m_form->exporter().saveAnimation(
        path, animationFormat("webp"), m_form.get(), {100, std::nullopt, 0.0});
    QCOMPARE(cancel->acted(), 1);
    QCOMPARE(saved.failure(), konchoida::WriteFailure::Cancelled);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestPictureExporter::longSessionsAreNeverRefused_data()
{
    QTest::addColumn<int>("graphs");
    QTest::addColumn<int>("fps");
    QTest::addColumn<qint64>("centiseconds"); // growth and the hold of 2 s
    QTest::addColumn<QString>("note");        // what the progress dialog says on top
    // 200000 ticks at the window's pace: 2000 s, 50000 frames.
    QTest::newRow("200000 ticks") << 1 << 25 << qint64(200'200) << QString();
    // 1000000 ticks at 100 frames a second would be 1000000 frames: an hour of 360000 instead.
    QTest::newRow("1000000 ticks, fitted")
        << 5 << 100 << qint64(360'200)
        << QStringLiteral("Kreslení bylo na animaci příliš dlouhé, proto v ní křivka roste "
                          "rychleji:\n1 h 00 min místo 2 h 46 min (nejvýš 360000 snímků).");
}

void TestPictureExporter::longSessionsAreNeverRefused()
{
    QFETCH(int, graphs);
    QFETCH(int, fps);
    QFETCH(qint64, centiseconds);
    QFETCH(QString, note);
    // A session of "100000 1000 50" traced to its end, graph after graph, as the window would
    // record it over half an hour and more.
    PictureExporter exporter;
    for (int g = 0; g < graphs; ++g) {
        if (g > 0)
            exporter.commandStarting(konchoida::Command::AddGraph, {});
        exporter.commandStarting(konchoida::Command::Ok,
                                 {"100000", g % 2 ? "-1000" : "1000", "50"});
        for (int k = 0; k < 200'000; ++k)
            exporter.ticked(kDrew, {}, {});
    }
    QImage atTheEnd;
    konchoida::replayScript(
        exporter.script(), 1,
        [&](const konchoida::RasterCanvas &canvas, const konchoida::Rect &, std::int64_t) {
            atTheEnd = QImage(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(),
                              canvas.height(), qsizetype(canvas.width()) * 4, QImage::Format_RGB32)
                           .copy();
            return true;
        });

    QStringList labels;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *progress = m_form->findChild<QProgressDialog *>("AnimationProgress");
        if (progress && !labels.contains(progress->labelText()))
            labels.append(progress->labelText());
    });
    poll.start(5);
    const QString path = m_dir.filePath("long.gif");
    const konchoida::WriteResult saved = exporter.saveAnimation(
        path, animationFormat("gif"), m_form.get(), {fps, std::nullopt, 2.0});
    QVERIFY2(saved.ok(), konchoida::texts::cannotWrite(saved).c_str());
    poll.stop();

    const GifPlay play = playGif(path);
    QCOMPARE(play.last, atTheEnd);
    QVERIFY2(std::abs(play.centiseconds - centiseconds) <= 1,
             QByteArray::number(play.centiseconds).constData());
    if (note.isEmpty()) {
        for (const QString &label : labels)
            QCOMPARE(label, QStringLiteral("Ukládám animaci…"));
    } else {
        QCOMPARE(labels, QStringList{QStringLiteral("Ukládám animaci…\n\n") + note});
    }
}

QTEST_MAIN(TestPictureExporter)
// The window and the tool keep one record of the same commands: the window's exporter, fed by
// its plotter, against the tool's recorder for the job of the same graphs.
void TestPictureExporter::scriptMatchesTheTool()
{
    const auto traceToRest = [this] {
        click("Button1");
        QTRY_COMPARE(m_form->plotter().phase(), konchoida::TracePhase::Finished);
        QTRY_VERIFY(!m_form->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    };
    enter("20", "5", "5");
    traceToRest();
    click("Button4");
    enter("20", "-7", "3");
    traceToRest();

    const QTemporaryDir dir;
    konchoida::RenderJob job;
    job.output = dir.filePath("script.png").toStdString();
    job.quiet = true;
    job.upperBound = "20";
    job.graphs = {{"5", "5"}, {"-7", "3"}};
    konchoida::CommandScript tool;
    job.script = &tool;
    std::ostringstream err;
    QCOMPARE(konchoida::runRenderJob(job, err), int(konchoida::ExitWritten));

    const konchoida::CommandScript &window = m_form->exporter().script();
    QCOMPARE(window.totalTicks(), 80);
    QVERIFY(window.start() == tool.start());
    QVERIFY(window.steps() == tool.steps());
    QCOMPARE(tool.totalTicks(), window.totalTicks());
}

#include "tst_pictureexporter.moc"
