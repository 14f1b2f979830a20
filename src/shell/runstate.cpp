/*
 * Keeps the few values one run leaves for the next in the settings store, holding no copy here.
 * Each reader names the default for a missing value, and each writer names a skip value, which is
 * kAlways where every value must be written.
 */
#include "shell/runstate.h"

#include "platform/registry.h"
#include "prefs/options.h"
#include "shell/general.h"

using namespace runstate;

namespace {
// A skip value no run-state value takes, for the values that are always written.
const IniValue kAlways(QStringLiteral("\x01"));
}  // namespace

qint64 ReadRunningHwnd() { return IniReadLong(kBaseSection, RunningHwnd, 0); }
// A double holds whole numbers exactly up to 2^53, so a process id survives the cast.
void WriteRunningHwnd(qint64 id) { IniWrite(kBaseSection, RunningHwnd, static_cast<double>(id), kAlways); }

int ReadRunState() { return IniReadInteger(kBaseSection, RunState, kMissingRunState); }
void WriteRunState(int state) { IniWrite(kBaseSection, RunState, state, kAlways); }

// The default equals the orderly-end code, so a first run does not look like a crash.
int ReadLastExitOK() { return IniReadInteger(kBaseSection, LastExitOK, -1); }
void WriteLastExitOK(int value) { IniWrite(kBaseSection, LastExitOK, value, kAlways); }

int ReadCheckSprec() { return IniReadInteger(kBaseSection, CheckSprec, 0); }
void WriteCheckSprec(int value) { IniWrite(kBaseSection, CheckSprec, value, kAlways); }

int ReadLastUpdateAdvisory() { return IniReadLong(kBaseSection, LastUpdateAdvisory, 0); }
void WriteLastUpdateAdvisory(int dateCode) { IniWrite(kBaseSection, LastUpdateAdvisory, dateCode, 0); }

QString ReadLastPlayer() { return IniReadString(kBaseSection, LastPlayer, QString()); }
void WriteLastPlayer(const QString& name) { IniWrite(kBaseSection, LastPlayer, name, kAlways); }

QString ReadRunPath() { return IniReadString(kBaseSection, RunPath, QString()); }

int ReadAutoResume() { return IniReadInteger(kBaseSection, AutoResume, kMissingAutoResume); }

void WriteStartValues() {
    RegistryBatch batch;  // one write of the store for the four
    IniWrite(kBaseSection, VersionNumber, kVersion, kAlways);
    IniWrite(kBaseSection, BuildNumber, kBuild, kAlways);
    IniWrite(kBaseSection, RunPath, ProgramFolder() + QLatin1Char('/'), kAlways);
    // Here the section name is the value: the maker key points to the section written above.
    IniWrite(QString(), LastGameRun, kBaseSection, kAlways);
    batch.Commit();
}

int ReadLastMainLeft(const QString& player) { return IniReadLong(player, LastMainLeft, kMissingMainPosition); }
int ReadLastMainTop(const QString& player) { return IniReadLong(player, LastMainTop, kMissingMainPosition); }

// EndProgram passes twips, 15 to the pixel (left 100 gives 1500), or -1 for both when there is no
// normal position to keep; -1 differs from the skip value -999.
void WriteLastMainPosition(const QString& player, int left, int top) {
    IniWrite(player, LastMainLeft, left, kMissingMainPosition);
    IniWrite(player, LastMainTop, top, kMissingMainPosition);
}
