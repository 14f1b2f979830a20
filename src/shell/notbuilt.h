#pragma once
// A record of the calls that reached a procedure whose subsystem is not built yet, so that tests can see that
// the caller got there with the right arguments.
#include <QString>
#include <QStringList>

#include <functional>

struct NotBuiltState {
    QStringList calls;  // "Procedure (arguments)" of each call, in order
    std::function<void(const QString&)> onCall;  // tests: run at each call (may throw, as a failing body would)
};
extern NotBuiltState notBuilt;

void NoteNotBuilt(const QString& call);
