// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dialogformats.h"

#include "windowtexts.h"
#include "writertexts.h"

#include <algorithm>
#include <string>

// Picks the matching entries of the format table once and answers from those pointers alone, so
// the table has to outlive the object. The filter strings are not stored: they are built for the
// dialog, and built again to turn the chosen one back into a format name.
DialogFormats::DialogFormats(std::initializer_list<konchoida::FormatKind> kinds)
{
    for (const konchoida::FileFormat &format : konchoida::fileFormats())
        if (format.inSaveDialogs &&
            std::find(kinds.begin(), kinds.end(), format.kind) != kinds.end())
            m_formats.push_back(&format);
}

QStringList DialogFormats::filters() const
{
    QStringList filters;
    for (const konchoida::FileFormat *format : m_formats)
        filters.append(filterOf(*format));
    return filters;
}

QString DialogFormats::formatOfFilter(const QString &filter) const
{
    // The whole string is compared, so a filter is recognised only if it comes back exactly as
    // filters() gave it.
    for (const konchoida::FileFormat *format : m_formats)
        if (filter == filterOf(*format))
            return QString::fromStdString(format->name);
    return defaultFormat();
}

QString DialogFormats::filterOf(const konchoida::FileFormat &format)
{
    QStringList patterns;
    // The suffixes jpg and jpeg become "*.jpg *.jpeg".
    for (const std::string &suffix : format.suffixes)
        patterns.append(QStringLiteral("*.") + QString::fromStdString(suffix));
    return WindowTexts::saveDialogFilter(QString::fromStdString(format.title),
                                         patterns.join(u' '),
                                         format.kind == konchoida::FormatKind::Animation);
}

QString DialogFormats::defaultFormat() const
{
    // With no matching format there is no front() to read, so the name is empty.
    return m_formats.empty() ? QString() : QString::fromStdString(m_formats.front()->name);
}

QString DialogFormats::types() const
{
    std::vector<std::string> titles;
    for (const konchoida::FileFormat *format : m_formats)
        titles.push_back(format->title);
    return QString::fromStdString(konchoida::texts::alternatives(titles));
}
