// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "centredmessagebox.h"

#include "applicationtitle.h"
#include "matherror.h"
#include "screenfit.h"
#include "windowname.h"
#include "windowtexts.h"
#include "writertexts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QIcon>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

void CentredMessageBox::information(QWidget *parent, const QString &text)
{
    showWithOk(parent, NoIcon, text);
}

void CentredMessageBox::errorReport(QWidget *parent, const char *message)
{
    showWithOk(parent, Critical, QString::fromStdString(konchoida::errorReportText(message)));
}

void CentredMessageBox::saveFailed(QWidget *parent, const QString &what, const QString &reason)
{
    errorReport(parent, WindowTexts::cannotSave(what, reason).toUtf8().constData());
}

void CentredMessageBox::saveFailed(QWidget *parent, const QString &what,
                                   const konchoida::WriteResult &result)
{
    if (result.ok() || result.failure() == konchoida::WriteFailure::Cancelled)
        return;
    const QString reason = QString::fromStdString(konchoida::texts::writeFailureReason(result));
    const QString text =
        result.path().empty()
            ? WindowTexts::cannotSave(what, reason)
            : WindowTexts::cannotSaveTo(
                  what, QString::fromStdString(konchoida::texts::quotedPath(result.path())),
                  reason);
    errorReport(parent, text.toUtf8().constData());
}

bool CentredMessageBox::confirm(QWidget *parent, const QString &question)
{
    CentredMessageBox box(Question, WindowTexts::confirmTitle(), question, NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(WindowTexts::yesButton(), YesRole);
    QPushButton *no = box.addButton(WindowTexts::noButton(), NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box itself counts as No (the escape button), like every answer but Yes.
    return box.clickedButton() == yes;
}

void CentredMessageBox::showWithOk(QWidget *parent, Icon icon, const QString &text)
{
    CentredMessageBox box(icon, applicationTitle(), text, NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *ok = box.addButton(Ok);
    // The platform's own text, whatever language Qt's dialogs speak.
    ok->setText(WindowTexts::okButton());
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void CentredMessageBox::showEvent(QShowEvent *event)
{
    if (auto *buttons = findChild<QDialogButtonBox *>())
        buttons->setCenterButtons(true);
    // The box shows the icon it names beside its text and no other: the style's icons for
    // standard buttons (a check mark on OK) go.
    for (QAbstractButton *button : buttons())
        button->setIcon(QIcon());
    // The base class settles the box's size; the window is mapped only after this returns, so
    // it appears in its place at once.
    QMessageBox::showEvent(event);
    const QRect screenArea = screen()->geometry();
    const QSize outer = frameGeometry().size(); // the frame as far as it is known yet
    move(screenArea.x() + (screenArea.width() - outer.width()) / 2,
         screenArea.y() + (screenArea.height() - outer.height()) / 2);
    // A box larger than the free area, or centred over a panel, is kept wholly on the screen.
    ScreenFit::fit(this, true);
    // An empty application title stays empty in the caption.
    if (windowTitle().isEmpty())
        WindowName::setEmptyCaption(this);
}

bool CentredMessageBox::event(QEvent *event)
{
    const bool handled = QMessageBox::event(event);
    // The base class settles its size again on a layout request, as wide as its text asks.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        ScreenFit::fit(this, true);
    return handled;
}
