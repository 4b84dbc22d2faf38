// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenreadertexts.h"

#include "announcer.h"
#include "windowtexts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

QString number(double value)
{
    // Infinities are caught first, or the locale would write them as "inf" instead of the
    // program's own wording.
    if (std::isinf(value))
        return WindowTexts::infinity(value < 0);
    // As the user types it: shortest exact form, decimal point.
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString progressText(ScreenReaderTexts::Progress progress)
{
    switch (progress) {
    case ScreenReaderTexts::Progress::Tracing:
        return WindowTexts::curveTracing();
    case ScreenReaderTexts::Progress::Finished:
        return WindowTexts::curveFinished();
    case ScreenReaderTexts::Progress::Stopped:
        return WindowTexts::curveStopped();
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new Progress value has no text.
    return {};
}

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
    return WindowTexts::pictureName();
}

// Curves are listed in the order given, after a heading that depends on their number: two of them
// read as the heading, the first, "; ", the second and a full stop. Each name carries the
// parameter range, from -tMax to tMax.
QString ScreenReaderTexts::pictureDescription(const QList<Curve> &curves)
{
    if (curves.isEmpty())
        return WindowTexts::noCurveYet();
    QStringList parts;
    for (const Curve &curve : curves) {
        parts.append(WindowTexts::curveDescription(WindowTexts::curveName(curve.a, number(curve.b),
                                                                          number(-curve.tMax),
                                                                          number(curve.tMax)),
                                                   progressText(curve.progress)));
    }
    const QString heading = WindowTexts::curvesHeading(curves.size());
    return heading + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The name is built exactly as in pictureDescription, so that a listener can match a spoken
// message to its entry in the description.
QString ScreenReaderTexts::announcement(const Curve &curve)
{
    const QString name =
        WindowTexts::curveName(curve.a, number(curve.b), number(-curve.tMax), number(curve.tMax));
    switch (curve.progress) {
    case Progress::Tracing:
        return WindowTexts::announceTracing(name);
    case Progress::Finished:
        return WindowTexts::announceFinished(name);
    case Progress::Stopped:
        return WindowTexts::announceStopped(name);
    }
    return {};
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

// The log's callback only queues changes in m_changes. They are told by tellChanges() after the
// log has taken in the whole step, because the description is built from the log's curves and has
// to include all of it.
ScreenReaderTexts::ScreenReaderTexts(QWidget *picture, Announcer *announcer)
    : m_picture(picture), m_announcer(announcer),
      m_log([this](const konchoida::CurveLog::Change &change) { m_changes.push_back(change); })
{
    // The initialiser of a static local runs once per process, so further objects do not install
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(pictureInterface);
        return true;
    }();
    Q_UNUSED(installed);
    m_picture->setAccessibleName(pictureName());
    // Gives the picture its description for the time before any curve is drawn.
    describe();
}

// The log has to see the step first, as its callback fills the queue that tellChanges() then
// empties; ticked() keeps the same order.
void ScreenReaderTexts::commandFinished(konchoida::Command command,
                                        const konchoida::CommandOutcome &outcome,
                                        const konchoida::PlotState &before,
                                        const konchoida::PlotState &after)
{
    m_log.commandFinished(command, outcome, before, after);
    tellChanges();
}

void ScreenReaderTexts::ticked(const konchoida::TickOutcome &outcome,
                               const konchoida::PlotState &before,
                               const konchoida::PlotState &after)
{
    m_log.ticked(outcome, before, after);
    tellChanges();
}

void ScreenReaderTexts::tellChanges()
{
    // A segment that only goes on with its curve changes nothing a screen reader is told.
    if (m_changes.empty())
        return;
    // Changes are taken in the order logged, so a wipe followed by a new curve withdraws first and
    // announces afterwards. A change not marked as announced is passed over here but still leads
    // to a new description.
    for (const konchoida::CurveLog::Change &change : m_changes) {
        if (change.kind == konchoida::CurveLog::Change::Cleared)
            m_announcer->withdraw();
        else if (change.announced)
            m_announcer->announce(announcement(change.curve));
    }
    // Without this the next command or tick would announce the same changes again.
    m_changes.clear();
    describe();
}

void ScreenReaderTexts::describe()
{
    const std::vector<Curve> &curves = m_log.curves();
    const QString text = pictureDescription(QList<Curve>(curves.begin(), curves.end()));
    // Counts every build of the text, including those that leave the description as it was.
    ++m_descriptionsBuilt;
    // Told only when it changes, not at every segment.
    if (m_picture->accessibleDescription() != text)
        m_picture->setAccessibleDescription(text);
}
