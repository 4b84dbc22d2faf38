// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "picturemenu.h"

#include "centredmessagebox.h"
#include "dialogformats.h"
#include "imagefile.h"
#include "imagewidget.h"
#include "savedialog.h"
#include "windowtexts.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {

const char *const kNeedsPicture = "konchoidaNeedsPicture";
// How long a menu opened from the keyboard waits for the window's activation at most.
constexpr int kSelectFirstLater = 1000;

} // namespace

PictureMenu::PictureMenu(ImageWidget *picture, QWidget *window, std::function<void()> prepareForBox,
                         VectorWriter vectorWriter, int density)
    : QObject(window), m_vectorWriter(std::move(vectorWriter)), m_picture(picture),
      m_window(window), m_prepareForBox(std::move(prepareForBox)), m_menu(new QMenu(window)),
      m_density(density)
{
    m_menu->setObjectName(QStringLiteral("PictureMenu"));
    m_menu->setAccessibleName(WindowTexts::pictureMenuName());
    m_save = m_menu->addAction(WindowTexts::savePictureAction(), this, &PictureMenu::savePictureAs);
    m_copy = m_menu->addAction(WindowTexts::copyPictureAction(), this, &PictureMenu::copyPicture);
    needsPicture(m_save);
    needsPicture(m_copy);
    connect(m_menu, &QMenu::aboutToShow, this, &PictureMenu::updateActions);
    m_menu->installEventFilter(this);
    m_selectFirstLater = new QTimer(this);
    m_selectFirstLater->setSingleShot(true);
    m_selectFirstLater->setInterval(kSelectFirstLater);
    connect(m_selectFirstLater, &QTimer::timeout, this, &PictureMenu::selectFirstItem);

    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_picture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { popup(m_picture->mapToGlobal(position)); });
    // The Menu key and Shift+F10 open the menu of what has the focus, as everywhere else: an
    // entry field's own edit menu, and on a button, which has none, the picture's. F10 opens the
    // picture's from anywhere in the window.
    const struct
    {
        QKeyCombination keys;
        bool focusedFirst;
    } keys[] = {{Qt::Key_Menu, true}, {Qt::SHIFT | Qt::Key_F10, true}, {Qt::Key_F10, false}};
    for (const auto &key : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key.keys), window);
        shortcut->setContext(Qt::WindowShortcut);
        const bool focusedFirst = key.focusedFirst;
        connect(shortcut, &QShortcut::activated, this, [this, focusedFirst] {
            if (!focusedFirst || !openFocusedMenu())
                popupFromKeyboard();
        });
    }
    // Listed where a screen reader finds it with the window, not on the screen, whose texts
    // and pixels stay as laid out.
    m_window->setAccessibleDescription(WindowTexts::pictureMenuKeys());
}

bool PictureMenu::openFocusedMenu()
{
    // On X11 the Menu key reaches the field as its own context menu request before the
    // shortcut; elsewhere, and for Shift+F10, the field is asked here.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!field || !m_window->isAncestorOf(field) ||
        field->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    const QPoint at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QCoreApplication::sendEvent(field, &request);
    return true;
}

void PictureMenu::popupFromKeyboard()
{
    // From the keyboard the first item that can be chosen is selected, so that a screen reader
    // reads it out. With a screen reader on X11 the window behind is activated again as the
    // menu shows, and that activation is read out too: the item is selected after it, or it
    // would be read out over the item. A desktop that sends none gets the item a little later;
    // without a screen reader the order does not matter, and the item is selected at once.
    m_selectFirstPending = true;
    if (QAccessible::isActive()) {
        // Whichever window the desktop's focus reaches.
        qApp->installEventFilter(this);
        m_selectFirstLater->start();
    }
    popup(keyboardPosition());
    if (!QAccessible::isActive())
        selectFirstItem();
}

void PictureMenu::selectFirstItem()
{
    if (!m_selectFirstPending)
        return;
    m_selectFirstPending = false;
    m_selectFirstLater->stop();
    qApp->removeEventFilter(this);
    // Not over a choice the user has made meanwhile.
    if (!m_menu->isVisible() || m_menu->activeAction())
        return;
    for (QAction *action : m_menu->actions()) {
        if (action->isEnabled() && !action->isSeparator()) {
            m_menu->setActiveAction(action);
            break;
        }
    }
}

bool PictureMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu && event->type() == QEvent::Hide && m_selectFirstPending) {
        m_selectFirstPending = false;
        m_selectFirstLater->stop();
        qApp->removeEventFilter(this);
    } else if (event->type() == QEvent::FocusIn && event->spontaneous() &&
               watched->isWindowType() && m_selectFirstPending) {
        // The desktop's focus reaching a window is told as its activation: the item is
        // selected once that has been told.
        QTimer::singleShot(0, this, &PictureMenu::selectFirstItem);
    }
    return QObject::eventFilter(watched, event);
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
    using konchoida::FormatKind;
    const DialogFormats formats{FormatKind::Raster, FormatKind::Vector};
    // The suffix decides the type, found once here and handed to the save.
    const SaveFileName::FormatOf formatOf = [this](const QString &path) {
        const std::string name = QFile::encodeName(path).toStdString();
        const konchoida::FileFormat *format = konchoida::formatForPath(name, FormatKind::Raster);
        if (!format)
            format = konchoida::formatForPath(name, FormatKind::Vector);
        return format;
    };
    SaveDialog(m_window, WindowTexts::savePictureTitle(), QStringLiteral("SavePictureDialog"),
               formats)
        .run(formatOf, WindowTexts::pictureWhat(), m_prepareForBox,
             [this](const QString &path, const konchoida::FileFormat &format) {
                 return savePicture(path, format);
             });
}

bool PictureMenu::savePicture(const QString &path, const konchoida::FileFormat &format)
{
    const konchoida::RasterCanvas *canvas = m_picture->raster();
    if (!canvas)
        return false;
    const konchoida::WriteResult saved =
        format.kind == konchoida::FormatKind::Vector
            ? m_vectorWriter(path, format)
            : konchoida::writeImageFile(*canvas, QFile::encodeName(path).toStdString(), format,
                                        m_density);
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
