// The Microphone panel's file buttons.
#include "prefs/dialog/micpanel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "media/recognition.h"
#include "platform/errors.h"

namespace {
QPushButton* Button(const char* name, const char* caption, void (*handler)()) {
    auto* b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    // The handlers take no arguments, so the signal's checked flag is dropped; the connection ends
    // with the button.
    QObject::connect(b, &QPushButton::clicked, handler);
    return b;
}

// The caption's stretch of 1 takes the spare width and keeps the two buttons at the right edge;
// the layout makes row their parent.
QWidget* FileRow(const char* caption, QPushButton* edit, QPushButton* reset) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QString::fromLatin1(caption)), 1);
    h->addWidget(edit);
    h->addWidget(reset);
    return row;
}
}  // namespace

void BuildMicrophoneButtons(QGroupBox* frame) {
    // Tested before any button is made, so a missing frame leaves no widgets without a parent.
    if (!frame || !frame->layout()) return;
    frame->layout()->addWidget(FileRow("Personal grammar file:", Button("optGramEdit", "Edit", optGramEdit_Click),
                                       Button("optGramReset", "Reset", optGramReset_Click)));
    frame->layout()->addWidget(FileRow("Personal training file:", Button("optTrainEdit", "Edit", optTrainEdit_Click),
                                       Button("optTrainReset", "Reset", optTrainReset_Click)));
}

// Each handler runs its action inside Guard under its own name, the string telling the four apart.
void optGramEdit_Click() { Guard("Conf:optGramEdit_Click", [] { SpeechGramEdit(); }); }
void optGramReset_Click() { Guard("Conf:optGramReset_Click", [] { SpeechGramReset(); }); }
void optTrainEdit_Click() { Guard("Conf:optTrainEdit_Click", [] { SpeechTrainEdit(); }); }
void optTrainReset_Click() { Guard("Conf:optTrainReset_Click", [] { SpeechTrainReset(); }); }
