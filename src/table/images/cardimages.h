#pragma once
// The card maker: card designs (a layout text file and an image sheet per card size), the card-image strip
// built from them in Icons().CardImages, another design's backs over the strip's own, and the design lists of
// the preferences dialog.
//
// The strip: 13 x 5 cells of CardSize x CardHeight; rows Clubs, Diamonds, Hearts, Spades with columns ace to
// king; row 4 holds the red joker (0), the black joker (1), backs 1 to 6 (2..7), white cells (8..10), the back in
// use (11) and the tint scratch cell (12). The last pixel column of every cell is not part of a card.
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include "table/images/cardimagesstate.h"
#include "platform/checked.h"

class PictureBox;
extern MakeCardsForm MakeCards;

// Glyph codes of the ace, jack, queen and king per corner language; any other text gives the first.
inline constexpr const char* kAngloAmerican = "Anglo-American (A/K/Q/J)";
// The nine corner-index languages in the order the preferences show them.
QStringList CardLanguages();

// ---- Layout files and design lists ----
// Reads the layout at CurrentLayoutPath into CardLayout and loads and checks its sheet.
void GetParameters();
void LoadCardDesignNames();
QString StripNulls(const QString& text);
QString StripExt(const QString& name);
// The layout file of a design at a size index ("" when the name cannot be a design's).
QString DesignLayoutPath(const QString& design, int index);

// ---- The strip ----
// Builds the strip for a card size (58, 72, 90, 112) with the design in force; false when the design's layout
// file is missing, its sheet is unusable, or the call was the dialog's reload. A design that cannot change size
// is built at 72 whatever the size asked (layout.CardSize tells the size in force).
bool LoadCards(int size);
void CreateCards();
void GetImageFile();
void LoadImageFile();
// 800: every cell; any other selector: only the aces and court cards (the cells with letters in their corners).
void MakeCardMap(int selector);
// Copies the source rectangle to (x, y) of dest except the pixels of the transparent colour.
void TransBlt(QImage& dest, int x, int y, int width, int height, const QImage& source, int sx, int sy,
              QRgb transparent);

// ---- Faces and backs ----
int RankIndex(int rank);
// Draws a face (code > 0), a joker (0) or back -code on MakeCards.Picture1.
void DrawCard(int code, int suit, int corners);
void DrawCardBack(int back);

// ---- Another design's backs, the dialog's lists ----
void LoadAltCardBacks(const QString& design, int index);
void ApplyAltCardbacks();
void LoadCardDesignCombo(int index);
void LoadCardBackCombo(const QString& design);

