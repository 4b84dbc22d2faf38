// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dialogformats.h"
#include "savefilename.h"

#include <QString>

#include <functional>

class QWidget;

// The save dialog every save goes through: the types offered, the folder last saved to, and a
// name the dialog cannot write refused with a box, after which the dialog comes back as the
// user left it.
class SaveDialog
{
public:
    // Writes to the accepted name in the format the dialog found for it; true when it was
    // written, so the folder is remembered.
    using Save = std::function<bool(const QString &path, const konchoida::FileFormat &format)>;

    SaveDialog(QWidget *parent, const QString &title, const QString &objectName,
               const DialogFormats &formats);

    // Runs the dialog until a name is accepted and saved to, or the dialog is cancelled.
    // `what` names the thing saved in a refusal ("Obrázek"); `beforeBox` runs before that box.
    void run(const SaveFileName::FormatOf &formatOf, const QString &what,
             const std::function<void()> &beforeBox, const Save &save);

private:
    QWidget *m_parent;
    QString m_title;
    QString m_objectName;
    const DialogFormats &m_formats;
};
