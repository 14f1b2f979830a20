#pragma once
// The state of the module of notbuilt.h, apart from its procedures.
#include <QString>
#include <QStringList>
#include <functional>

struct NotBuiltState {
    QStringList calls;  // "Procedure (arguments)" of each call, in order
    std::function<void(const QString&)> onCall;  // tests: run at each call (may throw, as a failing body would)
};
extern NotBuiltState notBuilt;
