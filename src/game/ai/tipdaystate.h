#pragma once
// The state of the module of tipday.h, apart from its procedures.
#include <QList>
#include <QString>
#include <QStringList>

struct TipDayState {
    QStringList TipList;          // the usable tips in file order; tip n is entry n - 1
    int TipCount = 0;
    QList<int> TipShownCounts;    // how often each tip has been shown, same order
    int TipRound = 1;             // a tip is due while its count is below this
    int CurrentTip = 0;           // the tip on screen, 1 .. TipCount
    int TipTopic = 0;             // its help topic, 0 none
    bool TipsLoaded = false;      // the file has been read in this run
    // What the window shows of the tip on screen.
    QString TipText;
    QString TipCounter;           // "Tip:3 of 42"
    bool MoreInfoVisible = false;
    bool ShowHowVisible = false;
};
extern TipDayState tipDay;
