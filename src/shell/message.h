#pragma once
// The program's own message box, and the numbered refusal messages that use it.
#include <QString>
#include <QStringList>

#include <functional>

#include "shell/messagestate.h"
#include "platform/checked.h"

class QDialog;

// Shows the box and returns the number of the button chosen (1 = first); the default when it closes without a
// choice; 0 at once when a box is already showing.
int ShowMessage(const QString& text, int style, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title);

// Tests answer boxes without showing them: the responder receives each box and returns the button chosen
// (-998: closed without a choice). System boxes (the reporter's own) come with systemBox set.
struct MessageRequest {
    QString text;
    int style = 0;
    QStringList captions;  // four slots, "" where hidden
    int defaultButton = 0;
    QString title;
    bool systemBox = false;
};
using MessageResponder = std::function<int(const MessageRequest&)>;
MessageResponder SetMessageResponder(MessageResponder responder);

// The box now shown (the form Dialog), or nullptr.
QDialog* MessageBoxForm();
// Closes the box without a result, as online code does when the peer's answer arrives.
void CloseMessageBox();
// Ends the box now shown with the button of that number (1 = first) as its answer, as a spoken answer does;
// nothing when no box is shown.
void AnswerMessageBox(int result);

// System message boxes: the plain platform box with an icon. Returns the button chosen (1 = first).
enum SystemBoxIcon : int { sysNoIcon = 0, sysCritical = 16, sysQuestion = 32 };
int SystemMessage(const QString& text, const QString& title, int icon, const QStringList& buttons = {"OK"},
                  int defaultButton = 1);

// Shows a modal form and waits until it closes. Tests take the form instead through the modal responder,
// which may read and press its controls; the form counts as closed when the responder returns.
int ExecModal(QDialog& form);
using ModalResponder = std::function<void(QDialog&)>;
ModalResponder SetModalResponder(ModalResponder responder);

// ---- Numbered refusal messages ----
// Shows (or with 0 clears) the refusal of that number; 14 is refined into 141, 142 or 143 in place.
void ErrorMessage(int& number);
inline void ErrorMessage(int&& number) {
    int n = number;
    ErrorMessage(n);
}
// The spoken wording of a refusal; "" for a number without one.
QString ErrorSpeak(int number);
// The shown text of a refusal; "" for a number without one.
QString RefusalText(int number);
// The once-per-game notice that scores are doubled.
void WarnHollyDouble();
