#pragma once
// The folder and file helpers the preferences use.
#include <QString>

QString PrefProgramFolder();
bool PrefFileExists(const QString& path);
// The file-name part of a path (after its last "/" or "\"), or the whole text.
QString PrefPathFile(const QString& path);
