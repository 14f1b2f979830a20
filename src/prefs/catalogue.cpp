/*
 * Holds the table of stored preferences and answers lookups on it. A row ties a stored name to a
 * member of PrefsState and says how the value is typed, defaulted, skipped, placed and limited.
 * Defaults and skip values are kept as descriptions, and PrefValue::Value turns them into real
 * values when PrefDefault or PrefSkip is called, so folders, fonts and music are looked up at that
 * moment. FindPref goes through the rows by name. CatalogueOptions filters them by their rule bits
 * and unpacks the rule word bit that OnlineRule packed into the same number.
 */
#include "prefs/catalogue.h"

#include "media/music.h"
#include "prefs/cardsize.h"
#include "shell/general.h"
#include "table/layout.h"

namespace {

using enum PrefType;
// As a skip value this stands for the row's own default, which PrefSkip looks up. Rows that give a
// number such as 99 for a flag do the opposite: Flag yields only -1 or 0, so the value never
// equals its skip value and is written even when it is the default.
constexpr PrefValue Same = kSkipDefault;
// For rows whose stored value has no single global. PREF cannot name such a row, and each of them
// carries prefOwnRead, because a loop over the table has no member to read into. CatalogueOptions
// finds their parts, if they have any, through kRowParts.
constexpr std::monostate kNoField{};

// Searched for each time the default is asked for, not once at start-up. As the row's skip value
// is Same, the value compared on saving comes from a fresh search too.
IniValue DefaultMusic() { return FindAMidi(); }
// The default is whatever font name the layout holds at the moment of asking, so a caller that
// changes layout.MasterFontName first gets the new name back. The row skips only an empty name,
// not this default.
IniValue MasterFontInForce() { return layout.MasterFontName; }
// Goes with a skip value of 640 instead of Same, so a size equal to this default is still stored.
IniValue DefaultWindowSize() { return DefaultResolution(); }

// A preference whose stored name is its global's name.
#define PREF(global) #global, &PrefsState::global

// name and field, type, default, skip value, panel, read step, save step and place, rules, range.
const PrefRow kCatalogue[] = {
    {PREF(MinState), Integer, Num(0), Num(99), panelGame, 5, 3, 5, prefPlain, 0, 2},
    {PREF(ExitMode), Integer, Num(0), Num(99), panelGame, 5, 3, 6, prefPlain, 0, 2},
    {PREF(HoldWindowPos), Boolean, Flag(false), Same, panelScreen, 6, 6, 1},
    {PREF(CustomBackOffX), Integer, Num(0), Same, panelCardBack, 6, 3, 7, prefPlain, 0},
    {PREF(CustomBackOffY), Integer, Num(0), Same, panelCardBack, 6, 3, 8, prefPlain, 0},
    {PREF(CardLang), Text, Txt("Anglo-American (A/K/Q/J)"), Txt(""), panelCards, 7, 3, 10},
    {PREF(CardBackDesign), Text, Txt("Standard"), Txt(""), panelCardBack, 7, 3, 12},
    {PREF(CardDeckDesign), Text, Txt("Standard"), Txt(""), panelCards, 7, 3, 11},
    {PREF(ShowOpponent), Boolean, Flag(false), Same, panelOpponent, 8, 11, 6, prefOnline},
    {PREF(QuickPeek), Boolean, Flag(false), Same, panelOpponent, 8, 11, 9},
    {PREF(ShowRemaining), Boolean, Flag(false), Same, panelOpponent, 8, 11, 7},
    {PREF(AceCanMeldHigh), Boolean, Flag(false), Same, panelRules, 8, 11, 13, OnlineRule(ruleAceCanMeldHigh) | prefTutorial},
    {PREF(SortBySuit), Boolean, Flag(false), Same, panelPlayer, 8, 11, 14},
    {PREF(NoPlayerSort), Boolean, Flag(false), Same, panelPlayer, 8, 11, 15},
    {PREF(QuickDisplay), Boolean, Flag(false), Same, panelOpponent, 8, 11, 8, prefOnline},
    {PREF(ColorOppMelds), Boolean, Flag(false), Same, panelOpponent, 8, 11, 3},
    {PREF(DeadwoodSelected), Boolean, Flag(false), Same, panelPlayer, 8, 11, 4},
    {PREF(ScoresheetYouMe), Boolean, Flag(false), Same, panelScreen, 9, 7, 14},
    {PREF(ScoresheetNames), Boolean, Flag(true), Num(99), panelScreen, 9, 7, 15},
    {PREF(ShrinkScoresheetNames), Boolean, Flag(true), Num(99), panelScreen, 9, 7, 16},
    {PREF(AutoMouse), Boolean, Flag(false), Same, panelMouse, 9, 11, 16},
    {PREF(AutoDialog), Boolean, Flag(false), Same, panelMouse, 9, 11, 17},
    {PREF(AutoSave), Boolean, Flag(true), Same, panelFrame, 9, 3, 14},
    {PREF(AutoRestore), Boolean, Flag(true), Num(99), panelGame, 9, 11, 18},
    {PREF(AutoResume), Boolean, Flag(true), Num(99), panelGame, 10, 11, 19, prefTop},
    {PREF(NoDragDrop), Boolean, Flag(false), Same, panelMouse, 11, 12, 6},
    {PREF(NoRUSure), Boolean, Flag(false), Same, panelMessages, 11, 3, 15},
    {PREF(NoTurnSave), Boolean, Flag(false), Same, panelPlayer, 11, 12, 7},
    {PREF(SortHighLow), Boolean, Flag(false), Same, panelPlayer, 12, 12, 8},
    {PREF(NoRulesPanel), Boolean, Flag(false), Same, panelScreen, 12, 3, 17},
    {PREF(MonoMouse), Boolean, Flag(false), Same, panelMouse, 12, 14, 1},
    {PREF(NoOnlineMouse), Boolean, Flag(false), Same, panelMouse, 12, 14, 2},
    // Automatic play against itself runs at 500, which is not stored.
    {PREF(AutoPlaySpeed), Integer, Num(1000), Num(500), panelNone, 12, 12, 2, prefPlain, 0, 2000},
    {PREF(DoubleAutoStep), Boolean, Flag(false), Same, panelGame, 12, 12, 1},
    {PREF(LayoffOnGin), Boolean, Flag(false), Same, panelRules, 12, 12, 10, OnlineRule(ruleLayoffOnGin) | prefTutorial},
    {PREF(SeriesScoring), Boolean, Flag(false), Same, panelScoring, 12, 12, 12, OnlineRule(ruleSeriesScoring) | prefTutorial},
    {PREF(HollywoodScoring), Boolean, Flag(false), Same, panelScoring, 12, 12, 13, OnlineRule(ruleHollywoodScoring) | prefTutorial},
    {PREF(HollywoodDoubling), Boolean, Flag(false), Same, panelScoring, 12, 12, 14, OnlineRule(ruleHollywoodDoubling) | prefTutorial},
    {PREF(TournamentSequenceCode), Integer, Num(-1), Num(999), panelDealing, 13, 7, 25, prefOnline | prefTutorial,
     -1, 100},
    {PREF(DoubleSpade), Boolean, Flag(false), Same, panelScoring, 14, 12, 17, OnlineRule(ruleDoubleSpade) | prefTutorial},
    {PREF(NoMultiSelect), Boolean, Flag(false), Same, panelPlayer, 14, 12, 3},
    {PREF(NoAutoMeld), Boolean, Flag(false), Same, panelPlayer, 14, 12, 4},
    // 1 melds of the same rank only (SameRankMeldsOnly), 2 runs only (RunMeldsOnly).
    {"RestrictMelds", kNoField, Integer, Num(0), Num(0), panelRules, 14, 13, 1,
     prefOwnRead | prefOwnSave | OnlineRule(ruleSameRankMeldsOnly) | prefTutorial},
    {PREF(EnableToolbar), Boolean, Flag(true), Same, panelScreen, 15, 6, 14, prefOwnRead},
    {PREF(FullToolbar), Boolean, Flag(false), Same, panelScreen, 16, 6, 15},
    {PREF(LeftToolbar), Boolean, Flag(false), Same, panelScreen, 16, 6, 16},
    {PREF(CardFrame), Boolean, Flag(true), Same, panelCardBack, 16, 7, 9},
    {PREF(ButtonNavigator), Boolean, Flag(false), Num(999), panelFrame, 16, 3, 1},
    {PREF(TwoClubs), Boolean, Flag(false), Same, panelScoring, 16, 12, 18, OnlineRule(ruleTwoClubs) | prefTutorial},
    {PREF(CheckMissedLayoff), Boolean, Flag(false), Same, panelPlayer, 16, 12, 15},
    {PREF(NoTips), Boolean, Flag(false), Same, panelMessages, 16, 12, 16},
    {PREF(NoStartChoice), Boolean, Flag(false), Same, panelRules, 16, 12, 11, OnlineRule(ruleNoStartChoice) | prefTutorial},
    {PREF(VantryGin), Boolean, Flag(false), Same, panelRules, 16, 12, 19, OnlineRule(ruleVantryGin) | prefTutorial},
    {PREF(Oklahoma), Boolean, Flag(false), Same, panelRules, 16, 12, 20, OnlineRule(ruleOklahoma) | prefTutorial},
    {PREF(OklaAceGin), Boolean, Flag(false), Same, panelRules, 16, 12, 21, OnlineRule(ruleOklaAceGin) | prefTutorial},
    {PREF(MustGin), Boolean, Flag(false), Same, panelRules, 16, 12, 22, OnlineRule(ruleMustGin) | prefTutorial},
    {PREF(DoubleGin), Boolean, Flag(false), Same, panelRules, 16, 12, 23, OnlineRule(ruleDoubleGin) | prefTutorial},
    {PREF(No3D), Boolean, Flag(false), Same, panelScreen, 16, 3, 16},
    {PREF(HandwriteScores), Boolean, Flag(false), Same, panelScreen, 16, 7, 8},
    {PREF(NoRediscard), Boolean, Flag(true), Same, panelRules, 16, 7, 20, OnlineRule(ruleNoRediscard) | prefTutorial},
    {PREF(NoDiscardHilite), Boolean, Flag(false), Same, panelOpponent, 16, 11, 1},
    {PREF(NoStockHilite), Boolean, Flag(false), Same, panelOpponent, 16, 11, 2},
    {PREF(NoTakeHilite), Boolean, Flag(false), Same, panelPlayer, 16, 12, 5},
    {PREF(NoStartReminder), Boolean, Flag(false), Same, panelMessages, 16, 7, 22},
    {PREF(QuickDeal), Boolean, Flag(false), Same, panelDealing, 16, 7, 23, prefOnline},
    {PREF(QuietDeal), Boolean, Flag(false), Same, panelDealing, 16, 7, 24},
    {PREF(LoserStarts), Boolean, Flag(true), Same, panelDealing, 16, 7, 21, prefOnline | prefTutorial},
    {PREF(DealIndicator), Boolean, Flag(true), Same, panelDealing, 16, 12, 9},
    {PREF(Deal11), Boolean, Flag(false), Same, panelDealing, 16, 7, 19, OnlineRule(ruleDeal11) | prefTutorial},
    {PREF(ExtraBoxes), Integer, Num(0), Same, panelScoring, 16, 9, 17, OnlineRule(ruleExtraBoxes), 0, 2},
    {PREF(NoBell), Boolean, Flag(false), Same, panelMessages, 16, 7, 18},
    {PREF(NoStatus), Boolean, Flag(false), Same, panelMessages, 16, 7, 17},
    // 99 follows the colour count; the reading turns it into -1 or 0.
    {PREF(TableEffect), Integer, Num(99), Same, panelScreen, 17, 6, 17, prefOwnRead},
    {PREF(MatEffect), Integer, Num(99), Same, panelScreen, 17, 6, 18, prefOwnRead},
    {PREF(TableEffectFile), File, ProgramFile("/Effects/Mahogany.png"), Same, panelScreen, 18, 6, 20},
    {PREF(MatEffectFile), File, ProgramFile("/Effects/GreenCloth.png"), Same, panelScreen, 18, 6, 21},
    {PREF(MasterFontName), Text, Computed(MasterFontInForce), Txt(""), panelScreen, 19, 6, 19, prefOwnRead},
    {PREF(TitlebarScores), Boolean, Flag(false), Same, panelScreen, 20, 7, 11},
    {PREF(StatusScores), Boolean, Flag(false), Same, panelScreen, 20, 7, 12},
    {PREF(DisplayErrorBox), Boolean, Flag(false), Same, panelMessages, 20, 9, 18},
    {PREF(NewGameDealCut), Boolean, Flag(false), Same, panelDealing, 20, 7, 30, prefOnline},
    {PREF(AutoStart), Boolean, Flag(false), Same, panelGame, 20, 3, 13},
    {PREF(StaggerHand), Boolean, Flag(false), Same, panelPlayer, 20, 11, 12},
    {PREF(TrueCorners), Boolean, Flag(true), Num(99), panelCards, 20, 7, 26},
    {PREF(AutoCardBack), Boolean, Flag(true), Same, panelCardBack, 20, 7, 27},
    {PREF(DialogResize), Boolean, Flag(false), Same, panelCards, 20, 7, 28},
    {PREF(DoubleSpread), Boolean, Flag(false), Same, panelCards, 20, 7, 29},
    {PREF(ConfirmDiscard), Boolean, Flag(false), Same, panelPlayer, 20, 11, 10},
    {PREF(CheckMeldableDiscard), Boolean, Flag(false), Same, panelPlayer, 20, 11, 11},
    {PREF(NoCardDrag), Boolean, Flag(false), Same, panelAnimation, 20, 7, 10},
    {PREF(NoAnimation), Boolean, Flag(false), Same, panelAnimation, 20, 7, 1, prefOnline},
    {PREF(NoFlip), Boolean, Flag(false), Same, panelAnimation, 20, 7, 2},
    {PREF(NoSuperSlide), Boolean, Flag(false), Same, panelAnimation, 20, 7, 3},
    {PREF(TrueSlide), Boolean, Flag(false), Same, panelAnimation, 20, 7, 4},
    {PREF(ConstantSpeed), Boolean, Flag(false), Same, panelAnimation, 20, 7, 5},
    {PREF(AnimationRate), Integer, Num(2), Same, panelAnimation, 20, 7, 6, prefPlain, MinAnimationRate,
     MaxAnimationRate},
    {PREF(StandardPointers), Boolean, Flag(false), Same, panelMouse, 20, 7, 7},
    {PREF(SoundEnabled), Boolean, Flag(true), Same, panelSound, 22, 9, 9},
    {PREF(SpeechInterrupt), Boolean, Flag(false), Same, panelSpeech, 22, 9, 10},
    {PREF(SheetScores), Boolean, Flag(true), Num(99), panelScreen, 22, 7, 13},
    {PREF(SpeechRecBeta), Boolean, Flag(false), Num(99), panelMicrophone, 22, 9, 1},
    {PREF(SRConfAct), Boolean, Flag(true), Num(99), panelMicrophone, 22, 9, 2},
    {PREF(SRConfGame), Boolean, Flag(true), Num(99), panelMicrophone, 22, 9, 3},
    {PREF(SRConfDialog), Boolean, Flag(true), Num(99), panelMicrophone, 22, 9, 4},
    {PREF(SRCustGram), Boolean, Flag(false), Num(99), panelMicrophone, 22, 9, 5},
    {PREF(SRCustTrain), Boolean, Flag(false), Num(99), panelMicrophone, 22, 9, 6},
    {PREF(SRSayAgain), Boolean, Flag(false), Num(99), panelMicrophone, 22, 9, 7},
    {PREF(SRBeep), Boolean, Flag(true), Num(99), panelMicrophone, 22, 9, 8},
    {PREF(PointsPerGame), Integer, Num(100), Same, panelScoring, 23, 9, 11, prefPlain, 1},
    {PREF(GameBonusPoints), Integer, Num(100), Same, panelScoring, 23, 9, 12, prefPlain, 0},
    {PREF(LineBonusPoints), Integer, Num(25), Same, panelScoring, 23, 9, 13, prefPlain, 0},
    {PREF(GinBonusPoints), Integer, Num(25), Same, panelScoring, 23, 9, 14, prefPlain, 0},
    {PREF(UndercutBonusPoints), Integer, Num(25), Same, panelScoring, 23, 9, 15, prefPlain, 0},
    {PREF(GinOffBonusPoints), Integer, Num(25), Same, panelScoring, 23, 9, 16, prefPlain, 0},
    // 10 when music is on, plus the play method (MusicPlayMethod).
    {PREF(MusicEnabled), Integer, Num(12), Num(12), panelMusic, 24, 10, 2, prefOwnRead | prefOwnSave, 0, 13},
    {PREF(CardPicture), Integer, Num(1), Same, panelCardBack, 27, 3, 18, prefPlain, 1},
    // The design's own back picture is not stored: it reads back as none, which the reading turns into it again.
    {PREF(CustomCardFile), File, Txt(""), ProgramFile("/CardBack/Lirabel.png"), panelCardBack, 27, 3, 19},
    {PREF(OpponentSkill), Integer, Num(2), Same, panelOpponent, 28, 11, 5, prefPlain, MinOpponentSkill,
     MaxOpponentSkill},
    {PREF(MainTableColor), Colour, Num(DefaultMainTableColor), Same, panelColors, 29, 6, 2},
    {PREF(MatColor), Colour, Num(DefaultMatColor), Same, panelColors, 29, 6, 3},
    {PREF(ScoresheetBackColor), Colour, Num(DefaultScoresheetBackColor), Same, panelColors, 29, 6, 4},
    {PREF(ScoresheetTextColor), Colour, Num(DefaultScoresheetTextColor), Same, panelColors, 29, 6, 5},
    {PREF(ErrorBackColor), Colour, Num(DefaultErrorBackColor), Same, panelColors, 29, 6, 6},
    {PREF(ErrorTextColor), Colour, Num(DefaultErrorTextColor), Same, panelColors, 29, 6, 7},
    {PREF(ScoreWinColor), Colour, Num(DefaultScoreWinColor), Same, panelColors, 29, 6, 8},
    {PREF(ScoreLossColor), Colour, Num(DefaultScoreLossColor), Same, panelColors, 29, 6, 9},
    {PREF(DoubleFlashColor), Colour, Num(DefaultDoubleFlashColor), Same, panelColors, 29, 6, 10},
    {PREF(DialogBackColor), Colour, Num(DefaultDialogBackColor), Same, panelColors, 29, 6, 11},
    {PREF(KnockFlashColor), Colour, Num(DefaultKnockFlashColor), Same, panelColors, 29, 6, 12},
    {PREF(CardHiliteColor), Colour, Num(DefaultCardHiliteColor), Same, panelColors, 29, 6, 13},
    {PREF(SoundEntry), SoundFile, ProgramFile("/Sounds/vrenter.wav"), Same, panelSound, 30, 8, 1},
    {PREF(SoundExit), SoundFile, ProgramFile("/Sounds/vrexit.wav"), Same, panelSound, 30, 8, 2},
    {PREF(SoundGameWin), SoundFile, ProgramFile("/Sounds/vrwngame.wav"), Same, panelSound, 30, 8, 3},
    {PREF(SoundGameLose), SoundFile, ProgramFile("/Sounds/vrlsgame.wav"), Same, panelSound, 30, 8, 4},
    {PREF(SoundRoundWin), SoundFile, ProgramFile("/Sounds/vrwnrnd.wav"), Same, panelSound, 30, 8, 5},
    {PREF(SoundRoundLose), SoundFile, ProgramFile("/Sounds/vrlsrnd.wav"), Same, panelSound, 30, 8, 6},
    {PREF(SoundShuffle), SoundFile, ProgramFile("/Sounds/shuffle.wav"), Same, panelSound, 30, 8, 7},
    {PREF(SoundCardPlace), SoundFile, ProgramFile("/Sounds/card.wav"), Same, panelSound, 30, 8, 8},
    {PREF(SoundKnock), SoundFile, ProgramFile("/Sounds/knock.wav"), Same, panelSound, 30, 8, 9},
    {PREF(SoundWelcome), SoundFile, ProgramFile("/Sounds/welcome.wav"), Same, panelSound, 30, 8, 10},
    {PREF(SoundGoodbye), SoundFile, ProgramFile("/Sounds/goodbye.wav"), Same, panelSound, 30, 8, 11},
    {"Music", &PrefsState::MusicFile, File, Computed(DefaultMusic), Same, panelMusic, 30, 10, 1},
    // -999 until the player chose: the end of start-up turns it on.
    {PREF(ShowTipOfTheDay), Integer, Num(-999), Same, panelNone, 30, 3, 9},
    {PREF(CustomHeight), Integer, Num(0), Same, panelScreen, 31, 3, 2, prefPlain, 0},
    // Written first as the section held it; the window size's own write follows with the global.
    {PREF(CustomWidth), Integer, Num(0), Same, panelScreen, 31, 3, 3, prefKept, 0},
    // The window size code; 640 is never a code, so it is always written.
    {"Resolution", kNoField, Integer, Computed(DefaultWindowSize), Num(640), panelScreen, 32, 4, 1,
     prefOwnRead | prefOwnSave},
    {"LastNonMaxRes", kNoField, Integer, Num(-999), Same, panelNone, 32, 3, 4, prefOwnRead | prefKept},
    // The card size code with its automatic modes (10 follows the window, 20 the largest that fits).
    {"CardSize", kNoField, Integer, Num(2), Num(2), panelCards, 33, 5, 1, prefOwnRead | prefOwnSave},
};

#undef PREF

// The globals of a row without one of its own, read into by its own line of the reading.
struct RowParts {
    // Must match the name of a row in kCatalogue letter for letter. A row without a global that
    // has no entry here, such as Resolution or CardSize, simply yields no options.
    const char* name;
    // The order counts: CatalogueOptions gives the row's own bit to the first part and the next
    // higher bit to the second. Both places must be filled, as both are handed out without a test.
    bool PrefsState::*parts[2];
};
// If the row's bit were 8, SameRankMeldsOnly would go with 8 and RunMeldsOnly with 16. Swapping
// the two members would swap their meaning in the rule word.
const RowParts kRowParts[] = {{"RestrictMelds", {&PrefsState::SameRankMeldsOnly, &PrefsState::RunMeldsOnly}}};

// Undoes the packing of OnlineRule, which stores the position of the bit plus one above the
// PrefRule flags. For bit 4 the position is 2, so 3 is stored as 3 * 256 = 768; with prefOnline
// and prefTutorial added the row holds 816. Here 816 >> 8 gives 3 again, and 1 << 2 gives 4.
int RowRuleBit(const PrefRow& row) {
    // The shift drops the PrefRule flags in the low eight bits. A new flag must therefore stay
    // below 256, or it would be read as part of the bit position.
    const unsigned k = row.rules >> kRuleBitShift;
    // Zero means that the row has no online rule, which is why the position is stored plus one:
    // the lowest bit, at position 0, is kept as 1. Without the test, k - 1 would wrap round and
    // the shift would be undefined.
    return k ? 1 << (k - 1) : 0;
}

}  // namespace

// The order of the tests decides the kind of value. ProgramFile sets text as well, so programFile
// must be tested before text, and number is what remains when nothing else is set. sameAsDefault
// is not looked at here: a value such as kSkipDefault would come out as 0, so skip values have to
// be asked for through PrefSkip.
IniValue PrefValue::Value() const {
    // Nothing is remembered between calls; two calls can give different values if the state behind
    // the function has changed.
    if (computed) return computed();
    // The paths in the table begin with a slash, so the folder and the path are joined with
    // nothing between them. They are read as Latin-1, unlike the plain texts below.
    if (programFile) return ProgramFolder() + QString::fromLatin1(text);
    // Tests the pointer, not the length: Txt("") has a pointer and gives an empty text, whereas
    // Num leaves it null and goes on to the number. Rows that skip an empty text depend on this.
    if (text) return QString::fromUtf8(text);
    // Flags come out here too, as -1 for on and 0 for off, the form in which a Boolean is stored.
    return number;
}

// The span looks straight into the static table, so it and pointers to its rows stay valid for as
// long as the program runs. Nothing is copied.
std::span<const PrefRow> PrefsCatalogue() { return kCatalogue; }

// Compares with the stored name, case included. The music file is found as "Music", not as
// MusicFile, and "cardsize" does not find CardSize.
const PrefRow* FindPref(const QString& name) {
    // The loop variable has to be a reference: the address returned must be that of the table's
    // row, not of a copy that ends with the loop. The first match wins, so a stored name must not
    // appear in two rows.
    for (const PrefRow& row : kCatalogue)
        if (name == QLatin1String(row.name)) return &row;
    // An unknown name is an ordinary result, so the caller has to test for it before using the
    // row.
    return nullptr;
}

// Goes by the kind of member in the field, not by the row's PrefType. A bool or int member gives
// one option, a row without a global gives one for each part listed in kRowParts, and a QString
// member matches no branch and is passed over.
std::vector<RuleOption> CatalogueOptions(unsigned rules) {
    std::vector<RuleOption> out;
    for (const PrefRow& row : kCatalogue) {
        // Every requested flag must be present, not just one of them. Asked for prefOnline |
        // prefTutorial (48), QuickDeal with prefOnline alone leaves 16 and is dropped, while
        // LoserStarts has both and stays. With 0 the two sides are equal for every row, so none is
        // dropped; a plain non-zero test would drop them all.
        if ((row.rules & rules) != rules) continue;
        // Can be 0 for a row that passed the filter: QuickDeal is marked prefOnline but not made
        // with OnlineRule, so it is listed without a bit. A caller building the rule word must
        // expect that.
        const int bit = RowRuleBit(row);
        if (const auto* b = std::get_if<bool PrefsState::*>(&row.field)) {
            out.push_back({&row, *b, bit});
        } else if (const auto* i = std::get_if<int PrefsState::*>(&row.field)) {
            // Only the lower bit is handed over for a number. ExtraBoxes also uses the next bit
            // for the value 2, so the caller has to derive that one from the int member itself.
            out.push_back({&row, *i, bit});
        } else if (std::holds_alternative<std::monostate>(row.field)) {
            // Turns one stored value into two separate bool options, so that callers can treat the
            // parts like the flags of other rows. Both options point to the same row.
            for (const RowParts& p : kRowParts) {
                // Both names are wrapped so that their characters are compared; a bare == on the
                // two char pointers would compare addresses.
                if (QLatin1String(p.name) != QLatin1String(row.name)) continue;
                out.push_back({&row, p.parts[0], bit});
                // A row without a rule bit has 0 here, and 0 shifted is still 0, so its second
                // part does not gain a bit by accident.
                out.push_back({&row, p.parts[1], bit << 1});
            }
        }
    }
    // A new list on each call, in table order. The row pointers in it outlive the list, because
    // they point into the static table.
    return out;
}

// For a row made with Computed, the answer holds only for the moment of the call. Take it again
// when needed instead of keeping it.
IniValue PrefDefault(const PrefRow& row) { return row.def.Value(); }

// sameAsDefault is settled here because a PrefValue cannot see the row it belongs to.
// GinBonusPoints has the default 25 and the skip value Same, so 25 is skipped; CustomCardFile has
// an empty default but skips the path of the Lirabel picture. A row's default must never be
// kSkipDefault itself, since nothing resolves it there.
IniValue PrefSkip(const PrefRow& row) { return row.skip.sameAsDefault ? row.def.Value() : row.skip.Value(); }
