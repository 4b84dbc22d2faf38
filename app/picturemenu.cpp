// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturemenu.h"

#include "centredmessagebox.h"
#include "dialogformats.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "savefilename.h"
#include "savefolder.h"
#include "vectorfile.h"
#include "windowtexts.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QShortcut>

#include <algorithm>
#include <string>

namespace {

const char *const kNeedsPicture = "konchoidaNeedsPicture";

} // namespace

PictureMenu::PictureMenu(ImageWidget *picture, QWidget *window, std::function<void()> prepareForBox)
    : QObject(window), m_picture(picture), m_window(window),
      m_prepareForBox(std::move(prepareForBox)), m_menu(new QMenu(window))
{
    m_menu->setObjectName(QStringLiteral("PictureMenu"));
    m_menu->setAccessibleName(WindowTexts::pictureMenuName());
    m_save = m_menu->addAction(WindowTexts::savePictureAction(), this, &PictureMenu::savePictureAs);
    m_copy = m_menu->addAction(WindowTexts::copyPictureAction(), this, &PictureMenu::copyPicture);
    needsPicture(m_save);
    needsPicture(m_copy);
    connect(m_menu, &QMenu::aboutToShow, this, &PictureMenu::updateActions);

    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_picture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { popup(m_picture->mapToGlobal(position)); });
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            popup(keyboardPosition());
            // From the keyboard, the first item that can be chosen is selected at once, so that
            // a screen reader reads it out.
            for (QAction *action : m_menu->actions()) {
                if (action->isEnabled() && !action->isSeparator()) {
                    m_menu->setActiveAction(action);
                    break;
                }
            }
        });
    }
}

void PictureMenu::needsPicture(QAction *action)
{
    action->setProperty(kNeedsPicture, true);
}

void PictureMenu::popup(const QPoint &globalPosition)
{
    m_menu->popup(globalPosition);
}

void PictureMenu::updateActions()
{
    const bool hasPicture = m_picture->hasPicture();
    for (QAction *action : m_menu->actions()) {
        if (action->property(kNeedsPicture).toBool())
            action->setEnabled(hasPicture);
    }
}

QPoint PictureMenu::keyboardPosition() const
{
    // The middle of the picture as far as the window shows it.
    const QRect window(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    const QPoint centre = m_picture->mapToGlobal(m_picture->rect().center());
    return {std::clamp(centre.x(), window.left(), window.right()),
            std::clamp(centre.y(), window.top(), window.bottom())};
}

void PictureMenu::savePictureAs()
{
    if (!m_picture->hasPicture())
        return;
    m_prepareForBox();
    QFileDialog dialog(m_window, WindowTexts::savePictureTitle());
    dialog.setObjectName(QStringLiteral("SavePictureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    using konchoida::FormatKind;
    const DialogFormats formats = m_vectorWriter
                                      ? DialogFormats{FormatKind::Raster, FormatKind::Vector}
                                      : DialogFormats{FormatKind::Raster};
    dialog.setNameFilters(formats.filters());
    dialog.setDefaultSuffix(formats.defaultFormat());
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, &formats](const QString &filter) {
                dialog.setDefaultSuffix(formats.formatOfFilter(filter));
            });
    dialog.setDirectory(SaveFolder::start());
    dialog.selectFile(QStringLiteral("konchoida.") + formats.defaultFormat());
    const SaveFileName::Writable writable = [this](const QString &path) {
        const std::string name = QFile::encodeName(path).toStdString();
        return konchoida::formatSuffixForPath(konchoida::FormatKind::Raster, name) ||
               (m_vectorWriter &&
                konchoida::formatSuffixForPath(konchoida::FormatKind::Vector, name));
    };
    const QString offered = formats.types();
    // A refused name brings the dialog back, as the user left it.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QString refusal;
        const QString path = SaveFileName::checked(
            dialog.selectedFiles().constFirst(),
            formats.formatOfFilter(dialog.selectedNameFilter()), writable, offered, &refusal);
        if (path.isEmpty()) {
            m_prepareForBox();
            CentredMessageBox::saveFailed(m_window, WindowTexts::pictureWhat(), refusal);
            continue;
        }
        // The suffix decides the type.
        if (savePicture(path))
            SaveFolder::remember(path);
        return;
    }
}

bool PictureMenu::savePicture(const QString &path, const QString &format)
{
    const konchoida::RasterCanvas *canvas = m_picture->raster();
    if (!canvas)
        return false;
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string vectors =
        format.isEmpty() ? konchoida::formatSuffixForPath(konchoida::FormatKind::Vector, name)
                               .value_or(std::string())
                         : (konchoida::isFormat(konchoida::FormatKind::Vector, format.toStdString())
                                ? format.toStdString()
                                : std::string());
    const konchoida::WriteResult saved =
        !vectors.empty() && m_vectorWriter
            ? m_vectorWriter(path, QString::fromStdString(vectors))
            : konchoida::writeImageFile(*canvas, name, format.toStdString());
    if (saved.ok())
        return true;
    m_prepareForBox();
    CentredMessageBox::saveFailed(m_window, WindowTexts::pictureWhat(), saved);
    return false;
}

void PictureMenu::copyPicture()
{
    if (m_picture->hasPicture())
        QGuiApplication::clipboard()->setImage(m_picture->picture());
}
