// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "centredmessagebox.h"
#include "formfixture.h"
#include "modaldialog.h"
#include "windowtexts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>

#include <functional>

// Run on a 1024 x 600 screen at QT_SCALE_FACTOR=2, 512 x 300 to the program: every dialog and
// box it opens lies on the screen, with every field and button in it.
class TestScreenFit : public QObject, public FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QVERIFY(openForm()); }
    void cleanup() { closeForm(); }

    void dialogsFit_data();
    void dialogsFit();
};

namespace {

using Open = std::function<void(TForm1 *)>;

// Names the first thing found out of bounds: the whole window against area, then each button and
// line edit against the dialog's own rectangle. An empty result means that they fit.
QString outside(const QRect &area, const QWidget *dialog)
{
    if (!area.contains(dialog->frameGeometry()))
        return QStringLiteral("the dialog at %1,%2 %3x%4")
            .arg(dialog->frameGeometry().x())
            .arg(dialog->frameGeometry().y())
            .arg(dialog->frameGeometry().width())
            .arg(dialog->frameGeometry().height());
    // Both this and the controls' rectangles are in global coordinates, so a control nested in
    // other widgets compares directly with the dialog.
    const QRect inside(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    for (const QWidget *child : dialog->findChildren<QWidget *>()) {
        const bool control =
            qobject_cast<const QAbstractButton *>(child) || qobject_cast<const QLineEdit *>(child);
        // A control hidden within the dialog may lie anywhere, so it does not count.
        if (!control || !child->isVisibleTo(dialog))
            continue;
        const QRect rect(child->mapToGlobal(QPoint(0, 0)), child->size());
        if (!inside.contains(rect))
            return QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(child->metaObject()->className()), child->objectName());
    }
    return {};
}

} // namespace

void TestScreenFit::initTestCase()
{
    dropOffscreenNoise();
    // Stops the run on any other screen, for on a larger one a dialog could pass without being
    // fitted.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 512, 300));
}

void TestScreenFit::dialogsFit_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<bool>("needsPicture");

    // Items are picked by their place in the menu, so reordering the menu changes what these rows
    // open.
    const auto menuItem = [](int index) {
        return Open([index](TForm1 *form) {
            form->findChild<QMenu *>(QStringLiteral("PictureMenu"))->actions().at(index)->trigger();
        });
    };
    QTest::newRow("save picture") << menuItem(0) << true;
    QTest::newRow("save animation") << menuItem(2) << true;
    QTest::newRow("question") << Open([](TForm1 *form) { form->close(); }) << false;
    // The 300 letters have no space between them at which the message could wrap.
    QTest::newRow("error report, a long name") << Open([](TForm1 *form) {
        CentredMessageBox::saveFailed(
            form, WindowTexts::pictureWhat(),
            QStringLiteral("nelze zapsat soubor „%1.png“").arg(QString(300, u'k')));
    }) << false;
    QTest::newRow("progress of a long save") << Open([](TForm1 *form) {
        QProgressDialog progress(WindowTexts::savingAnimation() +
                                     WindowTexts::animationFaster(QStringLiteral("1 h"),
                                                                  QStringLiteral("27 h 46 min"),
                                                                  360000),
                                 WindowTexts::cancelButton(), 0, 100, form);
        progress.setWindowModality(Qt::WindowModal);
        // With no minimum duration, setValue(1) shows the dialog at once instead of waiting to see
        // how long the work takes.
        progress.setMinimumDuration(0);
        progress.setValue(1);
        // Open until the test has looked at it and cancelled it.
        QTRY_VERIFY(progress.wasCanceled());
    }) << false;
}

void TestScreenFit::dialogsFit()
{
    QFETCH(Open, open);
    QFETCH(bool, needsPicture);

    // Saving needs a picture; the curve from -30 to 30 is short enough to wait for.
    if (needsPicture) {
        enter("30", "1000", "50");
        click("Button1");
        QTRY_COMPARE(phase(), konchoida::TracePhase::Finished);
    }
    // Replaced by what outside() finds once a dialog appears; empty means a pass.
    QString failure = QStringLiteral("no dialog opened");
    // Set up before open(), because the progress row returns only after its dialog has been
    // cancelled from here.
    const auto look = ModalDialog::next([&](QWidget *dialog) {
        failure = outside(dialog->screen()->availableGeometry(), dialog);
        if (auto *progress = qobject_cast<QProgressDialog *>(dialog))
            progress->cancel();
        else
            dialog->close();
    });
    open(m_form.get());
    // The question of form->close() comes from the event loop after open() has returned, so the
    // count is waited for.
    QTRY_COMPARE(look->acted(), 1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral(" lies off the screen")));
}

KONCHOIDA_FORM_TEST_MAIN(TestScreenFit)

#include "tst_screenfit.moc"
