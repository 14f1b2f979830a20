#include "game/ai/helpasst.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/ai/oppnent.h"
#include "game/cardcodes.h"
#include "game/gamestate.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"

namespace {

static_assert(sizeof(CardGridTable) == 5 * 15 * sizeof(int), "the grid's rows lie end to end");

bool IsCard(int code) { return (code != EmptySlot) & (code != kWithheldCard) & (code != 0); }

// The grid cell (suit x 15 + value) a load enters each code from 0 to 999 in, + 128 for the cells the scans
// below map (suits 1 to 4, values 1 to 14); the others keep the load's own entry.
constexpr std::array<unsigned char, 1000> kMapCells = [] {
    std::array<unsigned char, 1000> cells{};
    for (int code = 0; code < 1000; ++code) {
        const int suit = cardcodes_detail::SuitOfIdentity(code / 10);
        const int value = cardcodes_detail::ValueOfIdentity(code / 10);
        const bool mapped = suit >= 1 && suit <= 4 && value >= 1 && value <= 14;
        cells[static_cast<size_t>(code)] = static_cast<unsigned char>(suit * 15 + value + (mapped ? 128 : 0));
    }
    return cells;
}();

// The map in one pass, each card's cell given its code as the card is met, the later loads over the earlier
// ones, as the loads below leave it. Only while every code lies from 0 to 999, so that no load can fail; false,
// with the grid untouched, when one does not.
bool LoadInOnePass(bool playerView) {
    std::array<int, 76> cells;  // the grid, then a cell for the cards no load enters
    std::memcpy(cells.data(), &oppnent.CardGrid[0][0], 75 * sizeof(int));
    for (int s = 1; s <= 4; ++s) std::fill_n(&cells[static_cast<size_t>(15 * s + 1)], 14, 0);
    bool outside = false;
    // Without branches: which cards a load enters is no pattern a predictor learns.
    const auto put = [&](int code, bool enters, int entry, int mapped) {
        const bool inPack = static_cast<unsigned>(code) < 1000u;
        outside |= enters & !inPack;
        const int at = kMapCells[static_cast<size_t>(inPack ? code : 0)];
        cells[static_cast<size_t>(enters ? at & 127 : 75)] = at >= 128 ? mapped : entry;
    };
    for (int p = 1; p <= game.DiscardTop; ++p) {
        const int code = game.DiscardPile[p];
        put(code, true, p, MapDiscardPile + code % 10);
    }
    const auto& other = playerView ? game.OppHand : game.PlayerHand;
    const auto& own = playerView ? game.PlayerHand : game.OppHand;
    const int otherSlots = playerView ? game.OppSlots : game.PlayerSlots;
    const int ownSlots = playerView ? game.PlayerSlots : game.OppSlots;
    for (int i = 1; i <= otherSlots; ++i) put(other[i], IsCard(other[i]) & (other[i] % 10 != 0), i, MapOtherShown);
    for (const bool shown : {true, false})
        for (int i = 1; i <= ownSlots; ++i)
            put(own[i], IsCard(own[i]) & ((own[i] % 10 != 0) == shown), i, MapOwnHand + own[i] % 10);
    for (int m = 1; m <= game.MeldCount; ++m)
        for (int k = 1; k <= game.MeldTable[m].Count; ++k) {
            const int code = game.MeldTable[m].Cards[k];
            put(code, true, 100 * m + k, code % 10 == 1 ? MapMeldOpponent : MapMeldPlayer);
        }
    if (outside) return false;
    std::memcpy(&oppnent.CardGrid[0][0], cells.data(), 75 * sizeof(int));
    return true;
}

// The cells of suits 1 to 4 and values 1 to 14 holding a code from 1 to 9999 (a load's entries; the codes
// already mapped lie above), as bit 15 x suit + value - 15 of a mask, suit by suit and value by value.
std::uint64_t EnteredCells() {
    const int* cells = &oppnent.CardGrid[1][0];
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), above = _mm_set1_epi32(10000);
    for (int i = 0; i < 60; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + i));
        const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(four, zero), _mm_cmplt_epi32(four, above));
        bits |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_castsi128_ps(in))) << i;
    }
#else
    for (int i = 0; i < 60; ++i) bits |= static_cast<std::uint64_t>(cells[i] >= 1 && cells[i] <= 9999) << i;
#endif
    constexpr std::uint64_t valueZero = 1u | 1u << 15 | 1u << 30 | std::uint64_t{1} << 45;
    return bits & ~valueZero;
}

// Rewrites every cell a load has just entered through convert.
template <class F>
void Scan(F convert) {
    int* cells = &oppnent.CardGrid[1][0];
    for (std::uint64_t bits = EnteredCells(); bits != 0; bits &= bits - 1) {
        int& cell = cells[std::countr_zero(bits)];
        cell = convert(cell);
    }
}

}  // namespace

void LoadCardMap(int selector) {
    Guard("Helpasst:LoadCardMap", [&] {
        const bool playerView = selector == 100;
        if (LoadInOnePass(playerView)) return;

        // The discard pile, with the tag digit of each card (who put it there).
        if (InitMeldabilityTest(200, 1) > 0)
            Scan([](int position) { return MapDiscardPile + game.DiscardPile[position] % 10; });

        // Cards the other side took from the pile.
        if (InitMeldabilityTest(playerView ? 600 : 500, selAlternative) > 0) Scan([](int) { return MapOtherShown; });

        // The viewing side's own hand: its shown cards, then the rest. Either load may be the only one that
        // marked cards (a hand of nothing but taken cards), so the scan follows either.
        const int shown = InitMeldabilityTest(playerView ? 500 : 600, selAlternative);
        const int unshown = InitMeldabilityTest(playerView ? 550 : 650, selAlternative);
        if (shown > 0 || unshown > 0)
            Scan([playerView](int slot) {
                const int code = playerView ? game.PlayerHand[slot] : game.OppHand[slot];
                return MapOwnHand + code % 10;
            });

        // The melds on the table: 100 x meld + position.
        if (InitMeldabilityTest(300, selAlternative) > 0)
            Scan([](int entry) {
                const int code = game.MeldTable[entry / 100].Cards[entry % 100];
                return code % 10 == 1 ? MapMeldOpponent : MapMeldPlayer;
            });
    }, selector);
}

MapCell MapCellOf(int code) {
    constexpr int black = 0, lightBlue = 0xFF0000, magenta = 0x800080, green = 0x008000, darkYellow = 0x008080;
    switch (code) {
        case MapDiscardPile: return {QStringLiteral("Di "), lightBlue};
        case MapDiscardPile + 1: return {QStringLiteral("Do "), lightBlue};
        case MapDiscardPile + 2: return {QStringLiteral("Dp "), lightBlue};
        case MapOtherShown: return {QStringLiteral("Os "), magenta};
        case MapOwnHand: return {QStringLiteral("Pu "), green};
        case MapMeldPlayer: return {QStringLiteral("Mp "), darkYellow};
        case MapMeldOpponent: return {QStringLiteral("Mo "), darkYellow};
        default: break;
    }
    if (code > MapOwnHand && code < MapMeldPlayer) return {QStringLiteral("Ps "), green};
    return {QStringLiteral(" - "), black};
}

QString MapLegendText() {
    return QStringList{QStringLiteral("Di: Initial discard from stock"), QString(),
                       QStringLiteral("Do: Discarded by opponent"), QStringLiteral("Dp: Discarded by player"), QString(),
                       QStringLiteral("Os: Seen taken by opponent"), QString(),
                       QStringLiteral("Ps: Seen taken by player"), QStringLiteral("Pu: Unseen in player hand"), QString(),
                       QStringLiteral("Mo: Melded by opponent"), QStringLiteral("Mp: Melded by player"), QString(),
                       QStringLiteral(" -  Unseen (in stock or opponent hand)")}
        .join(LineBreak);
}

HelpState help;

namespace {
HelpViewer& Viewer() {
    // handle: the window that shows help pages, lent by the window at start-up.
    static HelpViewer viewer;
    return viewer;
}

void OpenPage(const QString& page, bool showIndex) {
    CheckCanDoHTMLHelp();
    if (!help.CanDoHtmlHelp || !FileExists(HelpFolder() + QLatin1Char('/') + page.section(QLatin1Char('#'), 0, 0))) {
        ShowMessage(QStringLiteral("The help pages of ") + kProgramTitle + QStringLiteral(" are not installed in ") +
                        HelpFolder() + QStringLiteral(".\r\n\r\nInstalling ") + kProgramTitle +
                        QStringLiteral(" again puts them back."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, kProgramTitle + QStringLiteral(" - No Help Facility"));
        return;
    }
    if (Viewer()) Viewer()(page, showIndex);
}
}  // namespace

const std::vector<HelpTopicPage>& HelpTopicTable() {
    static const std::vector<HelpTopicPage> table = {
        {1004, "Explain_Options.htm"},   {1006, "AutoPlay_Skill.htm"},   {1007, "Players.htm"},
        {1012, "Player_Selection.htm"},  {1016, "About.htm"},            {1021, "Scoreboard.htm"},
        {1022, "Game_Menu.htm"},         {1024, "Help_Menu.htm"},        {1034, "Automatic_Play.htm"},
        {1043, "View_Menu.htm"},         {2000, "Preferences.htm"},      {2001, "Pref_Screen.htm"},
        {2002, "Pref_Colors.htm"},       {2003, "Pref_Cards.htm"},       {2004, "Pref_Card_Back.htm"},
        {2005, "Pref_Dealing.htm"},      {2006, "Pref_Animation.htm"},   {2007, "Pref_Sound.htm"},
        {2008, "Pref_Music.htm"},        {2009, "Pref_Speech.htm"},      {2010, "Pref_Game.htm"},
        {2011, "Pref_Messages.htm"},     {2012, "Pref_Player.htm"},      {2013, "Pref_Opponent.htm"},
        {2014, "Pref_Rules.htm"},        {2015, "Pref_Scoring.htm"},     {2016, "Pref_Online.htm"},
        {2017, "Pref_QuickSet.htm"},     {2018, "Pref_Mouse.htm"},       {2019, "Pref_Sections.htm"},
        {2020, "Pref_Microphone.htm"},   {2100, "Opponent_Skill.htm"},   {2500, "Online_Rules.htm"},
        {2501, "Online_Agreement.htm"},   {3333, "Tutorial.htm"},
        {4321, "Tutorial_Narration.htm"}, {4400, "Online_Update.htm"},    {4805, "Install_Files.htm"},
    };
    return table;
}

QString HelpFolder() { return ProgramFolder() + QStringLiteral("/Help"); }

QString HelpPageForTopic(int topic) {
    for (const HelpTopicPage& entry : HelpTopicTable())
        if (entry.topic == topic) return QString::fromLatin1(entry.page);
    return HelpPageForName(QStringLiteral("Introduction"));
}

QString HelpPageForName(const QString& name) {
    QString page = name;
    const qsizetype blank = page.indexOf(QLatin1Char(' '));
    if (blank >= 0) page[blank] = QLatin1Char('_');
    return page + QStringLiteral(".htm");
}

void CheckCanDoHTMLHelp() {
    Guard("Helpasst:CheckCanDoHTMLHelp",
          [] { help.CanDoHtmlHelp = FileExists(HelpFolder() + QStringLiteral("/Introduction.htm")); });
}

void SetHelpViewer(HelpViewer viewer) { Viewer() = std::move(viewer); }

void ShowHelp(int topic) {
    Guard("Helpasst:ShowHelp", [&] {
        help.shown.append(QString::number(topic));
        if (topic == -1) {
            OpenPage(HelpPageForName(QStringLiteral("Introduction")), true);
        } else {
            OpenPage(HelpPageForTopic(topic), false);
        }
    }, topic);
}

void ShowHelp(const QString& page) {
    Guard("Helpasst:ShowHelp", [&] {
        help.shown.append(page);
        OpenPage(HelpPageForName(page), false);
    }, page);
}
