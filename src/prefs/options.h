#pragma once
// Reading and writing stored values: typed reads with a default, writes that leave out a value equal to its skip
// value, deletions; and the preference procedures built on them (reading, saving, safe mode, backup).
// Sections: a player name (the player's section), "Rev Orari" (program-wide values), "" (the maker key).
#include <QString>

#include <concepts>
#include <type_traits>

#include "prefs/optionsstate.h"

// A value handed to the writers: a number (booleans as -1/0) or a text.
class IniValue {
public:
    IniValue() = default;
    template <class T>
        requires std::integral<T>
    IniValue(T v) : kind_(Kind::Number), number_(std::is_same_v<T, bool> ? (v ? -1.0 : 0.0) : double(v)) {}
    IniValue(double v) : kind_(Kind::Number), number_(v) {}
    IniValue(const QString& v) : kind_(Kind::Text), text_(v) {}
    IniValue(const char* v) : kind_(Kind::Text), text_(QString::fromUtf8(v)) {}

    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsText() const { return kind_ == Kind::Text; }
    double Number() const { return number_; }
    QString Text() const;  // the stored form: numbers in plain decimal (C locale)

private:
    enum class Kind { Unset, Number, Text };
    Kind kind_ = Kind::Unset;
    double number_ = 0;
    QString text_;
    friend bool IniSame(const IniValue& a, const IniValue& b);
};
// Numbers compare as numbers, texts as exact text, an unset value as 0 or "".
bool IniSame(const IniValue& a, const IniValue& b);

QString ResolveSection(const QString& base, const QString& section);
void CheckWhichRegSect(const QString& keyPath);

QString IniReadString(const QString& section, const QString& name, const QString& def);
int IniReadInteger(const QString& section, const QString& name, int def);  // 16-bit range
bool IniReadBool(const QString& section, const QString& name, bool def);  // -1 true, anything else false
int IniReadLong(const QString& section, const QString& name, int def);    // 32-bit
QString IniReadFilename(const QString& section, const QString& name, const QString& def);

void IniWrite(const QString& section, const QString& name, const IniValue& value, const IniValue& skip);
void IniWriteString(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniWriteSoundFile(const QString& section, const QString& name, const QString& value, const QString& skip);
void IniDelete(const QString& section);
void IniDeleteValue(const QString& base, const QString& section, const QString& name);

// True when the section names the shutdown marker (in any case).
bool IsShutdownMarker(const QString& section);

// Exports the store to a file: 800 to the documents folder's "tavldiag.tmp", anything else to "vrgprefs.reg";
// 803 tells the user where. The forum passwords are masked in both.
void ExportReg(int selector);

// Preference catalogue.
void ReadOptions();
// Mode 1 sets the rule and play options an online session may change aside (ParkedOptions); any other mode puts
// them back and derives OppFaceUp and ScoringType from them.
void OfflineOptions(int mode);
void SaveOptions();

// A re-read of the preferences from a menu command: the game in play is left alone and the table frozen while it
// runs. BeginPrefsReread sets safe mode aside and sets MenuReread and DisplayFrozen; what they held is kept here for
// PutPrefsInForce to give back.
struct PrefsReread {
    bool safe = false;
    bool reread = false;
    bool frozen = false;
};
PrefsReread BeginPrefsReread();
// Puts the preferences of a re-read (the restore and the reset of the Options menu) in force: the toolbar shown
// again when it is enabled, the table laid out, the music started, the table laid out again and redrawn. The
// re-read ends inside it: its first layout still runs frozen, then MenuReread and DisplayFrozen get back what they
// held before the music and the redraw, and safe mode last. A re-read may change every preference and keeps no
// copy of the old ones, so it puts everything in force; the preferences window's OK and Apply know what changed
// and go the other road (PlanRefresh, RunConfigRefresh), which puts in force only that, in its order.
void PutPrefsInForce(const PrefsReread& reread);

// Safe mode and backup. CheckSafeMode asks after a run that did not end in order; when the player chooses
// "Quit" it sets options.SafeModeQuit and the caller ends the program at once.
void CheckSafeMode();
QString SafeModeQuestionText(bool withDumpLines);
QString SafeModeNoticeText();
// Copies the player's preferences into "<name>-PreSafe"; nothing in a safe run or under the shutdown marker.
void BackupPrefs();
void CheckAutoSaveConfig();

// The final-discard rule: 1 when the player may not meld the last card held (MustGin without DoubleGin).
int FinalDiscardRule();
