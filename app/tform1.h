// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "density.h"
#include "plotobserver.h"
#include "session.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class CloseGuard;
class ImageWidget;
class LineEditField;
class MessageInfoBox;
class PictureExporter;
class PictureMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ScreenReaderTexts;

// The one window: the parameter fields, the buttons, the picture and the timer that traces the
// curve. The session does the work; the window only wires its events to it and shows what it
// reports, running the timer as its gate says.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The window's outer size at 96 dpi, frame and caption included; its placement is reckoned
    // from it whatever frame the desktop draws.
    static constexpr QSize kOuterSize{995, 670};
    // Where the picture stands in the client area.
    static constexpr QPoint kPicturePlace{440, 16};

    // Laid out for the density of the screen, or for the one given.
    explicit TForm1(QWidget *parent = nullptr, int density = screenDensity());
    ~TForm1() override;

    const konchoida::Plotter &plotter() const { return m_session->plotter(); }
    // What the picture went through since it was last wiped, for its export.
    PictureExporter &exporter() { return *m_exporter; }
    // Every request to close the window, the session manager's included, goes through it.
    CloseGuard &closeGuard() { return *m_closeGuard; }

    // The window's client size at its first showing: as laid out, but no larger than the area
    // the desktop leaves for windows, less the frame; the contents scroll in a smaller one.
    static QSize firstClientSize(const QSize &available);
    // Where a window of this outer size goes at its first showing on a desktop of this size:
    // centred, but never at a negative coordinate.
    static QPoint firstPosition(const QSize &desktop, const QSize &outer = kOuterSize);

    // The density the screen reports, in pixels per inch: the X resource Xft.dpi where it is
    // set, else the screen's logical density.
    static int screenDensity();
    const konchoida::DensityScale &densityScale() const { return m_scale; }

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1Timer();
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void FormCloseQuery(bool &CanClose);
    void Button3Click();
    void Button4Click();

    void createControls();
    void addConstructionActions();
    void runCommand(konchoida::Command command);
    bool runGuarded(const std::function<void()> &handler);
    bool report(const konchoida::Session::Report &report);
    void prepareForBox();
    void updateTimer();

    QTimer *Timer1 = nullptr;
    ImageWidget *Image1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *Button4 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label8 = nullptr;

    konchoida::DensityScale m_scale;
    bool m_placed = false;
    bool m_activated = false;

    std::unique_ptr<LineEditField> m_edit1Field;
    std::unique_ptr<LineEditField> m_edit2Field;
    std::unique_ptr<LineEditField> m_edit3Field;
    std::unique_ptr<MessageInfoBox> m_infoBox;
    std::unique_ptr<konchoida::Session> m_session;
    std::unique_ptr<PictureExporter> m_exporter;
    CloseGuard *m_closeGuard = nullptr;
    PictureMenu *m_pictureMenu = nullptr;
    std::unique_ptr<ScreenReaderTexts> m_screenReaderTexts;
};
