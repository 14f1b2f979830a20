#include "prefs/options.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

#include "game/gamestate.h"
#include "platform/savefile.h"
#include "game/scoring/players.h"
#include "game/scoring/scoring.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/onlineprefs.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/registry.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/config.h"
#include "prefs/prefs.h"
#include "shell/diagnostic.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimages.h"
#include "table/images/colorset.h"
#include "table/layout.h"
#include "ui/menus.h"

OptionsState options;

namespace {

// The splash form while start-up runs.
// Hides the splash for a question; true when it was showing, so it comes back afterwards.
bool SplashHide() {
    if (!intro.SplashShowing) return false;
    UnloadSplash();
    return true;
}
void SplashShowAgain() { ShowSplash(); }
void SplashLabel(const QString& text) {
    if (intro.SplashShowing) SetSplashProgress(text);
}

// The text of a raw read: the stored value, or the default's text when it is missing.
QString RawRead(const QString& section, const QString& name, const QString& def) {
    const QString path = ResolveSection(kBaseSection, section);
    CheckWhichRegSect(path);
    // There is no older settings store on this system: the legacy location reads as missing, so a section
    // without a key of its own gives the defaults. A key created since the check is read at once.
    return RegistryRead(path, name, def);
}

// A number as the readers accept it: decimal in the C locale, surrounding blanks allowed.
bool ParseNumber(const QString& text, double& out) {
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Only plain decimal numbers: no hexadecimal, no infinities.
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
              c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    out = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(out);
}

// Texts compare for the skip rule lower-cased and trimmed: case and surrounding blanks do not count.
bool SameSkipText(const QString& value, const QString& skip) {
    return value.toLower().trimmed() == skip.toLower().trimmed();
}

}  // namespace

QString IniValue::Text() const {
    switch (kind_) {
        case Kind::Number: return NumberText(number_);
        case Kind::Text: return text_;
        case Kind::Unset: break;
    }
    return {};
}

bool IniSame(const IniValue& a, const IniValue& b) {
    using K = IniValue::Kind;
    const bool aNum = a.kind_ != K::Text, bNum = b.kind_ != K::Text;
    if (aNum && bNum) return a.number_ == b.number_;
    if (!aNum && !bNum) return a.text_ == b.text_;
    if (a.kind_ == K::Unset) return b.text_.isEmpty();
    if (b.kind_ == K::Unset) return a.text_.isEmpty();
    return a.Text() == b.Text();
}

bool IsShutdownMarker(const QString& section) {
    return section.toLower() == kShutdownMarker.toLower();
}

QString ResolveSection(const QString& base, const QString& section) {
    return Guard(
        "Options:ResolveSection",
        [&] {
            if (section.isEmpty()) return QString();
            if (section == base) return base;
            return base + QLatin1Char('\\') + section;
        },
        base, section);
}

void CheckWhichRegSect(const QString& keyPath) {
    Guard(
        "Options:CheckWhichRegSect",
        [&] {
            if (keyPath == options.LastCheckedSection) return;
            options.LastCheckedSection = keyPath;
            options.UseLegacySettings = !RegistryExists(keyPath);
        },
        keyPath);
}

QString IniReadString(const QString& section, const QString& name, const QString& def) {
    return Guard(
        "Options:IniReadString", [&] { return RawRead(section, name, def).trimmed(); }, section, name, def);
}

int IniReadInteger(const QString& section, const QString& name, int def) {
    try {
        const QString raw = RawRead(section, name, QString::number(def)).trimmed();
        double v = 0;
        if (ParseNumber(raw, v)) {
            const double r = std::nearbyint(v);  // halves to even
            if (r < -32768.0 || r > 32767.0) return def;
            return static_cast<int>(r);
        }
        if (raw.left(4) == QLatin1String("True")) return -1;
        return 0;  // "False", empty and any other text
    } catch (...) {
        return 0;
    }
}

bool IniReadBool(const QString& section, const QString& name, bool def) {
    return IniReadInteger(section, name, def ? -1 : 0) == -1;
}

int IniReadLong(const QString& section, const QString& name, int def) {
    try {
        const QString raw = RawRead(section, name, QString::number(def));
        double v = 0;
        if (!ParseNumber(raw, v)) return 0;
        const double r = std::nearbyint(v);
        if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
            return def;
        return static_cast<int>(r);
    } catch (...) {
        return 0;
    }
}

QString IniReadFilename(const QString& section, const QString& name, const QString& def) {
    try {
        QString text = RawRead(section, name, def).trimmed();
        if (text == QLatin1String("[none]")) return {};
        if (!FileExists(text) && PathFile(text) != QLatin1String("[none]")) {
            text = def;
            if (!FileExists(text)) return {};
        }
        return text;
    } catch (...) {
        return {};
    }
}

void IniWrite(const QString& section, const QString& name, const IniValue& value, const IniValue& skip) {
    Guard(
        "Options:IniWrite",
        [&] {
            if (IsShutdownMarker(section) || IniSame(value, skip)) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name, value.Text());
        },
        section, name, value.Text(), skip.Text());
}

void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip) {
    Guard(
        "Options:IniWriteString",
        [&] {
            if (IsShutdownMarker(section)) return;
            if (SameSkipText(value, skip)) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name, value);
        },
        section, name, value, skip);
}

void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip) {
    Guard(
        "Options:IniWriteSoundFile",
        [&] {
            // The marker holds here too, or a save after it would leave a section named after the marker.
            if (IsShutdownMarker(section)) return;
            if (SameSkipText(value, skip)) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name,
                          value.isEmpty() ? QStringLiteral("[none]") : value);
        },
        section, name, value, skip);
}

void IniDelete(const QString& section) {
    try {
        const QString path = ResolveSection(kBaseSection, section);
        CheckWhichRegSect(path);
        // There is no older store whose section could be meant: the own key is deleted, even when it was
        // created after the section was last tested.
        RegistryDelete(path);
    } catch (...) {
    }
}

void IniDeleteValue(const QString& base, const QString& section, const QString& name) {
    try {
        const QString path = base + QLatin1Char('\\') + section;
        CheckWhichRegSect(path);
        RegistryDeleteValue(path, name);
    } catch (...) {
    }
}

QString DefaultSoundFile(const QString& fileName) {
    return ProgramFolder() + QStringLiteral("/Sounds/") + fileName;
}

int FinalDiscardRule() { return (prefs.MustGin && !prefs.DoubleGin) ? 1 : 0; }

// ---------------------------------------------------------------- the preference catalogue

namespace {

std::optional<QString> Stored(const QString& section, const QString& name) {
    const QString path = ResolveSection(kBaseSection, section);
    CheckWhichRegSect(path);
    return RegistryRead(path, name);
}

// A 16-bit value within lo..hi; a missing, non-numeric or out-of-range stored value gives the default.
int ReadInt(const QString& section, const QString& name, int def, int lo = -32768, int hi = 32767) {
    const std::optional<QString> raw = Stored(section, name);
    if (!raw) return def;
    const QString t = raw->trimmed();
    int v = def;
    double d = 0;
    if (ParseNumber(t, d)) v = IniReadInteger(section, name, def);
    else if (t.left(4) == QLatin1String("True")) v = -1;
    else if (t.left(5) == QLatin1String("False")) v = 0;
    else return def;
    return (v < lo || v > hi) ? def : v;
}

bool ReadBool(const QString& section, const QString& name, bool def) {
    return ReadInt(section, name, def ? -1 : 0, -1, 0) == -1;
}

// A colour: red + 256 * green + 65536 * blue, or a system colour index with the top bit set.
int ReadColor(const QString& section, const QString& name, int def) {
    const std::optional<QString> raw = Stored(section, name);
    if (!raw) return def;
    double d = 0;
    if (!ParseNumber(*raw, d)) return def;
    const int v = IniReadLong(section, name, def);
    const bool rgb = v >= 0 && v <= 0xFFFFFF;
    const bool system = v < 0 && (static_cast<unsigned>(v) & 0x7FFFFFFFu) <= 30u;
    return (rgb || system) ? v : def;
}

QString CardBackFolderFile(const QString& file) { return ProgramFolder() + QStringLiteral("/CardBack/") + file; }

// The sound effects in their read and save order; their default files are DefaultPrefs' own.
struct SoundSlot {
    const char* name;
    QString PrefsState::*field;
};
const SoundSlot kSounds[] = {
    {"SoundEntry", &PrefsState::SoundEntry},
    {"SoundExit", &PrefsState::SoundExit},
    {"SoundGameWin", &PrefsState::SoundGameWin},
    {"SoundGameLose", &PrefsState::SoundGameLose},
    {"SoundRoundWin", &PrefsState::SoundRoundWin},
    {"SoundRoundLose", &PrefsState::SoundRoundLose},
    {"SoundShuffle", &PrefsState::SoundShuffle},
    {"SoundCardPlace", &PrefsState::SoundCardPlace},
    {"SoundKnock", &PrefsState::SoundKnock},
    {"SoundWelcome", &PrefsState::SoundWelcome},
    {"SoundGoodbye", &PrefsState::SoundGoodbye},
};

struct ColorSlot {
    const char* name;
    int PrefsState::*field;
    int def;
};
const ColorSlot kColors[] = {
    {"MainTableColor", &PrefsState::MainTableColor, DefaultMainTableColor},
    {"MatColor", &PrefsState::MatColor, DefaultMatColor},
    {"ScoresheetBackColor", &PrefsState::ScoresheetBackColor, DefaultScoresheetBackColor},
    {"ScoresheetTextColor", &PrefsState::ScoresheetTextColor, DefaultScoresheetTextColor},
    {"ErrorBackColor", &PrefsState::ErrorBackColor, DefaultErrorBackColor},
    {"ErrorTextColor", &PrefsState::ErrorTextColor, DefaultErrorTextColor},
    {"ScoreWinColor", &PrefsState::ScoreWinColor, DefaultScoreWinColor},
    {"ScoreLossColor", &PrefsState::ScoreLossColor, DefaultScoreLossColor},
    {"DoubleFlashColor", &PrefsState::DoubleFlashColor, DefaultDoubleFlashColor},
    {"DialogBackColor", &PrefsState::DialogBackColor, DefaultDialogBackColor},
    {"KnockFlashColor", &PrefsState::KnockFlashColor, DefaultKnockFlashColor},
    {"CardHiliteColor", &PrefsState::CardHiliteColor, DefaultCardHiliteColor},
};

// Puts PlayerName back however the reading ends.
struct PlayerNameKeeper {
    QString name;
    bool active = false;
    ~PlayerNameKeeper() {
        if (active) players.PlayerName = name;
    }
};

// Steps 1 to 42 of the reading.
void ReadCatalogue(PlayerNameKeeper& keeper) {
    PrefsState& o = prefs;
    const PrefsState d = DefaultPrefs();
    const bool safe = options.SafeModeActive;

    // 1
    if (!options.MenuReread) {
        SetPlayStatus(psNoRound);
        SetPlayerStagger(100);
    }
    // 2: a new player takes over another player's preferences.
    const QString own = players.PlayerName;
    const QString inherit = IniReadString(own, QStringLiteral("InheritPending"), QString());
    if (!inherit.isEmpty() && ValidPlayerName(inherit)) {
        keeper.name = own;
        keeper.active = true;
        players.PlayerName = inherit;
    }
    const QString P = players.PlayerName;
    // 3: marks the backup of the player in force (never the player inherited from).
    if (safe) IniWrite(own + QStringLiteral("-PreSafe"), QStringLiteral("PreSafeActive"), 1, -999);
    // 4
    options.PreSafeRestorePending =
        IniReadInteger(own + QStringLiteral("-PreSafe"), QStringLiteral("PreSafeActive"), -999) == 1;
    menus.menusaferestore = options.PreSafeRestorePending;
    // 5
    o.MinState = ReadInt(P, "MinState", d.MinState, 0, 2);
    o.ExitMode = ReadInt(P, "ExitMode", d.ExitMode, 0, 2);
    menus.menuTerminate = o.ExitMode != 0;
    // 6
    o.HoldWindowPos = ReadBool(P, "HoldWindowPos", d.HoldWindowPos);
    o.CustomBackOffX = ReadInt(P, "CustomBackOffX", d.CustomBackOffX, 0);
    o.CustomBackOffY = ReadInt(P, "CustomBackOffY", d.CustomBackOffY, 0);
    o.BackOffX = o.CustomBackOffX;
    o.BackOffY = o.CustomBackOffY;
    // 7
    o.CardLang = IniReadString(P, "CardLang", d.CardLang);
    o.CardBackDesign = IniReadString(P, "CardBackDesign", d.CardBackDesign);
    o.CardDeckDesign = IniReadString(P, "CardDeckDesign", d.CardDeckDesign);
    // 8
    o.ShowOpponent = ReadBool(P, "ShowOpponent", d.ShowOpponent);
    o.QuickPeek = ReadBool(P, "QuickPeek", d.QuickPeek);
    o.ShowRemaining = ReadBool(P, "ShowRemaining", d.ShowRemaining);
    o.AceCanMeldHigh = ReadBool(P, "AceCanMeldHigh", d.AceCanMeldHigh);
    o.SortBySuit = ReadBool(P, "SortBySuit", d.SortBySuit);
    o.NoPlayerSort = ReadBool(P, "NoPlayerSort", d.NoPlayerSort);
    o.QuickDisplay = ReadBool(P, "QuickDisplay", d.QuickDisplay);
    o.ColorOppMelds = ReadBool(P, "ColorOppMelds", d.ColorOppMelds);
    o.DeadwoodSelected = ReadBool(P, "DeadwoodSelected", d.DeadwoodSelected);
    config.deadwoodBox = o.DeadwoodSelected ? 1 : 0;
    // 9
    o.ScoresheetYouMe = ReadBool(P, "ScoresheetYouMe", d.ScoresheetYouMe);
    o.ScoresheetNames = ReadBool(P, "ScoresheetNames", d.ScoresheetNames);
    o.ShrinkScoresheetNames = ReadBool(P, "ShrinkScoresheetNames", d.ShrinkScoresheetNames);
    o.AutoMouse = ReadBool(P, "AutoMouse", d.AutoMouse);
    o.AutoDialog = ReadBool(P, "AutoDialog", d.AutoDialog);
    o.AutoSave = ReadBool(P, "AutoSave", d.AutoSave);
    o.AutoRestore = ReadBool(P, "AutoRestore", d.AutoRestore);
    // 10
    o.AutoResume = ReadBool(kBaseSection, "AutoResume", d.AutoResume);
    // 11
    o.NoDragDrop = ReadBool(P, "NoDragDrop", d.NoDragDrop);
    o.NoRUSure = ReadBool(P, "NoRUSure", d.NoRUSure);
    o.NoTurnSave = ReadBool(P, "NoTurnSave", d.NoTurnSave);
    menus.menuReturnTurn = !o.NoTurnSave;
    // 12
    o.SortHighLow = ReadBool(P, "SortHighLow", d.SortHighLow);
    o.NoRulesPanel = ReadBool(P, "NoRulesPanel", d.NoRulesPanel);
    o.MonoMouse = ReadBool(P, "MonoMouse", d.MonoMouse);
    o.NoOnlineMouse = ReadBool(P, "NoOnlineMouse", d.NoOnlineMouse);
    o.AutoPlaySpeed = ReadInt(P, "AutoPlaySpeed", d.AutoPlaySpeed, 0, 2000);
    o.DoubleAutoStep = ReadBool(P, "DoubleAutoStep", d.DoubleAutoStep);
    o.LayoffOnGin = ReadBool(P, "LayoffOnGin", d.LayoffOnGin);
    o.SeriesScoring = ReadBool(P, "SeriesScoring", d.SeriesScoring);
    o.HollywoodScoring = ReadBool(P, "HollywoodScoring", d.HollywoodScoring);
    o.HollywoodDoubling = ReadBool(P, "HollywoodDoubling", d.HollywoodDoubling);
    o.ScoringType = ScoringTypeOf(o.HollywoodScoring, o.SeriesScoring);
    // 13: 0 and any value outside 1..100 mean no tournament dealing.
    o.TournamentSequenceCode = ReadInt(P, "TournamentSequenceCode", d.TournamentSequenceCode, -1, 100);
    if (o.TournamentSequenceCode == 0) o.TournamentSequenceCode = -1;
    CheckGameMenu();
    // 14
    o.DoubleSpade = ReadBool(P, "DoubleSpade", d.DoubleSpade);
    o.NoMultiSelect = ReadBool(P, "NoMultiSelect", d.NoMultiSelect);
    o.NoAutoMeld = ReadBool(P, "NoAutoMeld", d.NoAutoMeld);
    {
        const int restrict = ReadInt(P, "RestrictMelds", 0);
        o.SameRankMeldsOnly = restrict == 1;
        o.RunMeldsOnly = restrict == 2;
    }
    // 15
    o.EnableToolbar = safe ? false : ReadBool(P, "EnableToolbar", d.EnableToolbar);
    menus.menuenabletoolbar = o.EnableToolbar;
    // 16
    o.FullToolbar = ReadBool(P, "FullToolbar", d.FullToolbar);
    o.LeftToolbar = ReadBool(P, "LeftToolbar", d.LeftToolbar);
    o.CardFrame = ReadBool(P, "CardFrame", d.CardFrame);
    o.ButtonNavigator = ReadBool(P, "ButtonNavigator", d.ButtonNavigator);
    o.TwoClubs = ReadBool(P, "TwoClubs", d.TwoClubs);
    o.CheckMissedLayoff = ReadBool(P, "CheckMissedLayoff", d.CheckMissedLayoff);
    o.NoTips = ReadBool(P, "NoTips", d.NoTips);
    o.NoStartChoice = ReadBool(P, "NoStartChoice", d.NoStartChoice);
    o.VantryGin = ReadBool(P, "VantryGin", d.VantryGin);
    o.Oklahoma = ReadBool(P, "Oklahoma", d.Oklahoma);
    o.OklaAceGin = ReadBool(P, "OklaAceGin", d.OklaAceGin);
    o.MustGin = ReadBool(P, "MustGin", d.MustGin);
    o.DoubleGin = ReadBool(P, "DoubleGin", d.DoubleGin);
    o.No3D = ReadBool(P, "No3D", d.No3D);
    o.HandwriteScores = ReadBool(P, "HandwriteScores", d.HandwriteScores);
    o.NoRediscard = ReadBool(P, "NoRediscard", d.NoRediscard);
    o.NoDiscardHilite = ReadBool(P, "NoDiscardHilite", d.NoDiscardHilite);
    o.NoStockHilite = ReadBool(P, "NoStockHilite", d.NoStockHilite);
    o.NoTakeHilite = ReadBool(P, "NoTakeHilite", d.NoTakeHilite);
    o.NoStartReminder = ReadBool(P, "NoStartReminder", d.NoStartReminder);
    o.QuickDeal = ReadBool(P, "QuickDeal", d.QuickDeal);
    o.QuietDeal = ReadBool(P, "QuietDeal", d.QuietDeal);
    o.LoserStarts = ReadBool(P, "LoserStarts", d.LoserStarts);
    o.DealIndicator = ReadBool(P, "DealIndicator", d.DealIndicator);
    o.Deal11 = ReadBool(P, "Deal11", d.Deal11);
    o.ExtraBoxes = ReadInt(P, "ExtraBoxes", d.ExtraBoxes, 0, 2);
    o.NoBell = ReadBool(P, "NoBell", d.NoBell);
    o.NoStatus = ReadBool(P, "NoStatus", d.NoStatus);
    // 17: 99 follows the colour count; safe mode switches both off.
    {
        const bool manyColors = GetSysColors() > 256;
        for (int PrefsState::*effect : {&PrefsState::TableEffect, &PrefsState::MatEffect}) {
            const char* name = effect == &PrefsState::TableEffect ? "TableEffect" : "MatEffect";
            int v = ReadInt(P, name, 99);
            if (v != -1 && v != 0 && v != 99) v = 99;
            if (v == 99) v = manyColors ? -1 : 0;
            if (safe) v = 0;
            o.*effect = v;
        }
    }
    // 18: a picture that no longer exists gives the default path.
    o.TableEffectFile = IniReadFilename(P, "TableEffectFile", d.TableEffectFile);
    if (!FileExists(o.TableEffectFile)) o.TableEffectFile = d.TableEffectFile;
    o.MatEffectFile = IniReadFilename(P, "MatEffectFile", d.MatEffectFile);
    if (!FileExists(o.MatEffectFile)) o.MatEffectFile = d.MatEffectFile;
    // 19
    {
        const QString font = IniReadString(P, "MasterFontName", layout.MasterFontName);
        if (LegalFontName(font)) layout.MasterFontName = font;
        o.MasterFontName = layout.MasterFontName;
        SetMasterFont();
    }
    // 20
    o.TitlebarScores = ReadBool(P, "TitlebarScores", d.TitlebarScores);
    o.StatusScores = ReadBool(P, "StatusScores", d.StatusScores);
    o.DisplayErrorBox = ReadBool(P, "DisplayErrorBox", d.DisplayErrorBox);
    o.NewGameDealCut = ReadBool(P, "NewGameDealCut", d.NewGameDealCut);
    o.AutoStart = ReadBool(P, "AutoStart", d.AutoStart);
    o.StaggerHand = ReadBool(P, "StaggerHand", d.StaggerHand);
    o.TrueCorners = ReadBool(P, "TrueCorners", d.TrueCorners);
    o.AutoCardBack = ReadBool(P, "AutoCardBack", d.AutoCardBack);
    o.DialogResize = ReadBool(P, "DialogResize", d.DialogResize);
    o.DoubleSpread = ReadBool(P, "DoubleSpread", d.DoubleSpread);
    o.ConfirmDiscard = ReadBool(P, "ConfirmDiscard", d.ConfirmDiscard);
    o.CheckMeldableDiscard = ReadBool(P, "CheckMeldableDiscard", d.CheckMeldableDiscard);
    o.NoCardDrag = ReadBool(P, "NoCardDrag", d.NoCardDrag);
    o.NoAnimation = ReadBool(P, "NoAnimation", d.NoAnimation);
    o.NoFlip = ReadBool(P, "NoFlip", d.NoFlip);
    o.NoSuperSlide = ReadBool(P, "NoSuperSlide", d.NoSuperSlide);
    o.TrueSlide = ReadBool(P, "TrueSlide", d.TrueSlide);
    o.ConstantSpeed = ReadBool(P, "ConstantSpeed", d.ConstantSpeed);
    o.AnimationRate = ReadInt(P, "AnimationRate", d.AnimationRate, MinAnimationRate, MaxAnimationRate);
    o.StandardPointers = ReadBool(P, "StandardPointers", d.StandardPointers);
    // 21
    o.StaggerActive = o.StaggerHand;
    o.SuitSortActive = o.SortBySuit;
    o.NoSortActive = o.NoPlayerSort;
    CheckWSEngineClosed();
    // 22
    o.SoundEnabled = ReadBool(P, "SoundEnabled", d.SoundEnabled);
    o.SpeechInterrupt = ReadBool(P, "SpeechInterrupt", d.SpeechInterrupt);
    o.SheetScores = ReadBool(P, "SheetScores", d.SheetScores);
    o.SpeechRecBeta = ReadBool(P, "SpeechRecBeta", d.SpeechRecBeta);
    o.SRConfAct = ReadBool(P, "SRConfAct", d.SRConfAct);
    o.ConfirmPlayActions = o.SRConfAct;
    o.SRConfGame = ReadBool(P, "SRConfGame", d.SRConfGame);
    o.ConfirmGameActions = o.SRConfGame;
    o.SRConfDialog = ReadBool(P, "SRConfDialog", d.SRConfDialog);
    o.ConfirmDialogActions = o.SRConfDialog;
    o.SRCustGram = ReadBool(P, "SRCustGram", d.SRCustGram);
    o.SRCustTrain = ReadBool(P, "SRCustTrain", d.SRCustTrain);
    o.SRSayAgain = ReadBool(P, "SRSayAgain", d.SRSayAgain);
    o.SRBeep = ReadBool(P, "SRBeep", d.SRBeep);
    if (safe) o.SpeechRecBeta = false;
    // 23
    o.PointsPerGame = ReadInt(P, "PointsPerGame", d.PointsPerGame, 1);
    o.GameBonusPoints = ReadInt(P, "GameBonusPoints", d.GameBonusPoints, 0);
    o.LineBonusPoints = ReadInt(P, "LineBonusPoints", d.LineBonusPoints, 0);
    o.GinBonusPoints = ReadInt(P, "GinBonusPoints", d.GinBonusPoints, 0);
    o.UndercutBonusPoints = ReadInt(P, "UndercutBonusPoints", d.UndercutBonusPoints, 0);
    o.GinOffBonusPoints = ReadInt(P, "GinOffBonusPoints", d.GinOffBonusPoints, 0);
    // 24: 10 when on, plus the play method.
    {
        const int stored = ReadInt(P, "MusicEnabled", 12, 0, 13);
        o.MusicEnabled = stored >= 10;
        o.MusicPlayMethod = stored % 10;
        if (o.MusicPlayMethod > 3) {
            o.MusicEnabled = true;
            o.MusicPlayMethod = 2;
        }
    }
    // 25
    o.OwnRuleMask = OnlinePrefsEncode();
    OnlineOptionsRead();
    // 26
    if (safe) {
        o.MusicEnabled = false;
        sound.SpeechMode = 0;
        o.SoundEnabled = false;
    } else {
        ReadSpeechRegistry();
    }
    // 27: card back.
    o.CardPicture = ReadInt(P, "CardPicture", d.CardPicture, 1);
    o.CustomCardFile = IniReadFilename(P, "CustomCardFile", QString());
    if (safe || (o.CustomCardFile.isEmpty() && GetSysColors() <= 256)) {
        o.CustomCardFile = CardBackFolderFile(QStringLiteral("[none]"));
        o.CardPicture = 1;
    } else if (o.CustomCardFile.isEmpty()) {
        if (o.CardPicture <= 6) {
            o.CustomCardFile = CardBackFolderFile(QStringLiteral("Lirabel.wmf"));
        } else {
            o.CustomCardFile = DocsFolder() + QStringLiteral("/rumback") + QString::number(o.CardPicture - 6) +
                               QStringLiteral(".wmf");
            if (!FileExists(o.CustomCardFile)) o.CustomCardFile = CardBackFolderFile(QStringLiteral("Lirabel.wmf"));
        }
    }
    if (o.CardPicture > 6 && !FileExists(o.CustomCardFile)) {
        o.CardPicture = 1;
        o.CustomCardFile = CardBackFolderFile(QStringLiteral("[none]"));
    }
    // 28
    o.OpponentSkill = ReadInt(P, "OpponentSkill", d.OpponentSkill, MinOpponentSkill, MaxOpponentSkill);
    // 29
    for (const ColorSlot& c : kColors) o.*(c.field) = ReadColor(P, c.name, c.def);
    // 30
    for (const SoundSlot& snd : kSounds) o.*(snd.field) = IniReadFilename(P, snd.name, d.*(snd.field));
    o.MusicFile = IniReadFilename(P, "Music", FindAMidi());
    o.ShowTipOfTheDay = ReadInt(P, "ShowTipOfTheDay", -999);
    if (o.ShowTipOfTheDay != -1 && o.ShowTipOfTheDay != 0) o.ShowTipOfTheDay = -999;
    // 31
    o.CustomHeight = ReadInt(P, "CustomHeight", 0, 0);
    o.CustomWidth = ReadInt(P, "CustomWidth", 0, 0);
    if (o.CustomHeight > 0 && o.CustomWidth > 0) {
        SetmenuresCustomCaption();
    } else {
        layout.ResUserSized = false;
        layout.CustomSizeCaption = QStringLiteral("Custom Size");
    }
    // 32: window size.
    {
        const int def = DefaultResolution();
        int res = ReadInt(P, "Resolution", def);
        static const QList<int> kKnown = {-1, 0, 1, 2, 480, 600, 768, 1024};
        if (safe || !kKnown.contains(res)) res = def;
        if (res == 1) res = 480;
        if (res == 2) res = 600;
        options.OptionsLoading = true;
        // A preset wider than the usable screen falls back to the largest that fits.
        static const int kPresetWidth[][2] = {{1024, 1280}, {768, 1024}, {600, 800}, {480, 640}};
        for (int i = 0; i < 3; ++i) {
            if (res == kPresetWidth[i][0] && layout.MaxScreenRes < kPresetWidth[i][1]) res = kPresetWidth[i + 1][0];
        }
        layout.ResCustom = false;
        SplashLabel(QStringLiteral("Establishing preferences..."));
        const bool noCustom = o.CustomHeight == 0 || o.CustomWidth == 0;
        if ((res == 0 && noCustom) || safe) res = def;
        auto switchTo = [](int code) {
            switch (code) {
                case 480: SwitchToRes640(); break;
                case 600: SwitchToRes800(); break;
                case 768: SwitchToRes1024(); break;
                case 1024: SwitchToRes1280(); break;
                case 0: {
                    const bool keep = layout.Resizing;
                    layout.Resizing = false;
                    SwitchToResCustom();
                    layout.Resizing = keep;
                    break;
                }
                default: break;
            }
        };
        if (res == -1) {
            int last = ReadInt(P, "LastNonMaxRes", -999);
            if (last == 0 && noCustom) last = def;
            if (last != -999) {
                if (last != -1) switchTo(last);
                layout.MainLeftBeforeMax = layout.mainLeft;
            }
            layout.CurrentRes = -1;
        } else {
            switchTo(res);
        }
        SplashLabel(QStringLiteral("Loading card images..."));
    }
    // 33: card size, first half; the code waits for the second half (step 35).
    int cardSizeCode = 2;
    {
        int code = ReadInt(P, "CardSize", 2);
        const CardSizeCodeParts parts = DecodeCardSize(code);
        if (parts.index < 1 || parts.index > 4 || code > 24) code = 2;
        if (!layout.DesignResizable) code = 2;
        else if (safe) code = code > 20 ? 22 : code > 10 ? 12 : 2;
        cardSizeCode = code;
    }
    // 34: the inherited preferences become this player's own.
    if (keeper.active) {
        players.PlayerName = keeper.name;
        keeper.active = false;
        IniDeleteValue(kBaseSection, players.PlayerName, QStringLiteral("InheritPending"));
        SaveOptions();
    }
    // 35: card size, second half.
    {
        const CardSizeCodeParts parts = DecodeCardSize(cardSizeCode);
        cardsize.CardAutoSize = parts.autoSize;
        cardsize.CardAutoSizeLargest = parts.largest;
        double h = layout.CurrentRes;
        if (layout.CurrentRes == -1)
            h = RealScreenHeight() / TwipsPerPixel + 2.0 * SystemMetric(SM_CXFRAME);
        const int index = CapCardSizeToHeight(parts.index, h, CardFitOffsets());
        if (o.CardPicture > 6) LoadCustomCard();
        SwitchToCardIndex(index, true);
    }
    // 36
    options.OptionsLoading = false;
    StopMusic();
    // 37
    o.OppFaceUp = o.ShowOpponent && !o.ShowRemaining;
    o.QuickDisplayActive = o.QuickDisplay;
    // 38
    ShowColors();
    ShowButtons(0);
    // 39
    game.TookDiscard = FinalDiscardRule();
    // 40
    if (o.TournamentSequenceCode > 0) o.NewGameDealCut = false;
    // 41
    if (!options.MenuReread) game.StartButtonArmed = false;
    // 42
    if (!general.MidiPresent) o.MusicEnabled = false;
    if (!sound.WavePresent) o.SoundEnabled = false;
}

// Step 43: the music check.
void CheckMusic() {
    PrefsState& o = prefs;
    if (!FileExists(o.MusicFile)) {
        // Music cannot play: store it as off for the next reading.
        if (o.MusicEnabled) {
            GoDoEvents();
            IniWrite(players.PlayerName, QStringLiteral("MusicEnabled"), o.MusicPlayMethod, 12);
        }
        return;
    }
    o.MusicFolderMode = MusicFolderFiles(FilePath(o.MusicFile)).size() > 1;
    if (!options.MenuReread) InitListen(2);
    if (o.MusicEnabled) SplashLabel(QStringLiteral("Starting music..."));
    if (!options.MenuReread && o.MusicEnabled && !shell.SilentStart) {
        if (o.MusicPlayMethod >= 3) SwitchMusic(3);
        else StartMusic(o.MusicFile);
    }
}

}  // namespace

void ReadOptions() {
    PlayerNameKeeper keeper;
    bool done = false;
    try {
        ReadCatalogue(keeper);
        done = true;
    } catch (...) {
        if (keeper.active) {
            players.PlayerName = keeper.name;
            keeper.active = false;
        }
        options.OptionsLoading = false;
        errors_detail::ReportCurrentException(QStringLiteral("Options:ReadOptions"));
    }
    if (!done) return;
    try {
        CheckMusic();
    } catch (...) {
        if (prefs.MusicEnabled) {
            GoDoEvents();
            IniWrite(players.PlayerName, QStringLiteral("MusicEnabled"), prefs.MusicPlayMethod, 12);
        }
        SetConfigSelector();
        return;
    }
    // 44
    SplashLabel(QStringLiteral("Loading layout..."));
    if (layout.CurrentRes == -1) {
        const bool keep = layout.Resizing;
        layout.DisplayFrozen = false;
        layout.Resizing = false;
        SwitchToResMax();
        layout.Resizing = keep;
    }
    // 45
    if (options.SafeModeActive || options.UseLegacySettings) SaveOptions();
}

// ---------------------------------------------------------------- saving

namespace {

void SaveCatalogue() {
    const PrefsState& o = prefs;
    const PrefsState d = DefaultPrefs();
    const QString P = players.PlayerName;
    auto w = [&](const char* name, const IniValue& v, const IniValue& skip) {
        IniWrite(P, QString::fromLatin1(name), v, skip);
    };
    auto ws = [&](const char* name, const QString& v, const QString& skip) {
        IniWriteString(P, QString::fromLatin1(name), v, skip);
    };
    // 1
    const int keptWidth = IniReadInteger(P, QStringLiteral("CustomWidth"), 0);
    const int keptLastNonMax = IniReadInteger(P, QStringLiteral("LastNonMaxRes"), -999);
    // 2
    IniDelete(P);
    // 3
    w("ButtonNavigator", o.ButtonNavigator, 999);
    w("CustomHeight", o.CustomHeight, 0);
    w("CustomWidth", keptWidth, 0);
    w("LastNonMaxRes", keptLastNonMax, -999);
    w("MinState", o.MinState, 99);
    w("ExitMode", o.ExitMode, 99);
    w("CustomBackOffX", o.CustomBackOffX, 0);
    w("CustomBackOffY", o.CustomBackOffY, 0);
    w("ShowTipOfTheDay", o.ShowTipOfTheDay, -999);
    ws("CardLang", o.CardLang, QString());
    ws("CardDeckDesign", o.CardDeckDesign, QString());
    ws("CardBackDesign", o.CardBackDesign, QString());
    w("AutoStart", o.AutoStart, false);
    w("AutoSave", o.AutoSave, true);
    w("NoRUSure", o.NoRUSure, false);
    w("No3D", o.No3D, false);
    w("NoRulesPanel", o.NoRulesPanel, false);
    w("CardPicture", o.CardPicture, 1);
    ws("CustomCardFile", o.CustomCardFile, CardBackFolderFile(QStringLiteral("Lirabel.wmf")));
    // 4, 5
    SaveWindowSize(640);
    SaveCardSize();
    // 6
    w("HoldWindowPos", o.HoldWindowPos, false);
    for (const ColorSlot& c : kColors) w(c.name, o.*(c.field), c.def);
    w("EnableToolbar", o.EnableToolbar, true);
    w("FullToolbar", o.FullToolbar, false);
    w("LeftToolbar", o.LeftToolbar, false);
    w("TableEffect", o.TableEffect, 99);
    w("MatEffect", o.MatEffect, 99);
    ws("MasterFontName", o.MasterFontName, QString());
    ws("TableEffectFile", o.TableEffectFile, d.TableEffectFile);
    ws("MatEffectFile", o.MatEffectFile, d.MatEffectFile);
    // 7
    w("NoAnimation", o.NoAnimation, false);
    w("NoFlip", o.NoFlip, false);
    w("NoSuperSlide", o.NoSuperSlide, false);
    w("TrueSlide", o.TrueSlide, false);
    w("ConstantSpeed", o.ConstantSpeed, false);
    w("AnimationRate", o.AnimationRate, 2);
    w("StandardPointers", o.StandardPointers, false);
    w("HandwriteScores", o.HandwriteScores, false);
    w("CardFrame", o.CardFrame, true);
    w("NoCardDrag", o.NoCardDrag, false);
    w("TitlebarScores", o.TitlebarScores, false);
    w("StatusScores", o.StatusScores, false);
    w("SheetScores", o.SheetScores, 99);
    w("ScoresheetYouMe", o.ScoresheetYouMe, false);
    w("ScoresheetNames", o.ScoresheetNames, 99);
    w("ShrinkScoresheetNames", o.ShrinkScoresheetNames, 99);
    w("NoStatus", o.NoStatus, false);
    w("NoBell", o.NoBell, false);
    w("Deal11", o.Deal11, false);
    w("NoRediscard", o.NoRediscard, true);
    w("LoserStarts", o.LoserStarts, true);
    w("NoStartReminder", o.NoStartReminder, false);
    w("QuickDeal", o.QuickDeal, false);
    w("QuietDeal", o.QuietDeal, false);
    w("TournamentSequenceCode", o.TournamentSequenceCode, 999);
    w("TrueCorners", o.TrueCorners, 99);
    w("AutoCardBack", o.AutoCardBack, true);
    w("DialogResize", o.DialogResize, false);
    w("DoubleSpread", o.DoubleSpread, false);
    w("NewGameDealCut", o.NewGameDealCut, false);
    // 8
    for (const SoundSlot& snd : kSounds)
        IniWriteSoundFile(P, QString::fromLatin1(snd.name), o.*(snd.field), d.*(snd.field));
    // 9
    w("SpeechRecBeta", o.SpeechRecBeta, 99);
    w("SRConfAct", o.SRConfAct, 99);
    w("SRConfGame", o.SRConfGame, 99);
    w("SRConfDialog", o.SRConfDialog, 99);
    w("SRCustGram", o.SRCustGram, 99);
    w("SRCustTrain", o.SRCustTrain, 99);
    w("SRSayAgain", o.SRSayAgain, 99);
    w("SRBeep", o.SRBeep, 99);
    w("SoundEnabled", o.SoundEnabled, true);
    w("SpeechInterrupt", o.SpeechInterrupt, false);
    w("PointsPerGame", o.PointsPerGame, 100);
    w("GameBonusPoints", o.GameBonusPoints, 100);
    w("LineBonusPoints", o.LineBonusPoints, 25);
    w("GinBonusPoints", o.GinBonusPoints, 25);
    w("UndercutBonusPoints", o.UndercutBonusPoints, 25);
    w("GinOffBonusPoints", o.GinOffBonusPoints, 25);
    w("ExtraBoxes", o.ExtraBoxes, 0);
    w("DisplayErrorBox", o.DisplayErrorBox, false);
    // 10
    ws("Music", o.MusicFile, FindAMidi());
    w("MusicEnabled", (o.MusicEnabled ? 10 : 0) + o.MusicPlayMethod, 12);
    // 11
    w("NoDiscardHilite", o.NoDiscardHilite, false);
    w("NoStockHilite", o.NoStockHilite, false);
    w("ColorOppMelds", o.ColorOppMelds, false);
    w("DeadwoodSelected", o.DeadwoodSelected, false);
    w("OpponentSkill", o.OpponentSkill, 2);
    w("ShowOpponent", o.ShowOpponent, false);
    w("ShowRemaining", o.ShowRemaining, false);
    w("QuickDisplay", o.QuickDisplay, false);
    w("QuickPeek", o.QuickPeek, false);
    w("ConfirmDiscard", o.ConfirmDiscard, false);
    w("CheckMeldableDiscard", o.CheckMeldableDiscard, false);
    w("StaggerHand", o.StaggerHand, false);
    w("AceCanMeldHigh", o.AceCanMeldHigh, false);
    w("SortBySuit", o.SortBySuit, false);
    w("NoPlayerSort", o.NoPlayerSort, false);
    w("AutoMouse", o.AutoMouse, false);
    w("AutoDialog", o.AutoDialog, false);
    w("AutoRestore", o.AutoRestore, 99);
    IniWrite(kBaseSection, QStringLiteral("AutoResume"), o.AutoResume, 99);
    // 12
    w("DoubleAutoStep", o.DoubleAutoStep, false);
    w("AutoPlaySpeed", o.AutoPlaySpeed, 500);
    w("NoMultiSelect", o.NoMultiSelect, false);
    w("NoAutoMeld", o.NoAutoMeld, false);
    w("NoTakeHilite", o.NoTakeHilite, false);
    w("NoDragDrop", o.NoDragDrop, false);
    w("NoTurnSave", o.NoTurnSave, false);
    w("SortHighLow", o.SortHighLow, false);
    w("DealIndicator", o.DealIndicator, true);
    w("LayoffOnGin", o.LayoffOnGin, false);
    w("NoStartChoice", o.NoStartChoice, false);
    w("SeriesScoring", o.SeriesScoring, false);
    w("HollywoodScoring", o.HollywoodScoring, false);
    w("HollywoodDoubling", o.HollywoodDoubling, false);
    w("CheckMissedLayoff", o.CheckMissedLayoff, false);
    w("NoTips", o.NoTips, false);
    w("DoubleSpade", o.DoubleSpade, false);
    w("TwoClubs", o.TwoClubs, false);
    w("VantryGin", o.VantryGin, false);
    w("Oklahoma", o.Oklahoma, false);
    w("OklaAceGin", o.OklaAceGin, false);
    w("MustGin", o.MustGin, false);
    w("DoubleGin", o.DoubleGin, false);
    // 13
    if (o.SameRankMeldsOnly) w("RestrictMelds", 1, 0);
    else if (o.RunMeldsOnly) w("RestrictMelds", 2, 0);
    // 14
    w("MonoMouse", o.MonoMouse, false);
    w("NoOnlineMouse", o.NoOnlineMouse, false);
    // 15
    WriteSpeechRegistry();
    OnlineOptionsSave();
}

}  // namespace

void SaveOptions() {
    Guard("Options:SaveOptions", [] {
        // No player (the name cleared after a second error) writes nothing, not even into the maker key.
        if (players.PlayerName.isEmpty() || IsShutdownMarker(players.PlayerName)) return;
        // The new section is built whole before it replaces the old one: an error on the way keeps the old.
        RegistryBatch batch;
        SaveCatalogue();
        batch.Commit();
    });
}

void CheckAutoSaveConfig() {
    Guard("Options:CheckAutoSaveConfig", [] {
        if (!options.OptionsLoading && prefs.AutoSave) SaveOptions();
    });
}

// ---------------------------------------------------------------- safe mode and backup

QString SafeModeQuestionText(bool withDumpLines) {
    const QString lf(QChar(10));
    const QString pad(11, QLatin1Char(' '));
    QStringList lines;
    lines << QStringLiteral("The previous run of Rev Orari did not exit normally.") << QString()
          << QStringLiteral("If you are reasonable sure that this was due to a problem with Rev Orari:")
          << pad + QStringLiteral("Select \"Safe\" to proceed with \"Safe Mode\" preferences");
    if (withDumpLines) {
        lines << pad + QStringLiteral("(If you email Velmorand Games regarding this, ")
              << QString(13, QLatin1Char(' ')) + QStringLiteral("please attach file ") + DocsFolder() +
                     QStringLiteral("/vrgdump.txt)");
    }
    lines << QString() << QStringLiteral("If you believe that this was not due to Rev Orari, or if you are unsure:")
          << pad + QStringLiteral("Select \"Normal\" to proceed with stored preferences, but if")
          << pad + QStringLiteral("the problem repeats itself, select \"Safe\" next time.") << QString()
          << QStringLiteral("\"Safe Mode\" deselects all image and sound effects, plus the toolbar.")
          << QStringLiteral("After any problem has been resolved, you may select \"Reset\" in the\r\n"
                            "Preferences menu to return to the initial default preferences.");
    return lines.join(lf);
}

QString SafeModeNoticeText() {
    return QStringLiteral(
        "You are running in Safe Mode.\r\n\r\nIf all seems well, you may restore your previous preferences\r\n"
        "from the Preferences menu.\r\n\r\nYou may do this at any time before exiting this session, or\r\n"
        "during your next normal session.  (When you exit your next\r\nnormal session, your previous "
        "preferences will no longer\r\nbe available.)");
}

void CheckSafeMode() {
    Guard("Options:CheckSafeMode", [] {
        options.SafeModeQuit = false;
        // A settings file that could not be read was kept aside: say so before anything else.
        const QString notice = RegistryNotice();
        if (!notice.isEmpty()) {
            ShowMessage(notice, 2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                        QStringLiteral("Rev Orari - Settings"));
        }
        const int lastExit = IniReadInteger(kBaseSection, QStringLiteral("LastExitOK"), -1);
        if (lastExit != -1) {
            const bool splash = SplashHide();
            SoundBell();
            const bool dump = lastExit == 1 && FileExists(DocsFolder() + QStringLiteral("/vrgdump.txt"));
            const int answer = ShowMessage(SafeModeQuestionText(dump), 2, QStringLiteral("Quit"),
                                           QStringLiteral("Safe"), QStringLiteral("Normal"), QString(), 3,
                                           QStringLiteral("Rev Orari - Abnormal Termination Detected"));
            if (answer == 1) {
                // The start-up ends the program at once; "LastExitOK" stays, so the next start asks again.
                options.SafeModeQuit = true;
                return;
            }
            if (answer == 2) {
                options.SafeModeActive = true;
                ShowMessage(SafeModeNoticeText(), 2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                            QStringLiteral("Rev Orari - Safe Mode"));
            }
            GoDoEvents();
            if (splash) SplashShowAgain();
        }
        IniWrite(kBaseSection, QStringLiteral("LastExitOK"), 0, 99);
    });
}

void BackupPrefs() {
    Guard("Options:BackupPrefs", [] {
        if (IsShutdownMarker(players.PlayerName) || players.PlayerName.isEmpty()) return;
        // A safe run keeps the copy from before safe mode for the restore command.
        if (options.SafeModeActive) return;
        PlayerNameKeeper keeper{players.PlayerName, true};
        players.PlayerName += QStringLiteral("-PreSafe");
        SaveOptions();
        IniWrite(players.PlayerName, QStringLiteral("PreSafeActive"), 0, -999);
    });
}

void ExportReg(int selector) {
    Guard(
        "Registry:ExportReg",
        [&] {
            const QString target =
                DocsFolder() + (selector == selNormal ? QStringLiteral("/tavldiag.tmp") : QStringLiteral("/vrgprefs.reg"));
            // An old file must not pass for a new export.
            QFile::remove(target);
            // Masked before it reaches the disk: the export may be mailed, and nothing is to hold the password.
            const bool ok = WriteFileWhole(target, MaskedRegistryExport().toUtf8());
            if (!ok) WriteFileWhole(target, QByteArrayLiteral("<Unable to capture registry information>\r\n"));
            GoDoEvents();
            if (selector != selAlternative) return;
            if (ok) {
                ShowMessage(QStringLiteral("All Velmorand Games preferences have been backed up to \r\n") + target +
                                QStringLiteral("."),
                            2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                            QStringLiteral("Preference Backup"));
            } else {
                ShowMessage(QStringLiteral("The preferences could not be backed up to \r\n") + target +
                                QStringLiteral("."),
                            2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                            QStringLiteral("Preference Backup"));
            }
        },
        selector);
}
