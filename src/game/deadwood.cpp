/*
 * Builds the text of the deadwood analysis and shows it in a message box. The text builder works
 * on its own copy of the engine's list, sorts it by tag and value, and writes an optional block of
 * assumptions, then either a no-deadwood line or the itemised deadwood. The box function first
 * stores a fresh deadwood count in the game state, then hands the player side's list, its length
 * and the hint text to the builder.
 */
#include "game/deadwood.h"

#include <utility>

#include "game/ai/hints.h"
#include "game/ai/playerside.h"
#include "game/gamestate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/carddispstate.h"
#include "game/cardcodes.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kIndent = QStringLiteral("      ");
}  // namespace

QString DeadwoodAnalysisText(const Checked<int, 0, 15>& listIn, int count, const QString& hintText, int deadwood) {
    Checked<int, 0, 15> list = listIn;
    // Melded cards, then the discardable card, then the deadwood, each group by ascending value.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < count; ++i) {
            const int a = list[i], b = list[i + 1];
            // The last digit is the tag, so it decides first and the card value only breaks ties:
            // a 3-tagged ace still sorts after a 2-tagged king.
            if (a % 10 > b % 10 || (a % 10 == b % 10 && ValueOf(a) > ValueOf(b))) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
    }
    QString text;
    if (count > 0) {
        text = hintText;
        for (int i = 1; i <= count; ++i) {
            if (list[i] % 10 == 2) text += kIndent + QStringLiteral("Discardable: ") + DescribeCard(list[i]) + kCrLf;
        }
        // The heading appears only when there is a hint or a discardable card to list under it.
        if (!text.isEmpty()) text = QStringLiteral("Assuming:") + kCrLf + text + kCrLf;
        if (deadwood < 1) {
            text += QStringLiteral("You have no deadwood.") + kCrLf;
        } else {
            text += QStringLiteral("The deadwood (") + QString::number(deadwood) + PointPoints(deadwood) +
                    QStringLiteral(") is comprised of:") + kCrLf;
            for (int i = 1; i <= count; ++i) {
                if (list[i] % 10 != 3) continue;
                const int points = GetCardPoints(list[i]);
                text += kIndent + DescribeCard(list[i]) + QStringLiteral(" (") + QString::number(points) +
                        PointPoints(points) + QStringLiteral(")") + kCrLf;
            }
        }
    }
    if (!text.isEmpty()) {
        // Every non-empty text ends in a line break of two characters, which is cut here. Only an
        // empty list (count 0) leaves the text empty.
        text.chop(2);
    } else {
        text = QStringLiteral("No deadwood");
    }
    return text;
}

void DescribeDeadwood() {
    Guard("Playr:DescribeDeadwood", [] {
        game.DeadwoodValue = DeadwoodCount(game.PlayStatus == psHoldsExtra ? selNormal : selAlternative);
        const QString text = DeadwoodAnalysisText(playerSide.DeadwoodList, playerSide.DeadwoodListCount,
                                                  HintText(), game.DeadwoodValue);
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Deadwood Analysis"));
    });
}
