#pragma once
// The test program's own X server and session bus (see desktop.cpp), started before the application.
#include <string>

namespace desktop {
bool Running();
std::string Failure();  // why it did not start; "" when it runs
// A fresh home and XDG folders for the next test (the shared main's own would end the session bus).
void FreshFolders();
}  // namespace desktop
