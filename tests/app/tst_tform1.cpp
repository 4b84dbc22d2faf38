// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"
#include "applicationtitle.h"
#include "centredmessagebox.h"
#include "closeguard.h"
#include "windowicon.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

using konchoida::TracePhase;

namespace {

// Expected colours as fixed values, not taken from a palette, so that a change in the form's
// palette shows up as a difference.
const QColor clRed(255, 0, 0);
const QColor clWindowText(0, 0, 0);

// A style whose standard dialog buttons carry icons, as some desktops' themes give them.
class IconButtonsStyle : public QProxyStyle
{
public:
    // Built on Fusion, the style the form itself uses, so the one changed hint below is the only
    // difference.
    IconButtonsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

// Each test, and each row of its data, gets a newly opened form: empty fields, the focus in Edit1
// and no curve. Curves are drawn by the form's real timer, so progress is awaited with the QTRY
// macros, which run the event loop. Message boxes are answered by a watcher, which has to be set
// up before the click that opens the box, because such a click may return only after the answer.
// State is read from the plotter and pixels from the picture's raster.
class TestTForm1 : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { dropOffscreenNoise(); }
    // If the form does not open, the check fails here and the test function is not run on a
    // missing form.
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void controls_data();
    void controls();
    void labelsStayClear_data();
    void labelsStayClear();
    void windowAtStart();
    void boxesKeepThePlatformFont();
    void firstClientSize_data();
    void firstClientSize();
    void firstPosition_data();
    void firstPosition();
    void resizingMovesNothing_data();
    void resizingMovesNothing();
    void altEndShowsThePicture_data();
    void altEndShowsThePicture();
    void tabOrder_data();
    void tabOrder();
    void entrySelection_data();
    void entrySelection();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void infoBoxReturnsFocus_data();
    void infoBoxReturnsFocus();
    void okShowsPictureAndTraces();
    void curveGrowsBehindInfoBox();
    void startOverHidesPicture();
    void repaintsOnlyChangedArea();
    void timerRunsOnlyWhileTracing_data();
    void timerRunsOnlyWhileTracing();
    void question_data();
    void question();
    void errorReport_data();
    void errorReport();
    void boxButtonsCarryNoIcons_data();
    void boxButtonsCarryNoIcons();
    void errorReportFullStop_data();
    void errorReportFullStop();
    void failingTickReportedOnce_data();
    void failingTickReportedOnce();
    void finishedStateStillReportsItsError();
};

// One row for each control, tagged with its object name. Positions are relative to the parent:
// Button1 at 272, 216 in a group box that stands at 40, 192 is at 312, 408 in the window's
// contents.
void TestTForm1::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // a label's size is its text's: width and height -1
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("takesFocus");

    const QString window;
    const QString group = QStringLiteral("GroupBox1");
    QTest::newRow("Image1") << window << QRect(440, 16, 545, 593) << "" << 11 << clWindowText
                            << false;
    QTest::newRow("Label2") << window << QRect(8, 33, -1, -1)
                            << "Rovnice Nicomédovy konchoidy jsou dány parametricky" << 16
                            << clWindowText << false;
    QTest::newRow("Label3") << window << QRect(112, 64, -1, -1) << "x = t + a*t/sqrt(b^2 + t^2),"
                            << 19 << clWindowText << false;
    QTest::newRow("Label5") << window << QRect(112, 104, -1, -1) << "y  = b + a*b/sqrt(b^2 + t^2)"
                            << 19 << clWindowText << false;
    QTest::newRow("Label9") << window << QRect(16, 600, -1, -1)
                            << "© 2026 Konchoida – projekt otevřeného softwaru" << 13
                            << clWindowText << false;
    QTest::newRow("Label8")
        << window << QRect(16, 464, -1, -1)
        << "Hodnoty uvedené v hranatých závorkách jsou pouze doporučené pro první kreslení." << 11
        << clWindowText << false;
    QTest::newRow("GroupBox1") << window << QRect(40, 192, 353, 257) << "Konchoida Nicomédova" << 16
                               << clWindowText << false;
    QTest::newRow("Button2") << window << QRect(296, 504, 97, 33) << "Konec" << 16 << clWindowText
                             << true;
    // The blank at the end is part of the label's text and is compared too. The label's accessible
    // name is expected with the same blank.
    QTest::newRow("Label1") << group << QRect(16, 40, -1, -1)
                            << "Zadejte horní hodnotu parametru  t [1000] " << 13 << clRed << false;
    QTest::newRow("Label4") << group << QRect(24, 80, -1, -1) << "Zadejte a [1000]" << 16
                            << clWindowText << false;
    QTest::newRow("Label6") << group << QRect(24, 112, -1, -1) << "Zadejte b [50]" << 16
                            << clWindowText << false;
    QTest::newRow("Label7") << group << QRect(24, 136, -1, -1) << "Vše funguje pro b<>0." << 13
                            << clRed << false;
    QTest::newRow("Edit1") << group << QRect(272, 32, 57, 28) << "" << 16 << clWindowText << true;
    QTest::newRow("Button1") << group << QRect(272, 216, 59, 25) << "OK" << 16 << clWindowText
                             << true;
    QTest::newRow("Button3") << group << QRect(48, 216, 129, 25) << "Nové zadání" << 16
                             << clWindowText << true;
    QTest::newRow("Edit2") << group << QRect(272, 70, 57, 28) << "" << 16 << clWindowText << true;
    QTest::newRow("Edit3") << group << QRect(272, 112, 57, 28) << "" << 16 << clWindowText << true;
    QTest::newRow("Button4") << group << QRect(40, 168, 153, 25) << "Přidat další graf" << 16
                             << clWindowText << true;
}

void TestTForm1::controls()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(QColor, colour);
    QFETCH(bool, takesFocus);

    QWidget *widget = control(QTest::currentDataTag());
    if (parent.isEmpty()) {
        // Straight on the scrolled area that stands for the window's client area.
        QCOMPARE(widget->parentWidget(), control("Image1")->parentWidget());
    } else {
        QCOMPARE(widget->parentWidget()->objectName(), parent);
    }
    // The position is compared for all controls, the size only below: a label is as large as its
    // text needs, which depends on the font, so it is held against its own size hint instead of
    // fixed numbers.
    QCOMPARE(widget->pos(), geometry.topLeft());

    QString shown;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(widget->size(), label->sizeHint());
        shown = label->text();
    } else {
        QCOMPARE(widget->size(), geometry.size());
        // Each kind of control keeps its text under another name. Image1 matches none of the
        // casts, so its text stays empty, as its row expects.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            shown = button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            shown = edit->text();
        else if (auto *box = qobject_cast<QGroupBox *>(widget))
            shown = box->title();
    }
    QCOMPARE(shown, text);

    QCOMPARE(widget->font().pixelSize(), fontPixels);
    // QFontInfo tells which font is really used, while QFont tells only which was asked for. A
    // missing font that was quietly replaced would be noticed here.
    QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(widget->palette().color(QPalette::WindowText), colour);
    // Only the Tab bit is looked at: a control that took the focus by a click alone would count as
    // not taking it.
    QCOMPARE(bool(widget->focusPolicy() & Qt::TabFocus), takesFocus);
}

void TestTForm1::labelsStayClear_data()
{
    // The rows need nothing but their tags, but QtTest demands a column before it accepts a row.
    QTest::addColumn<int>("unused");
    for (const char *name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9"})
        QTest::newRow(name) << 0;
}

void TestTForm1::labelsStayClear()
{
    auto *label = control<QLabel>(QTest::currentDataTag());
    const QRect box = label->geometry();
    // Siblings share one coordinate system, so their rectangles can be compared directly. The
    // children may include objects that are no widgets, which the cast leaves out. Edges that
    // merely touch are no overlap.
    for (QObject *object : label->parentWidget()->children()) {
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling == label)
            continue;
        if (box.intersects(sibling->geometry()))
            QFAIL(qPrintable(QStringLiteral("overlaps ") + sibling->objectName()));
    }
    // Inside the group box the text keeps clear of the frame and the title.
    if (auto *group = qobject_cast<QGroupBox *>(label->parentWidget()))
        QVERIFY(group->contentsRect().contains(box));
}

// The window's font stands in for the application's only while the controls are made: a box or
// a menu made afterwards has the platform's.
void TestTForm1::boxesKeepThePlatformFont()
{
    const QFont before = QGuiApplication::font();
    // A second form beside the fixture's. Its constructor has to put the application's font back
    // before it returns, while its own font and the 16 pixels of its fields stay.
    TForm1 another;
    QCOMPARE(QGuiApplication::font(), before);
    QVERIFY(QGuiApplication::font() != another.font());
    QCOMPARE(another.findChild<QLineEdit *>(QStringLiteral("Edit1"))->font().pixelSize(), 16);
}

void TestTForm1::windowAtStart()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Konchoida Nicomédova"));
    QCOMPARE(m_form->size(), QSize(987, 643));
    QCOMPARE(m_form->style()->name(), QStringLiteral("fusion"));
    // The expected position depends on this screen size. With a window of 995 x 670 including its
    // frame, (1280 - 995) / 2 gives 142 and (1024 - 670) / 2 gives 177. A different screen would
    // fail here first, with a clearer message.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    QCOMPARE(m_form->pos(), QPoint(142, 177));

    const QImage icon = m_form->windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // The same picture as the installed icon file, though not read from it.
    const QImage file(QFINDTESTDATA("../../app/icons/konchoida.png"));
    QVERIFY(!file.isNull());
    // Images in different pixel formats are hard to compare, so both are brought to RGB32, which
    // also leaves transparency out of the comparison.
    QCOMPARE(WindowIcon::image().convertToFormat(QImage::Format_RGB32),
             file.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(icon.convertToFormat(QImage::Format_RGB32),
             file.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("konchoida"));
    QVERIFY(QRegularExpression("^[0-9]+\\.[0-9]+\\.[0-9]+$")
                .match(QCoreApplication::applicationVersion())
                .hasMatch());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cz.konchoida.Konchoida"));
    // Counts the different colours of the icon. Two or fewer would be an almost blank picture;
    // more than 16 would mean that scaling or smoothing had mixed new ones in.
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY(colours.size() > 2 && colours.size() <= 16);

    for (const char *name : {"Edit1", "Edit2", "Edit3"})
        QVERIFY(control<QLineEdit>(name)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), control("Edit1"));

    // The picture shows the window's background until the plotter first uses it.
    QVERIFY(!image()->hasRaster());
    QVERIFY(image()->isVisible());
    const QImage picture = image()->grab().toImage();
    const QRgb background = m_form->palette().color(QPalette::Window).rgb();
    // The top left corner, the centre and the bottom right corner of a picture of 545 x 593
    // pixels, whose last pixel is 544, 592.
    QCOMPARE(picture.pixel(0, 0), background);
    QCOMPARE(picture.pixel(272, 296), background);
    QCOMPARE(picture.pixel(544, 592), background);

    // Nothing queued at start starts the timer or draws.
    runQueued();
    QVERIFY(!timer()->isActive());
    QVERIFY(!image()->hasRaster());
}

// The designed client area is 987 x 643, and the window's frame adds 8 to the width and 27 to the
// height. Each side is the smaller of the designed one and what the screen leaves after the frame:
// at 853 x 682 the width is 853 - 8 = 845, while 682 - 27 = 655 leaves room for the full 643.
void TestTForm1::firstClientSize_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("client");

    QTest::newRow("SXGA") << QSize(1280, 1024) << QSize(987, 643);
    QTest::newRow("exactly the window") << QSize(995, 670) << QSize(987, 643);
    QTest::newRow("SXGA at 1.5") << QSize(853, 682) << QSize(845, 643);
    QTest::newRow("SXGA at 2") << QSize(640, 512) << QSize(632, 485);
    QTest::newRow("1024 x 600") << QSize(1024, 600) << QSize(987, 573);
    QTest::newRow("below a panel") << QSize(1280, 640) << QSize(987, 613);
    // The frame alone is larger than this: 4 - 8 and 10 - 27 are negative, and each side is held
    // at 1.
    QTest::newRow("nothing left") << QSize(4, 10) << QSize(1, 1);
}

void TestTForm1::firstClientSize()
{
    QFETCH(QSize, available);
    QFETCH(QSize, client);
    QCOMPARE(TForm1::firstClientSize(available), client);
}

// Each coordinate is half of the desktop's size less the window's, with the fraction dropped, and
// never below 0. Full HD gives (1920 - 995) / 2 = 462.5, so 462, and (1080 - 670) / 2 = 205.
void TestTForm1::firstPosition_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("position");

    // The outer size, frame included: 987 + 8 and 643 + 27.
    const QSize designed(995, 670);
    QTest::newRow("SXGA") << QSize(1280, 1024) << designed << QPoint(142, 177);
    QTest::newRow("full HD") << QSize(1920, 1080) << designed << QPoint(462, 205);
    // The window is centred on the whole desktop, not on one screen: from 1422 it reaches to 2417,
    // across the middle at 1920.
    QTest::newRow("two screens side by side") << QSize(3840, 1080) << designed << QPoint(1422, 205);
    QTest::newRow("odd sizes truncate") << QSize(1281, 1025) << designed << QPoint(143, 177);
    QTest::newRow("exactly the window") << QSize(995, 670) << designed << QPoint(0, 0);
    // 800 - 995 is negative. The position stays at 0, so the left edge with the start of the title
    // bar remains on the screen.
    QTest::newRow("narrower than the window") << QSize(800, 1024) << designed << QPoint(0, 177);
    QTest::newRow("lower than the window") << QSize(1280, 600) << designed << QPoint(142, 0);
    QTest::newRow("smaller both ways") << QSize(640, 480) << designed << QPoint(0, 0);
    // With the size the window really has on a smaller or scaled screen.
    QTest::newRow("SXGA at 1.5, fitted") << QSize(853, 682) << QSize(853, 670) << QPoint(0, 6);
    QTest::newRow("1024 x 600, fitted") << QSize(1024, 600) << QSize(995, 600) << QPoint(14, 0);
}

void TestTForm1::firstPosition()
{
    QFETCH(QSize, desktop);
    QFETCH(QSize, outer);
    QFETCH(QPoint, position);
    QCOMPARE(TForm1::firstPosition(desktop, outer), position);
}

// The contents take 985 x 616. A bar is expected just where the view is smaller than that: 700 is
// less than 985, 400 is less than 616. In the "narrower" row the horizontal bar has to fit into
// the 27 pixels below the contents, or it would bring in a vertical bar as well.
void TestTForm1::resizingMovesNothing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");

    QTest::newRow("as designed") << QSize(987, 643) << false << false;
    QTest::newRow("narrower") << QSize(700, 643) << true << false;
    QTest::newRow("lower") << QSize(1100, 400) << false << true;
    QTest::newRow("smaller") << QSize(500, 300) << true << true;
    QTest::newRow("larger") << QSize(1400, 1000) << false << false;
}

void TestTForm1::resizingMovesNothing()
{
    QFETCH(QSize, size);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);

    // Chosen by the beginning of the object name, which leaves out the scroll area's own parts;
    // those may well move.
    const QList<QWidget *> widgets =
        m_form->findChildren<QWidget *>(QRegularExpression("^(Label|Edit|Button|Image|GroupBox)"));
    QHash<QWidget *, QRect> before;
    for (QWidget *widget : widgets)
        before.insert(widget, widget->geometry());

    m_form->resize(size);
    // The new size may arrive only through the event loop, and the scroll area follows later, so
    // each step is awaited before the bars are looked at.
    QTRY_COMPARE(m_form->size(), size);
    auto *scrollArea = m_form->findChild<QScrollArea *>();
    QTRY_COMPARE(scrollArea->size(), size);
    QTRY_COMPARE(scrollArea->horizontalScrollBar()->isVisible(), horizontalBar);
    QTRY_COMPARE(scrollArea->verticalScrollBar()->isVisible(), verticalBar);
    // A layout still queued would show or hide a bar again.
    runQueued();
    QCOMPARE(scrollArea->horizontalScrollBar()->isVisible(), horizontalBar);
    QCOMPARE(scrollArea->verticalScrollBar()->isVisible(), verticalBar);
    for (QWidget *widget : widgets)
        QCOMPARE(widget->geometry(), before.value(widget));
    // The geometries above are relative to the parents and would not show a scrolled view. This
    // does: the area itself still stands at its origin.
    QCOMPARE(scrollArea->widget()->pos(), QPoint(0, 0));
}

void TestTForm1::altEndShowsThePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("start"); // where the view stands before: scroll bar values
    // Where the picture's top left corner then stands in the view.
    QTest::addColumn<QPoint>("pictureAt");

    // The picture is 545 x 593 at 440, 16 in contents of 985 x 616.
    QTest::newRow("as laid out") << QSize(987, 643) << QPoint(0, 0) << QPoint(440, 16);
    // Its right edge comes to the view's: 985 - 700 scrolled.
    QTest::newRow("narrower, picture fits") << QSize(700, 643) << QPoint(0, 0)
                                            << QPoint(155, 16);
    // The picture's height of 593 does not fit into 400, so its top edge comes to the view's:
    // scrolled down by 16. The width fits and the view does not move sideways.
    QTest::newRow("lower than the picture") << QSize(1100, 400) << QPoint(0, 0)
                                            << QPoint(440, 0);
    QTest::newRow("smaller both ways, from the start") << QSize(500, 300) << QPoint(0, 0)
                                                       << QPoint(0, 0);
    // Values far beyond the range: a scroll bar limits them to its maximum, so the view starts at
    // the bottom right corner whatever the exact range is.
    QTest::newRow("smaller both ways, from the far corner")
        << QSize(500, 300) << QPoint(100000, 100000) << QPoint(0, 0);
}

// Alt+End brings the picture into view: all of it where it fits, else its top left corner
// first, with the focus left where it was.
void TestTForm1::altEndShowsThePicture()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, start);
    QFETCH(QPoint, pictureAt);

    m_form->resize(size);
    QTRY_COMPARE(m_form->size(), size);
    auto *scrollArea = m_form->findChild<QScrollArea *>();
    QTRY_COMPARE(scrollArea->size(), size);
    // The layout of the new size done before the view is moved.
    runQueued();
    // The range of a scroll bar is set by the layout. Before the layout is done, the value would
    // be cut to the old range and the row would start from the wrong place.
    scrollArea->horizontalScrollBar()->setValue(start.x());
    scrollArea->verticalScrollBar()->setValue(start.y());
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    // Sent to the field that has the focus, not to the form, so the test also shows that a line
    // edit does not swallow the keys.
    QTest::keyClick(focused, Qt::Key_End, Qt::AltModifier);
    // Mapped to the viewport, the position includes the scrolling. The picture's own pos() would
    // be 440, 16 in every row.
    const QPoint at = image()->mapTo(scrollArea->viewport(), QPoint(0, 0));
    QCOMPARE(at, pictureAt);
    QCOMPARE(QApplication::focusWidget(), focused);
}

// The order is not that of the positions on the form: from Edit1 the focus goes to OK and "Nové
// zadání" before the fields of a and b. The second row is the same round backwards.
void TestTForm1::tabOrder_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("visits");

    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringList{"Button1", "Button3", "Edit2", "Edit3",
                                                            "Button4", "Button2", "Edit1"};
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab)
                               << QStringList{"Button2", "Button4", "Edit3", "Edit2",
                                              "Button3", "Button1", "Edit1"};
}

void TestTForm1::tabOrder()
{
    QFETCH(int, key);
    QFETCH(QStringList, visits);

    QCOMPARE(QApplication::focusWidget(), control("Edit1"));
    QStringList visited;
    // Seven stops, three fields and four buttons, so the seventh press has to bring the focus back
    // to Edit1. A control too many or too few would break the round.
    for (int press = 0; press < 7; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, visits);
}

// Entering a field by keyboard selects its whole text, so typing replaces it; a click only places
// the cursor.
void TestTForm1::entrySelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selected");

    QTest::newRow("Tab") << "Tab"
                         << "12345";
    QTest::newRow("Shift+Tab") << "Shift+Tab"
                               << "12345";
    QTest::newRow("mouse click") << "click"
                                 << "";
}

void TestTForm1::entrySelection()
{
    QFETCH(QString, how);
    QFETCH(QString, selected);

    auto *edit3 = control<QLineEdit>("Edit3");
    edit3->setText("12345");
    // Makes sure that a selection found later comes from the way the field was entered, not from
    // setting the text.
    edit3->deselect();
    if (how == "Tab") {
        // Edit2 is the stop before Edit3 and Button4 the one after it, so one press in either
        // direction arrives at the field under test.
        control("Edit2")->setFocus();
        QTest::keyClick(control("Edit2"), Qt::Key_Tab);
    } else if (how == "Shift+Tab") {
        control("Button4")->setFocus();
        QTest::keyClick(control("Button4"), Qt::Key_Backtab);
    } else {
        QTest::mouseClick(edit3, Qt::LeftButton, {}, QPoint(20, 14));
    }
    QCOMPARE(QApplication::focusWidget(), edit3);
    QCOMPARE(edit3->selectedText(), selected);
}

// Button4 stands for the buttons because its effect is easy to see. A QPushButton by itself
// answers Space, but Return and Enter only when it is a default or auto-default button, so these
// rows cover behaviour the form has to provide.
void TestTForm1::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("Return on a button") << "Button4" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on a button") << "Button4" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on a button") << "Button4" << int(Qt::Key_Space) << true;
    QTest::newRow("Return in an entry field") << "Edit3" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape on a button") << "Button4" << int(Qt::Key_Escape) << false;
}

void TestTForm1::keysPressTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, pressed);

    // "Přidat další graf" empties the fields of a and b and focuses the first of them.
    enter("1000", "7", "8");
    QWidget *focused = control(qPrintable(focus));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key));
    // An emptied Edit3 is the sign that the button was pressed. The focus then has to be in Edit2;
    // otherwise it has not moved. The bound in Edit1 stays in both cases.
    QCOMPARE(control<QLineEdit>("Edit3")->text().isEmpty(), pressed);
    QCOMPARE(QApplication::focusWidget(), pressed ? control("Edit2") : focused);
    QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("1000"));
}

void TestTForm1::infoBoxReturnsFocus_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Space, answered with Enter") << "Space" << pressKey(Qt::Key_Return);
    QTest::newRow("mouse, answered with Escape") << "mouse" << pressKey(Qt::Key_Escape);
    QTest::newRow("Enter, answered with OK") << "Enter" << clickButton("OK");
    QTest::newRow("mouse, box closed") << "mouse" << closeBox();
}

// All fields are empty, so OK rejects the bound first and shows its message. The box runs inside
// the click: when the click returns it has been answered, and what the watcher noted can be
// compared without waiting.
void TestTForm1::infoBoxReturnsFocus()
{
    QFETCH(QString, press);
    QFETCH(Answer, answer);

    auto *ok = control<QPushButton>("Button1");
    const auto watcher = watch(answer);
    if (press == "mouse") {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        // The focus starts in Edit1, and OK is the next stop of the Tab key, so the button is
        // reached as a keyboard user would reach it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, press == "Space" ? Qt::Key_Space : Qt::Key_Return);
    }

    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QVERIFY(box.answered);
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.text, QString::fromUtf8(konchoida::kEdit1Message));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttonsWithIcons, QStringList());
    QCOMPARE(box.buttons, QStringList{"OK"});
    QCOMPARE(box.defaultButton, QStringLiteral("OK"));
    QCOMPARE(box.escapeButton, QStringLiteral("OK"));
    QVERIFY(box.centred);
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // form has to be the active window again before the focus is compared.
    QVERIFY(reactivate());
    QCOMPARE(QApplication::focusWidget(), ok);
}

void TestTForm1::okShowsPictureAndTraces()
{
    enter("1000", "1000", "50");
    click("Button1");

    QVERIFY(image()->isVisible());
    QVERIFY(image()->hasRaster());
    QVERIFY(timer()->isActive());
    const konchoida::RasterCanvas &canvas = *image()->raster();
    const konchoida::Color yellow = konchoida::clYellow;
    // Two points each on the middle row and the middle column of the picture, near the ends of the
    // yellow lines that cross at 272, 296.
    QCOMPARE(canvas.pixel(10, 296), yellow);
    QCOMPARE(canvas.pixel(534, 296), yellow);
    QCOMPARE(canvas.pixel(272, 10), yellow);
    QCOMPARE(canvas.pixel(272, 592), yellow);

    // The first segments lie at the left end of the curve, around (73, 287).
    QTRY_VERIFY(state().t >= -990.0);
    QCOMPARE(canvas.pixel(73, 287), 0x000000u);

    // What the window shows is the raster, pixel for pixel (the timer held still to compare).
    timer()->stop();
    // This image only wraps the canvas's memory and copies nothing, so a tick between here and the
    // comparison would change it. At 32 bits a pixel the rows need no padding, which is what this
    // constructor assumes.
    const QImage raster(reinterpret_cast<const uchar *>(canvas.bits()), canvas.width(),
                        canvas.height(), QImage::Format_RGB32);
    QCOMPARE(image()->grab().toImage().convertToFormat(QImage::Format_RGB32), raster);
}

void TestTForm1::curveGrowsBehindInfoBox()
{
    startCurve();
    click("Button4");
    QCOMPARE(QApplication::focusWidget(), control("Edit2"));
    // No digit at the start, so the entry is rejected and a is stored as 0. The bound of 1000 is
    // still in Edit1 and is accepted before a is read.
    QTest::keyClicks(control("Edit2"), "abc");

    const auto watcher = watch(pressKey(Qt::Key_Return));
    click("Button1");

    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QCOMPARE(box.text, QString::fromUtf8(konchoida::kEdit2Message));
    QCOMPARE(state().tMax, 1000.0);
    QCOMPARE(state().a, 0);
    // The line y = 50 of a = 0, five pixels above the centre, grew while the box was open.
    QCOMPARE(box.tAtOpen, -1000.0);
    QVERIFY2(box.tAtAnswer > box.tAtOpen, qPrintable(QString::number(box.tAtAnswer)));
    // With a = 0 the curve is x = t, y = b. At t = -1000, with ten units to a pixel, x lies 100
    // pixels left of the centre: 272 - 100 = 172, and y = 50 gives 296 - 5 = 291.
    QCOMPARE(image()->raster()->pixel(172, 291), 0x000000u);
    // ... and goes on growing after it.
    const double afterBox = state().t;
    QTRY_VERIFY(state().t > afterBox + 5.0);
}

void TestTForm1::startOverHidesPicture()
{
    startCurve();
    click("Button3");
    // The picture is hidden but keeps its raster, which has been wiped: the pixel that is black in
    // okShowsPictureAndTraces() is white here. The next OK shows the picture again.
    QVERIFY(image()->isHidden());
    QVERIFY(!timer()->isActive());
    QCOMPARE(image()->raster()->pixel(73, 287), 0xFFFFFFu);
    QCOMPARE(QApplication::focusWidget(), control("Edit1"));

    enter("10", "1", "1");
    click("Button1");
    QVERIFY(image()->isVisible());
}

void TestTForm1::repaintsOnlyChangedArea()
{
    // Notes the area of every paint of the picture.
    class PaintLog : public QObject
    {
    public:
        QList<QRect> areas;
        // Returning false lets the paint go on to the picture; returning true would stop the
        // drawing under test. The rectangle noted is the one that encloses the whole area to be
        // painted.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                areas.append(static_cast<QPaintEvent *>(event)->rect());
            return false;
        }
    } log;

    enter("1000", "1000", "50");
    click("Button1");
    // The first OK may paint the whole picture, so the log is attached only after three segments
    // have been drawn. Only the paints of a growing curve are to be measured.
    QTRY_VERIFY(state().t >= -1000.0 + 3);
    image()->installEventFilter(&log);
    QTRY_VERIFY(state().t >= -1000.0 + 30);
    QTRY_VERIFY(log.areas.size() >= 2);
    for (const QRect &area : log.areas)
        QVERIFY2(area.width() * area.height() < 545 * 593 / 50,
                 qPrintable(QStringLiteral("%1x%2").arg(area.width()).arg(area.height())));
}

void TestTForm1::timerRunsOnlyWhileTracing_data()
{
    QTest::addColumn<QStringList>("entries"); // empty: no OK
    QTest::addColumn<QString>("then");
    QTest::addColumn<TracePhase>("phase");

    QTest::newRow("idle at start") << QStringList{} << "" << TracePhase::Idle;
    QTest::newRow("tracing") << QStringList{"1000", "1000", "50"} << "" << TracePhase::Tracing;
    QTest::newRow("finished") << QStringList{"2.3", "1000", "50"} << "" << TracePhase::Finished;
    // The entry is accepted without a message, but t would start at 5, already beyond the bound of
    // -5. There is nothing to trace, and the phase stays Idle.
    QTest::newRow("bound below zero") << QStringList{"-5", "1000", "50"} << "" << TracePhase::Idle;
    QTest::newRow("start over while tracing")
        << QStringList{"1000", "1000", "50"} << "Button3" << TracePhase::Idle;
    // Adding a graph stops the curve being traced, and the phase goes to Idle, not to Finished.
    QTest::newRow("another graph while tracing")
        << QStringList{"1000", "1000", "50"} << "Button4" << TracePhase::Idle;
}

void TestTForm1::timerRunsOnlyWhileTracing()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, then);
    QFETCH(TracePhase, phase);

    if (!entries.isEmpty()) {
        enter(entries[0], entries[1], entries[2]);
        click("Button1");
    }
    if (!then.isEmpty())
        click(qPrintable(then));
    // The local variable hides the fixture's phase() function, hence this->. The phase is awaited
    // because a finished curve needs a few ticks first.
    QTRY_COMPARE(phase, this->phase());
    // A timer that stands changes nothing more.
    QTRY_COMPARE(timer()->isActive(), phase == TracePhase::Tracing);
    QCOMPARE(this->phase(), phase);
}

// Enter means Yes, the default button. Escape and closing the box both mean No, so leaving the box
// without a choice keeps the program open. The names carry the ampersand of their access keys, as
// the buttons' texts do.
void TestTForm1::question_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Konec, Enter") << "Button2" << pressKey(Qt::Key_Return) << true;
    QTest::newRow("Konec, Yes") << "Button2" << clickButton("&Yes") << true;
    QTest::newRow("Konec, No") << "Button2" << clickButton("&No") << false;
    QTest::newRow("Konec, Escape") << "Button2" << pressKey(Qt::Key_Escape) << false;
    QTest::newRow("Konec, box closed") << "Button2" << closeBox() << false;
    QTest::newRow("close box, Yes") << "close" << clickButton("&Yes") << true;
    QTest::newRow("close box, Escape") << "close" << pressKey(Qt::Key_Escape) << false;
}

void TestTForm1::question()
{
    QFETCH(QString, request);
    QFETCH(Answer, answer);
    QFETCH(bool, closes);

    // A curve has to be running, so that its progress behind the question can be checked further
    // down.
    startCurve();
    const auto watcher = watch(answer);
    if (request == "close")
        m_form->close();
    else
        click(qPrintable(request));

    // The question comes from the event loop, after the request has returned.
    QTRY_VERIFY(!watcher->seen.isEmpty() && watcher->seen.first().answered);
    // No question waits or is open: none can follow without another request.
    QTRY_VERIFY(!m_form->findChild<CloseGuard *>()->isPending());
    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QCOMPARE(box.title, QStringLiteral("Confirm"));
    QCOMPARE(box.text, QStringLiteral("Opravdu chcete skončit?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttonsWithIcons, QStringList());
    QCOMPARE(box.buttons, (QStringList{"&Yes", "&No"}));
    QCOMPARE(box.defaultButton, QStringLiteral("&Yes"));
    QCOMPARE(box.escapeButton, QStringLiteral("&No"));
    // Yes has the focus even when No was the answer: the watcher answers without moving the focus
    // first.
    QCOMPARE(box.focusAtAnswer, QStringLiteral("&Yes"));
    QVERIFY(box.centred);
    QTRY_COMPARE(m_form->isVisible(), !closes);
    // The curve grew behind the question.
    QVERIFY(box.tAtAnswer > box.tAtOpen);
    if (!closes) {
        const double afterBox = state().t;
        QTRY_VERIFY(state().t > afterBox + 5.0);
        QVERIFY(reactivate());
        // Only a request made with the button has a place for the focus to return to. For the
        // window's own close box no control is expected.
        if (request == "Button2")
            QCOMPARE(QApplication::focusWidget(), control("Button2"));
    }
}

// Both rows contain 1e400, which is too large for a double and is reported when OK reads it. What
// was read before it stays stored, and what comes after it is not read, so the expected values
// show how far the reading went.
void TestTForm1::errorReport_data()
{
    QTest::addColumn<bool>("afterGraph");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<double>("tMax");
    QTest::addColumn<int>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("traces");

    // The bound is not stored; nothing else was read.
    QTest::newRow("bound too large for a double")
        << false << QStringList{"1e400", "1000", "50"} << 0.0 << 0 << 0.0 << false;
    // The bound and a stay stored; b keeps the earlier graph's 50, so the ticks trace.
    QTest::newRow("b too large for a double, after a graph")
        << true << QStringList{"500", "7", "1e400"} << 500.0 << 7 << 50.0 << true;
}

void TestTForm1::errorReport()
{
    QFETCH(bool, afterGraph);
    QFETCH(QStringList, entries);
    QFETCH(double, tMax);
    QFETCH(int, a);
    QFETCH(double, b);
    QFETCH(bool, traces);

    // Gives b its earlier value of 50. Without this the second row would find the initial 0.
    if (afterGraph)
        startCurve();
    enter(entries[0], entries[1], entries[2]);
    const auto watcher = watch(pressKey(Qt::Key_Return));
    click("Button1");

    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.text, QStringLiteral("Floating point overflow."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonsWithIcons, QStringList());
    QCOMPARE(box.buttons, QStringList{"OK"});
    QCOMPARE(box.defaultButton, QStringLiteral("OK"));
    QVERIFY(box.centred);
    QCOMPARE(state().tMax, tMax);
    QCOMPARE(state().a, a);
    QCOMPARE(state().b, b);
    // One comparison for both rows: where a curve traces, t has to grow behind the box; where none
    // does, t has to stand still.
    QCOMPARE(box.tAtAnswer > box.tAtOpen, traces);
    QCOMPARE(timer()->isActive(), traces);
    QVERIFY(reactivate());
    QCOMPARE(QApplication::focusWidget(), control("Button1"));
}

void TestTForm1::boxButtonsCarryNoIcons_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("information box") << 0;
    QTest::newRow("error report") << 1;
    QTest::newRow("question") << 2;
}

// Even where the style puts icons on dialog buttons (a check mark on OK), the boxes show the
// icon beside their text and none on a button.
void TestTForm1::boxButtonsCarryNoIcons()
{
    QFETCH(int, which);
    // The style belongs to the whole application, which takes ownership of it and deletes it when
    // another is set.
    QApplication::setStyle(new IconButtonsStyle);
    {
        // The style does give a plain box's OK an icon.
        QMessageBox plain(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok);
        QVERIFY(!plain.button(QMessageBox::Ok)->icon().isNull());
    }
    // Escape answers all three: a box with a single OK takes it as OK, the question as No. Each
    // call below returns after its answer, so the results can be compared straight away.
    const auto watcher = watch(pressKey(Qt::Key_Escape));
    switch (which) {
    case 0:
        CentredMessageBox::information(m_form.get(), QStringLiteral("t musí být číslo."));
        break;
    case 1:
        CentredMessageBox::errorReport(m_form.get(), "Floating point overflow");
        break;
    default:
        CentredMessageBox::confirm(m_form.get(), QStringLiteral("Opravdu chcete skončit?"));
        break;
    }
    // Put back before the comparisons, because a failed one leaves the function at once and the
    // next tests would run with the icons.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QCOMPARE(watcher->seen.size(), 1);
    // Without a button noted, the empty list of buttons with icons would prove nothing.
    QVERIFY(!watcher->seen.first().buttons.isEmpty());
    QCOMPARE(watcher->seen.first().buttonsWithIcons, QStringList());
}

// A full stop is added only when the last character has a higher code than the full stop itself.
// The letter n has, so it gets one. The exclamation mark comes before the full stop in ASCII, so
// it stays alone. An empty message has no last character and stays empty.
void TestTForm1::errorReportFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("appended") << "Invalid floating point operation"
                              << "Invalid floating point operation.";
    QTest::newRow("already a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("ends below the full stop") << "Stop!"
                                              << "Stop!";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTForm1::errorReportFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    const auto watcher = watch(closeBox());
    CentredMessageBox::errorReport(m_form.get(), message.toUtf8().constData());
    QCOMPARE(watcher->seen.size(), 1);
    QCOMPARE(watcher->seen.first().text, shown);
}

// These entries are accepted by OK, unlike 1e400 in errorReport_data(), and fail only when a tick
// evaluates the curve. 1e5120 is taken as infinity and not reported as an overflow.
void TestTForm1::failingTickReportedOnce_data()
{
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("bound of 10^19") << QStringList{"1e19", "1000", "50"};
    QTest::newRow("infinite bound") << QStringList{"1e5120", "1000", "50"};
    QTest::newRow("b of 10^19") << QStringList{"1000", "1000", "1e19"};
    QTest::newRow("infinite b") << QStringList{"1000", "1000", "1e5120"};
}

void TestTForm1::failingTickReportedOnce()
{
    QFETCH(QStringList, entries);

    // The same watcher answers every box that opens, so a second report would not block the test
    // but show as a second entry in its list.
    const auto watcher = watch(pressKey(Qt::Key_Return));
    enter(entries[0], entries[1], entries[2]);
    click("Button1");
    // The report comes from a tick and not from the click, so it has to be awaited.
    QTRY_COMPARE(watcher->seen.size(), 1);
    QTRY_VERIFY(watcher->seen.first().answered);
    // The timer stands, so no further tick can report.
    QTRY_VERIFY(!timer()->isActive());
    QCOMPARE(watcher->seen.size(), 1);
    const SeenBox &box = watcher->seen.first();
    QCOMPARE(box.title, applicationTitle());
    QCOMPARE(box.text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonsWithIcons, QStringList());
    QVERIFY(!timer()->isActive());

    // Starting over mends it: the next curve traces without further reports.
    click("Button3");
    // Asks the form for its own focus widget, which is known even when the form is not the active
    // window after the box.
    QCOMPARE(m_form->focusWidget(), control("Edit1"));
    startCurve();
    // The list still holds the one earlier report, so the new curve has started without another.
    QCOMPARE(watcher->seen.size(), 1);
}

void TestTForm1::finishedStateStillReportsItsError()
{
    // An accepted negative bound leaves t = 10^19; a rejected "5x" then stores tMax = 5, so
    // the state is finished at once, and its one point cannot be evaluated.
    enter("-1e19", "1000", "50");
    click("Button1");
    // Set up only now: the first OK, with the bound of -1e19, is expected to open no box.
    const auto watcher = watch(pressKey(Qt::Key_Return));
    enter("5x", "1000", "50");
    click("Button1");
    // The first box is the rejected entry, opened by the click; the second comes from the tick
    // after it. Since t = 10^19 is beyond the new bound of 5, that tick has only the single point
    // to evaluate, and fails at it.
    QTRY_COMPARE(watcher->seen.size(), 2);
    QCOMPARE(watcher->seen[0].text,
             QStringLiteral("t musí být číslo. Stiskněte tlačítko Nové zadání a zadejte znovu."));
    QCOMPARE(watcher->seen[1].text, QStringLiteral("Invalid floating point operation."));
    QTRY_VERIFY(watcher->seen[1].answered);
    // The timer stands, so no further tick can report.
    QTRY_VERIFY(!timer()->isActive());
    QCOMPARE(watcher->seen.size(), 2);
    // The failure does not take the phase back: the state stays Finished, and the timer has
    // stopped all the same.
    QCOMPARE(phase(), TracePhase::Finished);
    QVERIFY(!timer()->isActive());
}

KONCHOIDA_FORM_TEST_MAIN(TestTForm1)

#include "tst_tform1.moc"
