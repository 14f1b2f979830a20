#pragma once
// What the rules panel beside the mat shows: the rules in force, or the scoring values in force. Composed on a
// canvas (no widget); the table's panels paint it.
#include <QStringList>

#include "table/rulespanelstate.h"
#include "platform/canvas.h"

// Some rule in force differs from the plain game (the panel shows the rules, else the points).
bool RulesActive();
// The lines of the rules in force, in the panel's order.
QStringList RulesPanelLines();
// The lines of the score panel.
QStringList ScorePanelLines();
// Composes the rules panel (heading "Rules", the rules or "(None)") or the score panel (heading "Points") on a
// canvas in the panel's font; headings are centred by their width in the main window's font.
void ComposeRulesPanel(Canvas& panel, const CanvasFont& mainFont);
void ComposeScorePanel(Canvas& panel, const CanvasFont& mainFont);
