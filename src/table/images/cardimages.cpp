/*
 * Turns a card design, a layout text file plus a picture sheet, into the strip of card pictures
 * the table copies from, and fills the dialog's lists of designs and backs. LoadCards picks the
 * layout for a size; GetImageFile then has GetParameters read it and check the sheet, and
 * LoadImageFile adds turned glyphs to that sheet. MakeCardMap can draw only after these steps,
 * since it and DrawCard work from the shared cardimages.CardLayout and the pictures in MakeCards.
 * An empty ImageFileName is the sign, tested at several steps, that a layout was refused. Backs of
 * another design are laid over the finished strip.
 */
#include "table/images/cardimages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cardload.h"
#include "table/cards/cardcell.h"
#include "table/layout.h"
#include "table/statusbar.h"

CardImagesState cardimages;
MakeCardsForm MakeCards;

namespace {
struct SheetGeometry {
    // A sheet is 5 cells wide and 6 high, so these numbers depend on each other: 5 x 71 = 355 and
    // 6 x 96 = 576. The glyph value is the side of a glyph without its separating pixel.
    int width, height, cellWidth, cellHeight, glyph;
};
constexpr SheetGeometry kSheets[5] = {
    {0, 0, 0, 0, 0}, {285, 462, 57, 77, 13}, {355, 576, 71, 96, 16}, {445, 720, 89, 120, 20}, {555, 894, 111, 149, 26},
};

// The size index of a sheet of that size; 0 for any other size.
int SheetIndex(QSize size) {
    // Width and height must both match exactly; the empty entry 0 is not compared, so a size that
    // could not be read gives 0 as well.
    for (int n = 1; n <= 4; ++n) {
        if (size.width() == kSheets[n].width && size.height() == kSheets[n].height) return n;
    }
    return 0;
}

// A card size is the cell width plus one, the column pitch of the strip: 72 belongs to the sheet
// with cells 71 wide. Other sizes give 0, which LoadCards reports as a missing file.
int SizeIndexOf(int size) { return size == 58 ? 1 : size == 72 ? 2 : size == 90 ? 3 : size == 112 ? 4 : 0; }

// The ending is the one LoadCardDesignCombo adds to designs from the documents folder. Code that
// builds a path takes these two characters off again.
bool IsUserDesign(const QString& name) { return name.endsWith(QStringLiteral(" *")); }

// A name that may stand in a path as one component: no separator, not "." or "..", not empty.
bool PlainComponent(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QChar(0));
}

QString UserLayoutFolder() { return DocsFolder() + QStringLiteral("/CustomCards/Layouts/"); }
QString ProgramLayoutFolder() { return ProgramFolder() + QStringLiteral("/Cards/Layouts/"); }

// Blanks are spaces (and the tab the text editors put in).
QString TrimBlanks(const QString& s) {
    int a = 0, b = s.size();
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t'))) ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t'))) --b;
    return s.mid(a, b - a);
}

// A 16-bit number; false when the text is not one.
bool ToInt16(const QString& text, int& out) {
    // On failure out keeps its value, which GetParameters relies on to keep a field's default. The
    // text 40000 is a number but out of range, so it fails too.
    bool ok = false;
    const int v = TrimBlanks(text).toInt(&ok);
    if (!ok || v < -32768 || v > 32767) return false;
    out = v;
    return true;
}

// The key and value of a layout line; false for empty, comment and lines without "=".
bool SplitLayoutLine(QString line, QString& key, QString& value) {
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    line = TrimBlanks(line);
    if (line.isEmpty() || line.startsWith(QLatin1Char('\''))) return false;
    // The split is at the first equals sign, so a value may contain more of them: "BackName1 =
    // a=b" gives the value "a=b".
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    key = TrimBlanks(line.left(eq));
    value = TrimBlanks(line.mid(eq + 1));
    return true;
}

// The size digit of a layout file name ("Standard2.txt" gives 2); 0 when there is none.
int LayoutFileDigit(const QString& path) {
    const QString stem = StripExt(QFileInfo(path).fileName());
    // The stem is empty for a file called just ".txt", and back() needs at least one character.
    if (stem.isEmpty()) return 0;
    const QChar c = stem.back();
    // The digits 0 and 5 to 9 also give 0, which switches off the size comparison in
    // CheckAndLoadSheet.
    return c >= QLatin1Char('1') && c <= QLatin1Char('4') ? c.digitValue() : 0;
}

// The sheet of a layout: a built-in design's under the program folder; a user design's under the documents
// folder when it is there, else under the program folder.
QString SheetFolder(const QString& layoutPath, const QString& source) {
    // The layout's ImageSource is the folder name in the middle: with "Cards" the tail is
    // "/Cards/Images".
    const QString tail = QLatin1Char('/') + source + QStringLiteral("/Images");
    if (layoutPath.startsWith(UserLayoutFolder())) {
        const QString user = DocsFolder() + tail;
        if (QFileInfo(user).isDir()) return user;
    }
    return ProgramFolder() + tail;
}

// A bitmap file shorter than its header says (the picture loader reads such a file without complaint).
bool TruncatedBitmap(const QString& file) {
    QFile f(file);
    // A file that cannot be opened counts as truncated, so ReadSheet refuses it.
    if (!f.open(QIODevice::ReadOnly)) return true;
    // 34 bytes reach to the end of the compression field, the last one needed here. A file that is
    // shorter or lacks the BM mark is not judged by this test and is left to the picture reader.
    const QByteArray head = f.read(34);
    if (head.size() < 34 || !head.startsWith("BM")) return false;
    auto u32 = [&head](int at) {
        // The header is little-endian. Each byte passes through quint8 first, because a negative
        // char would otherwise spread its sign over the higher bytes.
        return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16 |
               quint32(quint8(head[at + 3])) << 24;
    };
    const quint32 offset = u32(10), compression = u32(30);
    const qint64 width = qint32(u32(18)), height = qint32(u32(22));
    const int bits = quint8(head[28]) | quint8(head[29]) << 8;
    // The expected length can be worked out from the header only for uncompressed pixels, so other
    // bitmaps pass.
    if (compression != 0 || bits == 0) return false;
    // Rows are padded to a multiple of four bytes: 355 pixels of 24 bits take 1065 bytes and are
    // stored in 1068.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    // A negative height marks a bitmap stored from the top row down, so its absolute value counts
    // the rows.
    return f.size() < qint64(offset) + stride * (height < 0 ? -height : height);
}

// Reads a picture whose header says it is one of the four sheet sizes; a null image otherwise.
QImage ReadSheet(const QString& file, int& index) {
    QImageReader reader(file);
    // The size comes from the header, so a picture of the wrong size is turned away before it is
    // decoded.
    index = SheetIndex(reader.size());
    if (index == 0) return {};
    if (TruncatedBitmap(file)) {
        index = 0;
        return {};
    }
    QImage picture = ReadPicture(file);
    // The decoded picture is measured again, because the header alone does not prove what was
    // loaded. Each failure also sets index to 0, the value CheckAndLoadSheet tests.
    if (picture.isNull() || SheetIndex(picture.size()) != index) {
        index = 0;
        return {};
    }
    // The drawing code reads scan lines as 32-bit pixels, so the sheet must have this format
    // whatever the file held.
    return picture.convertToFormat(QImage::Format_RGB32);
}

// For a screen above ratio 1: the same sheet at twice the size, when the design has one (else null).
QImage DoubledSheet(const QString& file, const QImage& sheet) {
    if (Icons().CardImages->Ratio() <= 1.0 || !FileExists(DoubleSizePicture(file))) return {};
    const QImage doubled = ReadPicture(DoubleSizePicture(file));
    // A doubled sheet must be exactly twice the size, since every coordinate is simply multiplied
    // by two. With any other size the result is null and the cards are drawn at single size.
    return doubled.size() == 2 * sheet.size() ? doubled.convertToFormat(QImage::Format_RGB32) : QImage();
}

void ShowImageNotFound() {
    ShowMessage(QStringLiteral("Image File not found!"), 0, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                QStringLiteral("Cannot Find Image File"));
}

// The sheet check at the ImageFile line; false ends the read.
bool CheckAndLoadSheet(const QString& value) {
    CardLayoutRecord& L = cardimages.CardLayout;
    // ImageSource is used as it stands when the ImageFile line is reached, so a layout has to name
    // its source above that line. Both names must be single path components because they are
    // joined into the path below.
    const bool plain = PlainComponent(L.ImageSource) && PlainComponent(value);
    L.ImageFolder = plain ? SheetFolder(cardimages.CurrentLayoutPath, L.ImageSource) : QString();
    const QString file = L.ImageFolder + QLatin1Char('/') + value;
    if (!plain || !FileExists(file)) {
        ShowImageNotFound();
        return false;
    }
    int index = 0;
    QImage sheet = ReadSheet(file, index);
    // A layout names a sheet of its own size: another size would build cells that do not match the card size.
    const int wanted = LayoutFileDigit(cardimages.CurrentLayoutPath);
    // Standard2.txt must name a 355 x 576 sheet; a valid sheet of another size is refused just
    // like one of unknown size.
    if (index == 0 || (wanted != 0 && wanted != index)) {
        ShowMessage(QStringLiteral("Image File dimensions are invalid!"), 0, QStringLiteral("OK"), QString(),
                    QString(), QString(), 1, kProgramTitle);
        return false;
    }
    QImage doubled = DoubledSheet(file, sheet);
    // The pictures are replaced only after every check has passed, and both together, so the
    // doubled sheet always belongs to the plain one.
    MakeCards.Picture2 = std::move(sheet);
    MakeCards.DevicePicture2 = std::move(doubled);
    cardimages.CardSizeIndex = index;
    // This is set last: a filled ImageFileName tells the callers that the sheet is loaded.
    L.ImageFileName = value;
    return true;
}

// The fields count from 1 and scratch from 0, so item i of the line goes to element i. The bounds
// come from the field's type, and a field with fewer than four elements ignores the items left
// over.
template <int Lo, int Hi>
void CopyList(Checked<int, Lo, Hi>& field, const int (&scratch)[4]) {
    for (int i = Lo; i <= Hi; ++i) field[i] = scratch[i - 1];
}
}  // namespace

void ListControl::AddItem(const QString& item) {
    if (!Sorted) {
        List.append(item);
        return;
    }
    // Sorted lists compare without regard to case, as the dialog's lists do.
    const auto at = std::upper_bound(List.begin(), List.end(), item, [](const QString& a, const QString& b) {
        // With upper_bound an item equal to one already present, apart from case, goes behind it,
        // so equal names keep the order in which they were added.
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    List.insert(at, item);
}

// These texts must stay the same, letter for letter, as the names in RankIndex's table. A text
// that differs would silently give the Anglo-American indices.
QStringList CardLanguages() {
    return {QString::fromLatin1(kAngloAmerican),        QStringLiteral("German (A/K/D/B)"),
            QStringLiteral("French/Spanish (A/R/D/V)"), QStringLiteral("Dutch (A/H/V/B)"),
            QStringLiteral("Italian (A/R/D/F)"),        QStringLiteral("Russian (T/K/D/B)"),
            QStringLiteral("Norwegian/Swedish (E/K/D/Kn)"), QStringLiteral("Danish (E/K/D/B)"),
            QStringLiteral("Finnish/Numerals (1/13/12/11)")};
}

// ---------------------------------------------------------------- layout files

QString StripNulls(const QString& text) {
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString StripExt(const QString& name) {
    // Only an ending of a dot and three characters is cut: "Standard2.txt" becomes "Standard2",
    // "a.jpeg" stays whole, and ".txt" becomes empty.
    if (name.size() > 3 && name[name.size() - 4] == QLatin1Char('.')) return name.left(name.size() - 4);
    return name;
}

// Builds the path from name and size without looking whether the file exists; callers find that
// out. The design "Roses *" with index 3 gives Roses3.txt in the documents folder's layouts. The
// result is empty when the name could not be a single file name.
QString DesignLayoutPath(const QString& design, int index) {
    const bool user = IsUserDesign(design);
    const QString base = user ? design.left(design.size() - 2) : design;
    if (!PlainComponent(base + QStringLiteral("1.txt"))) return {};
    const QString file = base + QString::number(index) + QStringLiteral(".txt");
    return (user ? UserLayoutFolder() : ProgramLayoutFolder()) + file;
}

// Resets the layout record and fills it line by line, loading the sheet as soon as the ImageFile
// line is met. Keys it does not know are ignored, and a number that cannot be read leaves the
// field's default.
void GetParameters() {
    Guard("Cardmake:GetParameters", [] {
        CardLayoutRecord& L = cardimages.CardLayout;
        // These two outlive the reset, so a layout without an ImageSource line goes on using the
        // source of the layout read before it.
        const QString source = L.ImageSource, folder = L.ImageFolder;
        L = CardLayoutRecord{};
        L.ImageSource = source;
        L.ImageFolder = folder;
        // Default names for the backs, kept where the layout gives none.
        for (int i = 1; i <= 6; ++i) L.BackNames[i] = QStringLiteral("Card Back #") + QString::number(i);

        QFile file(cardimages.CurrentLayoutPath);
        if (!file.open(QIODevice::ReadOnly)) RaiseError(errFileNotFound);
        // The scratch list is shared by all lines of the file, so a list with fewer than four
        // items keeps the rest from the list before: "0,1" after "5,5,5,5" leaves 0, 1, 5, 5.
        int scratch[4] = {0, 0, 0, 0};
        bool sawImageFile = false;
        while (!file.atEnd()) {
            QString key, value;
            if (!SplitLayoutLine(QString::fromUtf8(file.readLine()), key, value)) continue;
            if (value.contains(QLatin1Char(','))) {
                const QStringList items = value.split(QLatin1Char(','));
                if (items.size() > 4) continue;
                // Parsing works on a copy: in "1,x,3,4" the second item fails, the whole line is
                // passed over and scratch stays as it was.
                int parsed[4] = {scratch[0], scratch[1], scratch[2], scratch[3]};
                bool ok = true;
                for (int i = 0; i < items.size(); ++i) ok = ok && ToInt16(items[i], parsed[i]);
                if (!ok) continue;
                std::copy(parsed, parsed + 4, scratch);
            }
            if (key.startsWith(QStringLiteral("BackName")) && key.size() == 9 && key[8] >= QLatin1Char('1') &&
                key[8] <= QLatin1Char('6')) {
                L.BackNames[key[8].digitValue()] = value;
                continue;
            }
            if (key == QStringLiteral("ImageSource")) {
                L.ImageSource = value;
            } else if (key == QStringLiteral("ImageFile")) {
                sawImageFile = true;
                // A layout that fails any check is refused whole, even after an earlier ImageFile line passed.
                if (!CheckAndLoadSheet(value)) {
                    // An earlier ImageFile line may have filled the name, so it is cleared to make
                    // the refusal visible to GetImageFile and LoadCards.
                    L.ImageFileName.clear();
                    return;
                }
            } else if (key == QStringLiteral("CentPipAdjY")) {
                CopyList(L.CentPipAdjY, scratch);
            } else if (key == QStringLiteral("RightPicOffset")) {
                CopyList(L.RightPicOffset, scratch);
            } else if (key == QStringLiteral("PicSuitSide")) {
                CopyList(L.PicSuitSide, scratch);
            } else if (key == QStringLiteral("CardOverlay")) {
                CopyList(L.CardOverlay, scratch);
            } else {
                // Each plain number field is tied to its key here, so a new one needs only an
                // entry in this table and a member in the record.
                static const struct {
                    const char* key;
                    int CardLayoutRecord::*field;
                } ints[] = {
                    {"PipSuitX", &CardLayoutRecord::PipSuitX},       {"PipSuitY", &CardLayoutRecord::PipSuitY},
                    {"PicSuitX", &CardLayoutRecord::PicSuitX},       {"PicSuitY", &CardLayoutRecord::PicSuitY},
                    {"Corners", &CardLayoutRecord::Corners},         {"CornerWidth", &CardLayoutRecord::CornerWidth},
                    {"CornerHeight", &CardLayoutRecord::CornerHeight},
                    {"CardIndSuitY", &CardLayoutRecord::CardIndSuitY},
                    {"CardIndNumY", &CardLayoutRecord::CardIndNumY}, {"PictureSym", &CardLayoutRecord::PictureSym},
                    {"CardFrame", &CardLayoutRecord::CardFrame},     {"FixedJokers", &CardLayoutRecord::FixedJokers},
                };
                for (const auto& k : ints) {
                    if (key == QLatin1String(k.key)) {
                        int v = 0;
                        if (ToInt16(value, v)) L.*(k.field) = v;
                        break;
                    }
                }
            }
        }
        // A layout without its required sheet names no picture to build from.
        if (!sawImageFile) ShowImageNotFound();
        L.SheetWidth = MakeCards.Picture2.width();
        L.SheetHeight = MakeCards.Picture2.height();
        // The cell and glyph sizes follow the index of the loaded sheet; an index outside 1 to 3
        // is treated as the largest size.
        const int n = cardimages.CardSizeIndex >= 1 && cardimages.CardSizeIndex <= 3 ? cardimages.CardSizeIndex : 4;
        L.CellWidth = kSheets[n].cellWidth;
        L.CellHeight = kSheets[n].cellHeight;
        L.GlyphSize = kSheets[n].glyph;
    });
}

// Collects the layout files of both folders, user designs first, with one entry per file. A design
// that comes in four sizes therefore has four entries, and LoadCardDesignCombo picks those of one
// size.
void LoadCardDesignNames() {
    Guard("Cardmake:LoadCardDesignNames", [] {
        cardimages.DesignTable.clear();
        cardimages.DesignCount = 0;
        const struct {
            QString folder;
            int kind;
        } folders[] = {{UserLayoutFolder(), 1}, {ProgramLayoutFolder(), 2}};
        for (const auto& f : folders) {
            const QStringList files = QDir(f.folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
            for (const QString& found : files) {
                const QString name = StripNulls(found);
                const QString stem = StripExt(name);
                // A file whose name does not end in a size digit names no layout; it is passed over.
                if (stem.size() < 2 || !stem.back().isDigit()) continue;
                // The break leaves only the inner loop, but the limit still holds for the next
                // folder, as its first usable file meets the same test.
                if (cardimages.DesignTable.size() >= 100) break;
                // The digit is split from the name: "Standard2.txt" is stored as "Standard" with
                // size 2.
                cardimages.DesignTable.append({stem.left(stem.size() - 1), f.folder + name, f.kind,
                                               stem.back().digitValue()});
                ++cardimages.DesignCount;
            }
        }
        cardimages.DesignListLoaded = true;
    });
}

// ---------------------------------------------------------------- the strip

bool LoadCards(int size) {
    // Switches the table to a card size. The result is true only when the whole way was gone; when
    // the layout file is missing or the layout is refused, it is false and the old strip stays in
    // use.
    return GuardOr("Cardmake:LoadCards", false, [&] {
        int n = SizeIndexOf(size);
        // Scales the 72 by 96 card and rounds to the nearest pixel. Sizes 58, 72, 90 and 112 give
        // 77, 96, 120 and 149, which must equal the cell heights in kSheets.
        int cardSize = size, cardHeight = (size * 96 + 36) / 72;
        // A table that cannot be resized gets size 72 whatever was asked for, and index, width and
        // height must change together.
        if (!layout.DesignResizable) {
            cardSize = 72;
            cardHeight = 96;
            n = 2;
        }
        const QString design = prefs.CardDeckDesign.isEmpty() ? QStringLiteral("Standard") : prefs.CardDeckDesign;
        const QString path = n == 0 ? QString() : DesignLayoutPath(design, n);
        if (path.isEmpty() || !FileExists(path)) {
            if (intro.SplashShowing) UnloadSplash();
            SoundBell();
            ShowMessage(QStringLiteral("Cannot find file: ") +
                            (path.isEmpty() ? design + QString::number(n) + QStringLiteral(".txt") : path),
                        3, QStringLiteral("OK"), QString(), QString(), QString(), 1,
                        kProgramTitle + QStringLiteral(" Cannot Change Card Size"));
            return false;
        }
        // Backs from another design force a rebuild even when the layout is unchanged, because the
        // back design may have changed since and the strip does not record whose backs it shows.
        const bool altBacks = !prefs.CardBackDesign.isEmpty() && prefs.CardBackDesign != prefs.CardDeckDesign;
        if (altBacks || path != cardimages.CurrentLayoutPath || cardimages.ReloadCardImages) {
            // Read the layout and check its sheet before anything changes: a design that cannot be built leaves
            // the strip, the geometry and the layout in force as they were.
            const CardLayoutRecord before = cardimages.CardLayout;
            const QString pathBefore = cardimages.CurrentLayoutPath;
            const int indexBefore = cardimages.CardSizeIndex;
            // QImage shares its pixels, so keeping the old pictures costs no copy.
            const QImage sheetBefore = MakeCards.Picture2, doubledBefore = MakeCards.DevicePicture2;
            // The path must be set before the call, since GetParameters opens CurrentLayoutPath.
            cardimages.CurrentLayoutPath = path;
            GetImageFile();
            if (cardimages.CardLayout.ImageFileName.isEmpty()) {
                // Layout, path, index and both pictures are put back together; a mix of old and
                // new would cut cells of the wrong size from the sheet.
                cardimages.CardLayout = before;
                cardimages.CurrentLayoutPath = pathBefore;
                cardimages.CardSizeIndex = indexBefore;
                MakeCards.Picture2 = sheetBefore;
                MakeCards.DevicePicture2 = doubledBefore;
                return false;
            }
            layout.CardSize = cardSize;
            // The card is one pixel narrower than its column in the strip, which leaves a gap
            // between neighbours.
            layout.CardWidth = cardSize - 1;
            layout.CardHeight = cardHeight;
            {
                // While the flag is set CreateCards takes the layout just read and does not read
                // the file again.
                ScopedFlag fresh(cardimages.layoutFresh, true);  // back to false also when the load fails
                LoadCardImages(cardSize, path);
            }
            CheckDeckmoreCards(design);
            // The strip must be built first, because the other design's backs are copied over the
            // back cells drawn from this one.
            if (altBacks) {
                LoadAltCardBacks(prefs.CardBackDesign, n);
                ApplyAltCardbacks();
            } else {
                cardimages.AltBackPending = -1;
            }
        } else {
            // The strip already shows this layout, so it has this size.
            layout.CardSize = cardSize;
            layout.CardWidth = cardSize - 1;
            layout.CardHeight = cardHeight;
        }
        if (prefs.CardLang != QLatin1String(kAngloAmerican)) SetCardCorners();
        if (cardimages.ReloadCardImages) return false;
        CheckmenuCards(n);
        SetCardLimits();
        ColorButtons();
        if (shell.StartupComplete) ClearDisplay(selAlternative);
        if (!cardimages.StartupCardLoad) SaveCardSize();
        return true;
    }, size);
}

void CreateCards() {
    Guard("Cardmake:CreateCards", [] {
        // Outside a load by LoadCards the layout is read again from its file, so the strip is
        // redrawn from the file's present contents.
        if (!cardimages.layoutFresh) {
            if (cardimages.CurrentLayoutPath.isEmpty()) return;
            GetImageFile();
        }
        if (cardimages.CardLayout.ImageFileName.isEmpty()) return;
        MakeCardMap(selNormal);
    });
}

void GetImageFile() {
    Guard("Cardmake:GetImageFile", [] {
        if (cardimages.CurrentLayoutPath.isEmpty()) return;
        // The order matters: GetParameters puts the sheet and its glyph size in place, and
        // LoadImageFile then works on that sheet.
        GetParameters();
        if (!cardimages.CardLayout.ImageFileName.isEmpty()) LoadImageFile();
    });
}

// Completes the sheet in memory by adding upside-down copies of the pips and court symbols, which
// DrawCard uses for the lower half of a card. The file itself is not changed.
void LoadImageFile() {
    Guard("Cardmake:LoadImageFile", [] {
        const CardLayoutRecord& L = cardimages.CardLayout;
        QImage& sheet = MakeCards.Picture2;
        // The sheet was read and checked at its ImageFile line.
        if (sheet.isNull()) RaiseError(errInvalidPicture);
        cardimages.TransparentColor = sheet.pixel(0, 0);
        cardimages.MarkerColor = sheet.pixel(1, 0);
        const int S = L.GlyphSize;
        const int x0 = 4 * L.SheetWidth / 5 + 1;
        // The offsets must agree with GlyphX and GlyphY in the drawing code. With glyph size 16
        // the rows 16, 18, 19 and 20 start at y = 273, 307, 324 and 341.
        const int y16 = 16 * (S + 1) + 1, y18 = 18 * (S + 1) + 1, y19 = 19 * (S + 1) + 1, y20 = 20 * (S + 1) + 1;
        const QRgb marker = cardimages.MarkerColor;
        auto get = [](const QImage& img, int x, int y) -> QRgb {
            return x >= 0 && y >= 0 && x < img.width() && y < img.height() ? img.pixel(x, y) : 0xFFFFFFFFu;
        };
        // The w x h block from (sx, sy) turned, its first pixel landing on (dx, dy): on the sheet, and on the one
        // at twice the size with each pixel a 2 x 2 block.
        auto turn = [&](int sx, int sy, int w, int h, int dx, int dy) {
            for (const auto& [img, k] : {std::pair{&sheet, 1}, std::pair{&MakeCards.DevicePicture2, 2}}) {
                for (int j = 0; j < k * h && !img->isNull(); ++j) {
                    for (int i = 0; i < k * w; ++i) {
                        // The block is filled from its far corner backwards. At twice the size the
                        // added k - 1 starts at the last device pixel of the target pixel, so each
                        // 2 x 2 block is turned as well.
                        const int x = k * dx + k - 1 - i, y = k * dy + k - 1 - j;
                        if (x >= 0 && y >= 0 && x < img->width() && y < img->height())
                            img->setPixel(x, y, get(*img, k * sx + i, k * sy + j));
                    }
                }
            }
        };
        for (int c = 0; c < 4; ++c) {
            const int x = x0 + c * (S + 1);
            // A narrow pip is turned without its marker column and shifted by one, so the turned
            // copy still begins at x and DrawCard can copy both kinds from the same column.
            const int a = get(sheet, x + S - 1, y16) == marker ? 1 : 0;
            turn(x, y16, S - a, S + 1, x + S - 1 - a, y19 + S - 1);
        }
        // Symmetric courts need no turned symbols, because DrawCard turns their whole top half.
        if (L.PictureSym == 0) {
            for (int c = 0; c < 4; ++c) {
                const int x = x0 + c * (S + 1);
                turn(x, y18, S + 1, S + 1, x + S - 1, y20 + S - 1);
            }
        }
    });
}

// Draws cards one at a time on the work pictures and copies each to its cell of the strip.
// selNormal rebuilds everything; any other selector redraws only aces and court cards.
void MakeCardMap(int selector) {
    Guard("Cardmake:MakeCardMap", [&] {
        const CardLayoutRecord& L = cardimages.CardLayout;
        PictureBox& box = *Icons().CardImages;
        const int pitch = L.CellWidth + 1;
        // The strip has 13 columns and 5 rows, four for the suits and one for jokers and backs. At
        // card size 72 it measures 936 x 480.
        box.resize(13 * pitch, 5 * L.CellHeight);
        // On a screen above ratio 1 with the sheet at twice the size, every card is drawn at twice the size too
        // and put into the strip's screen picture at the device size of its cell.
        const bool twice = box.Ratio() > 1.0 && !MakeCards.DevicePicture2.isNull();
        // Dropping the doubled sheet keeps DrawCard from drawing second pictures that would not be
        // used here.
        if (!twice) MakeCards.DevicePicture2 = QImage();
        auto compose = [&](QImage& strip, QImage* device) {
            auto copyInto = [](QImage& to, const QImage& card, int x, int y, int w, int h) {
                w = std::min({w, card.width(), to.width() - x});
                for (int j = 0; j < h && j < card.height() && y + j < to.height(); ++j)
                    std::copy_n(reinterpret_cast<const QRgb*>(card.constScanLine(j)), w,
                                reinterpret_cast<QRgb*>(to.scanLine(y + j)) + x);
            };
            auto place = [&](int column, int row) {
                copyInto(strip, MakeCards.Picture1, column * pitch, row * L.CellHeight, L.CellWidth, L.CellHeight);
                if (!device) return;
                // At a screen ratio such as 1.5 the device cell is smaller than the doubled card,
                // so the card is scaled down to fit; at ratio 2 the sizes can agree and it is
                // copied as it is.
                const QRect cell = box.DeviceRect(column * pitch, row * L.CellHeight, L.CellWidth, L.CellHeight);
                const QImage& big = MakeCards.DevicePicture1;
                const QImage card = big.size() == cell.size()
                                        ? big
                                        : big.scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                              .convertToFormat(QImage::Format_RGB32);
                copyInto(*device, card, cell.x(), cell.y(), cell.width(), cell.height());
            };
            if (selector == selNormal) {
                strip.fill(Qt::white);
                if (device) device->fill(Qt::white);
                for (int s = 1; s <= 4; ++s) {
                    for (int r = 1; r <= 13; ++r) {
                        // The code chosen by language decides only what is drawn. The column
                        // follows the rank, so a queen is in column 11 in every language.
                        DrawCard(RankIndex(r), s, L.Corners);
                        place(r - 1, s - 1);
                    }
                }
                DrawCard(0, 2, L.Corners);
                place(0, 4);
                DrawCard(0, 1, L.Corners);
                place(1, 4);
                for (int b = 1; b <= 6; ++b) {
                    // Back b goes to column b + 1 of the last row, the place where
                    // ApplyAltCardbacks later overwrites it.
                    DrawCardBack(b);
                    place(b + 1, 4);
                }
            } else {
                for (int s = 1; s <= 4; ++s) {
                    // Only these ranks have indices that depend on the language. The strip is not
                    // cleared, so number cards, jokers and backs, including those of another
                    // design, stay as they are.
                    for (int r : {1, 11, 12, 13}) {
                        DrawCard(RankIndex(r), s, L.Corners);
                        place(r - 1, s - 1);
                    }
                }
            }
        };
        if (twice) box.EditBoth(compose);
        else compose(box.Image(), nullptr);
        box.Refresh();
    }, selector);
}

// Copies a block but leaves out pixels of the transparent colour, cropping it at the edges of both
// images. Both must be in a 32-bit format, since their scan lines are read as QRgb.
void TransBlt(QImage& dest, int x, int y, int width, int height, const QImage& source, int sx, int sy,
              QRgb transparent) {
    Guard("Cardmake:TransBlt", [&] {
        // The top byte is forced to the same value on both sides, so only the colour is compared.
        const QRgb key = transparent | 0xFF000000u;
        for (int j = 0; j < height; ++j) {
            const int ty = y + j, fy = sy + j;
            if (ty < 0 || ty >= dest.height() || fy < 0 || fy >= source.height()) continue;
            auto* out = reinterpret_cast<QRgb*>(dest.scanLine(ty));
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(fy));
            for (int i = 0; i < width; ++i) {
                const int tx = x + i, fx = sx + i;
                if (tx < 0 || tx >= dest.width() || fx < 0 || fx >= source.width()) continue;
                if ((in[fx] | 0xFF000000u) != key) out[tx] = in[fx] | 0xFF000000u;
            }
        }
    }, x, y, width, height, sx, sy, static_cast<qint64>(transparent & 0xFFFFFFu));
}

// ---------------------------------------------------------------- another design's backs, the dialog's lists

void LoadAltCardBacks(const QString& design, int index) {
    Guard("Cardmake:LoadAltCardBacks", [&] {
        // Index 0 means the size of the sheet now loaded.
        const int n = index == 0 ? cardimages.CardSizeIndex : index;
        const bool user = IsUserDesign(design);
        const QString base = user ? design.left(design.size() - 2) : design;
        if (!PlainComponent(base)) return;
        const QString file = (user ? DocsFolder() + QStringLiteral("/CustomCards/Images/")
                                   : ProgramFolder() + QStringLiteral("/Cards/Images/")) +
                             base + QString::number(n) + QStringLiteral(".bmp");
        // Without a usable file the method ends quietly and AltBackPending keeps its value; after
        // a load it becomes 0, which lets ApplyAltCardbacks run.
        if (!FileExists(file)) return;
        int sheetIndex = 0;
        QImage sheet = ReadSheet(file, sheetIndex);
        // The backs are copied cell for cell: a sheet of another card size has nothing to give.
        if (sheet.isNull() || sheetIndex != n) return;
        QImage doubled = DoubledSheet(file, sheet);
        MakeCards.CardBackImages = std::move(sheet);
        MakeCards.DeviceCardBackImages = std::move(doubled);
        cardimages.AltBackPending = 0;
    }, design, index);
}

void ApplyAltCardbacks() {
    Guard("Cardmake:ApplyAltCardbacks", [] {
        if (cardimages.AltBackPending == -1) return;
        // W is the column pitch of the strip and w the width of a cell on the sheet, so targets
        // are counted in W and sources in w. LoadCards must have set the new sizes before.
        const int W = layout.CardSize, H = layout.CardHeight, w = layout.CardWidth;
        PictureBox& strip = *Icons().CardImages;
        const QImage& sheet = MakeCards.CardBackImages;
        // The same cells DrawCardBack uses, but taken from their outer edge, border included. At
        // card size 72 the third back is read at (0, 480) and goes to (288, 384) in the strip.
        const int from[6][2] = {{2 * w, 4 * H}, {3 * w, 4 * H}, {0, 5 * H}, {w, 5 * H}, {2 * w, 5 * H}, {3 * w, 5 * H}};
        for (int b = 0; b < 6; ++b)
            strip.StretchBlt((b + 2) * W, 4 * H, w, H, sheet, MakeCards.DeviceCardBackImages, from[b][0], from[b][1],
                             w, H, SRCCOPY);
        // The back in use follows the new backs.
        if (prefs.CardPicture >= 1 && prefs.CardPicture <= 6) {
            // Column 11 of the last row holds a copy of the back in use, so it has to be renewed
            // after the six backs have changed.
            CrdBlt(strip, 11 * W, 4 * H, w, H, (prefs.CardPicture + 1) * W, 4 * H, SRCCOPY);
        }
        cardimages.AltBackPending = -1;
    });
}

void LoadCardDesignCombo(int index) {
    Guard("Cardmake:LoadCardDesignCombo", [&] {
        if (!cardimages.DesignListLoaded) LoadCardDesignNames();
        ListControl& designs = cardimages.cboCardDesign;
        ListControl& backs = cardimages.cboCardBack;
        designs.Clear();
        backs.Clear();
        cardimages.ConfigChecking = true;
        for (const DesignEntry& e : cardimages.DesignTable) {
            // Only designs that have a layout file for the wanted size are offered.
            if (e.Size != index) continue;
            const QString name = e.Kind == 1 ? e.Name + QStringLiteral(" *") : e.Name;
            designs.AddItem(name);
            backs.AddItem(name);
        }
        // Both lists received the same items, so one position serves for both as long as their
        // Sorted settings agree. It is looked up after filling, because sorted insertion moves
        // earlier items.
        const int at = designs.List.indexOf(prefs.CardDeckDesign);
        if (at >= 0) {
            designs.ListIndex = at;
            backs.ListIndex = at;
        }
        const int back = backs.List.indexOf(prefs.CardBackDesign);
        // The back list starts on the card design itself and moves only when the separate back
        // design is found at this size.
        if (back >= 0) backs.ListIndex = back;
        LoadCardBackCombo(backs.Text());
        cardimages.ConfigChecking = false;
    }, index);
}

void LoadCardBackCombo(const QString& design) {
    Guard("Cardmake:LoadCardBackCombo", [&] {
        cardimages.Combo1.Clear();
        // No design chosen, or a design without a layout of this size: the list stays empty.
        const QString path = design.isEmpty() ? QString() : DesignLayoutPath(design, cardimages.CardSizeIndex);
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
        while (!file.atEnd()) {
            QString key, value;
            if (!SplitLayoutLine(QString::fromUtf8(file.readLine()), key, value)) continue;
            if (key.size() == 9 && key.startsWith(QStringLiteral("BackName")) && key[8] >= QLatin1Char('1') &&
                key[8] <= QLatin1Char('6')) {
                // Only names written in the layout are listed. The default names of GetParameters
                // are not added, so a design that names four backs gives four entries.
                cardimages.Combo1.AddItem(value);
            }
        }
    }, design);
}
