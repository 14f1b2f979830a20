#pragma once
// The online window CommForm, as far as the forum uses it: the forum mode's log box (ConverseHist, where the host
// list is drawn) and its buttons. Its other modes, its placement and most of its handlers are not built yet.
#include <QDialog>
#include <QString>

#include "online/commformstate.h"

class PictureBox;
class QGroupBox;
class QPushButton;

class CommForm : public QDialog {
    Q_OBJECT
public:
    CommForm();
    PictureBox* ConverseHist = nullptr;
    QGroupBox* ChatStream = nullptr;
    QPushButton* Buttons[kCommButtons] = {};

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

// The window, or nullptr while it is not loaded.
CommForm* CommFormWindow();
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

// The handlers of the forum mode.
void StopDiscon_Click();
void Request_Click();
void BeHost_Click();
void ButtButton_Click();
void ResetCommForm();
