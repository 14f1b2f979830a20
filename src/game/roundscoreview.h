#pragma once
// The Round Score dialog as the rules see it: who won the round, the points, the bonus and its kind, the
// single-suit bonus, whether the round was doubled; answers OK, Replay (Disconnect online) and Undo. The form
// itself is in roundscoreform.h.
#include <QString>

#include <functional>

// What the dialog shows; EndRound fills it.
struct RoundScoreView {
    QString Caption = QStringLiteral("Round Score");
    QString Winner = QStringLiteral("Player");
    QString Score = QStringLiteral("0");
    QString BonusType;
    QString Bonus;
    QString SingleSuit;
    QString SuitBonus;
    QString Doubled;
    QString WonLost = QStringLiteral("You Lost This Round");
    QString Command2 = QStringLiteral("Replay");
    bool UndoVisible = false;
    int RoundNo = 1;
};

// Tests press the dialog's buttons without showing it: the responder gets the dialog's view and returns the
// button pressed (1 OK, 2 Replay/Disconnect, 3 Undo); it is asked again while the dialog stays open.
using RoundScoreResponder = std::function<int(const RoundScoreView&)>;
RoundScoreResponder SetRoundScoreResponder(RoundScoreResponder responder);

// Shows the dialog modally; the answer lands in endround.ReplayRequested / UndoRequested.
void ShowRoundScore(const RoundScoreView& view);
// The three answers, as the buttons and the spoken commands give them; false when the dialog stays open.
bool RoundScoreCommand1();
bool RoundScoreCommand2(const RoundScoreView& view);
bool RoundScoreCommand3();
