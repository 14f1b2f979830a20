#pragma once
// A record of the calls that reached a procedure whose subsystem is not built yet, so that tests can see that
// the caller got there with the right arguments.
#include <QString>
#include <QStringList>

#include <functional>

#include "shell/notbuiltstate.h"

void NoteNotBuilt(const QString& call);
