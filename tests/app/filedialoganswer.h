// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the next file dialog the way a user does. It waits until the dialog is the active
// window with the focus in its name field (the dialog moves the focus there only after it has
// been activated, and until then it may still overwrite the field), picks the type if asked,
// clears the field and types the name, checks what the field holds, and presses Save.

#include "modaldialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class FileDialogAnswer : public QObject
{
public:
    // Types `name` into the field once the dialog shows `folder` (empty: the dialog's own);
    // `filter` (empty: the dialog's own) is chosen in the type box first.
    FileDialogAnswer(QString folder, QString name, QString filter = {})
        : m_folder(std::move(folder)), m_name(std::move(name)), m_filter(std::move(filter)),
          m_dialog(ModalDialog::next<QFileDialog>([this](QFileDialog *dialog) { answer(dialog); },
                                                  &FileDialogAnswer::isReady))
    {
    }

    bool answered = false;
    QString title;         // the dialog's title
    QString initialFilter; // the type it offered first
    QString initialFolder; // the folder it opened in
    QString initialName;   // what its name field held
    QString failure;       // why it could not be answered as asked, if it could not

private:
    static QLineEdit *nameField(QFileDialog *dialog)
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    static bool isReady(QFileDialog *dialog)
    {
        QLineEdit *field = nameField(dialog);
        return QApplication::activeWindow() == dialog && field && field->hasFocus();
    }

    void answer(QFileDialog *dialog)
    {
        QLineEdit *field = nameField(dialog);
        answered = true;
        title = dialog->windowTitle();
        initialFilter = dialog->selectedNameFilter();
        initialFolder = dialog->directory().absolutePath();
        initialName = field->text();

        if (!m_filter.isEmpty()) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            const int index = types ? types->findText(m_filter) : -1;
            if (index < 0) {
                fail(dialog, QStringLiteral("no type ") + m_filter);
                return;
            }
            // Stepped to with the arrow keys, as a user does: each step tells the dialog.
            types->setFocus();
            for (int step = 0; step < types->count() && types->currentIndex() != index; ++step)
                QTest::keyClick(types, types->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
            if (dialog->selectedNameFilter() != m_filter) {
                fail(dialog, QStringLiteral("the type stayed ") + dialog->selectedNameFilter());
                return;
            }
        }
        if (!m_folder.isEmpty())
            dialog->setDirectory(m_folder);

        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, m_name);
        if (field->completer() && field->completer()->popup())
            field->completer()->popup()->hide();
        if (field->text() != m_name) {
            fail(dialog, QStringLiteral("the name field holds \"%1\"").arg(field->text()));
            return;
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (!save || !save->isEnabled()) {
            fail(dialog, QStringLiteral("no Save button to press"));
            return;
        }
        save->click();
    }

    void fail(QFileDialog *dialog, const QString &why)
    {
        failure = why;
        dialog->reject();
    }

    QString m_folder;
    QString m_name;
    QString m_filter;
    std::unique_ptr<ModalDialog> m_dialog;
};
