#pragma once
// The state of the module of errorreport.h, apart from its procedures.
#include <QString>
#include <QStringList>

#include "platform/errors.h"

struct ReporterState {
    int ErrorReportState = 0;    // 0 none yet, 1 the first error reported, 2 ending after a further error
    QString DefaultFontName;     // set by the start-up once the master font is known; "" before
    int EmailerMode = 0;         // 1 error report, 2 diagnostic file, 3 plain e-mail
    bool EmailFailed = false;    // no mail was created by the last attempt
    QString SupportMailAddress = QStringLiteral("support@velmorandgames.example");
    QString MailProgram = QStringLiteral("xdg-email");  // the desktop's mail hand-off, run with an argument list
    QStringList UnsavableFolders;  // folders a save failed in, each told to the player once
};
extern ReporterState reporter;
