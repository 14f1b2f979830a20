#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>

// Every test runs with its own HOME and XDG folders below a fresh temporary folder.
namespace testenv {
// The current test's home folder (HOME); the XDG folders lie inside it.
QString Home();
// Makes a fresh HOME and XDG set and points the environment at it. A test program started by a test as its child
// with TAVOLINE_TEST_HOME set keeps that home instead, so the parent reads what the child left.
void FreshHome();
// The variable that names it.
inline const char* kChildHomeVariable = "TAVOLINE_TEST_HOME";
// The environment of a program a test starts in a home of its own: this process's, with HOME and the XDG folders
// inside `home`, as FreshHome makes them (the folders made, the runtime folder its owner's alone).
QProcessEnvironment HomeEnvironment(const QString& home);
// Removes the folders this process made.
void Cleanup();

// The deadline of a start (a program's, a server's, the game's own start-up): kStartMs times the factor in
// TAVOLINE_TEST_TIME_SCALE (1 when unset or not a number above 0), which scripts/test raises for its parallel
// whole runs. A wait for a named event gives up only then; a longer wait passes its own base.
inline constexpr int kStartMs = 5000;
inline const char* kTimeScaleVariable = "TAVOLINE_TEST_TIME_SCALE";
inline int Deadline(int baseMs = kStartMs) {
    static const double scale = [] {
        bool ok = false;
        const double s = qEnvironmentVariable(kTimeScaleVariable).toDouble(&ok);
        return ok && s > 0 ? s : 1.0;
    }();
    return int(baseMs * scale);
}
}
