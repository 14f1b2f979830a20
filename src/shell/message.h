#pragma once
// The program's own message box.
#include <QString>
#include <QStringList>

#include <functional>

// Shows the box and returns the number of the button chosen (1 = first); the default when it closes without a
// choice; 0 at once when a box is already showing.
int ShowMessage(const QString& text, int style, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title);

// Tests answer boxes without showing them: the responder receives each box and returns the button chosen.
struct MessageRequest {
    QString text;
    int style = 0;
    QStringList captions;  // four slots, "" where hidden
    int defaultButton = 0;
    QString title;
};
using MessageResponder = std::function<int(const MessageRequest&)>;
MessageResponder SetMessageResponder(MessageResponder responder);

// Shows a numbered refusal of the table in the status bar; 0 clears a shown refusal.
void ErrorMessage(int number);
