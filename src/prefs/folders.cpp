#include "prefs/folders.h"

#include <QFileInfo>

// not built yet: these move to the shell's folder helpers once they are in.
QString PrefProgramFolder() { return QStringLiteral(TAVOLINE_ASSETS_DIR); }

bool PrefFileExists(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

QString PrefPathFile(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}
