// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvelog.h"
#include "plotobserver.h"
#include "plotter.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class Announcer;
class QLabel;
class QLineEdit;
class QWidget;

// What a screen reader hears: each entry field named after its label and described by its
// hint, and the picture named and described by the curves it shows. Nothing on the screen
// changes for it. It words what the core's curve log tells of the plotter (the web page words
// the same log): the picture's description is built again only when a curve starts, finishes
// or stops, so a tick costs the same however many curves the picture holds.
class ScreenReaderTexts : public konchoida::PlotObserver
{
public:
    // The core's account of a curve, which the web page's log keeps too.
    using Progress = konchoida::CurveLog::Progress;
    using Curve = konchoida::CurveLog::Curve;

    // The picture's name, the same whatever it shows.
    static QString pictureName();
    // The Czech description of a picture holding these curves, oldest first.
    static QString pictureDescription(const QList<Curve> &curves);

    // Names the field after the label (whose text stays as it is) and gives it the hint.
    static void nameField(QLineEdit *field, QLabel *label, const QString &hint);

    // What is announced when a curve starts to be traced, is finished, or stops on an error.
    static QString announcement(const Curve &curve);

    // Names the picture and keeps its description current from now on; the start and end of
    // each curve's tracing go to the announcer.
    ScreenReaderTexts(QWidget *picture, Announcer *announcer);

    // Passes each event on to the curve log, then says what it told.
    void commandFinished(konchoida::Command command, const konchoida::CommandOutcome &outcome,
                         const konchoida::PlotState &before,
                         const konchoida::PlotState &after) override;
    void ticked(const konchoida::TickOutcome &outcome, const konchoida::PlotState &before,
                const konchoida::PlotState &after) override;

    // How often the picture's description has been built, for its cost to be checked.
    int descriptionsBuilt() const { return m_descriptionsBuilt; }

private:
    void tellChanges();
    void describe();

    QWidget *m_picture;
    Announcer *m_announcer;
    std::vector<konchoida::CurveLog::Change> m_changes;
    konchoida::CurveLog m_log;
    int m_descriptionsBuilt = 0;
};
