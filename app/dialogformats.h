// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "formats.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

// The types a save dialog offers, read from the writers' format table: every format of the
// given kinds that has a dialog filter, in the table's order, the first being the default.
class DialogFormats
{
public:
    explicit DialogFormats(std::initializer_list<konchoida::FormatKind> kinds);

    QStringList filters() const;
    // The format (and suffix) a filter stands for; the default's for any other text.
    QString formatOfFilter(const QString &filter) const;
    QString defaultFormat() const;
    // The types named in a refusal: "PNG, BMP, PPM nebo JPEG".
    QString types() const;

private:
    // "JPEG (*.jpg *.jpeg)", "Animace GIF (*.gif)".
    static QString filterOf(const konchoida::FileFormat &format);

    std::vector<const konchoida::FileFormat *> m_formats;
};
