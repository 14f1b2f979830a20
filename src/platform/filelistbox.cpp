/*
 * Replaces the kept names with a fresh folder listing; empty parts between semicolons are dropped.
 */
#include "platform/filelistbox.h"

#include <QDir>

void FileListBox::Refresh() {
    QDir dir(Path);
    dir.setNameFilters(Pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    names = dir.entryList();
}
