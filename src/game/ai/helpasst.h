#pragma once
#include <QStringList>

#include <functional>
#include <vector>

#include "game/ai/helpasststate.h"

// Where every card lies as one side can know it: the distribution codes written into the card grid.

// Distribution codes of the card grid after LoadCardMap.
inline constexpr int MapUnseen = 0;
inline constexpr int MapDiscardPile = 10000;  // + the card's tag digit
inline constexpr int MapOtherShown = 11000;   // a card of the other side's hand that it took from the pile
inline constexpr int MapOwnHand = 12000;      // + the card's tag digit
inline constexpr int MapMeldPlayer = 13000;
inline constexpr int MapMeldOpponent = 13001;

// How the distribution window prints a code: three characters and the text colour (red + 256 green + 65536
// blue). Any code not in use prints as " - " in black.
struct MapCell {
    QString Text;
    int Color = 0;
};
MapCell MapCellOf(int code);
// The legend of the codes, lines separated by LineBreak.
QString MapLegendText();

// Fills the card grid with distribution codes: 100 as the player sees the cards, any other value (5) as the
// computer opponent sees them.
void LoadCardMap(int selector);

// The help: our own pages in the program folder's Help/, one per topic the program opens.
struct HelpTopicPage {
    int topic;
    const char* page;  // file name in Help/, with its anchor where the topic is a part of a page
};
// Every topic the program opens, with its page.
const std::vector<HelpTopicPage>& HelpTopicTable();
QString HelpFolder();
// The page of a topic number; the contents page for a number the table does not hold.
QString HelpPageForTopic(int topic);
// The page of a page name: its first blank turned into "_" and ".htm" added ("Introduction" -> "Introduction.htm").
QString HelpPageForName(const QString& name);
// Sets CanDoHtmlHelp: the help pages are in place.
void CheckCanDoHTMLHelp();
// The window that shows a page (and the index when asked); the main window installs it.
using HelpViewer = std::function<void(const QString& page, bool showIndex)>;
void SetHelpViewer(HelpViewer viewer);
// Opens a topic: a number (-1 the introduction with the index) or a page name.
void ShowHelp(int topic);
void ShowHelp(const QString& page);
