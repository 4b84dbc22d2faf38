// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "curvedescription.h"
#include "curvewording.h"
#include "plotobserver.h"

#include <QString>

class Announcer;
class QLabel;
class QLineEdit;
class QWidget;

// What a screen reader hears: each entry field named after its label and described by its
// hint, and the picture named and described by the curves it shows. Nothing on the screen
// changes for it. It says what the core's spoken curves tell (the web page says the same):
// the picture's description changes only when a curve starts, finishes or stops, so a tick
// costs the same however many curves the picture holds.
class ScreenReaderTexts : public konchoida::PlotObserver
{
public:
    // The picture's name, the same whatever it shows.
    static QString pictureName();

    // Names the field after the label (whose text stays as it is) and gives it the hint.
    static void nameField(QLineEdit *field, QLabel *label, const QString &hint);

    // Names the picture and keeps its description current from now on; the start and end of
    // each curve's tracing go to the announcer. The spoken curves hear the plotter before
    // this does.
    ScreenReaderTexts(QWidget *picture, Announcer *announcer, konchoida::SpokenCurves &spoken);

    // Says what the spoken curves told of the command or tick.
    void commandFinished(konchoida::Command command, const konchoida::CommandOutcome &outcome,
                         const konchoida::PlotState &before,
                         const konchoida::PlotState &after) override;
    void ticked(const konchoida::TickOutcome &outcome, const konchoida::PlotState &before,
                const konchoida::PlotState &after) override;

    // How often the picture's description has been given, for its cost to be checked.
    int descriptionsBuilt() const { return m_descriptionsBuilt; }

    // While the construction is shown, the picture's description ends with each curve's
    // description (branch, asymptote, vertex, pole, what the picture shows of it), and a
    // finished curve's announcement with its own.
    void tellCurveFacts(bool told);

private:
    void tellChanges();
    void describe();

    QWidget *m_picture;
    Announcer *m_announcer;
    konchoida::SpokenCurves &m_spoken;
    int m_descriptionsBuilt = 0;
    bool m_curveFacts = false;
    konchoida::CurveDescriptions m_facts;
};
