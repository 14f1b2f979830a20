#pragma once
// The form Config itself: its controls by their form names, for the window's own modules.
#include <QDialog>

#include "platform/checked.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class ConfigDialog : public QDialog {
public:
    explicit ConfigDialog(QWidget* parent);

    QTreeWidget* TreeView1 = nullptr;
    QGroupBox* Frame43 = nullptr;  // "Section"
    Checked<QRadioButton*, 0, 19> Option2{};
    QLabel* labprefhead = nullptr;
    QStackedWidget* stack = nullptr;
    Checked<QWidget*, 0, 19> Panel{};
    QLabel* panlab = nullptr;
    Checked<QCheckBox*, 0, 100> optnum{};
    QPushButton* Command3 = nullptr;  // Help
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    Checked<QRadioButton*, 0, 2> optAdvExit{};
    Checked<QRadioButton*, 0, 2> optAdvMin{};
    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    Checked<QRadioButton*, 1, 3> optCardResize{};
    Checked<QScrollBar*, 0, 6> CountScroll{};
    Checked<QLabel*, 0, 6> CountLabel{};
    QPushButton* Command4 = nullptr;  // the points' "Reset "
    QComboBox* cboAnimateSpeed = nullptr;
    QComboBox* cboSkill = nullptr;
    QComboBox* cboCardSize = nullptr;
    QComboBox* cboScreenSize = nullptr;
    QComboBox* cboFont = nullptr;
    QComboBox* cboCardDesign = nullptr;
    QComboBox* cboCardLang = nullptr;
    QComboBox* cboCardBack = nullptr;
    Checked<QRadioButton*, 0, 1> optCardBack{};
    Checked<QRadioButton*, 0, 9> optColor{};
    QGroupBox* Frame40 = nullptr;  // "Starter of Game or Round"
    QLabel* Label5 = nullptr;      // triple-speed note
    QLabel* Label6 = nullptr;      // status-bar scores note
    QLabel* Label16 = nullptr;     // "Sequence code:"
    QLabel* Label18_7 = nullptr;   // "1"
    QLabel* Label19_6 = nullptr;   // "100"
    // Sound, Music, Speech and Microphone parts that depend on the machine.
    QLabel* Label7 = nullptr;
    QGroupBox* soundFrame = nullptr;
    QLineEdit* txtSoundFileName = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* musicMethodFrame = nullptr;
    QGroupBox* musicFileFrame = nullptr;
    Checked<QRadioButton*, 0, 3> optMusic{};
    QLineEdit* txtMusicFileName = nullptr;
    QPushButton* Command19 = nullptr;  // music Test
    QLabel* Label8 = nullptr;
    QGroupBox* spFrame3 = nullptr;     // "Mode"
    QComboBox* spchmode = nullptr;
    QLabel* nospreclab = nullptr;
    Checked<QGroupBox*, 1, 3> sprecframe{};
    // Online.
    QLineEdit* OLName = nullptr;
    QLineEdit* OLServer = nullptr;
    QLineEdit* OLFavIP = nullptr;
    QLineEdit* OLDefHostPort = nullptr;
    QCheckBox* OLAutopilot = nullptr;
    QCheckBox* OLMinDiag = nullptr;
    QCheckBox* olprivate = nullptr;
    QLineEdit* OLPassword = nullptr;   // the private forum's password, never shown
    QPushButton* Command11 = nullptr;  // the port's "Default"

    // How the window was closed: 0 not yet, 1 OK, 2 Cancel.
    int closedBy = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool event(QEvent* event) override;
};

// The window while it is loaded.
ConfigDialog* ConfigWindow();
// Connects the bound controls' change handlers.
void LoadControlHandlers(ConfigDialog* form);
// The navigator switch: the section buttons (true) or the tree, stored at once.
void SwitchNavigator(bool buttons);
// Apply enabled (the first change of the user).
void ArmApply();
// The panel of a frame caption on a panel, for the builders.
QGroupBox* PanelFrame(int panel, const QString& caption);
