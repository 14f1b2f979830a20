#include "ui/menucommands.h"

#include "shell/notbuilt.h"
#include "ui/menus.h"

// not built yet: each command records its call; those that carry the busy guard refuse first.

void ClickmenuPlayerChange() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuPlayerChange"));
}

void clickmenuchangename() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("clickmenuchangename"));
}

void ClickmenuSaveScoreboard() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuSaveScoreboard"));
}

void ClickmenuClearScoreboard() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuClearScoreboard"));
}

void ClickmenuScoreRounds() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreRounds"));
}

void ClickmenuScoreboard() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuScoreboard"));
}

void ClickmenuLeague() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuLeague"));
}

void ClickmenuHallOfFame() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuHallOfFame"));
}

void ClickmenuShowDistribution() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuShowDistribution"));
}

void ClickmenuRulesBonuses() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuRulesBonuses"));
}

void ClickmenuConfigure() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuConfigure"));
}

void clickmenuHelpContents() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("clickmenuHelpContents"));
}

void ClickmenuHelpTopics() {
    if (MenuRefuses()) return;
    NoteNotBuilt(QStringLiteral("ClickmenuHelpTopics"));
}

void clickmenuchangeskill() { NoteNotBuilt(QStringLiteral("clickmenuchangeskill")); }
void clickmenuEnableToolbar() { NoteNotBuilt(QStringLiteral("clickmenuEnableToolbar")); }
void clickmenuspeechtrain() { NoteNotBuilt(QStringLiteral("clickmenuspeechtrain")); }
void ClickMenuUpdate() { NoteNotBuilt(QStringLiteral("ClickMenuUpdate")); }
void ClickMenuUserGuide() { NoteNotBuilt(QStringLiteral("ClickMenuUserGuide")); }
void ClickmenuReadMe() { NoteNotBuilt(QStringLiteral("ClickmenuReadMe")); }
void ClickmenuReadVelms() { NoteNotBuilt(QStringLiteral("ClickmenuReadVelms")); }
void clickmenuOldInstalls() { NoteNotBuilt(QStringLiteral("clickmenuOldInstalls")); }
