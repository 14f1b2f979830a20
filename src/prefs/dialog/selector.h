#pragma once
// The file selector form: folders and files by a pattern, the current selection, a picture preview (a custom card
// back is panned by dragging in it) and the sound and music preview.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class PictureBox;

class SelectorForm : public QDialog {
public:
    explicit SelectorForm(QWidget* parent);

    QLineEdit* Label2 = nullptr;   // the current selection, a full path (the user may type one)
    QGroupBox* Frame1 = nullptr;   // "Change Selection"
    QComboBox* drvList = nullptr;  // the home folder and the mounted volumes
    QListWidget* dirList = nullptr;
    QListWidget* filList = nullptr;
    QGroupBox* Frame2 = nullptr;   // "Sound"
    QCheckBox* Check1 = nullptr;   // "AutoSound"
    QPushButton* cmdPlay = nullptr;
    PictureBox* Picture1 = nullptr;  // the picture preview
    QLabel* Label3 = nullptr;        // the preview's hint
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;  // "OK"

    QString searchSpec = QStringLiteral("*.*");  // the pattern (txtSearchSpec)
    QString folder;                              // the folder the lists show
    QString OldSelection;
    bool SuppressFileClick = false;
    bool HeldApplyEnabled = false;
    int HeldBackOffX = 0, HeldBackOffY = 0;
    int PanStartX = 0, PanStartY = 0;
    bool edited = false;  // the user typed into the selection
    bool closed = false;

protected:
    void reject() override;  // Escape and the close box: Cancel
};

// Shows the form modally with the caption title + " File Selector", the pattern (the text after "| " of the
// callers' pattern) and the current selection; returns the selection chosen, or the one given on Cancel.
QString RunSelector(const QString& title, const QString& pattern, const QString& current);
// Whether the file selector form is showing, and the form while it is.
bool SelectorShowing();
SelectorForm* SelectorWindow();
// The pattern kinds of the form (the picture test first).
bool PicturePattern(const QString& pattern);
bool MusicPattern(const QString& pattern);
bool SoundPattern(const QString& pattern);
