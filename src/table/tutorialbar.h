#pragma once
// The tutorial bar: a band 100 pixels high below the status bar with the narration on the left, the notes on the
// right and the buttons "Help", "Stop" and "Next >>".
#include <QString>

inline constexpr int kTutorialBarHeight = 100;
inline constexpr unsigned kTutorialRuleColour = 0x000000;    // rule notes and the narration: black
inline constexpr unsigned kTutorialCourseColour = 0x000080;  // operational notes: dark blue

// Makes room for the bar (the window 100 pixels taller, first fitted to a preset when the screen is too low),
// lays it out and shows it; with no room at all the tutorial stays in message box mode (TutorialBarState 0).
void TryTutorialUnderbar();
// Shows or hides the bar's six controls together.
void ShowUnderbarArea(bool visible);
// Places the bar's controls below the status bar and paints its band (after every layout while it shows).
void LayOutTutorialBar();
void PaintTutorialBand();
// The bar's end: hidden, and the window gives back the 100 pixels it took.
void CloseTutorialBar();
// A panel's text (0 the narration, 1 the notes) in a colour 0xRRGGBB.
void SetTutorialPanel(int panel, const QString& text, unsigned colour);
QString TutorialPanelText(int panel);
void EnableTutorialButtons(bool on);
