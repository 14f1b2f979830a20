// Pictures of the real main window with cards on the table, drawn by the card display itself: a dealt table, a
// table with four melds and a split hand, and the end of a round with the opponent's hand shown.
// Usage: tableshots OUTPUT_DIR [CARD_SIZE]   (writes dealt.png, melds.png, roundend.png)
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/programstate.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "ui/mainwindow.h"

namespace {
// The boxes placed as the table layout places them for a window of that size.
void PlaceTable(MainForm& f, int width, int height) {
    const int W = layout.CardWidth, H = layout.CardHeight;
    f.resize(width, height);
    const int tableTop = H + 14, tableLeft = 150, tableWidth = width - 2 * tableLeft;
    const int tableHeight = height - 2 * H - 60;
    f.Table->setGeometry(tableLeft, tableTop, tableWidth, tableHeight);
    f.DeckBox->setGeometry(tableLeft - W - 12, tableTop + (tableHeight - H) / 2, W, H);
    f.DiscardArea->setGeometry(tableLeft + 2, tableTop + 2, W, H);
    f.MeldArea->setGeometry(tableLeft + W + 8, tableTop + 2, 0, tableHeight - 4);
    f.OpponentArea->setGeometry(tableLeft + 6, 6, tableWidth - 12, H);
    f.PlayerArea->setGeometry(1, tableTop + tableHeight + 8, width - 2, H);
    for (PictureBox* b : {f.Table, f.MeldArea, f.DiscardArea}) b->SetBackColor(ColorFromValue(prefs.MatColor));
    for (PictureBox* b : {f.PlayerArea, f.OpponentArea, f.DeckBox, f.Surface})
        b->SetBackColor(ColorFromValue(prefs.MainTableColor));
    for (PictureBox* b : {f.Table, f.DeckBox, f.DiscardArea, f.PlayerArea, f.OpponentArea}) b->show();
    f.MeldArea->hide();
    carddisp.TableLeft = tableLeft;
    carddisp.TableTop = tableTop;
    carddisp.TableWidth = tableWidth;
    carddisp.TableHeight = tableHeight;
    carddisp.DeckLeft = f.DeckBox->x();
    carddisp.DeckTop = f.DeckBox->y();
    carddisp.PlayerAreaLeft = 1;
    carddisp.PlayerAreaTop = f.PlayerArea->y();
    carddisp.OppAreaLeft = f.OpponentArea->x();
    carddisp.OppAreaTop = 6;
    carddisp.MeldAreaLeft = f.MeldArea->x();
    carddisp.MeldAreaTop = f.MeldArea->y();
    carddisp.MeldAreaHeight = f.MeldArea->height();
    carddisp.DiscardAreaLeft = f.DiscardArea->x();
    carddisp.DiscardAreaTop = f.DiscardArea->y();
}

// Card code of "value suit": values 1..13, suits 1 Clubs, 2 Diamonds, 3 Spades, 4 Hearts.
int Code(int value, int suit) { return (13 * (suit - 1) + value) * 10; }

void SetHand(Checked<int, 0, 70>& hand, int& count, int& gaps, int& held, std::initializer_list<int> codes) {
    count = gaps = 0;
    for (int c : codes) {
        hand[++count] = c;
        if (c == EmptySlot) ++gaps;
    }
    held = count - gaps;
}

// A deck in which the dealt hands come from the given cards and the rest follow in order.
void DealDeck() {
    int n = 0;
    for (int id = 1; id <= 52; ++id) game.Deck[++n] = id * 10;
}

void DrawAll(MainForm& f) {
    ClearDiscard(true);
    ShowDeck();
    AdjustOpponentDisplay();
    ShowOpponent(true);
    AdjustPlayerDisplay();
    ShowPlayer(true);
    ShowDiscard();
    RefreshDiscardArea();
    if (game.MeldCount > 0) {
        carddisp.MeldSpacing = layout.CardWidth;
        CheckMeldOverlaps();
        ShowAllMelds(800);
    }
    f.repaint();
    QApplication::processEvents();
}

bool Save(MainForm& f, const QString& file) {
    const bool ok = f.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tableshots OUTPUT_DIR [CARD_SIZE]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const int size = argc > 2 ? std::atoi(argv[2]) : 72;
    ResetProgramState();
    prefs = DefaultPrefs();
    prefs.TableEffect = prefs.MatEffect = 0;
    prefs.CardHiliteColor = 0x00FFFF;
    if (!LoadCards(size)) {
        std::fprintf(stderr, "the cards could not be loaded\n");
        return 1;
    }
    MainForm window;
    PlaceTable(window, 760 + 2 * size, 540 + 3 * size);
    window.show();
    SetSlices();
    SetPlayerStagger(100);
    game.PlayStatus = psMustTake;
    game.RoundIdle = false;

    // A dealt table: ten cards each, the stock and the up-card.
    DealDeck();
    game.StockPtr = 21;
    SetHand(game.PlayerHand, game.PlayerSlots, game.PlayerGaps, game.PlayerHeld,
            {Code(1, 1), Code(5, 2), Code(9, 3), Code(12, 4), Code(3, 1), Code(7, 2), Code(11, 3), Code(13, 1),
             Code(2, 4), Code(6, 3)});
    SortPlayer(800);
    SetHand(game.OppHand, game.OppSlots, game.OppGaps, game.OppHeld,
            {Code(4, 1), Code(8, 2), Code(10, 3), Code(2, 2), Code(5, 4), Code(9, 1), Code(3, 3), Code(12, 2),
             Code(6, 4), Code(7, 1)});
    game.DiscardPile[1] = Code(8, 4);
    game.DiscardTop = 1;
    game.HiliteCount = 0;
    DrawAll(window);
    bool ok = Save(window, out + QStringLiteral("/dealt.png"));

    // Four melds on the mat and a split hand with a selected card.
    game.MeldTable[1] = MeldRecord{MeldRun, 4, 4, {}, 12, 9};
    for (int k = 1; k <= 4; ++k) game.MeldTable[1].Cards[k] = Code(13 - k, 4);
    game.MeldTable[2] = MeldRecord{MeldSet, 999, 3, {}, 7, 7};
    game.MeldTable[2].Cards[1] = Code(7, 4);
    game.MeldTable[2].Cards[2] = Code(7, 3);
    game.MeldTable[2].Cards[3] = Code(7, 1);
    game.MeldTable[3] = MeldRecord{MeldRunAceLow, 2, 5, {}, 5, 1};
    for (int k = 1; k <= 5; ++k) game.MeldTable[3].Cards[k] = Code(6 - k, 2);
    game.MeldTable[4] = MeldRecord{MeldSet, 999, 4, {}, 11, 11};
    for (int k = 1; k <= 4; ++k) game.MeldTable[4].Cards[k] = Code(11, 5 - k);
    game.MeldCount = 4;
    game.HilitedDiscard = Code(7, 3);
    game.Knocker = SeatPlayer;
    SetHand(game.PlayerHand, game.PlayerSlots, game.PlayerGaps, game.PlayerHeld,
            {Code(2, 1), Code(3, 1), Code(4, 1), Code(9, 3), Code(10, 3), Code(13, 1), Code(1, 3), Code(8, 1)});
    game.PlayerHiliteFlags.Fill(false);
    SortPlayer(800);
    ShiftPlayerCards(2, -1);
    game.PlayerHiliteFlags[4] = true;
    game.HiliteCount = 1;
    SetHand(game.OppHand, game.OppSlots, game.OppGaps, game.OppHeld,
            {Code(4, 3), EmptySlot, Code(8, 2), Code(10, 1), EmptySlot, Code(2, 2), Code(5, 3), Code(12, 3)});
    game.DiscardPile[2] = Code(6, 1);
    game.DiscardTop = 2;
    window.MeldArea->resize(0, window.MeldArea->height());
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/melds.png")) && ok;

    // The end of the round: the opponent knocked; its hand is shown face up.
    game.PlayerHiliteFlags.Fill(false);
    game.HiliteCount = 0;
    carddisp.SplitSlot = -999;
    SortPlayer(800);
    game.Knocker = SeatOpponent;
    game.OppFaceUp = true;
    game.PlayStatus = psRoundOver;
    SortOpponent();
    game.StockPtr = 40;
    DrawAll(window);
    ok = Save(window, out + QStringLiteral("/roundend.png")) && ok;
    return ok ? 0 : 1;
}
