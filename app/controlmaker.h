// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "density.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Makes the window's controls at one density: every place, size and font of its own as laid
// out for 96 pixels per inch, scaled.
class ControlMaker
{
public:
    // A control without a font of its own uses its parent's.
    static constexpr int kInheritedFont = 0;
    enum class TextColour { WindowText, Red };

    explicit ControlMaker(const konchoida::DensityScale &scale) : m_scale(scale) {}

    // The window's typeface at this pixel height.
    static QFont pixelFont(int pixelHeight);

    template <class Widget> Widget *named(Widget *widget, const char *name, int fontPixels) const
    {
        setName(widget, name, fontPixels);
        return widget;
    }
    QRect geometry(const QRect &laidOut) const;
    QPoint place(const QPoint &laidOut) const;

    // A label sized to its text.
    QLabel *label(QWidget *parent, const char *name, const QPoint &topLeft, const QString &text,
                  int fontPixels, TextColour colour = TextColour::WindowText) const;
    QLineEdit *edit(QWidget *parent, const char *name, const QRect &laidOut) const;
    QPushButton *button(QWidget *parent, const char *name, const QRect &laidOut,
                        const QString &text, int fontPixels) const;

private:
    void setName(QWidget *widget, const char *name, int fontPixels) const;

    konchoida::DensityScale m_scale;
};
