#pragma once
// A drawing model of a picture box without the widget: text written at the current x/y, lines, the font and
// colour in force. What is drawn is kept as a list of items that a picture box paints later (PaintCanvas), so
// the rules can compose a panel's text without reaching a widget, and tests can read what was composed.
#include <QList>
#include <QString>
#include <QStringList>

class PictureBox;

struct CanvasFont {
    QString Name;
    double Size = 8.25;  // points
    bool Bold = false, Italic = false, Underline = false;
    bool operator==(const CanvasFont&) const = default;
};

// Measures text as the picture box will draw it. Tests may give fixed measures.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Width(const CanvasFont& font, const QString& text) const;
    virtual double Height(const CanvasFont& font) const;  // the height of a line
    // An installed font family of that name.
    virtual bool FontAvailable(const QString& name) const;
    // Whether the font may be reduced to the size (the table's layout asks the font system).
    virtual bool CanShrinkNames(double size) const;
};

struct CanvasItem {
    enum Kind { Text, Line } kind = Text;
    double x = 0, y = 0;  // the text's top-left corner, or a line's first point
    int x2 = 0, y2 = 0;   // a line's second point
    QString text;
    CanvasFont font;
    int colour = 0;       // a stored colour value (red + 256 green + 65536 blue, or a system colour)
    bool dotted = false;  // a dotted line
};

class Canvas {
public:
    Canvas(int width, int height, const CanvasFont& font, int colour, const TextMeasure& measure);

    int Width, Height;  // the box's inside
    double CurrentX = 0, CurrentY = 0;
    CanvasFont Font;
    int ForeColor;
    bool Dotted = false;
    // False: nothing is kept and only the pen moves (lines and line ends); a text written without a line end
    // leaves x where it was.
    bool Recording = true;
    QList<CanvasItem> Items;

    // Writes text at CurrentX/CurrentY; then ends the line (x 0, y down one line) or moves x past the text.
    void Print(const QString& text, bool newLine = true);
    void EndLine();
    // A line from (x1, y1) to (x2, y2); CurrentX/Y move to its end.
    void Line(int x1, int y1, int x2, int y2);
    double TextWidth(const QString& text) const;
    double TextHeight() const;  // the height of a line in the font in force
    bool FontAvailable(const QString& name) const;
    const TextMeasure& Measure() const { return *measure; }

    // Read-backs: the texts written, in order, whose top lies at y (rounded), or all of them.
    QStringList TextsAt(int y) const;
    QStringList Texts() const;
    // The item of the first text equal to text; nullptr when none.
    const CanvasItem* Find(const QString& text) const;

private:
    const TextMeasure* measure;
    // The last width measured: text is placed by its width and then printed, which measures it again.
    mutable QString lastText;
    mutable CanvasFont lastFont;
    mutable double lastWidth = 0;
    mutable bool lastKnown = false;
};

// Counts the changes of the installed fonts and of the font substitutions (what is kept of the font system's
// answers is kept for one count): the application's font database signal counts one, and so does FontsChanged.
quint64 FontsGeneration();
void FontsChanged();

// The measure of the picture boxes: the font system's metrics.
const TextMeasure& BoxMeasure();

// Paints the items onto the box; lines and texts are kept inside the clip inset (pixels from each edge).
void PaintCanvas(PictureBox& box, const Canvas& canvas, int clipInset = 0);
