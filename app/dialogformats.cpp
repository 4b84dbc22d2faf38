// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogformats.h"

#include "writertexts.h"

#include <algorithm>
#include <string>

DialogFormats::DialogFormats(std::initializer_list<konchoida::FormatKind> kinds)
{
    for (const konchoida::FileFormat &format : konchoida::fileFormats())
        if (!format.dialogFilter.empty() &&
            std::find(kinds.begin(), kinds.end(), format.kind) != kinds.end())
            m_formats.push_back(&format);
}

QStringList DialogFormats::filters() const
{
    QStringList filters;
    for (const konchoida::FileFormat *format : m_formats)
        filters.append(QString::fromStdString(format->dialogFilter));
    return filters;
}

QString DialogFormats::formatOfFilter(const QString &filter) const
{
    for (const konchoida::FileFormat *format : m_formats)
        if (filter == QString::fromStdString(format->dialogFilter))
            return QString::fromStdString(format->name);
    return defaultFormat();
}

QString DialogFormats::defaultFormat() const
{
    return m_formats.empty() ? QString() : QString::fromStdString(m_formats.front()->name);
}

QString DialogFormats::types() const
{
    std::vector<std::string> titles;
    for (const konchoida::FileFormat *format : m_formats)
        titles.push_back(format->title);
    return QString::fromStdString(konchoida::texts::alternatives(titles));
}
