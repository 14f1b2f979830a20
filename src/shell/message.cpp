/*
 * Shows the program's message boxes and turns refusal numbers into shown and spoken text.
 * ShowMessage hands its work to ShowBox, which lets one box at a time through, places it, waits
 * for it and gives back the number of the chosen button. ErrorMessage looks up its texts in the
 * refusal table and ends either in such a box or in the notice and speech. The global message
 * state links these calls: MessageShowing bars a second box and DialogResult carries the answer.
 * SystemMessage and ExecModal do not use that state, but responders set by tests can answer for
 * them too.
 */
#include "shell/message.h"

#include <QMainWindow>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/moves/movesstate.h"
#include "game/upcalls.h"
#include "media/sound.h"
#include "media/speechstate.h"
#include "online/link.h"
#include "platform/metrics.h"
#include "prefs/dialog/configstate.h"
#include "prefs/prefsstate.h"
#include "shell/dialog.h"
#include "shell/entrystate.h"
#include "shell/fonterstate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/messagehooks.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"
#include "media/speech.h"

MessageState message;
// test hook: the later subsystems put their forms in, tests their own
MessageHooks messageHooks;

namespace {
// test hook: SetMessageResponder and SetModalResponder answer the boxes in tests
MessageResponder responder;
ModalResponder modalResponder;
// handle: the boxes now shown
QPointer<MessageDialog> current;   // the box now shown
QPointer<MessageDialog> modeless;  // the "Switching Lead" box, which outlives its call

bool TutorialTitle(const QString& title) {
    return title == QStringLiteral("Rev Orari Tutorial") || title == QStringLiteral("Rev Orari Overview");
}

// Clears MessageShowing however the call ends, so that a failed box never blocks every later one.
struct ShowingGuard {
    // Set only by the call that raised MessageShowing, and dropped again on the normal way out, so
    // the destructor cannot clear the flag for a box opened later.
    bool armed = false;
    ~ShowingGuard() {
        if (armed) message.MessageShowing = false;
    }
};

// Places the box over the main window, or on the screen when the main window does not show.
void PlaceBox(MessageDialog& box, int style, const QStringList& captions) {
    const int tx = general.TwipsPerPixelX > 0 ? general.TwipsPerPixelX : 15;
    const int ty = general.TwipsPerPixelY > 0 ? general.TwipsPerPixelY : 15;
    const int boxW = std::min(box.Layout().boxWidth, kMaxDialogTwips) / tx;
    const int boxH = box.Layout().boxHeight / ty;
    QWidget* main = (TableBoxes() ? TableBoxes()->Window : nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int left = 0;
    int top = 0;
    if (!main || !main->isVisible()) {
        left = avail.left() + (avail.width() - boxW) / 2;
        top = avail.top() + (avail.height() - boxH) / 2;
    } else {
        const QRect m = main->frameGeometry();
        left = TableCenter(boxW * tx, tx) / tx;
        // A tutorial box with a "Next >>" button goes to the window's top right corner, below the
        // caption and menu, once MeldCount passes two. value(2) gives an empty string for a short
        // list, so no size check is needed.
        if (game.MeldCount > 2 && captions.value(2) == QStringLiteral("Next >>") && autoPlay.TutorialActive &&
            style == 0) {
            top = m.top() + SystemMetric(SM_CYCAPTION) + SystemMetric(SM_CYMENU);
            left = m.left() + m.width() - boxW;
        } else if (style == 7) {
            // Centres a space of twice the box's height, so the box sits half its height above the
            // usual place: with a 600 pixel window and a 150 pixel box, 160 below the top instead
            // of 235.
            top = m.top() + 10 + (m.height() - 2 * boxH) / 2;
        } else {
            top = m.top() + 10 + (m.height() - boxH) / 2;
        }
    }
    // Keep the whole box on the screen.
    left = std::clamp(left, avail.left(), std::max(avail.left(), avail.right() - boxW));
    top = std::clamp(top, avail.top(), std::max(avail.top(), avail.bottom() - boxH));
    box.move(left, top);
}

// Returns the default at once for a box the tutorial holds back, and 0 when another box is up. The
// main window is restored before both checks and the splash unloaded before the second, so a
// refused call may still have those effects.
int ShowBox(QString text, int style, const QStringList& captions, int defaultButton, const QString& title,
            bool& resultTaken) {
    // 1. The main window comes back from its minimised state.
    if (QWidget* main = (TableBoxes() ? TableBoxes()->Window : nullptr); main && main->isMinimized()) RaiseMain();
    // 2. While the tutorial runs only its own boxes show.
    if (autoPlay.TutorialActive && !TutorialTitle(title)) return defaultButton;
    // 3. A box takes the splash's place.
    if (intro.SplashShowing) UnloadSplash();
    // 4. One final line break is dropped.
    if (text.endsWith(LineBreak)) text.chop(1);
    // 5. The font.
    const double fontSize = prefs.DialogResize ? statusbar.fontSize : fonter.DefaultFontSize;
    // 6. No second box.
    if (message.MessageShowing) return 0;
    // 7.
    ShowingGuard showing;
    message.MessageShowing = true;
    showing.armed = true;
    for (int i = 0; i < 4; ++i) message.MessageButtonCaptions[i] = captions.value(i);
    message.DialogDefault = defaultButton;
    // -998 stands for no answer yet; if it is still there once the box has gone, the default
    // button is taken.
    message.DialogResult = -998;
    // The modeless box outlives its own call, with MessageShowing already cleared, so the next box
    // has to remove it. It is made without WA_DeleteOnClose, hence the explicit delete, after
    // which the QPointer is null.
    if (modeless) {
        modeless->close();
        delete modeless.data();
    }
    int span = 0;
    for (int i = 0; i < 4; ++i) {
        if (!captions.value(i).isEmpty()) span = i + 1;
    }
    // 10. A question of confirmation is heard as a random confirmation phrase.
    if (text.left(13) == QStringLiteral("Are You Sure?")) {
        sound.SpeechSpeaker = 0;
        sound.SpeechText = QStringLiteral("Are You Sure?");
    }
    if (responder) {
        // With TutorialBarState other than 0, neither a responder nor the player is asked: on both
        // paths the default becomes the result.
        if (autoPlay.TutorialBarState == 0) {
            const int r = responder({text, style, captions, defaultButton, title, false});
            if (r != -998) message.DialogResult = r;
        }
    } else {
        auto* box = new MessageDialog;
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        box->Prepare(text, style, captions, title, fontSize);
        const bool switchingLead = title == QStringLiteral("Switching Lead") &&
                                   captions.value(0) == QStringLiteral("Disconnect") && span == 1;
        const bool topmost = switchingLead ||
                             (!shell.StartupComplete && !text.contains(QStringLiteral("turn to start."))) ||
                             title.contains(QStringLiteral("Abnormal Termination"));
        box->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
        if (autoPlay.TutorialBarState == 0) {
            PlaceBox(*box, style, captions);
            if (switchingLead) {
                // show() returns at once, so this call goes on to give back the default while the
                // box stays open, held by modeless.
                box->setModal(false);
                modeless = box;
                box->show();
            } else {
                // Button numbers count from 1, Button() from 0. With default 2 the tab order is
                // buttons 2, 3, 4, 1; a default outside 1 to 4 leaves order and focus as they were
                // after Prepare.
                if (message.DialogDefault > 0 && message.DialogDefault <= 4) {
                    // The default button comes first in the tab order and takes the focus.
                    QPushButton* b = box->Button(message.DialogDefault - 1);
                    QWidget* previous = b;
                    for (int i = 1; i < 4; ++i) {
                        QPushButton* next = box->Button((message.DialogDefault - 1 + i) % 4);
                        QWidget::setTabOrder(previous, next);
                        previous = next;
                    }
                    b->setDefault(true);
                    b->setFocus(Qt::OtherFocusReason);
                }
                // Set while exec() runs, so that MessageBoxForm, and through it AnswerMessageBox
                // and CloseMessageBox, can reach the box from code run by its event loop.
                current = box;
                box->exec();
                current = nullptr;
                delete box;
            }
        } else {
            delete box;
        }
    }
    // 12.
    if (message.DialogResult == -998) message.DialogResult = defaultButton;
    // Copied because CompleteBoxDrop may run before the return, and a box shown from there would
    // overwrite DialogResult.
    const int result = message.DialogResult;
    resultTaken = true;
    message.MessageShowing = false;
    showing.armed = false;
    // 13. The opponent dropped the link while the box was open.
    // A box of a running game action leaves it to the action's end.
    if (onlineLink.LinkCloseState == 2 && onlineLink.LinkDropped && !GameActionRunning()) CompleteBoxDrop();
    return result;
}
}  // namespace

MessageResponder SetMessageResponder(MessageResponder next) {
    MessageResponder previous = std::move(responder);
    responder = std::move(next);
    return previous;
}

ModalResponder SetModalResponder(ModalResponder next) {
    ModalResponder previous = std::move(modalResponder);
    modalResponder = std::move(next);
    return previous;
}

QDialog* MessageBoxForm() {
    if (current) return current.data();
    return modeless.data();
}

// reject() ends the exec() that ShowBox waits in, and that call then gives its default if
// DialogResult is still -998. MessageShowing falls here already, since the waiting call may not
// have unwound when the next box is asked for.
void CloseMessageBox() {
    if (QDialog* box = MessageBoxForm()) {
        box->reject();
        box->hide();
    }
    message.MessageShowing = false;
}

void AnswerMessageBox(int result) {
    if (auto* box = qobject_cast<MessageDialog*>(MessageBoxForm())) box->Answer(result);
}

// The captions fill slots 1 to 4, and the result is the number of the chosen slot. It stays 0 if
// ShowBox breaks off before it returns.
int ShowMessage(const QString& text, int style, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title) {
    bool taken = false;
    int result = 0;
    Guard(
        "Message:ShowMessage",
        [&] {
            result = ShowBox(text, style, {caption1, caption2, caption3, caption4}, defaultButton, title, taken);
            taken = true;
        },
        text, style, caption1, caption2, caption3, caption4, defaultButton, title);
    return taken ? result : 0;
}

int SystemMessage(const QString& text, const QString& title, int icon, const QStringList& buttons,
                  int defaultButton) {
    if (responder) {
        QStringList caps = buttons;
        while (caps.size() < 4) caps.append(QString());
        const int r = responder({text, icon, caps, defaultButton, title, true});
        return r == -998 ? defaultButton : r;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    QString shown = text;
    box.setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setIcon(icon == sysCritical ? QMessageBox::Critical
                                    : icon == sysQuestion ? QMessageBox::Question : QMessageBox::NoIcon);
    QList<QAbstractButton*> made;
    for (const QString& b : buttons) made.append(box.addButton(b, QMessageBox::AcceptRole));
    if (defaultButton >= 1 && defaultButton <= made.size()) {
        box.setDefaultButton(static_cast<QPushButton*>(made[defaultButton - 1]));
    }
    if (!shell.StartupComplete) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
    // The second button has index 1 and is returned as 2; when no button was clicked, indexOf
    // gives -1 and the default is returned.
    const int chosen = made.indexOf(box.clickedButton());
    return chosen >= 0 ? chosen + 1 : defaultButton;
}

int ExecModal(QDialog& form) {
    if (modalResponder) {
        // Zeroed first, so that a responder which settles nothing leaves 0, the value of
        // QDialog::Rejected, rather than a result from earlier use.
        form.setResult(0);
        modalResponder(form);
        form.hide();
        return form.result();
    }
    return form.exec();
}

// ---- Numbered refusal messages ----

namespace {
// A null shown or spoken text means there is none, and both lookups turn it into an empty string.
// When ErrorMessage refines 14 into 141, 142 or 143, it has already fetched the speech of 14, so
// these three carry none.
struct Refusal {
    int number;
    const char* shown;
    const char* spoken;
};

// Shown and spoken texts; 2 depends on the table and is made in RefusalText/ErrorSpeak.
constexpr Refusal kRefusals[] = {
    {1, "Wait for your turn.", "Wait for your turn."},
    {3, "There are no more cards.", "There are no more cards."},
    {4, nullptr, "Dee select cards first."},
    {5, nullptr, "Take a card."},
    {6, "Select cards for melding first.", "Select cards first."},
    {7, "Complete unfinished meld first.", "Unfinished meld."},
    {8, "Take a card to start your turn.", "Take a card."},
    {9, "You must discard your last card.", "You must discard."},
    {10, "You haven't taken a card yet.", "Take a card."},
    {11, "Deselect cards before discarding.", "Dee select cards first."},
    {12, "Cannot select more than thirteen cards.", "Too many cards."},
    {13, "You must have a discardable card.", "You must discard."},
    {14, nullptr, "In valid meld."},
    {141, "These cards cannot meld together.", nullptr},
    {142, "Selected card doesn't fit meld.", nullptr},
    {143, "Selected cards do not fit meld.", nullptr},
    {144, "Stock card cannot fit meld.", nullptr},
    {145, "That discard does not fit with the meld.", nullptr},
    {15, "Cannot discard the card you just took.", "Discard another."},
    {16, "You must meld this card (or \"undo\").", "You must meld this card."},
    {17, "Nothing to undo.", "Nothing to undo."},
    {18, "Double-click right button to discard.", "I have knocked."},
    {19, "Cannot meld until you have been \"born\".", "I have knocked."},
    {20, "Too many points left in hand.", "Too many points."},
    {21, "You can't layoff on opponent's Gin.", "I played a jin."},
    {22, "Double click right button to discard", "Double click right button to discard"},
    {23, "Cannot knock. Undo meld before hint", "Cannot knock. Undo meld before hint"},
    {24, "You must take the discard", "You must take the discard"},
    {25, "Insufficient cards for new meld", "Not enough cards for new meld"},
    {26, "You must start by discarding.", "You must discard."},
    {30, "Ambiguous target meld.", "Ambiguous target"},
};

// Searches by number rather than position, because the numbers have gaps and 141 to 145 stand
// between 14 and 15. Number 2 is not in the table, so callers must handle it first.
const Refusal* FindRefusal(int number) {
    for (const Refusal& r : kRefusals) {
        if (r.number == number) return &r;
    }
    return nullptr;
}

bool OpponentKnockedWithMelds() { return game.MeldCount != 0 && game.Knocker != SeatPlayer; }
}  // namespace

QString RefusalText(int number) {
    if (number == 2) {
        return OpponentKnockedWithMelds() ? QStringLiteral("Opponent has knocked.")
                                          : QStringLiteral("Discard to end your turn.");
    }
    const Refusal* r = FindRefusal(number);
    return r && r->shown ? QString::fromUtf8(r->shown) : QString();
}

QString ErrorSpeak(int number) {
    return GuardOr(
        "Message:ErrorSpeak", QString(),
        [&] {
            if (number == 2) {
                return OpponentKnockedWithMelds() ? QStringLiteral("I have knocked.")
                                                  : QStringLiteral("You must discard.");
            }
            const Refusal* r = FindRefusal(number);
            return r && r->spoken ? QString::fromUtf8(r->spoken) : QString();
        },
        number);
}

// Works in a fixed order: bell, speech text, refinement of 14, shown text, then box or notice.
// With 14, no MeldCandidate and HiliteCount 1, "In valid meld." is prepared for speech if speech
// is on, number becomes 142 and "Selected card doesn't fit meld." is shown. asPassed keeps the
// number that came in, since the reference changes along the way.
void ErrorMessage(int& number) {
    const int asPassed = number;
    Guard(
        "Message:ErrorMessage",
        [&] {
            if (number == 0) {
                if (!statusField.StatusMessage.isEmpty() && !speech.SpeechActionActive) {
                    if (!config.visible) ShowStatusDisplay(game.StatusCode);
                    statusField.StatusMessage.clear();
                }
                // Reset even when an active speech action keeps the notice in place, so the same
                // refusal can ring the bell again afterwards.
                message.LastErrorCode = 0;
                return;
            }
            // The bell stands in for speech and rings only when the number differs from the last
            // one, so a repeated 7 is silent until another number or 0 comes between.
            if (number != message.LastErrorCode && !SpeechIsOn()) SoundBell();
            if (SpeechMode() >= 1) {
                sound.SpeechSpeaker = 0;
                sound.SpeechText = ErrorSpeak(number);
            } else {
                sound.SpeechText.clear();
            }
            QString second = QStringLiteral("Assist");
            if (number == 14) {
                if (moves.MeldCandidate) {
                    number = 141;
                } else if (game.HiliteCount == 1) {
                    number = 142;
                } else {
                    number = 143;
                }
            }
            const QString shown = RefusalText(number);
            if (!shown.isEmpty()) statusField.StatusMessage = shown;
            if (number == 1) second.clear();
            message.LastErrorCode = number;
            if (prefs.DisplayErrorBox) {
                if (moves.LastActionKind == 3 && messageHooks.updatePlayer) {
                    messageHooks.updatePlayer(moves.LastActionSlot);
                }
                const int answer = ShowMessage(statusField.StatusMessage, 2, QStringLiteral("OK"), second, {}, {}, 1,
                                               QStringLiteral("You Can't Do That"));
                if (second == QStringLiteral("Assist") && answer == 2 && messageHooks.showWizard) {
                    messageHooks.showWizard();
                }
                statusField.StatusMessage.clear();
            } else {
                DrawButtonDown(sidNotice);
                SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
            }
        },
        asPassed);
}

// The notice is spoken during automatic play, where a box would wait for an answer, and boxed
// otherwise. DoublingAnnounced is set here but not tested, so callers have to check it to keep the
// notice to once per game.
void WarnHollyDouble() {
    Guard("Message:WarnHollyDouble", [&] {
        WaitForSilence();
        WaitAMoment(500);
        sound.SpeechSpeaker = 0;
        sound.SpeechText = QStringLiteral("Score dub ling is active");
        if (autoPlay.AutoPlayActive) {
            SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
        } else {
            ShowMessage(QStringLiteral("Scores will be doubled for") + LineBreak +
                            QStringLiteral("the remainder of this game."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Hollywood Doubling"));
        }
        sound.SpeechText.clear();
        game.DoublingAnnounced = true;
        WaitAMoment(500);
    });
}

