/*
 * Lays out a window with two framed choices, runs the removal behind the button pressed and ends
 * the dialog. The constructor builds the widgets without their explanations; Form_Load fills those
 * in and shows the window before main enters exec. Both click handlers pass the text their removal
 * returned to Finish, which shows it when there is any and then accepts. Escape rejects the dialog
 * instead, with nothing removed.
 */
#include "clearward/mainform.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/desktopwindows.h"
#include "platform/metrics.h"

namespace clearward {
namespace {
// test hook: answers the messages in place of the box
std::function<void(const QString&)> messageTaker;

const QString kCaption = QStringLiteral("Additional Files");

int Px(int twips) { return static_cast<int>(TwipsToPixels(twips)); }

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// One of the two frames: its explanation above its button, both at their places in twips as the least room.
QGroupBox* Frame(const QString& caption, QLabel*& label, QPushButton*& button, const QString& buttonCaption) {
    // The frame has no parent here; the layouts MainForm adds it to give it one, and with that its
    // owner. The label and button go back through the reference parameters.
    auto* frame = new QGroupBox(caption);
    frame->setFont(Bold(frame->font()));
    frame->setMinimumSize(Px(3255), Px(2775));
    label = new QLabel;
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumWidth(Px(2775));
    // Children inherit the frame's bold font. Turning bold off explicitly on the copy keeps the
    // label and button plain once they are inside the frame.
    QFont plain = frame->font();
    plain.setBold(false);
    label->setFont(plain);
    button = new QPushButton(buttonCaption);
    button->setFont(plain);
    button->setMinimumSize(Px(1215), Px(375));
    auto* box = new QVBoxLayout(frame);
    box->addWidget(label, 1);
    box->addWidget(button, 0, Qt::AlignHCenter);
    return frame;
}
}  // namespace

void SetClearwardMessageTaker(std::function<void(const QString&)> taker) { messageTaker = std::move(taker); }

MainForm::MainForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(kCaption);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(Bold(Label1->font()));
    Label1->setMinimumSize(Px(6375), Px(435));
    // The left frame takes Label2 with Command2 and the right one Label3 with Command1, so the
    // button numbers run against the order on screen.
    auto* keep = Frame(QStringLiteral("If you might re-install in the future"), Label2, Command2,
                       QStringLiteral("De-Install"));
    auto* never = Frame(QStringLiteral("If you intend to never re-install"), Label3, Command1,
                        QStringLiteral("Full Removal"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* frames = new QHBoxLayout;
    frames->addWidget(keep);
    frames->addWidget(never);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(frames, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border
    connect(Command1, &QPushButton::clicked, this, &MainForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MainForm::Command2_Click);
}

void MainForm::Form_Load() {
    const QString title = QStringLiteral("Rev Orari");
    const QStringList texts = SetExplanationTexts(title, title);
    Label1->setText(texts[0]);
    Label2->setText(texts[1]);
    Label3->setText(texts[2]);
    show();
    SetSkipTaskbar(this, true);
    raise();
    activateWindow();
}

void MainForm::Command1_Click() { Finish(FullRemoval(state)); }

void MainForm::Command2_Click() { Finish(DeInstall(state)); }

void MainForm::Finish(const QString& message) {
    // The removal has already run, as its result is the argument. With both buttons off, no second
    // pass can start while the message is up.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    if (!message.isEmpty()) {
        if (messageTaker) {
            messageTaker(message);
        } else {
            QMessageBox box(QMessageBox::Warning, kCaption, message, QMessageBox::Ok, this);
            box.exec();
        }
    }
    // Reached with or without a message, so main answers 0 even when files were left in place.
    accept();
}
}  // namespace clearward
