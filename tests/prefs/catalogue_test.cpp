/*
 * Checks that reading and saving a player's preferences agree with each other and with the
 * catalogue that drives them. Two hand-written lists, one of plain values and one of files, give
 * the expected defaults and a second value for each entry. The main tests read into the global
 * prefs, change it, save, restart and read again, then compare with a copy taken before saving.
 * Others compare the lists with the catalogue row by row, or store raw text and check the values
 * derived from it. The player's name must be set before ReadOptions or SaveOptions, since it picks
 * the section.
 */
#include <QFontDatabase>

#include "prefs_fixture.h"
#include "online/onlineprefs.h"
#include "prefs/catalogue.h"

namespace {

// One row per preference: its global, its read default, and another value for the round trip. A value that
// excludes another (one meld restriction or the other) makes its round trip alone.
struct Row {
    // The name of the global as the macro spells it. The name in the store can differ;
    // StoredNameOf gives that one.
    const char* name;
    // Takes the state as an argument, so that the same row can read both the live prefs and a
    // saved copy.
    std::function<QVariant(const PrefsState&)> get;
    QVariant def;
    // The value set must differ from the default and lie in the range ReadOptions accepts. An
    // OpponentSkill of 4 comes back as 4, but 9 would be read as the default 2 and the round trip
    // would fail.
    std::function<void(PrefsState&)> setOther;
    bool alone = false;
};
// Turns one field name into the label, the getter and the setter, so the three cannot drift apart.
// The type of def matters: a bool must be written as true or false, because the comparison with
// the catalogue turns bools, and not ints, into -1 or 0.
#define ROW(field, def, other) \
    Row{#field, [](const PrefsState& p) { return QVariant::fromValue(p.field); }, QVariant::fromValue(def), \
        [](PrefsState& p) { p.field = other; }}
// The same row, kept out of the joint round trip.
#define ROW_ALONE(field, def, other) \
    Row{#field, [](const PrefsState& p) { return QVariant::fromValue(p.field); }, QVariant::fromValue(def), \
        [](PrefsState& p) { p.field = other; }, true}

// A preference added to the catalogue needs an entry in this list or in FileRows, and the other
// way round; a test below compares the names in both directions. The values set by the rows are
// all in force together in the joint round trip, so an entry that switches another off needs that
// other one marked as alone. TournamentSequenceCode at 5 does this to NewGameDealCut, and
// SameRankMeldsOnly does it to RunMeldsOnly.
std::vector<Row> CatalogueRows() {
    return {
        ROW(MinState, 0, 1), ROW(ExitMode, 0, 2), ROW(AutoSave, true, false), ROW(AutoRestore, true, false),
        ROW(AutoResume, true, false), ROW(AutoPlaySpeed, 1000, 1200), ROW(DoubleAutoStep, false, true),
        ROW(AutoStart, false, true), ROW(ButtonNavigator, false, true),
        // dealing (tournament dealing takes the cut for a new game off)
        ROW_ALONE(NewGameDealCut, false, true), ROW(LoserStarts, true, false), ROW(TournamentSequenceCode, -1, 5),
        ROW(QuickDeal, false, true), ROW(QuietDeal, false, true), ROW(DealIndicator, true, false),
        ROW(Deal11, false, true),
        // rules
        ROW(NoStartChoice, false, true), ROW(NoRediscard, true, false), ROW(AceCanMeldHigh, false, true),
        ROW(SameRankMeldsOnly, false, true), ROW_ALONE(RunMeldsOnly, false, true), ROW(Oklahoma, false, true),
        ROW(OklaAceGin, false, true), ROW(DoubleGin, false, true), ROW(VantryGin, false, true),
        ROW(MustGin, false, true), ROW(LayoffOnGin, false, true),
        // scoring
        ROW(HollywoodScoring, false, true), ROW(HollywoodDoubling, false, true), ROW(SeriesScoring, false, true),
        ROW(ExtraBoxes, 0, 2), ROW(TwoClubs, false, true), ROW(DoubleSpade, false, true),
        ROW(PointsPerGame, 100, 250), ROW(GameBonusPoints, 100, 150), ROW(LineBonusPoints, 25, 40),
        ROW(GinBonusPoints, 25, 30), ROW(UndercutBonusPoints, 25, 20), ROW(GinOffBonusPoints, 25, 10),
        // player
        ROW(NoPlayerSort, false, true), ROW(SortBySuit, false, true), ROW(SortHighLow, false, true),
        ROW(StaggerHand, false, true), ROW(DeadwoodSelected, false, true), ROW(ConfirmDiscard, false, true),
        ROW(CheckMeldableDiscard, false, true), ROW(CheckMissedLayoff, false, true),
        ROW(NoMultiSelect, false, true), ROW(NoAutoMeld, false, true), ROW(NoTurnSave, false, true),
        ROW(NoTakeHilite, false, true),
        // opponent
        ROW(OpponentSkill, 2, 4), ROW(ShowOpponent, false, true), ROW(ShowRemaining, false, true),
        ROW(QuickPeek, false, true), ROW(QuickDisplay, false, true), ROW(NoDiscardHilite, false, true),
        ROW(NoStockHilite, false, true), ROW(ColorOppMelds, false, true),
        // mouse
        ROW(AutoMouse, false, true), ROW(AutoDialog, false, true), ROW(NoDragDrop, false, true),
        ROW(StandardPointers, false, true), ROW(MonoMouse, false, true), ROW(NoOnlineMouse, false, true),
        // microphone
        ROW(SpeechRecBeta, false, true), ROW(SRConfAct, true, false), ROW(SRConfGame, true, false),
        ROW(SRConfDialog, true, false), ROW(SRCustGram, false, true), ROW(SRCustTrain, false, true),
        ROW(SRSayAgain, false, true), ROW(SRBeep, true, false),
        // animation
        ROW(NoAnimation, false, true), ROW(NoFlip, false, true), ROW(NoCardDrag, false, true),
        ROW(NoSuperSlide, false, true), ROW(TrueSlide, false, true), ROW(ConstantSpeed, false, true),
        ROW(AnimationRate, 2, 5),
        // messages
        ROW(DisplayErrorBox, false, true), ROW(NoStatus, false, true), ROW(NoStartReminder, false, true),
        ROW(NoBell, false, true), ROW(NoRUSure, false, true), ROW(NoTips, false, true),
        // screen
        ROW(HoldWindowPos, false, true), ROW(EnableToolbar, true, false), ROW(FullToolbar, false, true),
        ROW(LeftToolbar, false, true), ROW(TableEffect, -1, 0), ROW(MatEffect, -1, 0), ROW(No3D, false, true),
        ROW(NoRulesPanel, false, true), ROW(TitlebarScores, false, true), ROW(StatusScores, false, true),
        ROW(SheetScores, true, false), ROW(HandwriteScores, false, true), ROW(ScoresheetYouMe, false, true),
        ROW(ScoresheetNames, true, false), ROW(ShrinkScoresheetNames, true, false),
        ROW(CustomHeight, 0, 700), ROW(CustomWidth, 0, 900),
        // colours
        ROW(MainTableColor, RGBColor(0, 128, 128), RGBColor(1, 2, 3)),
        ROW(MatColor, RGBColor(128, 128, 0), RGBColor(4, 5, 6)),
        ROW(ScoresheetBackColor, RGBColor(254, 251, 218), RGBColor(7, 8, 9)),
        ROW(ScoresheetTextColor, SystemColor(8), SystemColor(5)),
        ROW(ErrorBackColor, RGBColor(255, 0, 0), RGBColor(10, 11, 12)),
        ROW(ErrorTextColor, RGBColor(0, 0, 0), RGBColor(13, 14, 15)),
        ROW(ScoreWinColor, RGBColor(0, 0, 128), RGBColor(16, 17, 18)),
        ROW(ScoreLossColor, RGBColor(128, 0, 0), RGBColor(19, 20, 21)),
        ROW(DoubleFlashColor, RGBColor(0, 255, 255), RGBColor(22, 23, 24)),
        ROW(DialogBackColor, SystemColor(15), RGBColor(25, 26, 27)),
        ROW(KnockFlashColor, RGBColor(0, 255, 0), RGBColor(28, 29, 30)),
        ROW(CardHiliteColor, RGBColor(0, 255, 0), RGBColor(31, 32, 33)),
        // cards
        ROW(TrueCorners, true, false), ROW(DoubleSpread, false, true), ROW(DialogResize, false, true),
        ROW(CardLang, QString("Anglo-American (A/K/Q/J)"), QString("Continental (R/D/V)")),
        ROW(CardDeckDesign, QString("Standard"), QString("Classic *")),
        ROW(CardBackDesign, QString("Standard"), QString("Classic *")), ROW(CardPicture, 1, 3),
        ROW(CustomBackOffX, 0, 5), ROW(CustomBackOffY, 0, 7), ROW(CardFrame, true, false),
        ROW(AutoCardBack, true, false),
        // sound and music
        ROW(SoundEnabled, true, false), ROW(SpeechInterrupt, false, true), ROW(MusicEnabled, true, false),
        ROW(MusicPlayMethod, 2, 1), ROW(ShowTipOfTheDay, -999, 0),
    };
}

struct FileRow {
    const char* name;
    // A pointer to the member, so that one loop can read or set the field in any PrefsState.
    QString PrefsState::*field;
    QString defaultPath;  // relative to the program folder
};
// The name is the one used in the store, which for the music differs from the member: "Music"
// fills MusicFile.
std::vector<FileRow> FileRows() {
    return {
        {"TableEffectFile", &PrefsState::TableEffectFile, "/Effects/Mahogany.png"},
        {"MatEffectFile", &PrefsState::MatEffectFile, "/Effects/GreenCloth.png"},
        {"SoundEntry", &PrefsState::SoundEntry, "/Sounds/vrenter.wav"},
        {"SoundExit", &PrefsState::SoundExit, "/Sounds/vrexit.wav"},
        {"SoundGameWin", &PrefsState::SoundGameWin, "/Sounds/vrwngame.wav"},
        {"SoundGameLose", &PrefsState::SoundGameLose, "/Sounds/vrlsgame.wav"},
        {"SoundRoundWin", &PrefsState::SoundRoundWin, "/Sounds/vrwnrnd.wav"},
        {"SoundRoundLose", &PrefsState::SoundRoundLose, "/Sounds/vrlsrnd.wav"},
        {"SoundShuffle", &PrefsState::SoundShuffle, "/Sounds/shuffle.wav"},
        {"SoundCardPlace", &PrefsState::SoundCardPlace, "/Sounds/card.wav"},
        {"SoundKnock", &PrefsState::SoundKnock, "/Sounds/knock.wav"},
        {"SoundWelcome", &PrefsState::SoundWelcome, "/Sounds/welcome.wav"},
        {"SoundGoodbye", &PrefsState::SoundGoodbye, "/Sounds/goodbye.wav"},
        {"Music", &PrefsState::MusicFile, "/Music/Card Table Rag.mid"},  // the first of our own pieces
        {"CustomCardFile", &PrefsState::CustomCardFile, "/CardBack/Lirabel.png"},
    };
}

class CatalogueTest : public PrefsTest {};

TEST_F(CatalogueTest, ANewPlayerReadsEveryDefault) {
    players.PlayerName = "alice";
    prefs = PrefsState{};  // values from before, to be replaced
    // These two differ from their defaults of 2 and false, so a read that skipped a missing value
    // would be noticed.
    prefs.OpponentSkill = 5;
    prefs.MustGin = true;
    ReadOptions();
    for (const Row& row : CatalogueRows()) EXPECT_EQ(row.get(prefs), row.def) << row.name;
    for (const FileRow& f : FileRows()) {
        // A default file that is not installed reads as no file; the effect pictures keep their default path.
        const QString path = f.defaultPath.isEmpty() ? QString() : ProgramFolder() + f.defaultPath;
        // The custom card picture is treated like the two effect pictures: its path is expected
        // whether or not the file exists. Sounds and music are expected to be empty when their
        // file is absent, so the test passes with or without the installed files.
        const bool keepsPath = QString(f.name).endsWith("EffectFile") || QString(f.name) == "CustomCardFile";
        EXPECT_EQ(prefs.*(f.field), (keepsPath || FileExists(path)) ? path : QString()) << f.name;
    }
    EXPECT_EQ(players.PlayerName, "alice");
    EXPECT_EQ(prefs.ScoringType, 0);
    EXPECT_EQ(game.TookDiscard, 0);
    EXPECT_TRUE(layout.Res800);  // the default size on a screen more than 700 pixels high
    EXPECT_EQ(layout.CurrentRes, 600);
}

TEST_F(CatalogueTest, EverySavedValueReadsBackTheSame) {
    players.PlayerName = "alice";
    ReadOptions();
    // Rows marked alone stay at their defaults here and have their own round trip below.
    for (const Row& row : CatalogueRows())
        if (!row.alone) row.setOther(prefs);
    // The files must really exist. A stored path to a missing file is not kept when it is read
    // back, so invented names would not survive the round trip.
    for (const FileRow& f : FileRows()) prefs.*(f.field) = MakeFile(QString(f.name) + ".dat");
    const QStringList fonts = QFontDatabase::families();
    // Each match overwrites the one before, so the last legal font other than the current one is
    // used. Where there is no such font the name stays as it was read.
    for (const QString& font : fonts)
        if (font != layout.MasterFontName && LegalFontName(font)) prefs.MasterFontName = font;
    SwitchToRes1024();
    SelectCardSize(3);
    cardsize.CardAutoSize = true;
    // The reference for the comparison, taken after the last change and before saving. It is a
    // copy, so the second read cannot alter it.
    const PrefsState saved = prefs;

    SaveOptions();
    // Clears the state in memory, so that the values checked below must come from the store. The
    // screen height is set again because the window size is read against it.
    Restart();
    layout = {};
    layout.screenHeight = 768;
    cardsize = {};
    menus = {};
    ReadOptions();

    for (const Row& row : CatalogueRows()) {
        // Tournament dealing takes the cut for a new game off.
        EXPECT_EQ(row.get(prefs), row.get(saved)) << row.name;
    }
    for (const FileRow& f : FileRows()) EXPECT_EQ(prefs.*(f.field), saved.*(f.field)) << f.name;
    EXPECT_EQ(prefs.MasterFontName, saved.MasterFontName);
    EXPECT_EQ(layout.MasterFontName, saved.MasterFontName);
    EXPECT_TRUE(layout.Res1024);
    EXPECT_EQ(layout.CurrentRes, 768);
    EXPECT_TRUE(cardsize.CardAutoSize);
    EXPECT_TRUE(cardsize.CardSizeLarge);
    EXPECT_EQ(layout.CardSize, 90);
    // Copies and derived values.
    EXPECT_EQ(prefs.BackOffX, 5);
    EXPECT_EQ(prefs.BackOffY, 7);
    EXPECT_TRUE(prefs.StaggerActive && prefs.SuitSortActive && prefs.NoSortActive);
    EXPECT_FALSE(game.OppFaceUp);  // shown only at the end of the round
    EXPECT_TRUE(prefs.QuickDisplayActive);
    EXPECT_FALSE(prefs.ConfirmPlayActions || prefs.ConfirmGameActions || prefs.ConfirmDialogActions);
    // Both Hollywood and series scoring are on by now, and Hollywood wins: 1, not 2.
    EXPECT_EQ(prefs.ScoringType, 1);
    EXPECT_EQ(game.TookDiscard, 0);  // MustGin with DoubleGin
    EXPECT_TRUE(menus.menuTerminate);
    EXPECT_FALSE(menus.menuReturnTurn);
    EXPECT_FALSE(menus.menuenabletoolbar);
    EXPECT_EQ(config.deadwoodBox, 1);
    // AutoResume is kept in the game's own section, not in the player's, which is why it is
    // missing from both name lists below.
    EXPECT_EQ(RegistryRead("Rev Orari", "AutoResume", "x"), "0");

    // Saved again, the section holds every value in its order (all differ from their skip values here).
    SaveOptions();
    // The order in the store is the order of writing. A changed saveStep or savePlace in the
    // catalogue, or a new row, has to be matched in these lists.
    const QStringList expected = {
        "ButtonNavigator", "CustomHeight", "CustomWidth", "MinState", "ExitMode", "CustomBackOffX",
        "CustomBackOffY", "ShowTipOfTheDay", "CardLang", "CardDeckDesign", "CardBackDesign", "AutoStart",
        "AutoSave", "NoRUSure", "No3D", "NoRulesPanel", "CardPicture", "CustomCardFile", "Resolution", "CardSize",
        "HoldWindowPos", "MainTableColor", "MatColor", "ScoresheetBackColor", "ScoresheetTextColor",
        "ErrorBackColor", "ErrorTextColor", "ScoreWinColor", "ScoreLossColor", "DoubleFlashColor",
        "DialogBackColor", "KnockFlashColor", "CardHiliteColor", "EnableToolbar", "FullToolbar", "LeftToolbar",
        "TableEffect", "MatEffect", "MasterFontName", "TableEffectFile", "MatEffectFile", "NoAnimation", "NoFlip",
        "NoSuperSlide", "TrueSlide", "ConstantSpeed", "AnimationRate", "StandardPointers", "HandwriteScores",
        "CardFrame", "NoCardDrag", "TitlebarScores", "StatusScores", "SheetScores", "ScoresheetYouMe",
        "ScoresheetNames", "ShrinkScoresheetNames", "NoStatus", "NoBell", "Deal11", "NoRediscard", "LoserStarts",
        "NoStartReminder", "QuickDeal", "QuietDeal", "TournamentSequenceCode", "TrueCorners", "AutoCardBack",
        "DialogResize", "DoubleSpread", "NewGameDealCut"};
    QStringList names = StoredNames("alice");
    // NewGameDealCut is off under tournament dealing, so it is not stored; the rest follow.
    QStringList head = expected;
    head.removeAll("NewGameDealCut");
    if (prefs.MasterFontName.isEmpty()) head.removeAll("MasterFontName");
    // The comparison is split into two parts at the length of head. Stopping here when the section
    // is shorter keeps a missing value from showing up as two confusing list differences.
    ASSERT_GE(names.size(), head.size());
    EXPECT_EQ(names.mid(0, head.size()), head);
    // The two meld flags share the one name RestrictMelds. The last five names, from PrivateServer
    // on, are online settings with no row in the lists above; they are stored along with the rest.
    const QStringList tail = {
        "SoundEntry", "SoundExit", "SoundGameWin", "SoundGameLose", "SoundRoundWin", "SoundRoundLose",
        "SoundShuffle", "SoundCardPlace", "SoundKnock", "SoundWelcome", "SoundGoodbye", "SpeechRecBeta",
        "SRConfAct", "SRConfGame", "SRConfDialog", "SRCustGram", "SRCustTrain", "SRSayAgain", "SRBeep",
        "SoundEnabled", "SpeechInterrupt", "PointsPerGame", "GameBonusPoints", "LineBonusPoints",
        "GinBonusPoints", "UndercutBonusPoints", "GinOffBonusPoints", "ExtraBoxes", "DisplayErrorBox", "Music",
        "MusicEnabled", "NoDiscardHilite", "NoStockHilite", "ColorOppMelds", "DeadwoodSelected",
        "OpponentSkill", "ShowOpponent", "ShowRemaining", "QuickDisplay", "QuickPeek", "ConfirmDiscard",
        "CheckMeldableDiscard", "StaggerHand", "AceCanMeldHigh", "SortBySuit", "NoPlayerSort", "AutoMouse",
        "AutoDialog", "AutoRestore", "DoubleAutoStep", "AutoPlaySpeed", "NoMultiSelect", "NoAutoMeld",
        "NoTakeHilite", "NoDragDrop", "NoTurnSave", "SortHighLow", "DealIndicator", "LayoffOnGin",
        "NoStartChoice", "SeriesScoring", "HollywoodScoring", "HollywoodDoubling", "CheckMissedLayoff",
        "NoTips", "DoubleSpade", "TwoClubs", "VantryGin", "Oklahoma", "OklaAceGin", "MustGin", "DoubleGin",
        "RestrictMelds", "MonoMouse", "NoOnlineMouse", "PrivateServer", "OnlineName", "OnlineDirectHost",
        "OnlineIPPort", "OnlinePrefs"};
    // Takes everything after head, so one name too many or too few in the section fails here.
    EXPECT_EQ(names.mid(head.size()), tail);
    // Size 3 plus 10 for the automatic flag.
    EXPECT_EQ(StoredValue("alice", "CardSize"), " 13");
    EXPECT_EQ(StoredValue("alice", "Resolution"), "768");
    // Music that is on adds 10 to the play method. Here it is off with method 1, so a plain 1 is
    // stored.
    EXPECT_EQ(StoredValue("alice", "MusicEnabled"), "1");
    // 1 stands for melds of the same rank only, 2 for runs only. The flag is not stored under its
    // own name.
    EXPECT_EQ(StoredValue("alice", "RestrictMelds"), "1");
    EXPECT_EQ(StoredValue("alice", "SameRankMeldsOnly"), "<missing>");
}

TEST_F(CatalogueTest, ValuesThatOthersExcludeRoundTripAlone) {
    players.PlayerName = "alice";
    ReadOptions();
    // The two rows marked alone do not affect each other, so one pass covers both. The values that
    // would switch them off, a tournament code and the same-rank flag, are at their defaults here.
    for (const Row& row : CatalogueRows())
        if (row.alone) row.setOther(prefs);
    const PrefsState saved = prefs;
    SaveOptions();
    Restart();
    ReadOptions();
    for (const Row& row : CatalogueRows()) EXPECT_EQ(row.get(prefs), row.get(saved)) << row.name;
    EXPECT_EQ(StoredValue("alice", "RestrictMelds"), "2");
}

// The stored name of a global of the lists above, where the two differ.
QString StoredNameOf(const QString& global) {
    // The two flags are exclusive and are stored as one number.
    if (global == "SameRankMeldsOnly" || global == "RunMeldsOnly") return "RestrictMelds";
    // The play method is the last digit of the music value, so it has no stored name of its own.
    if (global == "MusicPlayMethod") return "MusicEnabled";
    return global;
}

TEST_F(CatalogueTest, TheCatalogueAndTheListsHoldTheSameValuesWithTheSameDefaults) {
    // The stored values without a global of their own, or whose default depends on the screen or the fonts.
    QStringList listed = {"RestrictMelds", "Resolution", "LastNonMaxRes", "CardSize", "MasterFontName"};
    for (const Row& row : CatalogueRows()) listed << StoredNameOf(row.name);
    for (const FileRow& f : FileRows()) listed << f.name;
    // RestrictMelds is in the starting list and comes again from both meld flags, and MusicEnabled
    // comes from two rows.
    listed.removeDuplicates();
    QStringList catalogued;
    for (const PrefRow& row : PrefsCatalogue()) catalogued << row.name;
    // Checked in both directions: the first loop finds a listed value the catalogue lacks, the
    // second a catalogue row that nobody listed.
    for (const QString& name : listed) EXPECT_TRUE(catalogued.contains(name)) << qPrintable(name) << " has no row";
    for (const QString& name : catalogued) EXPECT_TRUE(listed.contains(name)) << qPrintable(name) << " is not listed";
    // A set drops repeats, so equal sizes mean that no name occurs twice in the catalogue.
    EXPECT_EQ(catalogued.size(), QSet<QString>(catalogued.begin(), catalogued.end()).size());

    for (const Row& row : CatalogueRows()) {
        // Looks up the global's name, not its stored name. A global that shares a stored value is
        // passed over below, since the default of the shared value is not its own.
        const PrefRow* pref = FindPref(row.name);
        // A value read by a rule of its own lists the value in force, not the stored default.
        if (!pref || StoredNameOf(row.name) != row.name || (pref->rules & prefOwnRead)) continue;
        const IniValue def = PrefDefault(*pref);
        // The store holds a bool as -1 or 0, and the catalogue's default has that form. A listed
        // true therefore has to be compared as -1.
        const QVariant want = row.def.typeId() == QMetaType::Bool ? QVariant(row.def.toBool() ? -1 : 0) : row.def;
        if (def.IsText()) EXPECT_EQ(def.Text(), want.toString()) << row.name;
        else EXPECT_EQ(def.Number(), want.toDouble()) << row.name;
    }
    for (const FileRow& f : FileRows()) {
        const PrefRow* pref = FindPref(f.name);
        // Rows whose default is not a file in the program folder have no path to compare.
        if (!pref || !pref->def.programFile) continue;
        EXPECT_EQ(PrefDefault(*pref).Text(), ProgramFolder() + f.defaultPath) << f.name;
    }
}

TEST_F(CatalogueTest, EveryGlobalStartsAtItsRowsDefault) {
    // The state before anything is read. It has to match the catalogue, or a value would change
    // merely because options were read from an empty section.
    const PrefsState start = DefaultPrefs();
    for (const PrefRow& row : PrefsCatalogue()) {
        // A stored form of its own (the music value) or a default known only when read is left out.
        if ((row.rules & prefOwnSave) || row.def.computed) continue;
        const IniValue def = PrefDefault(row);
        // The row holds a pointer to a member of one of several types, and get_if gives null for
        // the types it is not. In start.**f the inner star fetches that pointer from the variant
        // and the outer one applies it to start. A field of a type not tried here passes without a
        // check.
        if (auto f = std::get_if<bool PrefsState::*>(&row.field)) {
            EXPECT_EQ(start.**f ? -1 : 0, def.Number()) << row.name;
        } else if (auto i = std::get_if<int PrefsState::*>(&row.field)) {
            EXPECT_EQ(start.**i, def.Number()) << row.name;
        } else if (auto t = std::get_if<QString PrefsState::*>(&row.field)) {
            EXPECT_EQ(start.**t, def.Text()) << row.name;
        }
    }
}

TEST_F(CatalogueTest, EachStepOfTheSavingHasItsPlacesOnce) {
    QSet<int> places;
    for (const PrefRow& row : PrefsCatalogue()) {
        // Joins step and place into one number: step 2, place 5 gives 205. This is unique as long
        // as places stay below 100, since step 1 with place 100 would equal step 2 with place 0.
        const int place = row.saveStep * 100 + row.savePlace;
        EXPECT_FALSE(places.contains(place)) << row.name;
        places.insert(place);
    }
}

TEST_F(CatalogueTest, AtDefaultsOnlyTheAlwaysWrittenValuesAreStored) {
    players.PlayerName = "alice";
    ReadOptions();
    SaveOptions();
    QStringList names = StoredNames("alice");
    // Sound files whose default is not installed read as none, and none differs from the default path.
    for (const FileRow& f : FileRows())
        if (QString(f.name).startsWith("Sound")) names.removeAll(f.name);
    // These names are written even when nothing was changed. AutoPlaySpeed is among them because
    // its skip value is 500 while its default is 1000. A preference missing from this list equals
    // its skip value at the start and leaves no trace in the store.
    QStringList expected = {"ButtonNavigator", "MinState", "ExitMode", "CardLang", "CardDeckDesign",
                            "CardBackDesign", "Resolution", "CardSize", "TableEffect", "MatEffect",
                            "MasterFontName", "SheetScores", "ScoresheetNames", "ShrinkScoresheetNames",
                            "TournamentSequenceCode", "TrueCorners", "SpeechRecBeta", "SRConfAct", "SRConfGame",
                            "SRConfDialog", "SRCustGram", "SRCustTrain", "SRSayAgain", "SRBeep", "AutoRestore",
                            "AutoPlaySpeed", "PrivateServer", "OnlineName", "OnlineDirectHost", "OnlineIPPort",
                            "OnlinePrefs"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(StoredValue("alice", "AutoPlaySpeed"), "1000");
    // Standard size with neither flag: 2 with nothing added.
    EXPECT_EQ(StoredValue("alice", "CardSize"), " 2");
    EXPECT_EQ(StoredValue("alice", "TournamentSequenceCode"), "-1");
}

TEST_F(CatalogueTest, SkipValuesThatDifferFromTheDefault) {
    players.PlayerName = "alice";
    ReadOptions();
    // 500 is the skip value of this preference, so it is the one speed that is not written.
    prefs.AutoPlaySpeed = 500;
    // The same path as the default but for its case. Paths are compared without regard to case, so
    // it counts as the default and is not stored.
    prefs.CustomCardFile = (ProgramFolder() + "/CARDBACK/lirabel.PNG");
    // No sound differs from the default path, so it has to be stored as "[none]".
    prefs.SoundKnock = "";
    // On with method 2 makes 12, the value that is skipped. Switched off further down, the same
    // method gives 2, which is stored.
    prefs.MusicEnabled = true;
    prefs.MusicPlayMethod = 2;
    // With both flags on, the same-rank one wins and 1 is stored.
    prefs.SameRankMeldsOnly = prefs.RunMeldsOnly = true;
    // Three values put straight into the store, behind the back of the globals. Saving leaves the
    // first two as they are and removes LastMainLeft.
    Store("alice", "CustomWidth", "812");
    Store("alice", "LastNonMaxRes", "768");
    Store("alice", "LastMainLeft", "300");
    SaveOptions();
    EXPECT_EQ(StoredValue("alice", "AutoPlaySpeed"), "<missing>");
    EXPECT_EQ(StoredValue("alice", "CustomCardFile"), "<missing>");
    EXPECT_EQ(StoredValue("alice", "SoundKnock"), "[none]");
    EXPECT_EQ(StoredValue("alice", "MusicEnabled"), "<missing>");
    EXPECT_EQ(StoredValue("alice", "RestrictMelds"), "1");
    EXPECT_EQ(StoredValue("alice", "CustomWidth"), "812");  // kept though the global holds 0
    EXPECT_EQ(StoredValue("alice", "LastNonMaxRes"), "768");
    EXPECT_EQ(StoredValue("alice", "LastMainLeft"), "<missing>");
    prefs.MusicEnabled = false;
    SaveOptions();
    EXPECT_EQ(StoredValue("alice", "MusicEnabled"), "2");
}

TEST_F(CatalogueTest, NewGameCutRoundTripsWithoutTournamentDealing) {
    players.PlayerName = "alice";
    ReadOptions();
    prefs.NewGameDealCut = true;
    SaveOptions();
    Restart();
    ReadOptions();
    EXPECT_TRUE(prefs.NewGameDealCut);
    // The stored cut is still there from the save above. The tournament code read with it turns
    // the flag off in memory.
    Store("alice", "TournamentSequenceCode", "5");
    ReadOptions();
    EXPECT_EQ(prefs.TournamentSequenceCode, 5);
    EXPECT_FALSE(prefs.NewGameDealCut);
}

// One raw text in the store and what it reads as.
struct StoredCase {
    const char* name;
    const char* stored;
    // A function and not a value, because the global has to be read after ReadOptions has run,
    // long after the table was built.
    std::function<QVariant()> get;
    QVariant expected;
};

TEST_F(CatalogueTest, StoredValuesOutsideTheirRangeReadAsTheirDefault) {
    // The rows sit at the edges of the ranges. Tournament codes 0 and 101 are both refused and
    // give -1. Colour 16777216 is one more than 24 bits can hold and gives the default, while 255
    // is kept. A PointsPerGame of 40 is unusual but accepted; 0 gives 100. For MusicEnabled the
    // row looks at the play method, which falls back to 2.
    const StoredCase cases[] = {
        {"OpponentSkill", "9", [] { return QVariant(prefs.OpponentSkill); }, 2},
        {"OpponentSkill", "-1", [] { return QVariant(prefs.OpponentSkill); }, 2},
        {"OpponentSkill", "abc", [] { return QVariant(prefs.OpponentSkill); }, 2},
        {"OpponentSkill", "5", [] { return QVariant(prefs.OpponentSkill); }, 5},
        {"AnimationRate", "0", [] { return QVariant(prefs.AnimationRate); }, 2},
        {"AnimationRate", "8", [] { return QVariant(prefs.AnimationRate); }, 8},
        {"MinState", "7", [] { return QVariant(prefs.MinState); }, 0},
        {"ExitMode", "x", [] { return QVariant(prefs.ExitMode); }, 0},
        {"ExtraBoxes", "3", [] { return QVariant(prefs.ExtraBoxes); }, 0},
        {"AutoPlaySpeed", "99999", [] { return QVariant(prefs.AutoPlaySpeed); }, 1000},
        {"TournamentSequenceCode", "0", [] { return QVariant(prefs.TournamentSequenceCode); }, -1},
        {"TournamentSequenceCode", "101", [] { return QVariant(prefs.TournamentSequenceCode); }, -1},
        {"PointsPerGame", "40", [] { return QVariant(prefs.PointsPerGame); }, 40},
        {"PointsPerGame", "0", [] { return QVariant(prefs.PointsPerGame); }, 100},
        {"MustGin", "True", [] { return QVariant(prefs.MustGin); }, true},
        {"MustGin", "junk", [] { return QVariant(prefs.MustGin); }, false},
        {"AutoSave", "7", [] { return QVariant(prefs.AutoSave); }, true},
        {"AutoSave", "False", [] { return QVariant(prefs.AutoSave); }, false},
        {"MainTableColor", "green", [] { return QVariant(prefs.MainTableColor); }, DefaultMainTableColor},
        {"MainTableColor", "16777216", [] { return QVariant(prefs.MainTableColor); }, DefaultMainTableColor},
        {"MainTableColor", "255", [] { return QVariant(prefs.MainTableColor); }, 255},
        {"TableEffect", "5", [] { return QVariant(prefs.TableEffect); }, -1},
        {"CardPicture", "0", [] { return QVariant(prefs.CardPicture); }, 1},
        {"MusicEnabled", "-3", [] { return QVariant(prefs.MusicPlayMethod); }, 2},
        {"ShowTipOfTheDay", "4", [] { return QVariant(prefs.ShowTipOfTheDay); }, -999},
        {"CardSize", "0", [] { return QVariant(CurrentCardSize()); }, 2},
        {"CardSize", "x", [] { return QVariant(CurrentCardSize()); }, 2},
        {"CardSize", "35", [] { return QVariant(CurrentCardSize()); }, 2},
        {"CardSize", " 1", [] { return QVariant(CurrentCardSize()); }, 1},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
        // Empties the store in memory and removes its file, so that neither the value of the row
        // before nor a copy loaded from disk reaches this one. Several rows use the same name.
        registry = {};
        QFile::remove(RegistryStoreFile());
        cardsize = {};
        // Starts with no size chosen. A size of 2 at the end must then come from the reading and
        // cannot be left over.
        SelectCardSize(0);
        players.PlayerName = "alice";
        Store("alice", c.name, c.stored);
        ReadOptions();
        EXPECT_EQ(c.get(), c.expected);
    }
}

TEST_F(CatalogueTest, DerivedRuleValues) {
    struct Case {
        bool hollywood, series, mustGin, doubleGin;
        const char* restrict;
        int scoringType, tookDiscard;
        bool sameRank, runs;
    };
    // Hollywood scoring gives type 1 and series scoring 2; with both on, Hollywood wins.
    // TookDiscard becomes 1 for MustGin without DoubleGin, and DoubleGin brings it back to 0. A
    // RestrictMelds of 3 is outside the range and sets neither meld flag.
    const Case cases[] = {
        {false, false, false, false, "0", 0, 0, false, false},
        {true, false, true, false, "1", 1, 1, true, false},
        {false, true, true, true, "2", 2, 0, false, true},
        {true, true, false, true, "3", 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restrict);
        players.PlayerName = "alice";
        Store("alice", "HollywoodScoring", c.hollywood ? "-1" : "0");
        Store("alice", "SeriesScoring", c.series ? "-1" : "0");
        Store("alice", "MustGin", c.mustGin ? "-1" : "0");
        Store("alice", "DoubleGin", c.doubleGin ? "-1" : "0");
        Store("alice", "RestrictMelds", c.restrict);
        // No row expects 7, so a reading that left the value alone would fail in each case.
        game.TookDiscard = 7;
        ReadOptions();
        EXPECT_EQ(prefs.ScoringType, c.scoringType);
        EXPECT_EQ(game.TookDiscard, c.tookDiscard);
        EXPECT_EQ(prefs.SameRankMeldsOnly, c.sameRank);
        EXPECT_EQ(prefs.RunMeldsOnly, c.runs);
    }
}

TEST_F(CatalogueTest, MusicValueSplitsIntoOnAndMethod) {
    struct Case {
        const char* stored;
        bool on;
        int method;
    };
    // 10 or more means on, and the last digit is the method. So 13 is on with method 3, a plain 3
    // is off with the same method, and 10 is on with method 0.
    for (const Case& c : {Case{"12", true, 2}, Case{"3", false, 3}, Case{"13", true, 3}, Case{"10", true, 0}}) {
        SCOPED_TRACE(c.stored);
        Store("alice", "MusicEnabled", c.stored);
        players.PlayerName = "alice";
        ReadOptions();
        EXPECT_EQ(prefs.MusicEnabled, c.on);
        EXPECT_EQ(prefs.MusicPlayMethod, c.method);
    }
}

TEST_F(CatalogueTest, MusicThatCannotPlayIsStoredAsOffAndAnExistingFileStarts) {
    players.PlayerName = "alice";
    Store("alice", "MusicEnabled", "12");
    Store("alice", "Music", "[none]");
    ReadOptions();  // no music file at all
    // The reading itself corrects the store: 12 becomes 2, which turns the music off and keeps
    // method 2.
    EXPECT_EQ(StoredValue("alice", "MusicEnabled"), "2");
    EXPECT_EQ(music.starts, 0);

    const QString tune = MakeFile("tune.mid");
    // On, with method 1. The file exists this time, so the reading asks for it once.
    Store("alice", "MusicEnabled", "11");
    Store("alice", "Music", tune);
    ReadOptions();
    EXPECT_EQ(music.starts, 1);
    EXPECT_EQ(music.requested, tune);  // asked to play; the empty file itself plays nothing
    // Off while tune.mid is the one music file made, and on in the next reading, after other.mp3
    // has been added.
    EXPECT_FALSE(prefs.MusicFolderMode);
    MakeFile("other.mp3");
    options.MenuReread = true;  // a menu re-read starts nothing
    // Sets the count of starts back to 0, so that the check below speaks for the second reading
    // alone.
    music = {};
    ReadOptions();
    EXPECT_EQ(music.starts, 0);
    EXPECT_TRUE(prefs.MusicFolderMode);
}

TEST_F(CatalogueTest, MissingDevicesSwitchSoundAndMusicOff) {
    // Both preferences are on by default and nothing is stored for alice, so the two false values
    // must come from the missing devices.
    general.MidiPresent = false;
    sound.WavePresent = false;
    players.PlayerName = "alice";
    ReadOptions();
    EXPECT_FALSE(prefs.MusicEnabled);
    EXPECT_FALSE(prefs.SoundEnabled);
}

TEST_F(CatalogueTest, CardBackRules) {
    players.PlayerName = "alice";
    // Back 8 needs its own picture, rumback2.wmf, in the documents folder. Without it the number
    // stays 8 and just the file is replaced.
    Store("alice", "CardPicture", "8");
    ReadOptions();  // no "rumback2.wmf": the shipped own back in its place
    EXPECT_EQ(prefs.CardPicture, 8);
    EXPECT_EQ(prefs.CustomCardFile, ProgramFolder() + "/CardBack/Lirabel.png");

    const QString own = DocsFolder() + "/rumback2.wmf";
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement. That the file exists is enough; its content is not looked at here.
    QFile(own).open(QIODevice::WriteOnly);
    ReadOptions();
    EXPECT_EQ(prefs.CardPicture, 8);
    EXPECT_EQ(prefs.CustomCardFile, own);
}

TEST_F(CatalogueTest, ANewPlayerInheritsAnotherPlayersPreferences) {
    players.PlayerName = "alice";
    ReadOptions();
    prefs.OpponentSkill = 4;
    prefs.MustGin = true;
    SaveOptions();
    // Taken before bob reads anything, to show at the end that inheriting changes neither the
    // names nor the skill stored for alice.
    const QStringList aliceBefore = StoredNames("alice");
    const QString aliceSkill = StoredValue("alice", "OpponentSkill");

    Restart();
    players.PlayerName = "bob";
    // The entry names the player to copy from. The next ReadOptions takes that player's values,
    // stores them under bob and removes the entry, so the copy happens once.
    Store("bob", "InheritPending", "alice");
    ReadOptions();
    EXPECT_EQ(players.PlayerName, "bob");
    EXPECT_EQ(prefs.OpponentSkill, 4);
    EXPECT_TRUE(prefs.MustGin);
    EXPECT_EQ(StoredValue("bob", "OpponentSkill"), "4");
    EXPECT_EQ(StoredValue("bob", "InheritPending"), "<missing>");
    EXPECT_EQ(StoredNames("alice"), aliceBefore);
    EXPECT_EQ(StoredValue("alice", "OpponentSkill"), aliceSkill);

    // The next reading uses bob's own values.
    Store("bob", "OpponentSkill", "1");
    // Alice still holds 4, so a result of 1 shows that her values are no longer consulted.
    ReadOptions();
    EXPECT_EQ(prefs.OpponentSkill, 1);
}

TEST_F(CatalogueTest, InheritingFromNobodyOrABadNameGivesDefaults) {
    // "ghost" has no section, and the other two contain path separators. In each case carol must
    // get the default skill of 2. Alice's 4 is in the store so that "..\\alice" would show up if
    // it were followed to her section.
    for (const char* from : {"ghost", "..\\alice", "a/b"}) {
        SCOPED_TRACE(from);
        Store("alice", "OpponentSkill", "4");
        players.PlayerName = "carol";
        Store("carol", "InheritPending", from);
        ReadOptions();
        EXPECT_EQ(players.PlayerName, "carol");
        EXPECT_EQ(prefs.OpponentSkill, 2);
        // Makes carol a new player again for the next name.
        IniDelete("carol");
    }
}
}  // namespace

namespace {
using RuleWordReadTest = PrefsTest;

TEST_F(RuleWordReadTest, ReadingSetsTheOwnRuleWordFromTheOptionsRead) {
    players.PlayerName = "alice";
    Store("alice", "Oklahoma", "-1");
    Store("alice", "Deal11", "-1");
    // Stored as off because the default is on; a missing value would read as true.
    Store("alice", "NoRediscard", "0");
    Store("alice", "ExtraBoxes", "2");
    ReadOptions();
    // The whole mask is compared, so an extra bit fails as well as a missing one. ExtraBoxes at 2
    // accounts for two of the four bits, ruleExtraBoxes and ruleGinOffBoxes.
    EXPECT_EQ(prefs.OwnRuleMask, ruleOklahoma | ruleDeal11 | ruleExtraBoxes | ruleGinOffBoxes);
}
}  // namespace
