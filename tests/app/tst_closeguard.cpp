// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "closeguard.h"
#include "modaldialog.h"
#include "privatehome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// A window that closes only as its guard allows; the question answers from a list and may
// raise further requests while it is "open", as a user or a desktop could.
class GuardedWindow : public QWidget
{
public:
    // The lambda must not run while CloseGuard is being constructed: m_depth is declared after
    // m_guard, so it has no value yet at that point.
    GuardedWindow()
        : m_guard(new CloseGuard(this, [this] {
              ++asked;
              // m_depth counts the questions now on the call stack. A question raised from within
              // whileAsking would make it 2, and deepest keeps that peak after both have returned.
              ++m_depth;
              deepest = std::max(deepest, m_depth);
              if (whileAsking)
                  whileAsking(*this);
              --m_depth;
              // The answer is taken only after whileAsking has returned, so a nested question
              // would take the first answer in the list and leave the next to the outer one. An
              // exhausted list means No, which also keeps takeFirst off an empty list.
              return !answers.isEmpty() && answers.takeFirst();
          }))
    {
    }

    CloseGuard &guard() { return *m_guard; }

    // The session manager's request, whose answer is noted in sessionAnswers.
    void requestSessionEnd()
    {
        // The callback captures this window, so the window must outlive the request. An empty
        // sessionAnswers means that the guard has not called back.
        m_guard->sessionEndRequested([this](bool yes) { sessionAnswers << yes; });
    }

    QList<bool> answers;
    QList<bool> sessionAnswers;
    // Empty unless a scenario sets it, hence the test before the call. Once set, it runs in each
    // later question of the same window.
    std::function<void(GuardedWindow &)> whileAsking;
    int asked = 0;
    int deepest = 0;

protected:
    // The guard's return value becomes the result of QWidget::close(), which hides the window only
    // if the event stays accepted.
    void closeEvent(QCloseEvent *event) override { event->setAccepted(m_guard->closeRequested()); }

private:
    CloseGuard *m_guard;
    int m_depth = 0;
};

using Scenario = std::function<void(GuardedWindow &)>;

// One pass of the event loop, as the question's own box would run it: whatever was queued
// before runs here, a question the guard should not have queued included.
void runQueued()
{
    QCoreApplication::processEvents();
}

// Runs the event loop until the guard has no question waiting or open.
void waitAnswered(GuardedWindow &window)
{
    // QTRY_VERIFY returns at once when its condition already holds. Without this pass, a question
    // queued while isPending() is false would never run and would go uncounted.
    runQueued();
    QTRY_VERIFY(!window.guard().isPending());
}

// A close request from the desktop's side, as the platform delivers one.
void desktopClose(QWidget &window)
{
    QCloseEvent event;
    // sendEvent delivers synchronously, so the guard's decision can be read from the event on the
    // next line. Sending the event by hand bypasses QWidget::close(), so the hiding has to be done
    // here.
    QCoreApplication::sendEvent(&window, &event);
    if (event.isAccepted())
        window.hide();
}

} // namespace

// Each row holds a scenario, the answers the question will give, and what must be true afterwards:
// how often it was asked, whether the window closed and what the session manager heard. One test
// function runs the scenario on a fresh window and compares all of these.
class TestCloseGuard : public QObject
{
    Q_OBJECT

public:
    // QtTest calls it before the application object exists.
    static void initMain() { konchoida::test::usePrivateHome(); }

private slots:
    void requests_data();
    void requests();
};

void TestCloseGuard::requests_data()
{
    QTest::addColumn<Scenario>("scenario");
    // Several rows list more answers than they expect questions. The spare one is chosen so that a
    // surplus question changes the outcome as well as the count.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QList<bool>>("sessionAnswers");

    const Scenario request = [](GuardedWindow &window) {
        // Refused on the spot whatever the answer will be: the question comes afterwards.
        QVERIFY(!window.close());
        QVERIFY(window.guard().isPending());
        waitAnswered(window);
    };
    QTest::newRow("request, Yes") << request << QList<bool>{true} << 1 << true << QList<bool>{};
    QTest::newRow("request, No") << request << QList<bool>{false} << 1 << false << QList<bool>{};
    QTest::newRow("desktop request, No") << Scenario([](GuardedWindow &window) {
        desktopClose(window);
        waitAnswered(window);
    }) << QList<bool>{false} << 1 << false << QList<bool>{};
    // With {false, true}, a second question would take the Yes and close the window, so the row
    // would fail on "closed" as well as on "asked".
    QTest::newRow("five requests at once, one question") << Scenario([](GuardedWindow &window) {
        for (int i = 0; i < 5; ++i)
            desktopClose(window);
        waitAnswered(window);
    }) << QList<bool>{false, true} << 1 << false << QList<bool>{};
    // The first request takes No and leaves the window open; the second takes Yes and closes it.
    // The lambda captures request by value because the local is gone by the time the row runs.
    QTest::newRow("each request asks anew") << Scenario([request](GuardedWindow &window) {
        request(window);
        request(window);
    }) << QList<bool>{false, true} << 2 << true << QList<bool>{};

    // Both kinds of request arrive while the question is on the stack, and runQueued() then gives
    // a wrongly queued second question its chance. The window must still be visible, since the
    // answer has not been taken yet.
    const Scenario requestsWhileAsking = [](GuardedWindow &window) {
        window.whileAsking = [](GuardedWindow &asking) {
            QVERIFY(!asking.close());
            desktopClose(asking);
            runQueued();
            QVERIFY(asking.isVisible());
        };
        window.close();
        waitAnswered(window);
    };
    QTest::newRow("requests while asking, No")
        << requestsWhileAsking << QList<bool>{false, true} << 1 << false << QList<bool>{};
    QTest::newRow("requests while asking, Yes")
        << requestsWhileAsking << QList<bool>{true} << 1 << true << QList<bool>{};

    // A question here would take the Yes, so the expected 0 questions and open window show that
    // the request was dropped. The wait after exec() would catch a question merely put off until
    // the box had closed.
    QTest::newRow("request while another box is open, refused")
        << Scenario([](GuardedWindow &window) {
               QDialog box(&window);
               const auto inBox = ModalDialog::next<QDialog>([&](QDialog *shown) {
                   desktopClose(window);
                   runQueued();
                   shown->reject();
               });
               box.exec();
               waitAnswered(window);
           })
        << QList<bool>{true} << 0 << false << QList<bool>{};

    const Scenario sessionEnd = [](GuardedWindow &window) {
        window.requestSessionEnd();
        // Never answered before the request returns: the manager's message is still being
        // read.
        QVERIFY(window.sessionAnswers.isEmpty());
        waitAnswered(window);
    };
    // The Yes goes to the session manager alone: sessionAnswers becomes {true} and the window
    // stays visible.
    QTest::newRow("session end, Yes closes nothing")
        << sessionEnd << QList<bool>{true} << 1 << false << QList<bool>{true};
    QTest::newRow("session end, No") << sessionEnd << QList<bool>{false} << 1 << false
                                     << QList<bool>{false};
    // The Yes given for the session must not be remembered for the close request, which asks
    // again, takes the No and leaves the window open.
    QTest::newRow("session end, Yes, then a close request asks anew")
        << Scenario([sessionEnd, request](GuardedWindow &window) {
               sessionEnd(window);
               request(window);
           })
        << QList<bool>{true, false} << 2 << false << QList<bool>{true};
    // One Yes has two effects: it closes the window for the first request and is reported for the
    // session end that joined it.
    QTest::newRow("session end while asking, the open question answers both")
        << Scenario([](GuardedWindow &window) {
               window.whileAsking = [](GuardedWindow &asking) {
                   asking.requestSessionEnd();
                   runQueued();
               };
               window.close();
               waitAnswered(window);
           })
        << QList<bool>{true} << 1 << true << QList<bool>{true};
    // The single No settles both requests. A second question would take the Yes, and either the
    // count or the outcome would differ.
    QTest::newRow("session end with a question waiting, asked once")
        << Scenario([](GuardedWindow &window) {
               window.close();
               window.requestSessionEnd();
               waitAnswered(window);
           })
        << QList<bool>{false, true} << 1 << false << QList<bool>{false};
    QTest::newRow("session end while another box is open, asked over it")
        << Scenario([](GuardedWindow &window) {
               QDialog box(&window);
               const auto inBox = ModalDialog::next<QDialog>([&](QDialog *shown) {
                   window.requestSessionEnd();
                   // Asked over the box, from the box's own loop.
                   waitAnswered(window);
                   // The box is rejected only after the wait, so the question has to be asked and
                   // answered while the box is still open.
                   shown->reject();
               });
               box.exec();
               waitAnswered(window);
           })
        << QList<bool>{false} << 1 << false << QList<bool>{false};
    QTest::newRow("session end cancelled before the question")
        << Scenario([](GuardedWindow &window) {
               window.requestSessionEnd();
               window.guard().sessionEndCancelled();
               waitAnswered(window);
           })
        << QList<bool>{true} << 0 << false << QList<bool>{};
    // The cancellation drops the callback but not the open question, whose Yes then closes the
    // window. Compare the plain session end, where Yes closes nothing.
    QTest::newRow("session end cancelled while asking, Yes then closes")
        << Scenario([](GuardedWindow &window) {
               window.whileAsking = [](GuardedWindow &asking) {
                   asking.guard().sessionEndCancelled();
               };
               window.requestSessionEnd();
               waitAnswered(window);
           })
        << QList<bool>{true} << 1 << true << QList<bool>{};
}

void TestCloseGuard::requests()
{
    QFETCH(Scenario, scenario);
    QFETCH(QList<bool>, answers);
    QFETCH(int, asked);
    QFETCH(bool, closed);
    QFETCH(QList<bool>, sessionAnswers);

    GuardedWindow window;
    window.answers = answers;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    scenario(window);
    // A failed check inside a scenario returns only from its lambda, so the wait is repeated here
    // before the results are compared.
    waitAnswered(window);

    QCOMPARE(window.asked, asked);
    // Expects 0 when nothing was asked and 1 otherwise, so two questions in turn pass (asked 2,
    // deepest 1) while two nested ones give 2 and fail.
    QCOMPARE(window.deepest, std::min(asked, 1));
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(window.sessionAnswers, sessionAnswers);
    QVERIFY(!window.guard().isPending());
}

QTEST_MAIN(TestCloseGuard)
#include "tst_closeguard.moc"
