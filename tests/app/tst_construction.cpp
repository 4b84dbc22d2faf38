// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The construction over the window's picture and the curves' descriptions in its menu: the
// rod's tip on the curve's last pixel at every tick, the raster untouched, and the whole
// picture on the screen the core's rule applied to it.
#include "formfixture.h"

#include "announcer.h"

#include "construction.h"
#include "curvedescription.h"
#include "headlessplot.h"
#include "pictureexporter.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QMenu>

#include <cmath>
#include <cstdlib>

using namespace konchoida;

class TestConstruction : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }
    void init()
    {
        QVERIFY(openForm());
        // The test gives the ticks itself, one by one.
        timer()->stop();
        timer()->setInterval(3'600'000);
    }
    void cleanup() { closeForm(); }

    void offAtStart();
    void followsEveryTick_data();
    void followsEveryTick();
    void movesWithTheCommands();
    void describesEveryCurve();
    void tellsAScreenReaderWhileShown();
    void savesTheAnimationWithIt();

private:
    QAction *action(const char *name) const { return control<QAction>(name); }
    void tick()
    {
        QMetaObject::invokeMethod(timer(), "timeout");
        QCoreApplication::processEvents();
    }
    // The picture as the screen shows it, and the raster that is saved and copied.
    QImage shown() const { return image()->shownPicture().convertToFormat(QImage::Format_RGB32); }
    QImage raster() const { return image()->picture().convertToFormat(QImage::Format_RGB32); }
    static QImage imageOf(const RasterCanvas &canvas)
    {
        return QImage(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(),
                      canvas.height(), QImage::Format_RGB32)
            .copy();
    }
    // The raster with the construction for this state drawn over it by the core's rule.
    QImage expectedShown(const PlotState &at) const
    {
        RasterCanvas canvas = *image()->raster();
        canvas.setRecord(nullptr);
        if (const auto figure = constructionFigure(at, canvas.width(), canvas.height()))
            drawConstruction(canvas, *figure);
        return imageOf(canvas);
    }
};

void TestConstruction::offAtStart()
{
    QVERIFY(!action("ShowConstructionAction")->isChecked());
    QVERIFY(!action("SaveAnimationWithConstructionAction")->isVisible());
    enter("300", "-1000", "50");
    click("Button1");
    for (int k = 0; k < 40; ++k)
        tick();
    QCOMPARE(shown(), raster());
    QVERIFY(!image()->showsConstruction());
}

void TestConstruction::followsEveryTick_data()
{
    QTest::addColumn<QString>("t");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("loop through the pole") << "1000" << "-1000" << "50";
    QTest::newRow("below the axis") << "100" << "500" << "-20";
    QTest::newRow("cusp") << "300" << "-40" << "40";
    QTest::newRow("far off the picture") << "3000" << "2500" << "-300";
}

void TestConstruction::followsEveryTick()
{
    QFETCH(QString, t);
    QFETCH(QString, a);
    QFETCH(QString, b);
    action("ShowConstructionAction")->trigger();
    QVERIFY(action("SaveAnimationWithConstructionAction")->isVisible());
    enter(t, a, b);
    click("Button1");
    test::HeadlessPlot<> plain;
    plain.ok(t.toStdString(), a.toStdString(), b.toStdString());
    QCOMPARE(shown(), expectedShown(state()));
    const RasterCanvas &canvas = *image()->raster();
    for (int k = 0; phase() == TracePhase::Tracing; ++k) {
        tick();
        plain.plotter.tick();
        const auto figure = constructionFigure(state(), canvas.width(), canvas.height());
        QVERIFY(figure);
        // The rod's tip is where the tick's segment ended.
        QCOMPARE(figure->p, (Pixel{canvas.currentX(), canvas.currentY()}));
        const QImage picture = shown();
        if (QRect(0, 0, canvas.width(), canvas.height()).contains(figure->p.x, figure->p.y))
            QCOMPARE(picture.pixel(figure->p.x, figure->p.y) & 0xFFFFFF, clConstructionRod);
        if (k % 97 == 0 || phase() != TracePhase::Tracing) {
            QCOMPARE(picture, expectedShown(state()));
            // The raster is the one a plot without the construction draws.
            QCOMPARE(raster(), imageOf(plain.image.canvas()));
        }
    }
    // It stays at the end.
    tick();
    QCOMPARE(shown(), expectedShown(state()));
    if (const char *dir = std::getenv("KONCHOIDA_SCREENSHOT_DIR"))
        m_form->grab().save(QString::fromLocal8Bit(dir) + "/construction-" +
                            QString(QTest::currentDataTag()).replace(' ', '-') + ".png");
    // Taken away, the screen shows the raster again.
    action("ShowConstructionAction")->trigger();
    QCOMPARE(shown(), raster());
    QVERIFY(!action("SaveAnimationWithConstructionAction")->isVisible());
}

void TestConstruction::movesWithTheCommands()
{
    action("ShowConstructionAction")->trigger();
    enter("10", "3", "2");
    click("Button1");
    for (int k = 0; k < 25; ++k)
        tick();
    const PlotState finished = state();
    // "Přidat další graf" leaves it on the curve drawn last.
    click("Button4");
    tick();
    QCOMPARE(shown(), expectedShown(finished));
    // OK moves it to the new curve's start.
    enter("10", "-30", "20");
    click("Button1");
    QCOMPARE(shown(), expectedShown(state()));
    QCOMPARE(state().t, -10.0);
    tick();
    QCOMPARE(shown(), expectedShown(state()));
    // "Nové zadání" hides it with the picture; the next OK shows it at the new start.
    click("Button3");
    QVERIFY(!image()->isImageVisible());
    QCOMPARE(shown(), raster());
    enter("5", "1", "1");
    click("Button1");
    QCOMPARE(shown(), expectedShown(state()));
}

void TestConstruction::describesEveryCurve()
{
    auto watcher = watch(pressKey(Qt::Key_Return));
    action("DescribeCurvesAction")->trigger();
    QTRY_COMPARE(watcher->seen.size(), 1);
    QCOMPARE(watcher->seen[0].text, QStringLiteral("Zatím není nakreslena žádná křivka."));
    enter("1000", "-1000", "50");
    click("Button1");
    for (int k = 0; k < 3; ++k)
        tick();
    click("Button4");
    enter("1000", "1000", "50");
    click("Button1");
    tick();
    action("DescribeCurvesAction")->trigger();
    QTRY_COMPARE(watcher->seen.size(), 2);
    QTRY_VERIFY(watcher->seen[1].answered);
    const QString expected =
        QString::fromStdString(describedCurve(1000, -1000, 50) + "\n\n" +
                               describedCurve(1000, 1000, 50));
    QCOMPARE(watcher->seen[1].text, expected);
    QVERIFY(watcher->seen[1].text.contains(QStringLiteral("t = ±998.75")));
}

// While the construction is shown, the picture's description and a finished curve's
// announcement end with the curve's description; otherwise they are what they always were.
void TestConstruction::tellsAScreenReaderWhileShown()
{
    const auto described = [this] {
        return QAccessible::queryAccessibleInterface(image())->text(QAccessible::Description);
    };
    auto *announcer = m_form->findChild<Announcer *>();
    QVERIFY(announcer);
    enter("3", "1000", "50");
    click("Button1");
    while (phase() == TracePhase::Tracing)
        tick();
    const QString plain =
        QStringLiteral("Nakreslená křivka: a = 1000, b = 50, t od -3 do 3, dokončena.");
    QCOMPARE(described(), plain);
    QCOMPARE(announcer->texts().constLast(),
             QStringLiteral("Křivka a = 1000, b = 50, t od -3 do 3 je dokončena."));

    action("ShowConstructionAction")->trigger();
    const QString facts = QString::fromStdString(describedCurve(3, 1000, 50));
    QCOMPARE(described(), plain + ' ' + facts);
    click("Button4");
    enter("3", "-1000", "50");
    click("Button1");
    while (phase() == TracePhase::Tracing)
        tick();
    const QString second = QString::fromStdString(describedCurve(3, -1000, 50));
    QVERIFY(second.contains(QStringLiteral("smyčka přes pól")));
    QCOMPARE(announcer->texts().constLast(),
             "Křivka a = -1000, b = 50, t od -3 do 3 je dokončena. " + second);
    QVERIFY(described().endsWith(facts + ' ' + second));

    action("ShowConstructionAction")->trigger();
    QVERIFY(!described().contains(facts));
}

// The animation saved with the construction ends on the picture the screen shows; the one
// saved without it on the raster.
void TestConstruction::savesTheAnimationWithIt()
{
    action("ShowConstructionAction")->trigger();
    enter("40", "-100", "30");
    click("Button1");
    for (int k = 0; k < 50; ++k)
        tick();
    QTemporaryDir dir;
    const QString with = dir.filePath("with.gif");
    const QString without = dir.filePath("without.gif");
    const konchoida::FileFormat &gif =
        *konchoida::findFormat("gif", konchoida::FormatKind::Animation);
    QVERIFY(m_form->exporter().saveAnimation(with, gif, m_form.get(), {}, true).ok());
    QVERIFY(m_form->exporter().saveAnimation(without, gif, m_form.get()).ok());
    const auto lastFrame = [](const QString &path) {
        QImageReader reader(path);
        QImage last;
        for (QImage frame; reader.read(&frame);)
            last = frame;
        return last.convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(lastFrame(with), shown());
    QCOMPARE(lastFrame(without), raster());
    QVERIFY(shown() != raster());
}

KONCHOIDA_FORM_TEST_MAIN(TestConstruction)
#include "tst_construction.moc"
