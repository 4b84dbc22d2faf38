// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formats.h"
#include "writeresult.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class ImageWidget;
class QAction;
class QMenu;
class QPoint;
class QTimer;
class QWidget;

// The picture's context menu, opened by a right click on the picture, by F10 anywhere in the
// window, and by the Menu key or Shift+F10 on a control without a menu of its own (an entry
// field keeps its edit menu): keeps the picture in a file or on the clipboard. Actions that
// need a picture are greyed out while there is none; further ones can be added to menu().
class PictureMenu : public QObject
{
    Q_OBJECT

public:
    // Writes the picture as vectors to a path in a vector format (SVG or PDF).
    using VectorWriter = std::function<konchoida::WriteResult(const QString &path,
                                                              const konchoida::FileFormat &format)>;

    // `prepareForBox` runs before a dialog or box opens, so that the window behind is current;
    // `vectorWriter` writes the vector formats the save offers beside the raster ones. A raster
    // file states `density`, the screen's pixels an inch the window is laid out for.
    PictureMenu(ImageWidget *picture, QWidget *window, std::function<void()> prepareForBox,
                VectorWriter vectorWriter, int density);

    QMenu *menu() const { return m_menu; }
    QAction *saveAction() const { return m_save; }
    QAction *copyAction() const { return m_copy; }

    // Marks an action as one that needs a picture: greyed out while there is none.
    static void needsPicture(QAction *action);

    // Shows the menu at a point on the screen.
    void popup(const QPoint &globalPosition);

    // Asks for a file name and writes the picture there.
    void savePictureAs();
    // Writes the picture to `path` in a raster or vector format of the table, as the save
    // dialog found it; a failure is reported in a box and leaves any earlier file as it was.
    bool savePicture(const QString &path, const konchoida::FileFormat &format);
    // Puts the picture on the clipboard.
    void copyPicture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Opens the focused entry field's own menu; false where the focus has none.
    bool openFocusedMenu();
    void popupFromKeyboard();
    void selectFirstItem();
    void updateActions();
    QPoint keyboardPosition() const;

    VectorWriter m_vectorWriter;
    ImageWidget *m_picture;
    QWidget *m_window;
    std::function<void()> m_prepareForBox;
    QMenu *m_menu;
    QAction *m_save;
    QAction *m_copy;
    int m_density;
    bool m_selectFirstPending = false;
    QTimer *m_selectFirstLater = nullptr;
};
