// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window under test for QtTest suites: a fresh TForm1 for every test function, the message
// boxes it opens answered as a user would, and the ways a test drives its controls.
#pragma once

#include "imagewidget.h"
#include "konchoidaapplication.h"
#include "modaldialog.h"
#include "plotter.h"
#include "privatehome.h"
#include "tform1.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// What a message box showed, and the curve parameter t when it opened and when it was answered.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QStringList buttonsWithIcons; // a box shows the icon beside its text, and none on a button
    QString defaultButton;
    QString escapeButton;
    QString focusAtAnswer;
    bool centred = false; // in the middle of the screen, to the pixel
    double tAtOpen = 0.0;
    double tAtAnswer = 0.0;
    bool answered = false;
};

using Answer = std::function<void(QMessageBox *)>;

inline Answer pressKey(Qt::Key key)
{
    return [key](QMessageBox *box) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == box ? focus : box, key);
    };
}

inline Answer clickButton(const QString &text)
{
    return [text](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == text)
                button->click();
        }
    };
}

inline Answer closeBox()
{
    return [](QMessageBox *box) { box->close(); };
}

// Answers every message box that opens while it exists: notes what the box shows, keeps it open
// until it is the active window and a tick has run in its own loop or none can (the window's
// timer stands), then gives the answer. A box still held after ten seconds is answered anyway,
// so that the test fails on what it saw rather than hangs.
class BoxWatcher
{
public:
    // `t` reads the curve parameter, `ticking` whether the window's timer runs.
    BoxWatcher(std::function<double()> t, std::function<bool()> ticking, Answer answer)
        : m_t(std::move(t)), m_ticking(std::move(ticking)), m_answer(std::move(answer)),
          m_opened(ModalDialog::each<QMessageBox>([this](QMessageBox *box) { opened(box); })),
          m_answering(
              ModalDialog::each<QMessageBox>([this](QMessageBox *box) { giveAnswer(box); },
                                             [this](QMessageBox *box) { return mayAnswer(box); }))
    {
    }

    QList<SeenBox> seen;

private:
    static QString buttonText(QAbstractButton *button)
    {
        return button ? button->text() : QString();
    }

    void opened(QMessageBox *box)
    {
        SeenBox entry;
        entry.title = box->windowTitle();
        entry.text = box->text();
        entry.icon = box->icon();
        for (QAbstractButton *button : box->buttons()) {
            entry.buttons.append(button->text());
            if (!button->icon().isNull())
                entry.buttonsWithIcons.append(button->text());
        }
        entry.defaultButton = buttonText(box->defaultButton());
        entry.escapeButton = buttonText(box->escapeButton());
        const QPoint offCentre = box->frameGeometry().center() - box->screen()->geometry().center();
        entry.centred = qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1;
        entry.tAtOpen = m_t();
        m_open.insert(box, {seen.size(), QDeadlineTimer(10'000)});
        seen.append(entry);
    }

    bool mayAnswer(QMessageBox *box) const
    {
        const auto open = m_open.constFind(box);
        if (open == m_open.cend())
            return false;
        if (open->deadline.hasExpired())
            return true;
        return QApplication::activeWindow() == box &&
               (m_t() != seen[open->index].tAtOpen || !m_ticking());
    }

    void giveAnswer(QMessageBox *box)
    {
        SeenBox &shown = seen[m_open.take(box).index];
        shown.tAtAnswer = m_t();
        QWidget *focus = QApplication::focusWidget();
        auto *focusedButton = qobject_cast<QAbstractButton *>(focus);
        shown.focusAtAnswer = focusedButton ? focusedButton->text() : QString();
        shown.answered = true;
        m_answer(box);
    }

    std::function<double()> m_t;
    std::function<bool()> m_ticking;
    Answer m_answer;
    struct Open
    {
        qsizetype index; // in seen
        QDeadlineTimer deadline;
    };
    QHash<QMessageBox *, Open> m_open; // the boxes open and not yet answered
    std::unique_ptr<ModalDialog> m_opened;
    std::unique_ptr<ModalDialog> m_answering;
};

// The window and its controls, for a test class that derives from QObject and from this.
class FormFixture
{
public:
    // The offscreen platform warns about every message box it sizes; nothing to see there.
    static void dropOffscreenNoise()
    {
        static QtMessageHandler next = nullptr;
        next = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
                    next(type, context, message);
            });
    }

protected:
    // Shows a fresh window and waits until it is active; false when it never becomes so.
    bool openForm()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }
    void closeForm() { m_form.reset(); }

    template <class T = QWidget> T *control(const char *name) const
    {
        auto *widget = m_form->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    const konchoida::PlotState &state() const { return m_form->plotter().state(); }
    konchoida::TracePhase phase() const { return m_form->plotter().phase(); }
    QTimer *timer() const { return m_form->findChild<QTimer *>(QStringLiteral("Timer1")); }
    ImageWidget *image() const { return control<ImageWidget>("Image1"); }
    void enter(const QString &t, const QString &a, const QString &b)
    {
        control<QLineEdit>("Edit1")->setText(t);
        control<QLineEdit>("Edit2")->setText(a);
        control<QLineEdit>("Edit3")->setText(b);
    }
    // Makes the window active again, as the desktop does when a message box over it closes.
    bool reactivate()
    {
        m_form->activateWindow();
        return QTest::qWaitForWindowActive(m_form.get());
    }
    void click(const char *button) { QTest::mouseClick(control(button), Qt::LeftButton); }
    // Runs once what the event loop holds now: what follows sees whatever had been queued.
    static void runQueued() { QCoreApplication::processEvents(); }
    std::unique_ptr<BoxWatcher> watch(Answer answer)
    {
        return std::make_unique<BoxWatcher>([this] { return state().t; },
                                            [this] { return timer()->isActive(); },
                                            std::move(answer));
    }
    // Starts the recommended curve and waits for its first segments.
    void startCurve()
    {
        enter("1000", "1000", "50");
        click("Button1");
        QTRY_VERIFY(state().t > -995.0);
    }

    std::unique_ptr<TForm1> m_form;
};

// The window's suites run inside the program's own application object, in a private home.
#define KONCHOIDA_FORM_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char *argv[])                                                           \
    {                                                                                          \
        konchoida::test::usePrivateHome();                                                     \
        KonchoidaApplication application(argc, argv);                                          \
        TestClass test;                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&test, argc, argv);                                                \
    }
