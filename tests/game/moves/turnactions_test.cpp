// The turn action list and its move text: whole turns as the peer receives them.
#include "table_fixture.h"

namespace {

// Reads a move text the way the peer does: items split at "#", a two-letter code, then numbers each ended by
// "/", at most seven.
struct Item {
    QString code;
    std::vector<int> numbers;
};

// The piece after the last "/" is dropped, so "TS0/" gives code TS and the single number 0. A
// field that is no integer ends its item's list but keeps the numbers before it.
std::vector<Item> ReadMoveText(const QString& text) {
    std::vector<Item> items;
    for (const QString& part : text.split(QLatin1Char('#'))) {
        Item item;
        item.code = part.left(2);
        const QStringList fields = part.mid(2).split(QLatin1Char('/'));
        for (int i = 0; i + 1 < fields.size() && item.numbers.size() < 7; ++i) {
            bool ok = false;
            const int n = fields[i].toInt(&ok);
            if (!ok) break;
            item.numbers.push_back(n);
        }
        items.push_back(item);
    }
    return items;
}

class MoveTextTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        MeldMat();
        onlineLink.OnlineGame = true;
        onlineLink.PeerWaitingForMove = true;
        SetLinkPort({[this](const QString& code, const QString& data) { sent << code + QLatin1Char(' ') + data; },
                     [] { return true; }, [](int, int) {}});  // no more link work: the next deal stops
    }
    QStringList sent;
};

TEST_F(MoveTextTest, DrawNewRunExtensionAndDiscard) {
    Turn(2, "5H 6H 7H 8H 9C AC AD AS 2C 2D", "AH");
    MouseOnDeck(1, 1, 1);
    SelectCards("5H 6H 7H");
    MouseOnNewMeld(1, 0, 900);
    SelectCards("8H");
    MouseOnMeld(1, 10, 10);
    Discard("9C");
    // The take is sent as TS0, which does not name the drawn AH. The run lists 440, 450 and 460,
    // then 0 in the place where a lay-off names its target, suit 4 and the value 5+6+7=18. The
    // lay-off gives 8H as 470, its target 7H as 460, suit 4 and value 8.
    EXPECT_EQ(onlineLink.OutgoingMoveText, "TS0/#MH440/450/460/0/4/18/#MS470/460/4/8/#DS90/");
    EXPECT_EQ(sent, QStringList{"OR TS0/#MH440/450/460/0/4/18/#MS470/460/4/8/#DS90/"});
    EXPECT_EQ(moves.TurnActionCount, 0) << "transmission empties the list";
    ASSERT_EQ(roundsEnded, 1);
    EXPECT_EQ(ended.PlayStatus, 6);
}

TEST_F(MoveTextTest, DrawAndDiscardOnly) {
    Turn(2, "KC KD KS QC QD QS JC JD JS TC", "9C");
    MouseOnDeck(1, 1, 1);
    Discard("9C");
    EXPECT_EQ(onlineLink.OutgoingMoveText, "TS0/#DS90/");
}

TEST_F(MoveTextTest, ASetAndALongRunSplitIntoItems) {
    onlineLink.OnlineGame = false;
    Turn(3, "7C 7D 7S 2C 3C 4C 5C 6C 8C KD QD JD TD");
    moves.TurnActionCount = 1;
    SelectCards("7C 7D 7S");
    MouseOnNewMeld(1, 0, 900);
    // Section 1 onward skips the item of record 1. A set carries 999 where a run has its suit, and
    // its value is 7+7+7=21.
    EXPECT_EQ(BuildMoveText().section(QLatin1Char('#'), 1), "MV70/200/330/0/999/21/");

    SelectCards("2C 3C 4C 5C 6C 8C");  // not a run: 7C is on the set
    MouseOnNewMeld(1, 0, 900);
    EXPECT_EQ(moves.TurnActionCount, 2);

    ClearPlayerHilites();
    Turn(3, "2C 3C 4C 5C 6C 7C KD QD JD TD 9S");
    moves.TurnActionCount = 0;
    // The checks below read meld 1, so the count goes back to 0 to make the run the first meld.
    game.MeldCount = 0;
    SelectCards("2C 3C 4C 5C 6C 7C");
    MouseOnNewMeld(1, 0, 900);
    // The meld item takes the first four cards, 2C to 5C, with value 2+3+4+5=14; then 6C goes out
    // as a lay-off on 5C and 7C as one on 6C. The table still holds a single meld of six.
    EXPECT_EQ(BuildMoveText(), "MH20/30/40/50/0/1/14/#MS60/50/1/6/#MS70/60/1/7/");
    EXPECT_EQ(fx::MeldText(1), "7C 6C 5C 4C 3C 2C");
    EXPECT_EQ(game.MeldTable[1].Count, 6);
}

TEST_F(MoveTextTest, AOneCardMeldIsAnMHItemAndLaterCardsAreMSItems) {
    onlineLink.OnlineGame = false;
    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    moves.TurnActionCount = 0;
    SelectCards("7H");
    MouseOnNewMeld(1, 0, 900);
    SelectCards("8H");
    MouseOnMeld(1, 10, 10);
    EXPECT_EQ(BuildMoveText(), "MH460/0/4/7/#MS470/460/4/8/");
}

TEST_F(MoveTextTest, TheReaderGetsBackEveryRecord) {
    onlineLink.OnlineGame = false;
    Turn(3, "2C 3C 4C 5C 6C 7C 7D 7S 7H KD QD 9S", "5S", "JD 8C.1");
    moves.TurnActionCount = 0;
    // The take from the pile needs the status that the drawing tests pass to Turn, not the 3 given
    // above.
    game.PlayStatus = 2;
    ASSERT_TRUE(MouseOnDiscard(1, 1, 1));
    SelectCards("2C 3C 4C 5C 6C 7C 8C");
    MouseOnNewMeld(1, 0, 900);
    SelectCards("7D 7S 7H");
    MouseOnNewMeld(1, 0, 900);
    // The record is added directly, so no discard ends the turn and the whole list stays for
    // comparison.
    AppendTurnAction(actDiscard, fx::Card("9S"));
    const QString text = BuildMoveText();
    const auto items = ReadMoveText(text);
    // One item per record is required before the loop, which pairs record i, counted from 1, with
    // items[i - 1] and could otherwise read past the end.
    ASSERT_EQ(static_cast<int>(items.size()), moves.TurnActionCount) << text.toStdString();
    for (int i = 1; i <= moves.TurnActionCount; ++i) {
        // As compared below, r[0] is the kind, r[1] a new meld's card count, r[2] the suit, r[4]
        // onward the cards, r[18] a lay-off's target and r[19] the value.
        const ActionRecord& r = moves.TurnActions[i];
        const Item& item = items[i - 1];
        switch (r[0]) {
        case actTakeDiscard:
            EXPECT_EQ(item.code, "TD");
            EXPECT_EQ(item.numbers, (std::vector<int>{fx::Card("8C.1")}));
            break;
        case actNewSet:
        case actNewRun: {
            EXPECT_EQ(item.code, r[0] == actNewSet ? "MV" : "MH");
            // The last three numbers are target, suit and value, so the run's seven numbers mean
            // four cards and the set's six mean three.
            const int cards = static_cast<int>(item.numbers.size()) - 3;
            ASSERT_EQ(cards, r[1]);
            for (int k = 0; k < cards; ++k) EXPECT_EQ(item.numbers[k], r[4 + k]);
            EXPECT_EQ(item.numbers[cards], 0);
            EXPECT_EQ(item.numbers[cards + 1], r[2]);
            EXPECT_EQ(item.numbers[cards + 2], r[19]);
            break;
        }
        case actLayOff:
            EXPECT_EQ(item.code, "MS");
            EXPECT_EQ(item.numbers, (std::vector<int>{r[4], r[18], r[2], r[19]}));
            break;
        case actDiscard:
            EXPECT_EQ(item.code, "DS");
            EXPECT_EQ(item.numbers, (std::vector<int>{r[4]}));
            break;
        default: ADD_FAILURE() << "unexpected record " << r[0];
        }
    }
    // the opponent's reader takes every item the same way
    for (int i = 1; i <= moves.TurnActionCount; ++i) {
        const ActionRecord& r = moves.TurnActions[i];
        const QString part = text.section(QLatin1Char('#'), i - 1, i - 1);
        // ParseOLCardStr is passed only the code and takes the numbers from ItemText, so the text
        // must be in place before the call.
        oppnent.ItemText = part.mid(2);
        ParseOLCardStr(part.left(2));
        SCOPED_TRACE(part.toStdString());
        if (r[0] == actNewSet || r[0] == actNewRun || r[0] == actLayOff) {
            const int cards = r[0] == actLayOff ? 1 : r[1];
            // ItemNumbers[0] is the card count and the cards start at index 1, which is why card k
            // is compared at k + 1.
            ASSERT_EQ(oppnent.ItemNumbers[0], r[0] == actLayOff ? 1 : cards);
            for (int k = 0; k < cards; ++k) EXPECT_EQ(oppnent.ItemNumbers[k + 1], r[4 + k]);
            EXPECT_EQ(oppnent.ItemTarget, r[0] == actLayOff ? r[18] : 0);
            EXPECT_EQ(oppnent.ItemSuit, r[2]);
            EXPECT_EQ(oppnent.ItemValue, r[19]);
        } else {
            ASSERT_EQ(oppnent.ItemNumbers[0], 1);
            EXPECT_EQ(oppnent.ItemNumbers[1], r[4]);
        }
    }
    // the run of seven: four cards in its meld item, three more as lay-offs, each naming the card before it
    EXPECT_EQ(text, "TD81/#MH20/30/40/50/0/1/14/#MS60/50/1/6/#MS70/60/1/7/#MS82/70/1/8/#MV200/330/460/0/999/21/"
                    "#DS350/");
}

TEST_F(MoveTextTest, OfflineTheListIsKeptUntilTheNextTake) {
    onlineLink.OnlineGame = false;
    Turn(3, "7H 8H 9H 2C 3C 4C 5C 6C 9S TD KD");
    moves.TurnActionCount = 1;
    SelectCards("7H 8H 9H");
    MouseOnNewMeld(1, 0, 900);
    TransmitPlayerActions();
    EXPECT_EQ(moves.TurnActionCount, 2);
    EXPECT_TRUE(onlineLink.OutgoingMoveText.isEmpty());
}

TEST_F(MoveTextTest, ALinkDroppedWhileWaitingForThePeerGivesTheTableAndTheStatusBarBack) {
    onlineLink.PeerWaitingForMove = false;  // the peer is not ready: the move waits, and the link drops meanwhile
    moves.TurnActionCount = 1;
    moves.TurnActions[1][0] = actTakeStock;
    // Set to true beforehand so that the last check can tell a flag put back from one just
    // cleared.
    tableInput.ActionBusy = true;
    TransmitPlayerActions();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(tableInput.MouseInhibited);
    EXPECT_TRUE(statusField.Enabled);
    EXPECT_TRUE(tableInput.ActionBusy);  // kept as found
}

}  // namespace
