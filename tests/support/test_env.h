#pragma once
#include <QString>

// Every test runs with its own HOME and XDG folders below a fresh temporary folder.
namespace testenv {
// The current test's home folder (HOME); the XDG folders lie inside it.
QString Home();
// Makes a fresh HOME and XDG set and points the environment at it. A test program started by a test as its child
// with TAVOLINE_TEST_HOME set keeps that home instead, so the parent reads what the child left.
void FreshHome();
// The variable that names it.
inline const char* kChildHomeVariable = "TAVOLINE_TEST_HOME";
// Removes the folders this process made.
void Cleanup();
}
