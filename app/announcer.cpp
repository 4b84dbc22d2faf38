// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char *const kAnnouncement = "konchoidaAnnouncement";

QAccessibleInterface *announcementInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget") && object && object->property(kAnnouncement).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window), m_window(window)
{
    static const bool installed = [] {
        QAccessible::installFactory(announcementInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcer"));
}

void Announcer::announce(const QString &text)
{
    auto *announcement = new QWidget(m_window);
    // Marked before anything asks for its interface, which is made once.
    announcement->setProperty(kAnnouncement, true);
    announcement->setObjectName(QStringLiteral("Announcement"));
    announcement->setAccessibleName(text);
    announcement->setFocusPolicy(Qt::NoFocus);
    announcement->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcement->setGeometry(0, 0, 0, 0);
    // Showing is what a screen reader reads out, wherever the focus is. It is never hidden:
    // some screen readers read a notification out when it hides, too.
    announcement->show();
    m_shown.append(announcement);
    while (m_shown.size() > kKept)
        delete m_shown.takeFirst();
}

void Announcer::withdraw()
{
    qDeleteAll(m_shown);
    m_shown.clear();
}

QStringList Announcer::texts() const
{
    QStringList texts;
    for (const QWidget *announcement : m_shown)
        texts.append(announcement->accessibleName());
    return texts;
}
