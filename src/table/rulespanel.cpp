/*
 * Builds the lines of the rules or of the scoring values from prefs and lays them out on a canvas
 * for the panel beside the mat. Both compose methods print a heading with Heading, then their
 * lines with Lines, and finish by copying the canvas's items to rulesPanel.Panel. That state is
 * shared, so it holds whichever panel was composed last.
 */
#include "table/rulespanel.h"

#include "platform/errors.h"
#include "prefs/prefsstate.h"

RulesPanelState rulesPanel;

bool RulesActive() {
    return Guard("Gamectrl:RulesActive", [] {
        return !prefs.NoRediscard || prefs.SameRankMeldsOnly || prefs.RunMeldsOnly || prefs.LayoffOnGin ||
               prefs.DoubleGin || prefs.AceCanMeldHigh || prefs.VantryGin || prefs.SeriesScoring ||
               prefs.HollywoodScoring || prefs.MustGin || prefs.Oklahoma || prefs.Deal11;
    });
}

namespace {
// The heading, underlined and centred by its width in the main window's font; then the lines' smaller font
// two pixels lower.
void Heading(Canvas& s, const CanvasFont& mainFont, const QString& text) {
    s.Font.Underline = true;
    // This second canvas serves to measure the text in the main window's font; nothing is printed
    // on it.
    Canvas main(s.Width, s.Height, mainFont, s.ForeColor, s.Measure());
    s.CurrentX = (s.Width - main.TextWidth(text)) / 2;
    s.Print(text);
    s.Font.Underline = false;
    // The smaller size stays set on return: a 10 point font is left at 8 for the lines that
    // follow. A caller that needs the old size must keep it.
    s.Font.Size *= 0.8;
    s.CurrentY += 2;
}

void Lines(Canvas& s, const QStringList& lines) {
    for (const QString& line : lines) {
        s.CurrentX = 2;
        s.Print(line);
    }
}
}  // namespace

QStringList RulesPanelLines() {
    QStringList out;
    const struct {
        bool on;
        const char* text;
    } rules[] = {
        {prefs.Deal11, "Deal 11/10"},       {prefs.NoStartChoice, "No Choice"},
        {!prefs.NoRediscard, "May Rediscard"}, {prefs.HollywoodScoring, "Hollywood"},
        {prefs.SeriesScoring, "Series"},    {prefs.Oklahoma, "Oklahoma"},
        {prefs.MustGin, "Must Gin"},        {prefs.VantryGin, "Vantry"},
        {prefs.DoubleGin, "Double Gin"},    {prefs.LayoffOnGin, "Layoff on Gin"},
        {prefs.AceCanMeldHigh, "Allow Q-K-A"}, {prefs.SameRankMeldsOnly, "Rank Melds"},
        {prefs.RunMeldsOnly, "Run Melds"},
    };
    for (const auto& r : rules)
        if (r.on) out << QString::fromLatin1(r.text);
    return out;
}

QStringList ScorePanelLines() {
    QStringList out{QStringLiteral("Game:") + QString::number(prefs.PointsPerGame),
                    QStringLiteral("Bonus:") + QString::number(prefs.GameBonusPoints),
                    QStringLiteral("Box:") + QString::number(prefs.LineBonusPoints),
                    QStringLiteral("Gin:") + QString::number(prefs.GinBonusPoints),
                    QStringLiteral("Undercut:") + QString::number(prefs.UndercutBonusPoints)};
    // The value gets its own line just when it differs from the undercut bonus: 25 and 25 show one
    // line, 25 and 20 show both.
    if (prefs.GinOffBonusPoints != prefs.UndercutBonusPoints)
        out << QStringLiteral("Gin Off:") + QString::number(prefs.GinOffBonusPoints);
    if (prefs.DoubleSpade) out << QStringLiteral("Double Spade");
    return out;
}

void ComposeRulesPanel(Canvas& s, const CanvasFont& mainFont) {
    // Taken before Heading, which shrinks the font.
    const double kept = s.Font.Size;
    Heading(s, mainFont, QStringLiteral("Rules"));
    if (RulesActive()) {
        Lines(s, RulesPanelLines());
        s.Font.Size = kept;
    } else {
        s.CurrentY += 4;
        Canvas main(s.Width, s.Height, mainFont, s.ForeColor, s.Measure());
        s.CurrentX = (s.Width - main.TextWidth(QStringLiteral("(None)"))) / 2;
        s.Print(QStringLiteral("(None)"));
    }
    // Copied last, when the heading and the lines have been printed.
    rulesPanel.Panel = s.Items;
}

void ComposeScorePanel(Canvas& s, const CanvasFont& mainFont) {
    Heading(s, mainFont, QStringLiteral("Points"));
    Lines(s, ScorePanelLines());
    if (prefs.ExtraBoxes > 0) {
        s.CurrentY += 2;
        s.CurrentX = 2;
        s.Print(QStringLiteral("Extra Boxes"));
    }
    rulesPanel.Panel = s.Items;
}
