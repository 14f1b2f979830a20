#pragma once
// The central error reporter: every unexpected error of the program ends here (it is the sink of
// platform/errors.h). The first error of a run is reported in full (report box, e-mail text on the clipboard,
// diagnostic file, e-mail form); a later one ends the program without saving anything per player.
#include <QString>

#include "shell/errorreportstate.h"
#include "platform/errors.h"

// How the process ends on the reporter's roads out.
enum ReporterExit : int {
    exitUnableToContinue = 70,   // the first error came before the main window had finished loading
    exitInitiation = 71,         // an error before the master font was known
    exitMultipleErrors = 72,     // a further error
};

void ReportProgramError(const ProgramError& error);
// A save that failed (error.unsaved set): the first in its folder tells the player which folder cannot be
// written and why, in one box; later ones say nothing. False, doing nothing, for any other error.
bool TellSaveFailure(const ProgramError& error);
// Why a save failed, in one sentence, from its error number (SaveErrorNumber).
QString SaveFailureReason(int number);
// Makes the reporter the sink of every Guard.
void InstallErrorReporter();

// The program's name in reports and boxes.
QString ProgramName();
// The report's eight lines (CR LF between them).
QString ReportText(const ProgramError& error);
// The ready e-mail text put on the clipboard.
QString ClipboardMailText(const QString& report);
// The text of the report box.
QString ReportBoxText(const QString& report, bool continueAfterError);
