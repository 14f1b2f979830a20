#pragma once
// The "Tip Of The Day" window: the tip, its counter, the check box for showing tips automatically, and the
// buttons "Show How", "More Info", "Another..." and "Close".
#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

class TipDayForm : public QDialog {
public:
    explicit TipDayForm(QWidget* parent = nullptr);
    // Puts the tip on screen (tipDay) into the labels and the buttons.
    void ShowTip();

    QFrame* Labelx = nullptr;        // the light yellow panel
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;        // "Did you know..."
    QLabel* lblTipDay = nullptr;
    QLabel* lbltipcount = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdtipdoit = nullptr;   // "Show How"
    QPushButton* cmdTipHelp = nullptr;   // "More Info"
    QPushButton* cmdNextTip = nullptr;   // "Another..."
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdClose_Click();
};
