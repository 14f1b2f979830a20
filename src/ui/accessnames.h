#pragma once
// What a screen reader reads of the main window: every control's accessible name (the table's boxes by their
// role, the toolbar's buttons by their tips), and the status bar's fields, each with the text drawn in it.
class MainForm;

// Names the window's controls and lets the status bar show its fields to screen readers.
void NameControls(MainForm& form);
