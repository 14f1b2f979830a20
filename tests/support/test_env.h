#pragma once
#include <QString>

// Every test runs with its own HOME and XDG folders below a fresh temporary folder.
namespace testenv {
// The current test's home folder (HOME); the XDG folders lie inside it.
QString Home();
// Makes a fresh HOME and XDG set and points the environment at it.
void FreshHome();
// Removes the folders this process made.
void Cleanup();
}
