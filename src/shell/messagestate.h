#pragma once
// The state of the module of message.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/checked.h"

class QDialog;

// The line break of message texts (carriage return plus line feed breaks lines as well).
inline const QString LineBreak = QStringLiteral("\n");

struct MessageState {
    // The box being shown.
    Checked<QString, 0, 3> MessageButtonCaptions;  // "" hides the slot
    int DialogDefault = 0;                         // 1..4; 0 or less: none
    int DialogResult = -998;                       // slot + 1 of the button chosen; -998 none yet
    bool MessageShowing = false;
    int SavedPointer = 0;                          // pointer code in force when the box activated
    bool SavedDialogListening = false;             // another dialog was listening when this box opened
    Checked<QString, 0, 3> SavedDialogButtonCaptions;

    // Refusals (the text in force is the status bar's statusField.StatusMessage).
    int LastErrorCode = 0;  // the number shown last, after refinement

    // Input flags the box keeps.
    bool ShiftClick = false;   // the last box button was pressed with Shift alone
    int LastAutoMouseTarget = 0;
};
extern MessageState message;
