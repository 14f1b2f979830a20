/*
 * Shows the result of a round and turns the player's answer into flags in endround. ShowRoundScore
 * speaks the result, then takes the answer from an installed responder or from the modal form.
 * Clicks, spoken words and the responder's Replay and Undo end in the same RoundScoreCommand
 * functions, whose return value says whether the dialog may close. While the form is up it owns
 * the shared speech state and a hook that points back at it, so both must be released before it
 * goes.
 */
#include "game/roundscoreform.h"

#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "game/endroundstate.h"
#include "media/sound.h"
#include "media/speech.h"
#include "media/speechrec.h"
#include "platform/errors.h"
#include "shell/message.h"
#include "table/layoutstate.h"
#include "ui/mainwindow.h"
#include "ui/toolbar.h"

namespace {
// test hook: SetRoundScoreResponder answers the form in tests
RoundScoreResponder responder;

// Twips of the design to pixels.
int Px(int twips) { return twips / 15; }

// Takes twips relative to the parent, so labels inside the group box count from the box's corner.
// A null colour leaves the label without a style sheet and thus in its inherited colour.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                  Qt::Alignment align, const char* colour) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(Px(left), Px(top), Px(width), Px(height));
    l->setAlignment(align | Qt::AlignTop);
    if (colour) l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int left, int top) {
    auto* b = new QPushButton(text, parent);
    b->setGeometry(Px(left), Px(top), Px(1035), Px(375));
    return b;
}
}  // namespace

RoundScoreForm::RoundScoreForm(const RoundScoreView& view, QWidget* parent) : QDialog(parent) {
    setWindowTitle(view.Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Px(4275), Px(1590));
    QFont bold = font();
    // The bold font is meant for the group box's title alone. Child labels would inherit it, which
    // is why each label in the box is set back to the dialog's plain font.
    bold.setBold(true);
    frmWinner = new QGroupBox(view.Winner, this);
    frmWinner->setFont(bold);
    frmWinner->setGeometry(Px(90), 0, Px(1665), Px(1035));
    const QFont plain = font();
    MakeLabel(frmWinner, QStringLiteral("Points"), 600, 240, 735, 195, Qt::AlignLeft, nullptr)->setFont(plain);
    lblScore = MakeLabel(frmWinner, view.Score, 0, 240, 495, 225, Qt::AlignRight, nullptr);
    lblBonusType = MakeLabel(frmWinner, view.BonusType, 600, 420, 1095, 285, Qt::AlignLeft, "#800000");
    lblBonus = MakeLabel(frmWinner, view.Bonus, 60, 420, 435, 225, Qt::AlignRight, nullptr);
    lblSingleSuit = MakeLabel(frmWinner, view.SingleSuit, 600, 600, 975, 255, Qt::AlignLeft, "#008000");
    lblSuitBonus = MakeLabel(frmWinner, view.SuitBonus, 60, 600, 435, 255, Qt::AlignRight, nullptr);
    lblDoubled = MakeLabel(frmWinner, view.Doubled, 360, 780, 735, 195, Qt::AlignLeft, "#0000FF");
    for (QLabel* l : {lblScore, lblBonusType, lblBonus, lblSingleSuit, lblSuitBonus, lblDoubled}) l->setFont(plain);
    lblWonLost = MakeLabel(this, view.WonLost, 1920, 540, 2235, 285, Qt::AlignHCenter, nullptr);
    Command3 = MakeButton(this, QStringLiteral("Undo"), 720, 1140);
    Command3->setVisible(view.UndoVisible);
    Command2 = MakeButton(this, view.Command2, 1920, 1140);
    Command1 = MakeButton(this, QStringLiteral(" OK"), 3120, 1140);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (RoundScoreCommand1()) accept();
    });
    // The view is captured by value, so the handler does not depend on the caller's object. A
    // refused confirmation returns false and leaves the dialog open.
    connect(Command2, &QPushButton::clicked, this, [this, view] {
        if (RoundScoreCommand2(view)) accept();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (RoundScoreCommand3()) accept();
    });
}

void RoundScoreForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over the table, a card's height and 2 pixels below the top of the main window's client area.
    if (QWidget* main = MainWindow()) {
        const QRect g = main->geometry();
        move(g.center().x() - width() / 2, g.top() + ::layout.CardHeight + 2 + ToolBarTopOffset());
    }
    // The pointer goes to the OK button at every activation.
    QCursor::setPos(Command1->mapToGlobal(Command1->rect().center()));
    // Spoken answers: "OK", "Replay" (also for Disconnect) and "Undo" while its button shows.
    Guard("Rndscore:Form_Activate", [this] {
        ResetSpeechActions();
        speech.DialogButtonCaptions[0] = QStringLiteral("OK");
        speech.DialogButtonCaptions[1] = QStringLiteral("Replay");
        // isVisible() also counts the parents, so it can tell whether Undo is offered only once
        // the dialog is being shown, not in the constructor.
        speech.DialogButtonCaptions[2] = Command3->isVisible() ? QStringLiteral("Undo") : QString();
        speech.DialogButtonCaptions[3] = QString();
        speech.DialogListening = true;
        speech.DialogSpeechActive = true;
        speechRecHooks.pressRoundScoreButton = [this](int b) {
            // The index follows the order of the captions above: 0 OK, 1 Replay, 2 Undo. Any other
            // number gives no button and is ignored, as is a hidden or disabled one; click() then
            // runs the same handler as the mouse.
            QPushButton* button = b == 0 ? Command1 : b == 1 ? Command2 : b == 2 ? Command3 : nullptr;
            if (button && button->isVisible() && button->isEnabled()) button->click();
        };
    });
}

// May run more than once: it only clears flags and empties the hook, which captured this form's
// pointer and must not outlive it.
void RoundScoreForm::StopListening() {
    speech.DialogListening = false;
    speech.DialogSpeechActive = false;
    speechRecHooks.pressRoundScoreButton = {};
}

// QDialog's accept() and reject() both come through here, so every button and Escape stop the
// listening. Escape sets no flag and so counts as OK.
void RoundScoreForm::done(int result) {
    StopListening();
    QDialog::done(result);
}

// Covers a form destroyed without done() having run.
RoundScoreForm::~RoundScoreForm() { StopListening(); }

// Returns the former responder so that a test can put it back; an empty one makes ShowRoundScore
// show the real form.
RoundScoreResponder SetRoundScoreResponder(RoundScoreResponder next) {
    RoundScoreResponder previous = std::move(responder);
    responder = std::move(next);
    return previous;
}

bool RoundScoreCommand1() { return true; }

// Asks first, and only button 1 (Yes) confirms. Replay and Disconnect both set ReplayRequested;
// the caption changes just the question's title, for example "Restart Round 3" for RoundNo 3.
bool RoundScoreCommand2(const RoundScoreView& view) {
    const QString title = view.Command2 == QStringLiteral("Disconnect")
                              ? QStringLiteral("Disconnect")
                              : QStringLiteral("Restart Round ") + QString::number(view.RoundNo);
    if (ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, title) != 1)
        return false;
    endround.ReplayRequested = true;
    return true;
}

bool RoundScoreCommand3() {
    endround.UndoRequested = true;
    return true;
}

void ShowRoundScore(const RoundScoreView& view) {
    Guard("Rndscore:Form_Load", [&] {
        SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
        if (responder) {
            // A refused confirmation, an Undo that is not offered or an unknown number asks the
            // responder again. The limit of 100 keeps a responder that repeats such an answer from
            // looping forever; after it the real form is shown.
            for (int asked = 0; asked < 100; ++asked) {
                const int button = responder(view);
                if (button == 2) {
                    if (RoundScoreCommand2(view)) return;
                } else if (button == 3 && view.UndoVisible) {
                    RoundScoreCommand3();
                    return;
                } else if (button == 1 || button == 0) {
                    return;
                }
            }
        }
        RoundScoreForm form(view);
        form.exec();
    });
}
