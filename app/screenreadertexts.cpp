// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenreadertexts.h"

#include "announcer.h"
#include "curvedescription.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

// The picture is a graphic to a screen reader, not an empty pane.
QAccessibleInterface *pictureInterface(const QString &className, QObject *object)
{
    // The static_cast is valid only for a widget, hence the isWidgetType() test before it.
    if (className == QLatin1String("ImageWidget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    // The main window is a frame that carries its title, not an anonymous filler.
    if (className == QLatin1String("TForm1") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Null leaves the object to Qt's other factories, so the remaining widgets keep their usual
    // interfaces.
    return nullptr;
}

} // namespace

QString ScreenReaderTexts::pictureName()
{
    return QString::fromStdString(konchoida::texts::kPictureName);
}

void ScreenReaderTexts::nameField(QLineEdit *field, QLabel *label, const QString &hint)
{
    // The label has no "&", so the buddy adds no access key; it ties the two together.
    label->setBuddy(field);
    // The text is copied once, so the label must have its final text before this call; a later
    // change would not reach the field's name.
    field->setAccessibleName(label->text());
    field->setAccessibleDescription(hint);
}

ScreenReaderTexts::ScreenReaderTexts(QWidget *picture, Announcer *announcer,
                                     konchoida::SpokenCurves &spoken)
    : m_picture(picture), m_announcer(announcer), m_spoken(spoken),
      m_facts(picture->width(), picture->height())
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureInterface);
        return true;
    }();
    Q_UNUSED(installed);
    m_picture->setAccessibleName(pictureName());
    describe();
}

void ScreenReaderTexts::commandFinished(konchoida::Command, const konchoida::CommandOutcome &,
                                        const konchoida::PlotState &,
                                        const konchoida::PlotState &)
{
    tellChanges();
}

void ScreenReaderTexts::ticked(const konchoida::TickOutcome &, const konchoida::PlotState &,
                               const konchoida::PlotState &)
{
    tellChanges();
}

void ScreenReaderTexts::tellChanges()
{
    // A segment that only goes on with its curve changes nothing a screen reader is told.
    const std::vector<konchoida::SpokenCurves::Change> changes = m_spoken.takeChanges();
    if (changes.empty())
        return;
    for (const konchoida::SpokenCurves::Change &change : changes) {
        if (change.kind == konchoida::CurveLog::Change::Cleared)
            m_announcer->withdraw();
        else if (!change.announcement.empty())
            m_announcer->announce(
                m_curveFacts && change.kind == konchoida::CurveLog::Change::Finished &&
                        !m_spoken.curves().empty()
                    ? QString::fromStdString(change.announcement + ' ' +
                                             m_facts.follow(m_spoken.curves()).back())
                    : QString::fromStdString(change.announcement));
    }
    describe();
}

void ScreenReaderTexts::tellCurveFacts(bool told)
{
    m_curveFacts = told;
    describe();
}

void ScreenReaderTexts::describe()
{
    QString text = QString::fromStdString(m_spoken.description());
    if (m_curveFacts)
        for (const std::string &facts : m_facts.follow(m_spoken.curves()))
            text += QLatin1Char(' ') + QString::fromStdString(facts);
    ++m_descriptionsBuilt;
    // Told only when it changes, not at every segment.
    if (m_picture->accessibleDescription() != text)
        m_picture->setAccessibleDescription(text);
}
