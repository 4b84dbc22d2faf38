// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savedialog.h"

#include "centredmessagebox.h"
#include "savefolder.h"

#include <QFileDialog>

// Asks for a file name in a loop: SaveFileName checks each accepted name, a refused one is
// explained in a box before the dialog reopens, and a good one goes to the caller's save. The
// formats are held by reference, so the caller's object must outlive this one.
SaveDialog::SaveDialog(QWidget *parent, const QString &title, const QString &objectName,
                       const DialogFormats &formats)
    : m_parent(parent), m_title(title), m_objectName(objectName), m_formats(formats)
{
}

void SaveDialog::run(const SaveFileName::FormatOf &formatOf, const QString &what,
                     const std::function<void()> &beforeBox, const Save &save)
{
    // One dialog serves every turn of the loop, which is what preserves the user's folder, name
    // and type after a refusal.
    QFileDialog dialog(m_parent, m_title);
    dialog.setObjectName(m_objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(m_formats.filters());
    dialog.setDefaultSuffix(m_formats.defaultFormat());
    const DialogFormats &formats = m_formats;
    // Without this a name typed with no suffix would still get the default format's after the user
    // picks another type.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &formats](const QString &filter) {
                         dialog.setDefaultSuffix(formats.formatOfFilter(filter));
                     });
    dialog.setDirectory(SaveFolder::start());
    dialog.selectFile(QStringLiteral("konchoida.") + m_formats.defaultFormat());
    const QString offered = m_formats.types();
    // A refused name brings the dialog back, as the user left it.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QString refusal;
        const SaveFileName::Accepted accepted = SaveFileName::checked(
            dialog.selectedFiles().constFirst(),
            m_formats.formatOfFilter(dialog.selectedNameFilter()), formatOf, offered, &refusal);
        if (!accepted.format) {
            if (beforeBox)
                beforeBox();
            CentredMessageBox::saveFailed(m_parent, what, refusal);
            continue;
        }
        // Save is called at most once: a failed write ends the run too, and reporting it is left
        // to the callback.
        if (save(accepted.path, *accepted.format))
            SaveFolder::remember(accepted.path);
        return;
    }
}
