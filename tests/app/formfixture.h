// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window under test for QtTest suites: a fresh TForm1 for every test function, the message
// boxes it opens answered as a user would, and the ways a test drives its controls.
#pragma once

#include "imagewidget.h"
#include "konchoidaapplication.h"
#include "plotter.h"
#include "privatehome.h"
#include "tform1.h"

#include <QAbstractButton>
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
// for a while so that the window's ticks run in the box's own loop, then gives the answer.
class BoxWatcher : public QObject
{
public:
    BoxWatcher(std::function<double()> probe, Answer answer, int holdMs)
        : m_probe(std::move(probe)), m_answer(std::move(answer)), m_holdMs(holdMs)
    {
        connect(&m_poll, &QTimer::timeout, this, &BoxWatcher::poll);
        m_poll.start(2);
    }

    QList<SeenBox> seen;

private:
    static QString buttonText(QAbstractButton *button)
    {
        return button ? button->text() : QString();
    }

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_boxes.removeIf([](const QPointer<QMessageBox> &known) { return known.isNull(); });
        if (m_boxes.contains(box))
            return;
        m_boxes.append(box);

        SeenBox entry;
        entry.title = box->windowTitle();
        entry.text = box->text();
        entry.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            entry.buttons.append(button->text());
        entry.defaultButton = buttonText(box->defaultButton());
        entry.escapeButton = buttonText(box->escapeButton());
        const QPoint offCentre = box->frameGeometry().center() - box->screen()->geometry().center();
        entry.centred = qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1;
        entry.tAtOpen = m_probe();
        const qsizetype index = seen.size();
        seen.append(entry);

        QTimer::singleShot(m_holdMs, box, [this, box, index] {
            SeenBox &shown = seen[index];
            shown.tAtAnswer = m_probe();
            QWidget *focus = QApplication::focusWidget();
            auto *focusedButton = qobject_cast<QAbstractButton *>(focus);
            shown.focusAtAnswer = focusedButton ? focusedButton->text() : QString();
            shown.answered = true;
            m_answer(box);
        });
    }

    std::function<double()> m_probe;
    Answer m_answer;
    int m_holdMs;
    QTimer m_poll;
    QList<QPointer<QMessageBox>> m_boxes;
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
    std::unique_ptr<BoxWatcher> watch(Answer answer, int holdMs = 20)
    {
        return std::make_unique<BoxWatcher>([this] { return state().t; }, std::move(answer),
                                            holdMs);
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
