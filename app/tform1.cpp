// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tform1.h"

#include "announcer.h"
#include "applicationtitle.h"
#include "centredmessagebox.h"
#include "closeguard.h"
#include "controlmaker.h"
#include "imagewidget.h"
#include "keyboardscroller.h"
#include "lineeditfield.h"
#include "messageinfobox.h"
#include "pictureexporter.h"
#include "picturemenu.h"
#include "screenfit.h"
#include "screenreadertexts.h"
#include "windowicon.h"
#include "windowname.h"
#include "windowtexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The client area inside the window's frame.
constexpr QSize kClientSize(987, 643);
constexpr QSize kFrame = TForm1::kOuterSize - kClientSize;
using TextColour = ControlMaker::TextColour;

} // namespace

TForm1::TForm1(QWidget *parent, int density) : QWidget(parent), m_scale(density)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(WindowTexts::windowTitle());
    setWindowIcon(WindowIcon::icon());
    setFont(ControlMaker::pixelFont(m_scale.fontHeight()));
    setBackgroundRole(QPalette::Window);
    resize(kClientSize);

    {
        // An entry field lays out its empty text in the application's font before it takes
        // its parent's: while the controls are made, that font is the window's, so that no
        // font is opened that the window never draws. Boxes and menus keep the platform's.
        const QFont platformFont = QGuiApplication::font();
        QGuiApplication::setFont(font());
        createControls();
        QGuiApplication::setFont(platformFont);
    }

    m_edit1Field = std::make_unique<LineEditField>(Edit1);
    m_edit2Field = std::make_unique<LineEditField>(Edit2);
    m_edit3Field = std::make_unique<LineEditField>(Edit3);
    m_infoBox = std::make_unique<MessageInfoBox>(this, [this] { prepareForBox(); });
    m_session = std::make_unique<konchoida::Session>(
        *Image1, std::array<konchoida::EntryField *, 3>{m_edit1Field.get(), m_edit2Field.get(),
                                                        m_edit3Field.get()},
        m_infoBox.get());
    m_exporter = std::make_unique<PictureExporter>(
        konchoida::PictureSize{Image1->clientWidth(), Image1->clientHeight()}, m_scale.density());
    m_screenReaderTexts = std::make_unique<ScreenReaderTexts>(Image1, new Announcer(this),
                                                              m_session->spokenCurves());
    m_session->plotter().addObserver(m_exporter.get());
    m_session->plotter().addObserver(m_screenReaderTexts.get());

    // The save dialogs, the progress of a save and the boxes fit a small or scaled screen.
    new ScreenFit(this);
    m_pictureMenu = new PictureMenu(
        Image1, this, [this] { prepareForBox(); },
        [this](const QString &path, const konchoida::FileFormat &format) {
            return m_exporter->saveVectors(path, format);
        },
        m_scale.density());
    QAction *saveAnimation =
        m_pictureMenu->menu()->addAction(WindowTexts::saveAnimationAction(), this, [this] {
            prepareForBox();
            m_exporter->askAndSaveAnimation(this);
        });
    saveAnimation->setObjectName(QStringLiteral("SaveAnimationAction"));
    PictureMenu::needsPicture(saveAnimation);
    addConstructionActions();
    m_closeGuard = new CloseGuard(this, [this] {
        bool CanClose = true;
        if (!runGuarded([this, &CanClose] { FormCloseQuery(CanClose); }))
            CanClose = false;
        return CanClose;
    });

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

TForm1::~TForm1()
{
    // The plotter outlives none of its observers: they go before it does.
    m_session->plotter().removeObserver(m_screenReaderTexts.get());
    m_session->plotter().removeObserver(m_exporter.get());
}

void TForm1::addConstructionActions()
{
    QMenu *menu = m_pictureMenu->menu();
    // Off at every start: the picture looks as it always did until the user asks.
    QAction *show = menu->addAction(WindowTexts::showConstructionAction());
    show->setObjectName(QStringLiteral("ShowConstructionAction"));
    show->setCheckable(true);
    PictureMenu::needsPicture(show);
    QAction *saveWith = menu->addAction(WindowTexts::saveAnimationWithConstructionAction(), this,
                                        [this] {
                                            prepareForBox();
                                            m_exporter->askAndSaveAnimation(this, true);
                                        });
    saveWith->setObjectName(QStringLiteral("SaveAnimationWithConstructionAction"));
    saveWith->setVisible(false);
    PictureMenu::needsPicture(saveWith);
    connect(show, &QAction::toggled, this, [this, saveWith](bool shown) {
        Image1->showConstruction(shown ? &m_session->construction() : nullptr);
        m_screenReaderTexts->tellCurveFacts(shown);
        saveWith->setVisible(shown);
    });
    QAction *describe = menu->addAction(WindowTexts::describeCurvesAction(), this, [this] {
        const std::vector<std::string> descriptions = m_session->curveDescriptions();
        std::string text;
        for (const std::string &description : descriptions)
            text += (text.empty() ? "" : "\n\n") + description;
        m_infoBox->showMessage(descriptions.empty() ? konchoida::texts::kNoCurveYet
                                                    : text);
    });
    describe->setObjectName(QStringLiteral("DescribeCurvesAction"));
    PictureMenu::needsPicture(describe);
}

void TForm1::createControls()
{
    // The controls keep their pixel places whatever the window's size: a smaller window
    // scrolls over them.
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setBackgroundRole(QPalette::Window);
    auto *content = new QWidget(scrollArea->viewport());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(konchoida::kTickMilliseconds);
    Timer1->setTimerType(Qt::PreciseTimer);

    const ControlMaker make(m_scale);
    const konchoida::LayoutRect picture = m_scale.picture();
    Image1 = make.named(new ImageWidget(content, QSize(picture.width, picture.height)), "Image1",
                        ControlMaker::kInheritedFont);
    Image1->move(picture.left, picture.top);
    Label2 = make.label(content, "Label2", {8, 33},
                         WindowTexts::equationsHeading(), 16);
    Label3 = make.label(content, "Label3", {112, 64},
                         WindowTexts::equationX(), 19);
    Label5 = make.label(content, "Label5", {112, 104},
                         WindowTexts::equationY(), 19);
    Label9 = make.label(content, "Label9", {16, 600},
                         WindowTexts::copyright(), 13);
    Label8 = make.label(content, "Label8", {16, 464},
                         WindowTexts::recommendedValues(),
                         ControlMaker::kInheritedFont);

    GroupBox1 =
        make.named(new QGroupBox(WindowTexts::groupTitle(), content), "GroupBox1", 16);
    GroupBox1->setGeometry(make.geometry({40, 192, 353, 257}));
    GroupBox1->setFocusPolicy(Qt::NoFocus);
    // The caption sits in the frame's top edge, as the classic style draws it; the controls
    // inside keep the window's style.
    // Owned by the window and made after the scroll area, so it outlives the group box.
    if (QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        classic->setParent(this);
        GroupBox1->setStyle(classic);
    }
    Label1 = make.label(GroupBox1, "Label1", {16, 40},
                         WindowTexts::upperBoundLabel(), 13,
                         TextColour::Red);
    Label4 = make.label(GroupBox1, "Label4", {24, 80}, WindowTexts::aLabel(),
                         ControlMaker::kInheritedFont);
    Label6 = make.label(GroupBox1, "Label6", {24, 112}, WindowTexts::bLabel(),
                         ControlMaker::kInheritedFont);
    Label7 = make.label(GroupBox1, "Label7", {24, 136}, WindowTexts::bNonZero(),
                         13, TextColour::Red);
    Edit1 = make.edit(GroupBox1, "Edit1", {272, 32, 57, 28});
    Button1 = make.button(GroupBox1, "Button1", {272, 216, 59, 25}, WindowTexts::okButton(), 16);
    Button3 = make.button(GroupBox1, "Button3", {48, 216, 129, 25}, WindowTexts::startOverButton(),
                           ControlMaker::kInheritedFont);
    Edit2 = make.edit(GroupBox1, "Edit2", {272, 70, 57, 28});
    Edit3 = make.edit(GroupBox1, "Edit3", {272, 112, 57, 28});
    Button4 = make.button(GroupBox1, "Button4", {40, 168, 153, 25},
                           WindowTexts::addGraphButton(), ControlMaker::kInheritedFont);

    Button2 = make.button(content, "Button2", {296, 504, 97, 33}, WindowTexts::quitButton(), 16);

    ScreenReaderTexts::nameField(Edit1, Label1, Label8->text());
    ScreenReaderTexts::nameField(Edit2, Label4, Label8->text());
    ScreenReaderTexts::nameField(Edit3, Label6, Label7->text());

    // A fixed order of focus, not the layout's: "OK" comes right after Edit1, before Edit2.
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button4);
    setTabOrder(Button4, Button2);

    const QRect extent = content->childrenRect();
    content->setFixedSize(extent.x() + extent.width(), extent.y() + extent.height());
    scrollArea->setWidget(content);
    new KeyboardScroller(scrollArea, this, Image1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
}

int TForm1::screenDensity()
{
    // Qt's own scaling is off (see main): the screen's logical density is Xft.dpi where the X
    // server's resources set it, and 96 otherwise.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : konchoida::kLayoutDensity;
}

QSize TForm1::firstClientSize(const QSize &available)
{
    return kClientSize.boundedTo(available - kFrame).expandedTo(QSize(1, 1));
}

QPoint TForm1::firstPosition(const QSize &desktop, const QSize &outer)
{
    return {std::max(0, (desktop.width() - outer.width()) / 2),
            std::max(0, (desktop.height() - outer.height()) / 2)};
}

void TForm1::setVisible(bool visible)
{
    const bool first = visible && !m_placed;
    if (first) {
        m_placed = true;
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Sizes in the desktop's own units, so that a scaled screen counts as the smaller
        // screen it is.
        const QRect available = screen->availableGeometry();
        resize(firstClientSize(available.size()));
        const QSize outer = size() + kFrame;
        QPoint position = firstPosition(screen->virtualSize(), outer);
        // Off the panels, where the window fits between them.
        position.setX(std::max(available.left(),
                               std::min(position.x(), available.right() + 1 - outer.width())));
        position.setY(std::max(available.top(),
                               std::min(position.y(), available.bottom() + 1 - outer.height())));
        move(position);
    }
    QWidget::setVisible(visible);
    // The task bar labels the program's button with the application title, where Qt would
    // name it by the caption.
    if (first)
        WindowName::setIconName(this, applicationTitle());
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only the first activation: later ones (after a message box, from another program)
    // leave the focus where it was.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        runGuarded([this] { FormActivate(); });
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->setAccepted(m_closeGuard->closeRequested());
}

void TForm1::Timer1Timer()
{
    report(m_session->tick());
    Image1->updateChangedArea();
    updateTimer();
}

void TForm1::FormActivate()
{
    m_edit1Field->setFocus();
}

void TForm1::Button1Click()
{
    runCommand(konchoida::Command::Ok);
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    CanClose = CentredMessageBox::confirm(this, WindowTexts::quitQuestion());
}

void TForm1::Button3Click()
{
    runCommand(konchoida::Command::StartOver);
}

void TForm1::Button4Click()
{
    runCommand(konchoida::Command::AddGraph);
}

void TForm1::runCommand(konchoida::Command command)
{
    report(m_session->runCommand(command));
    Image1->updateChangedArea();
    updateTimer();
}

bool TForm1::runGuarded(const std::function<void()> &handler)
{
    return report(m_session->guarded(handler));
}

bool TForm1::report(const konchoida::Session::Report &report)
{
    // The information box has shown its message already, while the command ran.
    if (!report.failed())
        return true;
    const std::string message = report.error
                                    ? WindowTexts::mathError(*report.error).toStdString()
                                    : *report.failure;
    // What the handler changed before the error stays; the report only tells.
    prepareForBox();
    CentredMessageBox::errorReport(this, message.c_str());
    return false;
}

void TForm1::prepareForBox()
{
    // A box runs its own event loop: the picture must be current behind it, and the ticks go
    // on there exactly when the plot state can trace.
    Image1->updateChangedArea();
    updateTimer();
}

void TForm1::updateTimer()
{
    if (!m_session->timerRuns())
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}
