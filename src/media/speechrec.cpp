// The spoken-command interpreter: words to a checked phrase, its display and its confirmation.
#include "media/speechrec.h"

#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "game/moves/tableinputstate.h"
#include "media/sound.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "table/cards/handdisplay.h"
#include "table/statusbar.h"
#include "table/statusbarstate.h"

// Turns recognised words one at a time into a command phrase or a dialog answer. HearWord stores
// the word and passes it to ProcessDialog while a dialog listens, otherwise to ProcessWord, which
// adds it, has ValidSoFar judge the whole phrase again and has ShowSoFar display the result.
// PhraseState carries the verdict from one word to the next: "OK" carries a phrase out in state 1
// or 2, and HearWord supplies the "OK" itself in state 1 when no confirmation is wanted. A
// rejected word stays in the list until the next known word, marked by ShownWordCount being one
// less than SpokenWordCount.
SpeechRecState speechRec;
// handle: the window and the Round Score dialog put their parts in
SpeechRecHooks speechRecHooks;

namespace {

SpeechRecState& sr = speechRec;

// "Done" and the game commands count as verbs too, so ValidSoFar's limit of one verb, at the start
// or end of the phrase, covers them as well.
bool IsVerbType(int t) { return t == swVerb || t == swDone || t == swGame; }

void Append(const QString& word, int type) {
    // The word arrays have 51 entries and entry 0 is unused, so a 51st word is dropped and the
    // phrase stays as it was.
    if (sr.SpokenWordCount >= 50) return;
    ++sr.SpokenWordCount;
    sr.SpokenWords[sr.SpokenWordCount] = word;
    sr.SpokenWordTypes[sr.SpokenWordCount] = type;
}

// The confirmation that applies to the phrase: game commands have their own.
bool NeedsOK() {
    // Looking at word 1 is enough because ValidSoFar refuses a game command in any other place.
    // The answer has a meaning only while the phrase holds a word.
    return sr.SpokenWordTypes[1] == swGame ? prefs.ConfirmGameActions : prefs.ConfirmPlayActions;
}

}  // namespace

// The comparisons are exact, case included; a word that matches nothing is swUnknown, which
// IsExpected turns down.
int WhatTypeIsIt(const QString& w) {
    return GuardOr("Speechrec:WhatTypeIsIt", 0, [&] {
        if (w == QLatin1String("Junk")) return int(swJunk);
        if (w == QLatin1String("Take") || w == QLatin1String("Meld") || w == QLatin1String("Discard")) return int(swVerb);
        if (w == QLatin1String("Done")) return int(swDone);
        if (WhatRankSpoken(w) > 0) return int(swRank);
        // "Stock" takes the place of a suit in "Take Stock", but WhatSuitSpoken gives 0 for it, so
        // it has to be tested by name.
        if (WhatSuitSpoken(w) > 0 || w == QLatin1String("Stock")) return int(swSuit);
        if (w == QLatin1String("No")) return int(swNo);
        if (w == QLatin1String("Forget")) return int(swForget);
        for (const char* g : {"Hint", "Assist", "Exit", "Undo", "Cut", "Preferences"})
            if (w == QLatin1String(g)) return int(swGame);
        if (w == QLatin1String("OK")) return int(swOK);
        return int(swUnknown);
    }, w);
}

bool IsExpected(int type) {
    return GuardOr("Speechrec:IsExpected", false, [&] {
        switch (type) {
            // More than a test: "Forget" empties the phrase here, and ProcessWord relies on that,
            // since its own branch for the word resets just PrevPhraseState.
            case swForget: sr.SpokenWordCount = 0; return true;
            case swJunk: case swVerb: case swDone: case swGame: case swOK: case swNo: case swRank: case swSuit:
                return true;
            default: return false;
        }
    }, type);
}

// The numbers must agree with SuitOf, which CardExistOK compares them with. 0 means no suit, and
// "Stock" gives 0 too.
int WhatSuitSpoken(const QString& w) {
    if (w == QLatin1String("Clubs")) return 1;
    if (w == QLatin1String("Diamonds")) return 2;
    if (w == QLatin1String("Spades")) return 3;
    if (w == QLatin1String("Hearts")) return 4;
    return 0;
}

int WhatRankSpoken(const QString& w) {
    if (w == QLatin1String("Ace")) return 1;
    if (w == QLatin1String("Jack")) return 11;
    if (w == QLatin1String("Queen")) return 12;
    if (w == QLatin1String("King")) return 13;
    bool ok = false;
    const int n = w.toInt(&ok);
    // Comparing with the number written back refuses other spellings that toInt accepts, such as
    // "07" or "+7". "1" is refused as well, the ace being known by its name.
    return ok && n >= 2 && n <= 10 && w == QString::number(n) ? n : 0;
}

// Cards are numbered suit by suit, 13 to a suit: "7" and "Hearts" give 13 * (4 - 1) + 7 = 46. Both
// words must be known; with "Stock" or an empty suit the result falls below 1.
int ConvertSpokenCard(const QString& rank, const QString& suit) {
    return 13 * (WhatSuitSpoken(suit) - 1) + WhatRankSpoken(rank);
}

// Splits the phrase into one command per card and then shares out the words said once for several
// cards. It expects the word order ValidSoFar has already checked: in "7 Hearts 8" the 8 would
// overwrite the 7.
void ConstructCommands() {
    Guard("Speechrec:ConstructCommands", [] {
        sr.SpeechCommandCount = 0;
        // A word starts at most one command, so blanking as many entries as there are words clears
        // every entry this run can use.
        for (int i = 1; i <= sr.SpokenWordCount; ++i) sr.SpeechCommands[i] = sr.SpeechCommands[0];
        auto& c = sr.SpeechCommands;
        int& n = sr.SpeechCommandCount;
        const auto start = [&] {
            // A further card inherits the verb before it, so in "Meld 7 8" both commands are
            // melds.
            ++n;
            if (n > 1) {
                c[n].VerbWord = c[n - 1].VerbWord;
                c[n].VerbType = c[n - 1].VerbType;
            }
        };
        int prev = 0;
        for (int i = 1; i <= sr.SpokenWordCount; ++i) {
            const int t = sr.SpokenWordTypes[i];
            const QString& w = sr.SpokenWords[i];
            if (IsVerbType(t)) {
                // A verb said after the cards goes into the last command, which has no verb yet:
                // "7 8 Hearts Meld" leaves two commands, the second holding 8, Hearts and Meld.
                if (n == 0 || !c[n].VerbWord.isEmpty()) {
                    ++n;
                }
                c[n].VerbWord = w;
                c[n].VerbType = t;
            } else if (t == swRank) {
                if (prev == swRank || n == 0) start();
                c[n].RankWord = w;
            } else if (t == swSuit) {
                if (prev == swSuit || n == 0) start();
                c[n].SuitWord = w;
            }
            prev = t;
        }
        // Carries a closing verb back to the cards named before it. This must come before the two
        // passes below, which fill in words just between commands that both have a play verb.
        for (int i = n; i >= 2; --i)
            if (!c[i].VerbWord.isEmpty() && c[i - 1].VerbWord.isEmpty()) {
                c[i - 1].VerbWord = c[i].VerbWord;
                c[i - 1].VerbType = c[i].VerbType;
            }
        // Backwards for a suit or rank said last: "Meld 7 8 9 Hearts" gives Hearts to the 8 and
        // then to the 7.
        for (int i = n; i >= 2; --i)
            if (c[i - 1].VerbType == c[i].VerbType && c[i].VerbType == swVerb) {
                if (c[i - 1].SuitWord.isEmpty()) c[i - 1].SuitWord = c[i].SuitWord;
                if (c[i - 1].RankWord.isEmpty()) c[i - 1].RankWord = c[i].RankWord;
            }
        // Forwards for one said first: "Meld Hearts 7 8" makes the second command 8 Hearts, and
        // "Meld 7 Hearts Spades" makes it 7 Spades.
        for (int i = 1; i < n; ++i)
            if (c[i + 1].VerbType == c[i].VerbType && c[i].VerbType == swVerb) {
                if (c[i + 1].SuitWord.isEmpty()) c[i + 1].SuitWord = c[i].SuitWord;
                if (c[i + 1].RankWord.isEmpty()) c[i + 1].RankWord = c[i].RankWord;
            }
    });
}

bool CardExistOK() {
    return GuardOr("Speechrec:CardExistOK", true, [] {
        QList<int> cards;
        // When the player must take, the one card that can be named is the top of the discard
        // pile; otherwise the cards are those in the hand.
        if (game.PlayStatus == psMustTake) {
            if (game.DiscardTop > 0) cards.append(game.DiscardPile[game.DiscardTop]);
        } else {
            for (int s = 1; s <= game.PlayerSlots; ++s) cards.append(game.PlayerHand[s]);
        }
        for (int i = 1; i <= sr.SpeechCommandCount; ++i) {
            const int suit = WhatSuitSpoken(sr.SpeechCommands[i].SuitWord);
            const int rank = WhatRankSpoken(sr.SpeechCommands[i].RankWord);
            bool found = false;
            for (int& card : cards) {
                if (card == 999 || card <= 0) continue;
                // A missing suit or rank counts as 0 and fits any card, so an unfinished phrase
                // passes as long as some card could still complete it.
                if ((suit == 0 || SuitOf(card) == suit) && (rank == 0 || ValueOf(card) == rank)) {
                    // A matched card is used up, so two commands cannot both be met by one card:
                    // "Meld 7 Hearts Spades" needs both sevens.
                    card = 999;
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    });
}

// Judges the phrase from its first word each time, so it also holds after words were taken away.
// True means the phrase may stand, not that it can be carried out; PhraseState tells that. After
// false PhraseState has no meaning until ShowSoFar(3) puts the earlier one back.
bool ValidSoFar() {
    return GuardOr("Speechrec:ValidSoFar", true, [] {
        sr.PhraseState = 3;
        const int count = sr.SpokenWordCount;
        QString verb;
        int verbAt = 0;
        for (int i = 1; i <= count; ++i) {
            if (!IsVerbType(sr.SpokenWordTypes[i])) continue;
            if (verbAt > 0) return false;
            if (sr.SpokenWords[i] == QLatin1String("Cut") && game.CutState != 1) return false;
            verb = sr.SpokenWords[i];
            verbAt = i;
        }
        if (verbAt > 0) {
            // "Meld 7 Hearts" and "7 Hearts Meld" both pass; in "7 Meld Hearts" the verb is
            // neither first nor last once "Hearts" is added.
            if (verbAt != 1 && verbAt != count) return false;
            if (verb == QLatin1String("Take") && game.PlayStatus != psMustTake) return false;
            if ((verb == QLatin1String("Discard") || verb == QLatin1String("Meld")) && game.PlayStatus != psHoldsExtra) return false;
        }
        int ranks = 0, suits = 0, stocks = 0;
        for (int i = 1; i <= count; ++i) {
            const int t = sr.SpokenWordTypes[i];
            if (t == swGame && i != 1) return false;
            if (t == swDone && (i != 1 || game.PlayStatus != psHoldsExtra || !tableInput.TableEnabled)) return false;
            if (t == swRank) ++ranks;
            if (t == swSuit) {
                ++suits;
                if (sr.SpokenWords[i] == QLatin1String("Stock")) {
                    ++stocks;
                    if (game.PlayStatus != psMustTake) return false;
                }
            }
        }
        int lastKind = 0;
        // With several words of one kind beside the other kind, ranks and suits must each stand
        // together: "7 8 Hearts" passes, "7 Hearts 8" does not. lastKind keeps which group came
        // last, for the meld test below.
        if ((suits > 0 && ranks > 1) || (ranks > 0 && suits > 1)) {
            int prevKind = 0;
            bool seenRank = false, seenSuit = false;
            for (int i = 1; i <= count; ++i) {
                const int t = sr.SpokenWordTypes[i];
                if (t != swRank && t != swSuit) continue;
                if (t == swRank && prevKind == swSuit && seenRank) return false;
                if (t == swSuit && prevKind == swRank && seenSuit) return false;
                if (t == swRank) seenRank = true;
                else seenSuit = true;
                prevKind = t;
            }
            lastKind = prevKind;
        }
        if (verb == QLatin1String("Take") || verb == QLatin1String("Discard")) {
            if (ranks > 1 || suits > 1) return false;
            if (ranks == 1 && suits == 1) sr.PhraseState = 1;
            else if (verb == QLatin1String("Take") && stocks == 1 && ranks == 0) sr.PhraseState = 1;
        } else if (verb == QLatin1String("Done")) {
            if (ranks > 0 || suits > 0) return false;
            sr.PhraseState = 1;
        } else if (verb == QLatin1String("Meld")) {
            if ((suits == 1 && ranks >= 1) || (ranks == 1 && suits >= 1)) {
                if (verbAt == count) {
                    sr.PhraseState = 1;
                } else {
                    sr.PhraseState = 2;
                    // With the verb first, more cards may follow, so "Meld 7 Hearts" is state 2,
                    // as "Spades" could come next. A suit after several ranks closes the list:
                    // "Meld 7 8 Hearts" is state 1, and so is one rank after several suits.
                    if ((lastKind == swSuit && ranks > 1) || (lastKind == swRank && suits > 1)) sr.PhraseState = 1;
                }
            }
        }
        if (ranks + suits > 0) {
            ConstructCommands();
            if (!CardExistOK()) return false;
        }
        return true;
    });
}

void SayAgain() {
    Guard("Speechrec:SayAgain", [] { SpeakOut(0, QStringLiteral("Say Again")); });
}

void ShowSoFar(int mode) {
    Guard("Speechrec:ShowSoFar", [&] {
        heard.HeardTimer = 0;
        const bool needsOK = NeedsOK();
        QString text;
        for (int i = 1; i <= sr.SpokenWordCount; ++i) {
            text += sr.SpokenWords[i] + QLatin1Char(' ');
            if (mode == 3 && i < sr.SpokenWordCount)
                heard.HeardTimer += StatusBarTextWidth(sr.SpokenWords[i] + QLatin1Char(' '));
        }
        if (mode == 1 && sr.SpokenWordCount > 0) {
            // State 2 waits for a spoken "OK" even with confirmation off, because HearWord
            // confirms state 1 alone; state 1 waits just when confirmation is on.
            const bool waitsForOK =
                (needsOK && (sr.PhraseState == 1 || sr.PhraseState == 2)) || (!needsOK && sr.PhraseState == 2);
            text += waitsForOK ? QStringLiteral("?") : QStringLiteral("...");
        }
        heard.HeardText = text;
        if (mode == 3) {
            // The rejected word must not cost the phrase its standing, so the state from before it
            // returns, and the lower ShownWordCount tells ProcessWord to drop the word when the
            // next known one comes.
            sr.PhraseState = sr.PrevPhraseState;
            sr.ShownWordCount = sr.SpokenWordCount - 1;
            if (heard.HeardTimer > 0) heard.HeardTimer += StatusBarTextWidth(QStringLiteral(" ")) / 2;
            SayAgain();
        } else {
            sr.ShownWordCount = sr.SpokenWordCount;
        }
        if (heard.HeardText.isEmpty()) {
            heard.HeardState = 0;
            DrawButtonDown(sidPrompt);
            return;
        }
        if (game.HintCardShown) {
            game.HintCardShown = false;
            game.HintCardSlot = 0;
            ShowPlayer(true);
        }
        // The mode is set for the drawing alone and goes back to 0 afterwards; the underline is
        // likewise switched on and off around it.
        heard.HeardState = mode;
        const bool underline = mode != 2 && needsOK;
        if (underline) UnderlineStatusBar(true);
        DrawButtonDown(sidHeard);
        if (underline) UnderlineStatusBar(false);
        heard.HeardState = 0;
    }, mode);
}

void ResetSpeechActions() {
    Guard("Speechrec:ResetSpeechActions", [] {
        ++speech.resets;
        sr.SpokenWordCount = 0;
        sr.ShownWordCount = 0;
        speech.DialogListening = false;
        speech.DialogSpeechActive = false;
        // Both states go to 3. An "OK" with nothing to confirm is shown as rejected, which puts
        // PrevPhraseState back; a 1 left there would make the next "OK" carry out an empty phrase.
        sr.PhraseState = 3;
        sr.PrevPhraseState = 3;
        heard = {};
        speech.SpeechActionActive = false;
        DrawButtonDown(sidPrompt);
    });
}

void ProcessWord() {
    Guard("Speechrec:ProcessWord", [] {
        if (tableInput.MouseUpBusy || tableInput.MouseInhibited || tableInput.ActionBusy) return;
        const QString word = sr.RecognisedText;
        const int type = WhatTypeIsIt(word);
        bool valid = true;
        if (!IsExpected(type)) {
            SayAgain();
        } else {
            // Drops the word last shown as rejected: after "Meld 7 Take", where "Take" was
            // refused, "Hearts" gives "Meld 7 Hearts".
            if (sr.SpokenWordCount > 0 && sr.ShownWordCount == sr.SpokenWordCount - 1) --sr.SpokenWordCount;
            if (type == swOK) {
                if (sr.PhraseState != 1 && sr.PhraseState != 2) {
                    // The "OK" joins the phrase so that it is displayed as the rejected word; the
                    // next known word removes it again.
                    if (sr.SpokenWordCount < 50) sr.SpokenWords[++sr.SpokenWordCount] = word;
                    ShowSoFar(3);
                    return;
                }
                // An unset hook counts as a failed action: the phrase is shown as rejected and not
                // cleared.
                if (!(speechRecHooks.executeSpeechAction && speechRecHooks.executeSpeechAction())) {
                    ShowSoFar(3);
                    return;
                }
                sr.SpokenWordCount = 0;
            } else if (type == swForget) {
                sr.PrevPhraseState = 3;
            } else if (type == swNo) {
                sr.PrevPhraseState = 3;
                if (sr.SpokenWordCount > 0) {
                    // A rejected word has already gone above, so "No" then takes back an accepted
                    // one as well: "Meld 7 Take" followed by "No" leaves "Meld".
                    --sr.SpokenWordCount;
                    // Drawn here too, because once the last word is gone the branch at the end
                    // draws nothing while a status message stands.
                    ShowSoFar(1);
                }
            } else if (type != swJunk) {
                Append(word, type);
            }
        }
        if (sr.SpokenWordCount > 0) {
            statusField.StatusMessage.clear();
            // Needed even when no word was added: HearWord has set PhraseState to 3, and this
            // works out the state of the remaining words again after "Junk" or "No".
            valid = ValidSoFar();
            // A lone game command is complete: shown as waiting for "OK" when it does.
            if (valid && sr.SpokenWordCount == 1 && sr.SpokenWordTypes[1] == swGame) sr.PhraseState = 1;
            ShowSoFar(valid ? 1 : 3);
        } else if (statusField.StatusMessage.isEmpty()) {
            sr.PhraseState = 3;
            ShowSoFar(1);
        }
    });
}

void HearWord(const QString& word, const QString& phrase) {
    Guard("Speechrec:HearWord", [&] {
        const bool dialog = speech.DialogListening;
        sr.RecognisedText = word;
        sr.RecognisedPhraseText = phrase.isEmpty() ? word : phrase;
        // "OK" is judged by the state the phrase already has, so that state must survive its
        // arrival.
        if (word != QLatin1String("OK")) {
            sr.PrevPhraseState = sr.PhraseState;
            sr.PhraseState = 3;
        }
        if (dialog) {
            ProcessDialog();
            if (sr.PhraseState == 1 && !prefs.ConfirmDialogActions && sr.SpokenWordCount == 1) {
                sr.RecognisedText = QStringLiteral("OK");
                ProcessDialog();
            }
            return;
        }
        ProcessWord();
        // "Meld 7 8 Hearts" is carried out at once when confirmation is off, while "Meld 7
        // Hearts", in state 2, is left open for more words.
        if (sr.PhraseState == 1 && !NeedsOK() && sr.SpokenWordCount > 0) {
            sr.RecognisedText = QStringLiteral("OK");
            ProcessWord();
        }
    }, word, phrase);
}

int IsDialogButton(const QString& word) {
    return GuardOr("Speechrec:IsDialogButton", -1, [&] {
        // Empty captions are skipped, so an empty word cannot match a button that takes no answer.
        for (int i = 0; i <= 3; ++i)
            if (!speech.DialogButtonCaptions[i].isEmpty() && speech.DialogButtonCaptions[i] == word) return i;
        return -1;
    }, word);
}

int CountDialogButtons() {
    return GuardOr("Speechrec:CountDialogButtons", 0, [] {
        int n = 0;
        for (int i = 0; i <= 3; ++i)
            if (!speech.DialogButtonCaptions[i].isEmpty()) ++n;
        return n;
    });
}

namespace {
// A button of the listening dialog, pressed by a spoken answer.
void PressDialogButton(int b) {
    // The Round Score dialog numbers its buttons from 0 and the message box from 1, hence b + 1.
    // The -1 of an unknown word presses nothing.
    if (speech.DialogSpeechActive) {
        if (b >= 0 && b <= 2 && speechRecHooks.pressRoundScoreButton) speechRecHooks.pressRoundScoreButton(b);
    } else if (b >= 0 && b <= 3) {
        AnswerMessageBox(b + 1);
    }
}
}  // namespace

// Uses the table's phrase store for a single word, the chosen answer, which is held in entry 1
// until "OK" or "Forget".
void ProcessDialog() {
    Guard("Speechrec:ProcessDialog", [] {
        const QString word = sr.RecognisedText;
        if (word == QLatin1String("OK") && sr.SpokenWordCount == 1) {
            // The button is looked up while the answer is still stored; display and phrase are
            // then cleared before the press.
            const int b = IsDialogButton(sr.SpokenWords[1]);
            heard = {};
            DrawButtonDown(sidPrompt);
            sr.SpokenWordCount = 0;
            PressDialogButton(b);
        } else if (word == QLatin1String("Forget")) {
            heard = {};
            DrawButtonDown(sidPrompt);
            sr.SpokenWordCount = 0;
        } else if (sr.SpokenWordCount == 0) {
            const int b = IsDialogButton(word);
            // The answer must be the whole of what was heard, capitals aside, so a button's word
            // inside a longer sentence does not press it.
            if (b >= 0 && sr.RecognisedPhraseText.toUpper() == word.toUpper()) {
                // A sole button leaves nothing to choose, so it is pressed without waiting for
                // "OK".
                if (CountDialogButtons() == 1) {
                    heard = {};
                    DrawButtonDown(sidPrompt);
                    sr.SpokenWordCount = 0;
                    PressDialogButton(b);
                } else {
                    sr.SpokenWordCount = 1;
                    sr.SpokenWords[1] = word;
                    // Stored without a type so that NeedsOK does not take an answer such as "Undo"
                    // for a game command.
                    sr.SpokenWordTypes[1] = swUnknown;
                    ShowSoFar(1);
                }
            } else {
                SayAgain();
            }
        } else {
            // While an answer is stored, a different one is not taken in its place; "Forget" has
            // to come first.
            SayAgain();
        }
        // A stored answer is complete; HearWord sees the 1 and confirms it at once when dialog
        // confirmation is off.
        if (sr.SpokenWordCount == 1) sr.PhraseState = 1;
    });
}
