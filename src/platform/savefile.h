#pragma once
#include <QByteArray>
#include <QString>

// Writes bytes to path whole: to a temporary file, flushed and checked, then renamed over the old file. On any
// failure the old file stays as it was and false comes back.
bool WriteFileWhole(const QString& path, const QByteArray& bytes);
