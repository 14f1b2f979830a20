#pragma once
// The online window CommForm, the one dialog of online play, in three modes: 1 direct guest (the host's address
// and port typed, Connect), 2 forum (the log box ConverseHist where the host list is drawn, Be A Host, Connect,
// Refresh), 3 chat (the message history and a line to send).
#include <QDialog>
#include <QString>

#include "online/commformstate.h"

class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CommForm : public QDialog {
    Q_OBJECT
public:
    explicit CommForm(QWidget* owner = nullptr);
    PictureBox* ConverseHist = nullptr;
    QWidget* HistBorder = nullptr;  // the log box's sunken border
    QGroupBox* ChatStream = nullptr;
    QPushButton* Buttons[kCommButtons] = {};
    QLineEdit* HostingIP = nullptr;
    QLineEdit* HostingPort = nullptr;
    QLabel* hostlab = nullptr;
    QLabel* hostlab2 = nullptr;
    QLineEdit* ConverseOut = nullptr;
    QLabel* conlab2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// The window, or nullptr while it is not loaded.
CommForm* CommFormWindow();
// Loads the window when it is not loaded, and lays it out for the mode (1 direct guest, 2 forum, 3 chat).
void CommFormSetup(int mode);
// Places the window over the main window (10 pixels below its middle).
void CommFormCenter();
// Shows the window modally after CommFormSetup; returns once it is hidden or unloaded.
void ShowCommForm();
// The window's activation: it counts as open and not cancelled, stands over the main window, and starts its
// mode's work (the forum's first scan, the chat's history).
void CommForm_Activate();
// The closing handlers: refused while the program ends; else the window counts as cancelled and closed. False
// when the close is refused.
bool CommForm_QueryUnload();
// Lays the window out in forum mode, shows it (not modally) and lists the forum.
void OpenForumWindow();
// Unloads the window.
void CloseCommForm();

void SetCommButton(CommButtonId button, CommButtonProp prop, bool on);
bool CommButton(CommButtonId button, CommButtonProp prop);
void SetCommCaption(CommButtonId button, const QString& caption);
QString CommCaption(CommButtonId button);
// The log box, or nullptr without the window.
PictureBox* LogBox();
void ClearLogBox();
// Prints text at the box's current place, going on in further lines at blanks where it is wider than the box.
void PrintWrapped(PictureBox* box, const QString& text);
// One line into the log box (nothing without the window).
void PrintLogLine(const QString& text);
// With the AutoDialog preference on, puts the pointer on the centre of the button.
void PointToCommButton(CommButtonId button);

// The handlers of the buttons (by their captions) and of Enter and key releases in the address box.
void StopDiscon_Click();
void Request_Click();
void BeHost_Click();
void ButtButton_Click();
void HostingIP_KeyPress();
void HostingIP_KeyUp();
void ResetCommForm();
