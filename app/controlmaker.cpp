// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controlmaker.h"

#include "firstlinevalidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

QFont ControlMaker::pixelFont(int pixelHeight)
{
    // Metrically compatible with Arial, and on every Linux desktop that has the set-up.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelHeight);
    return font;
}

void ControlMaker::setName(QWidget *widget, const char *name, int fontPixels) const
{
    widget->setObjectName(QLatin1String(name));
    if (fontPixels != kInheritedFont)
        widget->setFont(pixelFont(m_scale.scaled(fontPixels)));
}

QRect ControlMaker::geometry(const QRect &laidOut) const
{
    const konchoida::LayoutRect r =
        m_scale.rect(laidOut.x(), laidOut.y(), laidOut.width(), laidOut.height());
    return {r.left, r.top, r.width, r.height};
}

QPoint ControlMaker::place(const QPoint &laidOut) const
{
    return {m_scale.scaled(laidOut.x()), m_scale.scaled(laidOut.y())};
}

QLabel *ControlMaker::label(QWidget *parent, const char *name, const QPoint &topLeft,
                            const QString &text, int fontPixels, TextColour colour) const
{
    auto *label = named(new QLabel(text, parent), name, fontPixels);
    label->setTextFormat(Qt::PlainText);
    if (colour == TextColour::Red) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        label->setPalette(palette);
    }
    label->move(place(topLeft));
    label->adjustSize();
    return label;
}

QLineEdit *ControlMaker::edit(QWidget *parent, const char *name, const QRect &laidOut) const
{
    auto *edit = named(new QLineEdit(parent), name, kInheritedFont);
    // No limit of the program's own: the conversions read texts of any length.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new FirstLineValidator(edit));
    edit->setGeometry(geometry(laidOut));
    return edit;
}

QPushButton *ControlMaker::button(QWidget *parent, const char *name, const QRect &laidOut,
                                  const QString &text, int fontPixels) const
{
    auto *button = named(new QPushButton(text, parent), name, fontPixels);
    button->setGeometry(geometry(laidOut));
    // Enter presses the focused button, like Space; no button is the window's default.
    button->setAutoDefault(true);
    return button;
}
