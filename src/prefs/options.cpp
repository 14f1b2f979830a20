/*
 * Moves preferences between the registry-like store and the global prefs, options, layout and
 * related state. Thin typed readers and writers sit at the bottom; above them a table of rows,
 * PrefsCatalogue, tells ReadStep and SaveStep which field goes under which name, and numbered
 * steps fix the order, because later steps derive values from earlier ones. ReadOptions runs the
 * reading, then the music check and the maximising; SaveOptions rebuilds the player's section
 * inside a batch. Values equal to their skip value are left out of the store, so a missing value
 * stands for the default. The start-up question, safe mode, the backup copy and the parking of
 * online options build on these same calls.
 */
#include "prefs/options.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoringtypes.h"
#include "media/music.h"
#include "media/soundstate.h"
#include "media/speech.h"
#include "online/linkstate.h"
#include "online/onlineprefs.h"
#include "online/onlinesettings.h"
#include "platform/errors.h"
#include "platform/gamefiles.h"
#include "platform/metrics.h"
#include "platform/registry.h"
#include "platform/savefile.h"
#include "prefs/cardsize.h"
#include "prefs/catalogue.h"
#include "prefs/dialog/config.h"
#include "prefs/prefs.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/secrets.h"
#include "shell/selectors.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimagesstate.h"
#include "table/images/colorset.h"
#include "table/layout.h"
#include "table/tablesurface.h"
#include "ui/menusstate.h"
#include "ui/toolbarstate.h"

// Shared by the reading, the saving and the safe mode code: the section tested last, the loading
// and reread flags, the safe mode flags and the parked online options.
OptionsState options;

namespace {

// The splash form while start-up runs.
// Hides the splash for a question; true when it was showing, so it comes back afterwards.
bool SplashHide() {
    // The result has to be kept by the caller, as CheckSafeMode does: a splash that was not
    // showing before the question must not appear after it.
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
    // Besides finding the path, this refreshes options.UseLegacySettings through
    // CheckWhichRegSect, so even a plain read can change that flag, and ReadOptions looks at it at
    // its end.
    const QString path = ResolveSection(kBaseSection, section);
    CheckWhichRegSect(path);
    // There is no older settings store on this system: the legacy location reads as missing, so a section
    // without a key of its own gives the defaults. A key created since the check is read at once.
    return RegistryRead(path, name, def);
}

// A number as the readers accept it: decimal in the C locale, surrounding blanks allowed.
bool ParseNumber(const QString& text, double& out) {
    // The caller may use out only when this returns true. "1e3" gives 1000 and " 12 " gives 12,
    // while "0x10", "12 px" and an empty text are refused.
    bool ok = false;
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Only plain decimal numbers: no hexadecimal, no infinities.
    for (QChar c : t) {
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
              c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    }
    // The character test has let exponents through, so a text like "1e999" still gets here; the
    // finite test keeps an overflowing value from reaching the rounding in the readers.
    out = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(out);
}

// Texts compare for the skip rule lower-cased and trimmed: case and surrounding blanks do not count.
bool SameSkipText(const QString& value, const QString& skip) {
    return value.toLower().trimmed() == skip.toLower().trimmed();
}

}  // namespace

// An unset value gives an empty text, the same as an empty stored text. IniWrite stores this form,
// so numbers go into the store as text too.
QString IniValue::Text() const {
    switch (kind_) {
        case Kind::Number: return NumberText(number_);
        case Kind::Text: return text_;
        case Kind::Unset: break;
    }
    return {};
}

// Decides whether IniWrite leaves a value out. Two texts compare exactly here, case and blanks
// included, unlike the looser rule of SameSkipText.
bool IniSame(const IniValue& a, const IniValue& b) {
    using K = IniValue::Kind;
    // Unset counts as a number in this test, so two unset values, or an unset one and a number,
    // compare by their number fields.
    const bool aNum = a.kind_ != K::Text, bNum = b.kind_ != K::Text;
    if (aNum && bNum) return a.number_ == b.number_;
    if (!aNum && !bNum) return a.text_ == b.text_;
    // From here exactly one side is a text. An unset other side matches just the empty text; a
    // number is compared through its text form.
    if (a.kind_ == K::Unset) return b.text_.isEmpty();
    if (b.kind_ == K::Unset) return a.text_.isEmpty();
    return a.Text() == b.Text();
}

// A player name or section equal to this marker, in any case, turns writes into no-ops; the
// writers and SaveOptions test it before they touch the store.
bool IsShutdownMarker(const QString& section) {
    return section.toLower() == kShutdownMarker.toLower();
}

// Turns a section name into a full key path. With base "A", section "Bob" gives "A\Bob" and
// section "A" gives "A" itself, which is how callers reach values shared by the players. An empty
// section gives an empty path, not the base.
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

// Existence is tested again only when the path differs from the one asked for last. Creating or
// deleting the key in between therefore leaves UseLegacySettings as it was until another path is
// checked.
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

// The default is trimmed along with a stored value, since both come back through the same raw
// read.
QString IniReadString(const QString& section, const QString& name, const QString& def) {
    return Guard(
        "Options:IniReadString", [&] { return RawRead(section, name, def).trimmed(); }, section, name, def);
}

// Reads a 16-bit number. A missing value gives def, as its text is parsed back; 40000 is out of
// range and also gives def; but unreadable text gives 0, not def. ReadInt wraps this for callers
// who want the default there. "12.5" gives 12 and "13.5" gives 14.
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

// Truth is stored as -1. A stored 1 reads as false here, while the text "True" counts as true
// because the integer reader turns it into -1.
bool IniReadBool(const QString& section, const QString& name, bool def) {
    return IniReadInteger(section, name, def ? -1 : 0) == -1;
}

// The 32-bit form of the integer reader, needed for colours. It does not know "True": text that is
// no number gives 0, and a number beyond 32 bits gives def.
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

// An empty result means no file. A stored "[none]" gives it at once, even when def names a file
// that exists, so a choice of no file survives the next reading.
QString IniReadFilename(const QString& section, const QString& name, const QString& def) {
    try {
        QString text = RawRead(section, name, def).trimmed();
        if (text == QLatin1String("[none]")) return {};
        // A path whose last part is "[none]" is let through although no such file need exist; the
        // card back steps store that form. Any other missing file falls back to def, and to empty
        // when def is missing too.
        if (!FileExists(text) && PathFile(text) != QLatin1String("[none]")) {
            text = def;
            if (!FileExists(text)) return {};
        }
        return text;
    } catch (...) {
        return {};
    }
}

// A value equal to skip is not written, but one already in the store is not removed either.
// Dropping back to a default thus works only because SaveCatalogue deletes the section first. Skip
// should match the default the reader uses, or the value changes on its way through the store.
void IniWrite(const QString& section, const QString& name, const IniValue& value, const IniValue& skip) {
    Guard(
        "Options:IniWrite",
        [&] {
            if (IsShutdownMarker(section) || IniSame(value, skip)) return;
            RegistryWrite(ResolveSection(kBaseSection, section), name, value.Text());
        },
        section, name, value.Text(), skip.Text());
}

// Skips more loosely than IniWrite: a text that differs from skip just in case or outer blanks is
// left out, and so reads back in the default's spelling.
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

// An empty path is stored as "[none]", which IniReadFilename turns back into empty. Left out or
// stored as an empty text, it would bring the default sound back.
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

// An exception is dropped here, so a caller such as SaveCatalogue goes on to write its values even
// when the delete threw.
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

// The path is joined directly, without ResolveSection, so section must be a real subsection: an
// empty one or the base itself would give a path that ResolveSection does not produce.
void IniDeleteValue(const QString& base, const QString& section, const QString& name) {
    try {
        const QString path = base + QLatin1Char('\\') + section;
        CheckWhichRegSect(path);
        RegistryDeleteValue(path, name);
    } catch (...) {
    }
}

// DoubleGin overrides MustGin: with both on the result is 0, the same as with neither. Step 39 of
// the reading puts it into game.TookDiscard.
int FinalDiscardRule() { return (prefs.MustGin && !prefs.DoubleGin) ? 1 : 0; }

// ---------------------------------------------------------------- the preference catalogue

namespace {

// Unlike RawRead this keeps a missing value apart from a stored one, which lets the readers below
// give their default for unreadable text as well.
std::optional<QString> Stored(const QString& section, const QString& name) {
    const QString path = ResolveSection(kBaseSection, section);
    CheckWhichRegSect(path);
    return RegistryRead(path, name);
}

// A 16-bit value within lo..hi; a missing, non-numeric or out-of-range stored value gives the default.
int ReadInt(const QString& section, const QString& name, int def, int lo = -32768, int hi = 32767) {
    // Stricter than IniReadInteger. For the music code, with default 12 and range 0 to 13, a
    // stored 14 or "abc" gives 12; IniReadInteger would give 14 and 0.
    const std::optional<QString> raw = Stored(section, name);
    if (!raw) return def;
    const QString t = raw->trimmed();
    int v = def;
    double d = 0;
    // The value is read a second time so that the rounding and the 16-bit limits of IniReadInteger
    // hold here too.
    if (ParseNumber(t, d)) v = IniReadInteger(section, name, def);
    else if (t.left(4) == QLatin1String("True")) v = -1;
    else if (t.left(5) == QLatin1String("False")) v = 0;
    else return def;
    return (v < lo || v > hi) ? def : v;
}

// The range -1 to 0 makes a stored 1 out of range, so it gives def; IniReadBool would call it
// false.
bool ReadBool(const QString& section, const QString& name, bool def) {
    return ReadInt(section, name, def ? -1 : 0, -1, 0) == -1;
}

// A colour: red + 256 * green + 65536 * blue, or a system colour index with the top bit set.
int ReadColor(const QString& section, const QString& name, int def) {
    // The raw value is tested first because IniReadLong turns unreadable text into 0, which would
    // pass as black.
    const std::optional<QString> raw = Stored(section, name);
    if (!raw) return def;
    double d = 0;
    if (!ParseNumber(*raw, d)) return def;
    const int v = IniReadLong(section, name, def);
    const bool rgb = v >= 0 && v <= 0xFFFFFF;
    // The top bit makes a system colour negative in 32 bits. 0x80000005 masks to 5 and is kept; -1
    // masks to 0x7FFFFFFF, far above 30, and gives def.
    const bool system = v < 0 && (static_cast<unsigned>(v) & 0x7FFFFFFFu) <= 30u;
    return (rgb || system) ? v : def;
}

QString CardBackFolderFile(const QString& file) { return ProgramFolder() + QStringLiteral("/CardBack/") + file; }

// Rows marked prefTop live in the base key and are shared by the players; the rest belong to the
// section of the player passed in.
QString Section(const PrefRow& row, const QString& player) { return (row.rules & prefTop) ? kBaseSection : player; }

// Reads one row of the catalogue into its global.
void ReadRow(const PrefRow& row, const QString& player) {
    PrefsState& o = prefs;
    const QString section = Section(row, player);
    const QString name = QString::fromLatin1(row.name);
    const IniValue def = PrefDefault(row);
    // The row's type and the kind of member its field points to must agree. A mismatch makes
    // std::get throw, which ends the whole reading in the catch of ReadOptions. The limits lo and
    // hi are applied to Integer rows alone.
    switch (row.type) {
        case PrefType::Boolean:
            o.*std::get<bool PrefsState::*>(row.field) = ReadBool(section, name, def.Number() != 0);
            break;
        case PrefType::Integer:
            o.*std::get<int PrefsState::*>(row.field) = ReadInt(section, name, int(def.Number()), row.lo, row.hi);
            break;
        case PrefType::Colour:
            o.*std::get<int PrefsState::*>(row.field) = ReadColor(section, name, int(def.Number()));
            break;
        case PrefType::Text:
            o.*std::get<QString PrefsState::*>(row.field) = IniReadString(section, name, def.Text());
            break;
        case PrefType::File:
        case PrefType::SoundFile:
            o.*std::get<QString PrefsState::*>(row.field) = IniReadFilename(section, name, def.Text());
            break;
    }
}

// Reads the rows of one step of the reading, in the catalogue's order; the rows read by a line of their own are
// left to it.
void ReadStep(int step, const QString& player) {
    for (const PrefRow& row : PrefsCatalogue())
        if (row.readStep == step && !(row.rules & prefOwnRead)) ReadRow(row, player);
}

// Picks the value by the kind of the field, not by the row's type, so the saving needs no switch
// here. The result carries its kind into IniSame, which decides whether the value is skipped.
IniValue FieldValue(const PrefRow& row) {
    const PrefsState& o = prefs;
    if (auto f = std::get_if<bool PrefsState::*>(&row.field)) return o.**f;
    if (auto f = std::get_if<int PrefsState::*>(&row.field)) return o.**f;
    if (auto f = std::get_if<QString PrefsState::*>(&row.field)) return o.**f;
    return {};
}

// The values the saving writes as the section held them before it was deleted, in the catalogue's order.
QList<int> KeepValues(const QString& player) {
    // Must run before the section is deleted, or the stored values are gone and the defaults come
    // back instead. The place of a value in this list is its place among the prefKept rows, and
    // SaveStep finds it by counting them again.
    QList<int> kept;
    for (const PrefRow& row : PrefsCatalogue())
        if (row.rules & prefKept)
            kept << IniReadInteger(Section(row, player), QString::fromLatin1(row.name), int(PrefDefault(row).Number()));
    return kept;
}

// Writes the rows of one step of the saving in their places; the rows written by a line of their own are left to it.
void SaveStep(int step, const QString& player, const QList<int>& kept) {
    // Sorted once, on the first call, by step and then by place within the step; rows equal in
    // both keep the catalogue's order. The list holds pointers, so PrefsCatalogue has to hand out
    // the same rows on each call.
    static const QList<const PrefRow*> order = [] {
        QList<const PrefRow*> rows;
        for (const PrefRow& row : PrefsCatalogue()) rows << &row;
        std::stable_sort(rows.begin(), rows.end(), [](const PrefRow* a, const PrefRow* b) {
            return std::pair(a->saveStep, a->savePlace) < std::pair(b->saveStep, b->savePlace);
        });
        return rows;
    }();
    for (const PrefRow* row : order) {
        if (row->saveStep != step || (row->rules & prefOwnSave)) continue;
        const QString section = Section(*row, player);
        const QString name = QString::fromLatin1(row->name);
        IniValue value = FieldValue(*row);
        if (row->rules & prefKept) {
            // Counts the prefKept rows before this one: the third such row takes kept[2]. Rows are
            // matched by address, not by name.
            int index = 0;
            for (const PrefRow& r : PrefsCatalogue()) {
                if (&r == row) break;
                if (r.rules & prefKept) ++index;
            }
            value = kept.value(index);
        }
        // Whatever equals this is left out of the freshly emptied section and comes back as the
        // default on the next reading.
        const IniValue skip = PrefSkip(*row);
        switch (row->type) {
            case PrefType::Boolean:
            case PrefType::Integer:
            case PrefType::Colour: IniWrite(section, name, value, skip); break;
            case PrefType::Text:
            case PrefType::File: IniWriteString(section, name, value.Text(), skip.Text()); break;
            case PrefType::SoundFile: IniWriteSoundFile(section, name, value.Text(), skip.Text()); break;
        }
    }
}

// Puts PlayerName back however the reading ends.
struct PlayerNameKeeper {
    // Setting active to false disarms the restore, needed once the name has been put back by hand.
    // BackupPrefs uses the same struct for its temporary name.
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
    // Taken once, so the steps below agree on safe mode even if a call among them changed the
    // global flag.
    const bool safe = options.SafeModeActive;

    // 1
    if (!options.MenuReread) {
        // A reread from the menu skips this and so leaves the play status and the stagger as they
        // are.
        SetPlayStatus(psNoRound);
        SetPlayerStagger(100);
    }
    // 2: a new player takes over another player's preferences.
    const QString own = players.PlayerName;
    // The stored text is the name of the other player. From here to step 34 that player's section
    // is the one read, and ValidPlayerName keeps an unusable name from being used as a section.
    const QString inherit = IniReadString(own, QStringLiteral("InheritPending"), QString());
    if (!inherit.isEmpty() && ValidPlayerName(inherit)) {
        keeper.name = own;
        keeper.active = true;
        players.PlayerName = inherit;
    }
    // A copy made after the switch, so it goes on naming the inherited player even when step 34
    // puts PlayerName back.
    const QString P = players.PlayerName;
    // 3: marks the backup of the player in force (never the player inherited from).
    if (safe) IniWrite(own + QStringLiteral("-PreSafe"), QStringLiteral("PreSafeActive"), 1, -999);
    // 4
    options.PreSafeRestorePending =
        IniReadInteger(own + QStringLiteral("-PreSafe"), QStringLiteral("PreSafeActive"), -999) == 1;
    // The stored mark is 1 after a safe run and 0 after an ordinary backup; -999 stands for no
    // mark at all. Just 1 makes the restore command available.
    menus.menusaferestore = options.PreSafeRestorePending;
    // 5
    ReadStep(5, P);
    menus.menuTerminate = o.ExitMode != 0;
    // 6
    ReadStep(6, P);
    o.BackOffX = o.CustomBackOffX;
    o.BackOffY = o.CustomBackOffY;
    // 7
    ReadStep(7, P);
    // 8
    ReadStep(8, P);
    config.deadwoodBox = o.DeadwoodSelected ? 1 : 0;
    // 9, 10
    ReadStep(9, P);
    ReadStep(10, P);
    // 11
    ReadStep(11, P);
    menus.menuReturnTurn = !o.NoTurnSave;
    // 12
    ReadStep(12, P);
    // Derived from two stored flags, so it has to follow their reading. OfflineOptions works it
    // out again when it brings those flags back.
    o.ScoringType = ScoringTypeOf(o.HollywoodScoring, o.SeriesScoring);
    // 13: 0 and any value outside 1..100 mean no tournament dealing.
    ReadStep(13, P);
    if (o.TournamentSequenceCode == 0) o.TournamentSequenceCode = -1;
    if (TableSurface* f = TableBoxes()) f->CheckGameMenu();
    // 14
    ReadStep(14, P);
    {
        // One stored number carries two flags that exclude each other: 1 for same-rank melds, 2
        // for runs, anything else for neither. SaveCatalogue writes it back in the same form and
        // leaves it out when both are off.
        const int restrict = ReadInt(P, "RestrictMelds", 0);
        o.SameRankMeldsOnly = restrict == 1;
        o.RunMeldsOnly = restrict == 2;
    }
    // 15
    o.EnableToolbar = safe ? false : ReadBool(P, "EnableToolbar", d.EnableToolbar);
    menus.menuenabletoolbar = o.EnableToolbar;
    // 16
    ReadStep(16, P);
    // 17: 99 follows the colour count; safe mode switches both off.
    {
        const bool manyColors = GetSysColors() > 256;
        for (int PrefsState::*effect : {&PrefsState::TableEffect, &PrefsState::MatEffect}) {
            const char* name = effect == &PrefsState::TableEffect ? "TableEffect" : "MatEffect";
            int v = ReadInt(P, name, 99);
            // A stored 5 first becomes 99, then -1 with more than 256 colours or 0 with fewer.
            // Safe mode comes last so that it overrides both the stored and the automatic choice.
            if (v != -1 && v != 0 && v != 99) v = 99;
            if (v == 99) v = manyColors ? -1 : 0;
            if (safe) v = 0;
            o.*effect = v;
        }
    }
    // 18: a picture that no longer exists gives the default path.
    ReadStep(18, P);
    // A missing picture becomes the default path whether or not the default file exists, so the
    // field does not stay empty on that account.
    if (!FileExists(o.TableEffectFile)) o.TableEffectFile = d.TableEffectFile;
    if (!FileExists(o.MatEffectFile)) o.MatEffectFile = d.MatEffectFile;
    // 19
    {
        // The font in force is the fallback, so a missing or illegal name keeps it instead of
        // returning to a fixed default.
        const QString font = IniReadString(P, "MasterFontName", layout.MasterFontName);
        if (LegalFontName(font)) layout.MasterFontName = font;
        o.MasterFontName = layout.MasterFontName;
        SetMasterFont();
    }
    // 20
    ReadStep(20, P);
    // 21
    o.StaggerActive = o.StaggerHand;
    // The Active fields are set anew from the preferences at each reading; a change made to them
    // in between does not outlast a reread.
    o.SuitSortActive = o.SortBySuit;
    o.NoSortActive = o.NoPlayerSort;
    CheckWSEngineClosed();
    // 22
    ReadStep(22, P);
    o.ConfirmPlayActions = o.SRConfAct;
    o.ConfirmGameActions = o.SRConfGame;
    o.ConfirmDialogActions = o.SRConfDialog;
    if (safe) o.SpeechRecBeta = false;
    // 23
    ReadStep(23, P);
    // 24: 10 when on, plus the play method.
    {
        // The tens carry on or off, the units the play method: 12 is on with method 2, and 3 is
        // off with method 3. A 7 passes the range but has no valid method, so it becomes on with
        // method 2.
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
        // These come after the steps that read the stored settings, because an earlier override
        // would be undone. Speech settings are not read in safe mode.
        o.MusicEnabled = false;
        speech.CurrentSpeechSettings.SpeechModeType = 0;
        o.SoundEnabled = false;
    } else {
        ReadSpeechRegistry();
    }
    // 27: card back.
    ReadStep(27, P);
    // Safe mode, or few colours without a picture file, ends with picture 1 and a "[none]" path,
    // the form IniReadFilename lets through later.
    if (safe || (o.CustomCardFile.isEmpty() && GetSysColors() <= 256)) {
        o.CustomCardFile = CardBackFolderFile(QStringLiteral("[none]"));
        o.CardPicture = 1;
    } else if (o.CustomCardFile.isEmpty()) {
        if (o.CardPicture <= 6) {
            o.CustomCardFile = CardBackFolderFile(QStringLiteral("Lirabel.png"));
        } else {
            // Pictures above 6 number their files from 1: picture 9 looks for rumback3.wmf. If
            // that is missing the stock picture is tried instead.
            o.CustomCardFile = DocsFolder() + QStringLiteral("/rumback") + QString::number(o.CardPicture - 6) +
                               QStringLiteral(".wmf");
            if (!FileExists(o.CustomCardFile)) o.CustomCardFile = CardBackFolderFile(QStringLiteral("Lirabel.png"));
        }
    }
    // A last check, since a stored "[none]" path or a missing stock picture may still stand beside
    // a number above 6. Such a number would make step 35 load a custom card from a file that is
    // not there.
    if (o.CardPicture > 6 && !FileExists(o.CustomCardFile)) {
        o.CardPicture = 1;
        o.CustomCardFile = CardBackFolderFile(QStringLiteral("[none]"));
    }
    // 28, 29, 30
    ReadStep(28, P);
    ReadStep(29, P);
    ReadStep(30, P);
    if (o.ShowTipOfTheDay != -1 && o.ShowTipOfTheDay != 0) o.ShowTipOfTheDay = -999;
    // 31
    ReadStep(31, P);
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
        // Codes 1 and 2 are short forms of 480 and 600; they are turned into the long form here
        // because the steps below know just that one.
        if (res == 1) res = 480;
        if (res == 2) res = 600;
        // While this is set CheckAutoSaveConfig does nothing, so the size switches below cannot
        // save half-read preferences. Step 36 clears it, and so does the catch in ReadOptions.
        options.OptionsLoading = true;
        // A preset wider than the usable screen falls back to the largest that fits.
        static const int kPresetWidth[][2] = {{1024, 1280}, {768, 1024}, {600, 800}, {480, 640}};
        for (int i = 0; i < 3; ++i) {
            // One pass is enough because a lowered value is tested in the next round. With
            // MaxScreenRes 900, 1024 drops to 768 and then to 600, which needs 800 and stays. 480
            // is the floor and is not tested.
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
                    // Resizing is off during this switch and then gets its former value back, not
                    // simply true or false.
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
            // A maximised window first takes the size it had before, so that there is a normal
            // size and position to return to. The maximising itself waits for step 44, which
            // recognises the case by CurrentRes being -1. Without a stored size, -999, no switch
            // is made.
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
        // Bad codes become 2. Safe mode keeps the band of the code but not its size: 23 becomes
        // 22, 14 becomes 12 and 4 becomes 2.
        int code = ReadInt(P, "CardSize", 2);
        const CardSizeCodeParts parts = DecodeCardSize(code);
        if (parts.index < 1 || parts.index > 4 || code > 24) code = 2;
        if (!layout.DesignResizable) code = 2;
        else if (safe) code = code > 20 ? 22 : code > 10 ? 12 : 2;
        cardSizeCode = code;
    }
    // 34: the inherited preferences become this player's own.
    if (keeper.active) {
        // The name must be back before the save, which writes to whichever player PlayerName
        // holds. Disarming the keeper and deleting the mark mean the inheritance happens once;
        // later readings use the player's own section.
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
        // For the presets the size code is itself the height, 768 for instance. Maximised there is
        // no such code, so the screen height in pixels plus a window frame at top and bottom is
        // used. The height then caps the card size.
        double h = layout.CurrentRes;
        if (layout.CurrentRes == -1)
            h = RealScreenHeight() / TwipsPerPixel + 2.0 * SystemMetric(SM_CXFRAME);
        const int index = CapCardSizeToHeight(parts.index, h, CardFitOffsets());
        // The custom picture is loaded before the switch, which sets up the cards at their final
        // size.
        if (o.CardPicture > 6) LoadCustomCard();
        SwitchToCardIndex(index, true);
    }
    // 36
    options.OptionsLoading = false;
    // Music starts again later: in CheckMusic at start-up, or in PutPrefsInForce after a reread.
    StopMusic();
    // 37
    game.OppFaceUp = o.ShowOpponent && !o.ShowRemaining && !onlineLink.OnlineGame;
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
    // Missing devices are applied last so that no earlier step can switch music or sound on again.
    if (!sound.WavePresent) o.SoundEnabled = false;
}

// Step 43: the music check.
void CheckMusic() {
    // Runs after the catalogue, outside its try block, so trouble with music does not count as a
    // failed reading.
    PrefsState& o = prefs;
    if (!FileExists(o.MusicFile)) {
        // Music cannot play: store it as off for the next reading.
        if (o.MusicEnabled) {
            GoDoEvents();
            // The method without the added 10 is the code for off: 12 becomes 2, so the chosen
            // method is kept. Methods run from 0 to 3, so the skip value 12 cannot hold this write
            // back.
            IniWrite(players.PlayerName, QStringLiteral("MusicEnabled"), o.MusicPlayMethod, 12);
        }
        return;
    }
    o.MusicFolderMode = MusicFolderFiles(FilePath(o.MusicFile)).size() > 1;
    if (!options.MenuReread) InitListen(2);
    if (o.MusicEnabled) SplashLabel(QStringLiteral("Starting music..."));
    // A reread does not start music here because PutPrefsInForce does so once the table is in
    // order.
    if (!options.MenuReread && o.MusicEnabled && !shell.SilentStart) {
        if (o.MusicPlayMethod >= 3) SwitchMusic(3);
        else StartMusic(o.MusicFile);
    }
}

}  // namespace

// If the catalogue throws, the music check, the maximising and the closing save are left out.
// Half-read preferences are therefore not written over the stored ones by this function.
void ReadOptions() {
    PlayerNameKeeper keeper;
    bool done = false;
    try {
        ReadCatalogue(keeper);
        done = true;
    } catch (...) {
        // The name is put back by hand so that the error is reported under the player's own name;
        // the keeper's destructor would run after the report.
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
        // The stored code is turned to off, as in CheckMusic, so that the next reading does not
        // try to start the same music again.
        if (prefs.MusicEnabled) {
            GoDoEvents();
            IniWrite(players.PlayerName, QStringLiteral("MusicEnabled"), prefs.MusicPlayMethod, 12);
        }
        SetConfigSelector();
        return;
    }
    // 44
    SplashLabel(QStringLiteral("Loading layout..."));
    // The second half of the maximising begun in step 32. The display has to be thawed and
    // Resizing off for this switch; Resizing then gets its former value back.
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

// The order matters: the kept values are read, the section is deleted, then everything is written
// anew. Because of the delete, a value left out as equal to its skip value is really absent
// afterwards.
void SaveCatalogue() {
    const PrefsState& o = prefs;
    const QString P = players.PlayerName;
    // 1
    const QList<int> kept = KeepValues(P);
    // 2
    IniDelete(P);
    // 3
    SaveStep(3, P, kept);
    // 4, 5
    SaveWindowSize(640);
    SaveCardSize();
    // 6 to 9
    for (int step = 6; step <= 9; ++step) SaveStep(step, P, kept);
    // 10
    SaveStep(10, P, kept);
    // The counterpart of step 24 of the reading: on with method 2 gives 12, the default, and is
    // left out; off with method 2 stores 2.
    IniWrite(P, QStringLiteral("MusicEnabled"), (o.MusicEnabled ? 10 : 0) + o.MusicPlayMethod, 12);
    // 11, 12
    SaveStep(11, P, kept);
    SaveStep(12, P, kept);
    // 13
    if (o.SameRankMeldsOnly) IniWrite(P, QStringLiteral("RestrictMelds"), 1, 0);
    else if (o.RunMeldsOnly) IniWrite(P, QStringLiteral("RestrictMelds"), 2, 0);
    // 14
    SaveStep(14, P, kept);
    // 15
    WriteSpeechRegistry();
    OnlineOptionsSave();
}

}  // namespace

// The target is whatever PlayerName holds at the moment of the call. BackupPrefs makes use of that
// by changing the name for the length of one save.
void SaveOptions() {
    Guard("Options:SaveOptions", [] {
        // No player (the name cleared after a second error) writes nothing, not even into the maker key.
        if (players.PlayerName.isEmpty() || IsShutdownMarker(players.PlayerName)) return;
        // The new section is built whole before it replaces the old one: an error on the way keeps the old.
        RegistryBatch batch;
        // If this throws, Commit is not reached and Guard receives the exception.
        SaveCatalogue();
        batch.Commit();
    });
}

// Called after a setting changes; it saves nothing during steps 32 to 35 of a reading, when the
// fields and the layout do not agree yet.
void CheckAutoSaveConfig() {
    Guard("Options:CheckAutoSaveConfig", [] {
        if (!options.OptionsLoading && prefs.AutoSave) SaveOptions();
    });
}

// ---------------------------------------------------------------- putting the preferences in force

PrefsReread BeginPrefsReread() {
    // The first of three calls: this one, then ReadOptions, then PutPrefsInForce with the returned
    // state. Safe mode is switched off so that the reading takes the stored values instead of the
    // forced ones, and the flags stay changed until the last call puts them back.
    const PrefsReread kept{options.SafeModeActive, options.MenuReread, layout.DisplayFrozen};
    options.SafeModeActive = false;
    options.MenuReread = true;
    layout.DisplayFrozen = true;
    return kept;
}

// Ends a reread. The layout is adjusted once with the display still frozen as BeginPrefsReread
// left it, and again after the former freeze state is back, before the redraw.
void PutPrefsInForce(const PrefsReread& reread) {
    if (prefs.EnableToolbar) {
        TableSurface* f = TableBoxes();
        if (f) f->ShowToolbar();
        toolbar.ToolbarRebuild = true;
        if (f) f->CheckSoundButts();
    }
    AdjustTableLayout();
    options.MenuReread = reread.reread;
    layout.DisplayFrozen = reread.frozen;
    // ReadOptions stopped the music and, being a reread, did not start it again, so it is started
    // here.
    if (prefs.MusicEnabled) StartMusic(prefs.MusicFile);
    AdjustTableLayout();
    RedrawDisplay();
    // Safe mode is just put back on, never off: ReadOptions may run with it off without ending a
    // safe session.
    if (reread.safe) options.SafeModeActive = true;
}


// ---------------------------------------------------------------- safe mode and backup

QString SafeModeQuestionText(bool withDumpLines) {
    // The dump lines name a file, so the caller asks for them only after finding that file.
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
        // Cleared first, so that a set flag means this very check was answered with Quit.
        options.SafeModeQuit = false;
        // A settings file that could not be read was kept aside: say so before anything else.
        const QString notice = RegistryNotice();
        if (!notice.isEmpty()) {
            ShowMessage(notice, 2, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                        QStringLiteral("Rev Orari - Settings"));
        }
        // A missing value or -1 counts as a normal exit. Anything else brings the question: the 0
        // written below for the session now starting, and unreadable text too, since that reads as
        // 0.
        const int lastExit = IniReadInteger(kBaseSection, QStringLiteral("LastExitOK"), -1);
        if (lastExit != -1) {
            const bool splash = SplashHide();
            SoundBell();
            // The dump file counts just when the stored code is 1; a file left from another time
            // is not mentioned.
            const bool dump = lastExit == 1 && FileExists(DocsFolder() + QStringLiteral("/vrgdump.txt"));
            const int answer = ShowMessage(SafeModeQuestionText(dump), 2, QStringLiteral("Quit"),
                                           QStringLiteral("Safe"), QStringLiteral("Normal"), QString(), 3,
                                           QStringLiteral("Rev Orari - Abnormal Termination Detected"));
            // Answers follow the order of the buttons: 1 Quit, 2 Safe, 3 Normal. Normal has no
            // branch of its own and goes on with the stored preferences.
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
        // Marks the session as running; as the value 99 differs from 0 the write is not skipped.
        // Quit has returned before this point.
        IniWrite(kBaseSection, QStringLiteral("LastExitOK"), 0, 99);
    });
}

void BackupPrefs() {
    Guard("Options:BackupPrefs", [] {
        if (IsShutdownMarker(players.PlayerName) || players.PlayerName.isEmpty()) return;
        // A safe run keeps the copy from before safe mode for the restore command.
        if (options.SafeModeActive) return;
        // For player "Bob" the whole save goes to "Bob-PreSafe". The keeper puts the name back
        // even if the save throws. In a normal run this replaces the copy made before.
        PlayerNameKeeper keeper{players.PlayerName, true};
        players.PlayerName += QStringLiteral("-PreSafe");
        SaveOptions();
        // Written after the save, because the save empties the section first. 0 means a copy
        // exists without a restore being offered; step 3 of the next safe reading raises it to 1.
        IniWrite(players.PlayerName, QStringLiteral("PreSafeActive"), 0, -999);
    });
}

void ExportReg(int selector) {
    Guard(
        "Registry:ExportReg",
        [&] {
            const QString target =
                DocsFolder() + QLatin1Char('/') + (selector == selNormal ? QStringLiteral("tavldiag.tmp") : gamefiles::kPrefsExport);
            // An old file must not pass for a new export.
            QFile::remove(target);
            // Masked before it reaches the disk: the export may be mailed, and nothing is to hold the password.
            const bool ok = WriteFileWhole(target, MaskedRegistryExport().toUtf8());
            // A failed export leaves this text in its place, so a reader of the file can tell a
            // failure from an export with no settings in it.
            if (!ok) WriteFileWhole(target, QByteArrayLiteral("<Unable to capture registry information>\r\n"));
            GoDoEvents();
            // Just selAlternative reports its result to the player; with other selectors the
            // export stays silent.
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

namespace {
// The options an online session may change (the catalogue's online rows), from one set to another.
void CopyParkedOptions(PrefsState& to, const PrefsState& from) {
    // The option's field is a pointer to a member of one of several types; visit picks the
    // matching assignment, so a new online row in the catalogue is copied without a change here.
    for (const RuleOption& o : CatalogueOptions(prefOnline)) std::visit([&](auto field) { to.*field = from.*field; }, o.field);
}
}  // namespace

// Mode 1 parks the current options and any other mode brings them back. The two must come in
// pairs: a restore without an earlier parking copies whatever ParkedOptions holds.
void OfflineOptions(int mode) {
    Guard("Options:OfflineOptions", [&] {
        if (mode == 1) {
            CopyParkedOptions(options.ParkedOptions, prefs);
            return;
        }
        CopyParkedOptions(prefs, options.ParkedOptions);
        // These two values are derived from the options just brought back and are worked out
        // again, or the table would go on with those of the online session. Unlike step 37, no
        // test for an online game is made here.
        game.OppFaceUp = prefs.ShowOpponent && !prefs.ShowRemaining;
        prefs.ScoringType = ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring);
    }, mode);
}
