#pragma once
// Fonts: the system's own font as a fallback, the list of installed families, and the one table that maps the
// font names the program asks for to the fonts a Linux desktop has.
#include <QString>
#include <QStringList>

class QComboBox;

#include "shell/fonterstate.h"

// The face name of the system's status-bar font; "" when it cannot be had.
QString GetSystemDefaultFontName();
// Its point size at 96 dots per inch; 0 when it cannot be had.
double GetSystemDefaultFontSize();
// The point size of a font height in screen units (negative for a character height): height x -0.75.
double FontSizeOfHeight(int height);
// Empties the list and fills it with every installed font family.
void FillComboWithFonts(QComboBox* combo);
// One family for the list; false when it could not be added (the filling stops).
bool EnumFontFamProc(const QString& family, QComboBox* combo);
// Fills the preferences dialog's font list and selects the master font in it (exact case).
void LoadFontConfig(QComboBox* cboFont);

// The fonts a name stands for here, in order of preference ("Times New Roman" -> Liberation Serif, DejaVu Serif).
QStringList FontSubstitutes(const QString& name);
// Teaches the font system the table, so that any widget asking for one of those names gets its substitute.
void InstallFontSubstitutions();

// The program's own faces, in its folder's Fonts folder (the scoresheet's handwriting face, Velmorand.ttf).
QString ProgramFontsFolder();
// Registers every face file of the folder with the font system (at start-up): the families they bring. A file
// that is missing, cannot be read or holds no face is left out.
QStringList InstallProgramFonts(const QString& folder);
