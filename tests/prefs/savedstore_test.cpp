// The settings store as saving leaves it, compared byte for byte with the text recorded for the same players: a
// change to how the catalogue is read or written that alters any name, value or order shows here.
#include "prefs_fixture.h"

#include "savedstore_expected.h"

namespace {

// Each test brings the store into a known state through the real reading and saving, then compares
// the whole export with one recorded text. An intended change to what is saved therefore needs a
// new recording, while any other difference is a regression.
class SavedStoreTest : public PrefsTest {
protected:
    // The export text with the folders that differ between runs named instead.
    static QString StoreText() {
        QString text = RegistryExportText();
        // The program folder is replaced before the home folder. If it lies inside home, the other
        // order would alter its path first and this replacement would no longer match.
        text.replace(ProgramFolder(), QStringLiteral("<program>"));
        text.replace(QDir::homePath(), QStringLiteral("<home>"));
        // Only an entry holding the font now in use is replaced; a name chosen by the player, such
        // as "Golden Font", stays in the text and is compared.
        text.replace(QStringLiteral("\"MasterFontName\"=\"") + layout.MasterFontName + QLatin1Char('"'),
                     QStringLiteral("\"MasterFontName\"=\"<font>\""));
        // With plain line feeds the recorded texts can be written as ordinary string literals.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text;
    }

    // Every value of the catalogue away from its default, the kept values stored beforehand.
    void OwnValues() {
        // A field left at its default would not appear in the store, so a new option needs a line
        // here with another value or the recording says nothing about it. Call this after
        // ReadOptions, which would otherwise overwrite it all.
        PrefsState& p = prefs;
        p.MinState = 1;
        p.ExitMode = 2;
        p.AutoSave = false;
        p.AutoRestore = false;
        p.AutoResume = false;
        p.AutoPlaySpeed = 1400;
        p.DoubleAutoStep = true;
        p.AutoStart = true;
        p.ButtonNavigator = true;
        p.NewGameDealCut = true;
        p.LoserStarts = false;
        p.TournamentSequenceCode = 7;
        p.QuickDeal = true;
        p.QuietDeal = true;
        p.DealIndicator = false;
        p.Deal11 = true;
        p.NoStartChoice = true;
        p.NoRediscard = false;
        p.AceCanMeldHigh = true;
        p.RunMeldsOnly = true;
        p.Oklahoma = true;
        p.OklaAceGin = true;
        p.DoubleGin = true;
        p.VantryGin = true;
        p.MustGin = true;
        p.LayoffOnGin = true;
        p.HollywoodScoring = true;
        p.HollywoodDoubling = true;
        p.SeriesScoring = true;
        p.ExtraBoxes = 2;
        p.TwoClubs = true;
        p.DoubleSpade = true;
        // The six point values all differ, so two rows that swapped their fields would show in the
        // text.
        p.PointsPerGame = 250;
        p.GameBonusPoints = 150;
        p.LineBonusPoints = 40;
        p.GinBonusPoints = 30;
        p.UndercutBonusPoints = 20;
        p.GinOffBonusPoints = 10;
        p.NoPlayerSort = true;
        p.SortBySuit = true;
        p.SortHighLow = true;
        p.StaggerHand = true;
        p.DeadwoodSelected = true;
        p.ConfirmDiscard = true;
        p.CheckMeldableDiscard = true;
        p.CheckMissedLayoff = true;
        p.NoMultiSelect = true;
        p.NoAutoMeld = true;
        p.NoTurnSave = true;
        p.NoTakeHilite = true;
        p.OpponentSkill = 4;
        p.ShowOpponent = true;
        p.ShowRemaining = true;
        p.QuickPeek = true;
        p.QuickDisplay = true;
        p.NoDiscardHilite = true;
        p.NoStockHilite = true;
        p.ColorOppMelds = true;
        p.AutoMouse = true;
        p.AutoDialog = true;
        p.NoDragDrop = true;
        p.StandardPointers = true;
        p.MonoMouse = true;
        p.NoOnlineMouse = true;
        p.SpeechRecBeta = true;
        p.SRConfAct = false;
        p.SRConfGame = false;
        p.SRConfDialog = false;
        p.SRCustGram = true;
        p.SRCustTrain = true;
        p.SRSayAgain = true;
        p.SRBeep = false;
        p.NoAnimation = true;
        p.NoFlip = true;
        p.NoCardDrag = true;
        p.NoSuperSlide = true;
        p.TrueSlide = true;
        p.ConstantSpeed = true;
        p.AnimationRate = 5;
        p.DisplayErrorBox = true;
        p.NoStatus = true;
        p.NoStartReminder = true;
        p.NoBell = true;
        p.NoRUSure = true;
        p.NoTips = true;
        p.HoldWindowPos = true;
        p.EnableToolbar = false;
        p.FullToolbar = true;
        p.LeftToolbar = true;
        p.TableEffect = 0;
        p.MatEffect = -1;
        // Files named in the preferences really exist, though empty, so a check for a missing file
        // does not replace the name during the reading back.
        p.TableEffectFile = MakeFile("table.png");
        p.MatEffectFile = MakeFile("mat.png");
        p.No3D = true;
        p.NoRulesPanel = true;
        p.TitlebarScores = true;
        p.StatusScores = true;
        p.SheetScores = false;
        p.HandwriteScores = true;
        p.ScoresheetYouMe = true;
        p.ScoresheetNames = false;
        p.ShrinkScoresheetNames = false;
        p.MasterFontName = "Golden Font";
        p.CustomHeight = 700;
        p.CustomWidth = 900;
        // The RGB colours run through 1 to 33 without repeating a number, so a swapped colour or a
        // swapped channel is visible.
        p.MainTableColor = RGBColor(1, 2, 3);
        p.MatColor = RGBColor(4, 5, 6);
        p.ScoresheetBackColor = RGBColor(7, 8, 9);
        // One colour goes through SystemColor, so the recording covers that kind of value beside
        // the RGB ones.
        p.ScoresheetTextColor = SystemColor(5);
        p.ErrorBackColor = RGBColor(10, 11, 12);
        p.ErrorTextColor = RGBColor(13, 14, 15);
        p.ScoreWinColor = RGBColor(16, 17, 18);
        p.ScoreLossColor = RGBColor(19, 20, 21);
        p.DoubleFlashColor = RGBColor(22, 23, 24);
        p.DialogBackColor = RGBColor(25, 26, 27);
        p.KnockFlashColor = RGBColor(28, 29, 30);
        p.CardHiliteColor = RGBColor(31, 32, 33);
        p.TrueCorners = false;
        p.DoubleSpread = true;
        p.DialogResize = true;
        p.CardLang = "Continental (R/D/V)";
        // This design exists only because the fixture's SetUp copied the Standard layouts under
        // the name Classic.
        p.CardDeckDesign = "Classic *";
        p.CardBackDesign = "Classic *";
        p.CardPicture = 3;
        p.CustomCardFile = MakeFile("back.wmf");
        p.CustomBackOffX = 5;
        p.CustomBackOffY = 7;
        p.CardFrame = false;
        p.AutoCardBack = false;
        p.SoundEnabled = false;
        p.SpeechInterrupt = true;
        p.SoundEntry = MakeFile("entry.wav");
        // One sound is left empty among the named files, so saving meets that case too.
        p.SoundExit = "";
        p.SoundGameWin = MakeFile("gamewin.wav");
        p.SoundGameLose = MakeFile("gamelose.wav");
        p.SoundRoundWin = MakeFile("roundwin.wav");
        p.SoundRoundLose = MakeFile("roundlose.wav");
        p.SoundShuffle = MakeFile("shuffle.wav");
        p.SoundCardPlace = MakeFile("card.wav");
        p.SoundKnock = MakeFile("knock.wav");
        p.SoundWelcome = MakeFile("welcome.wav");
        p.SoundGoodbye = MakeFile("goodbye.wav");
        p.MusicEnabled = false;
        p.MusicPlayMethod = 3;
        p.MusicFile = MakeFile("tune.mid");
        p.ShowTipOfTheDay = 0;
        // The store says 812 while memory says 900, so the recorded text shows which of the two
        // stands after a save. The two names below have no field set here and are planted straight
        // in the store.
        Store("alice", "CustomWidth", "812");
        Store("alice", "LastNonMaxRes", "768");
        Store("alice", "LastMainLeft", "300");
        // Resolution and card size are kept outside prefs, in state of their own, so they are
        // changed through their own calls and fields.
        SwitchToRes1024();
        SelectCardSize(3);
        cardsize.CardAutoSize = true;
    }
    // A fresh process reading the store again.
    void ReadAgain() {
        // Restart clears the store, options and preferences; layout, card size and menus are
        // cleared here as well, so that nothing from the first save can hide a value the reading
        // missed. The player's name stays and selects the section to read.
        Restart();
        layout = {};
        // Clearing layout also wiped the screen figures from SetUp, and the reading must see the
        // same screen as before.
        layout.screenHeight = 768;
        layout.MaxScreenRes = 1280;
        cardsize = {};
        menus = {};
        ReadOptions();
    }
};

TEST_F(SavedStoreTest, OwnValuesSavedReadAndSavedAgain) {
    players.PlayerName = "alice";
    // The new player is read first, so the rest of the program's state is what a reading leaves
    // and not what the reset left.
    ReadOptions();
    OwnValues();
    SaveOptions();
    EXPECT_EQ(StoreText(), QString::fromUtf8(kOwnValuesSaved));

    // Read back and saved again; the backup copies the same into the pre-safe section.
    ReadAgain();
    // Saving straight after the reading exposes any value that does not survive the round trip: it
    // would be written differently or not at all.
    SaveOptions();
    BackupPrefs();
    // This text has a recording of its own because the backup adds the pre-safe section to the
    // export.
    EXPECT_EQ(StoreText(), QString::fromUtf8(kOwnValuesSavedAgain));
}

// Three players share one store and one comparison at the end, so the recording also shows that
// reading or saving one player leaves the others' sections alone.
TEST_F(SavedStoreTest, DefaultsOddStoredValuesAndSafeMode) {
    // A new player at the defaults.
    players.PlayerName = "bob";
    // Nothing is changed between reading and saving, so bob's section shows what is stored for a
    // player who never touched a setting.
    ReadOptions();
    SaveOptions();
    // Stored values out of range, in other forms or unreadable, read and saved.
    const char* stored[][2] = {
        {"OpponentSkill", "9"},     {"AnimationRate", "0"},     {"MinState", "7"},
        {"ExitMode", "x"},          {"ExtraBoxes", "3"},        {"AutoPlaySpeed", "99999"},
        {"TournamentSequenceCode", "0"}, {"PointsPerGame", "40"}, {"GameBonusPoints", "-5"},
        {"MustGin", "True"},        {"DoubleGin", "junk"},      {"AutoSave", "7"},
        {"NoBell", "False"},        {"MainTableColor", "green"}, {"MatColor", "255"},
        {"ScoresheetTextColor", "-2147483643"}, {"TableEffect", "5"}, {"MatEffect", "-1"},
        {"CardPicture", "0"},       {"MusicEnabled", "-3"},     {"ShowTipOfTheDay", "4"},
        {"CardSize", " 1"},         {"RestrictMelds", "3"},     {"CustomHeight", "-4"},
        {"CustomBackOffX", "-1"},   {"SoundKnock", "[none]"},   {"CardLang", "  Continental (R/D/V)  "},
        {"Resolution", "2"},        {"SRBeep", "0"},
    };
    // The values go in as raw text, past the checks of the normal saving. A skill of "9" or an
    // exit mode of "x" thus reaches the reading just as a damaged or edited store would hold it.
    for (const auto& s : stored) Store("carol", s[0], s[1]);
    players.PlayerName = "carol";
    ReadOptions();
    // Saving makes the result of the reading visible: the export then shows what became of each
    // odd value, whether corrected, rewritten in the usual form or dropped.
    SaveOptions();
    // Safe mode: the forced values are stored at the end of the reading.
    Store("dave", "EnableToolbar", "-1");
    Store("dave", "SpeechRecBeta", "-1");
    Store("dave", "TableEffect", "-1");
    Store("dave", "CardSize", "23");
    // The flag goes up only now, since bob and carol must be read without the overrides. It is set
    // directly, so no question or notice is involved.
    options.SafeModeActive = true;
    players.PlayerName = "dave";
    // No save follows for dave; what the export shows of the forced values was written by the
    // reading itself.
    ReadOptions();
    EXPECT_EQ(StoreText(), QString::fromUtf8(kDefaultsOddAndSafe));
}

}  // namespace
