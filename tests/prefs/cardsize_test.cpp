/*
 * Checks how a card size is encoded, capped to the window height and saved, together with the
 * window size it depends on. A size is an index from 1 to 4, and its stored code adds 10 for
 * automatic size or 20 for the largest that fits. The tests set the shared layout, cardsize,
 * config and prefs state by hand, call one step or the whole ReadOptions, and look at the flags or
 * the stored text. Because that state outlives a call, the tables that read options reset it
 * before each row.
 */
#include "prefs_fixture.h"

namespace {
using CardSizeTest = PrefsTest;

TEST_F(CardSizeTest, TheCardSizeCodeAndItsCapToTheWindow) {
    struct Case {
        int code;
        double height, offsets;
        int index;
        bool autoSize, largest;
    };
    // Code 14 is size 4 with the automatic flag. At height 480 with offsets of 60, 420 is left,
    // just enough for size 2; offsets of 61 leave 419 and the size drops to 1. Size 4 needs 708:
    // at 707 it becomes 3.
    const Case cases[] = {
        {24, 700, 0, 3, false, true}, {24, 500, 0, 2, false, true}, {13, 400, 0, 1, true, false},
        {14, 480, 59, 2, true, false}, {14, 480, 60, 2, true, false}, {14, 480, 61, 1, true, false}, {4, 708, 0, 4, false, false},
        {4, 707, 0, 3, false, false},  {2, 420, 0, 2, false, false}, {2, 419, 0, 1, false, false},
        {1, 100, 0, 1, false, false},  {0, 100, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CardSizeCodeParts p = DecodeCardSize(c.code);
        EXPECT_EQ(p.autoSize, c.autoSize);
        EXPECT_EQ(p.largest, c.largest);
        EXPECT_EQ(CapCardSizeToHeight(p.index, c.height, c.offsets), c.index);
        // Index 0 means no size chosen, so the way back to a code is checked from 1 up.
        if (p.index >= 1) {
            EXPECT_EQ(EncodeCardSize(p.index, p.autoSize, p.largest), c.code);
        }
    }
}

TEST_F(CardSizeTest, FitFlagsFollowTheWindowHeight) {
    struct Case {
        int height;
        bool standard, large, xlarge;
    };
    for (const Case& c : {Case{419, false, false, false}, Case{420, true, false, false},
                          Case{540, true, true, false}, Case{707, true, true, false}, Case{708, true, true, true}}) {
        SCOPED_TRACE(c.height);
        layout.mainHeight = c.height;
        SetCardLimits();
        EXPECT_TRUE(cardsize.SmallFits);
        EXPECT_EQ(cardsize.StandardFits, c.standard);
        EXPECT_EQ(cardsize.LargeFits, c.large);
        EXPECT_EQ(cardsize.XLargeFits, c.xlarge);
    }
}

TEST_F(CardSizeTest, TheDialogPreviewShrinksThePendingSize) {
    struct Case {
        const char* code;
        int option, pendingBefore, pendingAfter;
    };
    // The option decides how the pending size follows the window. Option 1 lowers 4 to 2 for "64"
    // but leaves 4 for "12". Option 3 can also raise it, from 1 to 4 for "12", and option 2 ends
    // one size below option 3 in both.
    const Case cases[] = {
        {"64", 1, 4, 2}, {"64", 3, 4, 2}, {"64", 2, 4, 1}, {"12", 1, 4, 4},
        {"12", 2, 1, 3}, {"12", 3, 1, 4}, {"80", 1, 4, 3}, {"Cu", 1, 4, 1},
    };
    // 400 is under the 420 that standard cards need, so the "Cu" row falls to size 1.
    prefs.CustomHeight = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " option " + std::to_string(c.option));
        config.visible = true;
        config.cardResizeOption = c.option;
        cardsize.PendingCardSize = c.pendingBefore;
        CheckCardSizes(c.code);
        EXPECT_EQ(cardsize.PendingCardSize, c.pendingAfter);
    }
    config.visible = false;
    cardsize.PendingCardSize = 4;
    CheckCardSizes("64");
    EXPECT_EQ(cardsize.PendingCardSize, 4);  // nothing while the window is hidden
}

TEST_F(CardSizeTest, ResolutionAndCardSizeAreWrittenAsEncoded) {
    players.PlayerName = "alice";
    struct Case {
        void (*preset)();
        bool maximised;
        const char* stored;
    };
    // The stored number is the window height. A custom window is stored as 0, or as -1 when
    // maximised, but a maximised preset keeps its height: the 1280 row stores 1024.
    const Case cases[] = {{SwitchToRes640, false, "480"},   {SwitchToRes800, false, "600"},
                          {SwitchToRes1024, false, "768"},  {SwitchToRes1280, true, "1024"},
                          {SwitchToResCustom, false, "0"},  {SwitchToResCustom, true, "-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        c.preset();
        layout.mainMaximised = c.maximised;
        // With -999 the size comes from the current layout; the same argument gives a different
        // text in each row.
        SaveWindowSize(-999);
        EXPECT_EQ(StoredValue("alice", "Resolution"), c.stored);
    }
    SelectCardSize(0);
    SaveCardSize();
    EXPECT_EQ(StoredValue("alice", "CardSize"), " 0");
    SelectCardSize(4);
    // Size 4 plus 20 for the largest flag gives 24. The stored text starts with a blank.
    cardsize.CardAutoSizeLargest = true;
    SaveCardSize();
    EXPECT_EQ(StoredValue("alice", "CardSize"), " 24");

    // Under the shutdown marker neither save may create a section.
    players.PlayerName = "!!!Finishing!!!";
    SaveCardSize();
    SaveWindowSize(640);
    EXPECT_FALSE(RegistryExists("Rev Orari\\!!!Finishing!!!"));
}

TEST_F(CardSizeTest, StoredWindowSizesReadAsTheirPresets) {
    struct Case {
        const char* resolution;
        int customW, customH, maxScreen;
        int currentRes;
    };
    // The short codes 1 and 2 stand for 480 and 600. A stored 0 takes the custom height, 500 in
    // the fourth row, or 600 when no custom size is stored. A preset wider than the screen limit
    // steps down: 1024 with a limit of 1100 gives 768. Unknown values give 600.
    const Case cases[] = {
        {"2", 0, 0, 1280, 600},  {"1", 0, 0, 1280, 480},     {"0", 0, 0, 1280, 600},
        {"0", 900, 500, 1280, 500}, {"1024", 0, 0, 1100, 768}, {"768", 0, 0, 900, 600},
        {"abc", 0, 0, 1280, 600},    {"777", 0, 0, 1280, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        // Flags from the row before would otherwise still be set when the next size is read.
        layout = {};
        layout.screenHeight = 768;
        layout.MaxScreenRes = c.maxScreen;
        players.PlayerName = "alice";
        Store("alice", "Resolution", c.resolution);
        Store("alice", "CustomWidth", QString::number(c.customW));
        Store("alice", "CustomHeight", QString::number(c.customH));
        ReadOptions();
        EXPECT_EQ(layout.CurrentRes, c.currentRes);
    }
}

TEST_F(CardSizeTest, AMaximisedWindowReturnsToItsLastSizeAndIsMaximisedAtTheEnd) {
    players.PlayerName = "alice";
    Store("alice", "Resolution", "-1");
    Store("alice", "LastNonMaxRes", "768");
    layout.mainLeft = 33;
    layout.screenWidth = 1280;
    layout.screenHeight = 1024;
    ReadOptions();
    EXPECT_TRUE(layout.Res1024);
    // (1280 - 1024) / 2 = 128; the 33 set above plays no part.
    EXPECT_EQ(layout.MainLeftBeforeMax, 128);  // the 1024-wide window centred on the screen before maximising
    EXPECT_TRUE(layout.mainMaximised);
    EXPECT_EQ(layout.CurrentRes, -1);
}

TEST_F(CardSizeTest, StoredCardSizesAreCappedAndSwitched) {
    struct Case {
        const char* stored;
        const char* resolution;
        bool safe, resizable;
        int size;
        bool autoSize, largest;
    };
    // Sizes 2, 3 and 4 appear here as 72, 90 and 112. Code 24 at height 600 is capped to 90 and
    // keeps its largest flag. Safe mode brings code 23 down to 72 even in a 1024 window. A design
    // that cannot be resized also gives 72 and loses the automatic flag.
    const Case cases[] = {
        {"14", "480", false, true, 72, true, false},   {"24", "768", false, true, 112, false, true},
        {"24", "600", false, true, 90, false, true},   {"3", "600", false, true, 90, false, false},
        {"23", "1024", true, true, 72, false, true},   {"3", "1024", true, true, 72, false, false},
        {"13", "1024", false, false, 72, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " at " + c.resolution);
        Restart();
        cardsize = {};
        layout = {};
        layout.screenHeight = 1024;
        layout.DesignResizable = c.resizable;
        options.SafeModeActive = c.safe;
        players.PlayerName = "alice";
        Store("alice", "CardSize", c.stored);
        Store("alice", "Resolution", c.resolution);
        ReadOptions();
        EXPECT_EQ(layout.CardSize, c.size);
        EXPECT_EQ(cardsize.CardAutoSize, c.autoSize);
        EXPECT_EQ(cardsize.CardAutoSizeLargest, c.largest);
    }
}

TEST_F(CardSizeTest, AMissingLayoutFallsBackToTheStandardDesign) {
    players.PlayerName = "alice";
    prefs.CardDeckDesign = "Classic";
    prefs.CardBackDesign = "Classic";
    layout.CardSize = 72;
    // The chosen design has no layout for this size, so the size stays at 72 and both designs
    // change to Standard, in the store at once. The large size asked for next then works with that
    // design.
    SwitchToHugeCards(true);
    EXPECT_EQ(layout.CardSize, 72);
    EXPECT_EQ(prefs.CardDeckDesign, "Standard");
    EXPECT_EQ(StoredValue("alice", "CardDeckDesign"), "Standard");
    EXPECT_EQ(StoredValue("alice", "CardBackDesign"), "Standard");
    SwitchToLargeCards(true);
    EXPECT_EQ(layout.CardSize, 90);
    EXPECT_TRUE(cardsize.CardSizeLarge);
}
}  // namespace

TEST_F(CardSizeTest, TheSizeFlagsNameOneSizeAndItsFit) {
    // Sizes 0 and 5 lie outside the range and clear all four size flags, without setting a fit
    // flag.
    struct Case {
        int size;
        bool small, standard, large, xlarge;
    } cases[] = {{1, true, false, false, false}, {2, false, true, false, false}, {3, false, false, true, false},
                 {4, false, false, false, true},  {0, false, false, false, false}, {5, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        cardsize.StandardFits = cardsize.LargeFits = cardsize.XLargeFits = false;
        cardsize.SmallFits = true;
        CheckmenuCards(c.size);
        EXPECT_EQ(cardsize.CardSizeSmall, c.small);
        EXPECT_EQ(cardsize.CardSizeStandard, c.standard);
        EXPECT_EQ(cardsize.CardSizeLarge, c.large);
        EXPECT_EQ(cardsize.CardSizeXLarge, c.xlarge);
        // The chosen size fits from now on; the other fit flags stay as they were.
        EXPECT_EQ(cardsize.StandardFits, c.size == 2);
        EXPECT_EQ(cardsize.LargeFits, c.size == 3);
        EXPECT_EQ(cardsize.XLargeFits, c.size == 4);
        EXPECT_TRUE(cardsize.SmallFits);
    }
    // A fit flag that is already on survives the choice of another size.
    cardsize.StandardFits = true;
    CheckmenuCards(3);
    EXPECT_TRUE(cardsize.StandardFits);
}
