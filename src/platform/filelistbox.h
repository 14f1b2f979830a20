#pragma once
// A file list box: a caller sets its folder and pattern and reads the names of the files that match, sorted.
// Patterns are matched exactly (Linux names keep their case), names sorted without regard to case; several
// patterns are joined by ";" ("*.mid;*.mp3").
#include <QStringList>
#include <QWidget>

class FileListBox : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    QString Path;
    QString Pattern = QStringLiteral("*.*");

    // Reads the folder again.
    void Refresh();
    int ListCount() const { return static_cast<int>(names.size()); }
    // The name at index (0 = first), "" past the end.
    QString List(int index) const { return names.value(index); }

private:
    QStringList names;
};
