#pragma once
// The state of the module of cardimages.h, apart from its procedures.
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include "platform/checked.h"

class PictureBox;

// The layout of the design read last.
struct CardLayoutRecord {
    QString ImageSource;    // folder whose "Images" subfolder holds the sheet; kept from read to read
    QString ImageFolder;    // built at the ImageFile line; kept from read to read
    QString ImageFileName;  // the sheet's file name once it passed its checks; "" otherwise
    Checked<QString, 1, 6> BackNames;
    int PipSuitX = 0, PipSuitY = 0, PicSuitX = 0, PicSuitY = 0;
    int Corners = 0, CornerWidth = 0, CornerHeight = 0, CardIndSuitY = 0, CardIndNumY = 0;
    Checked<int, 1, 4> CentPipAdjY;     // by suit (strip order)
    Checked<int, 1, 4> RightPicOffset;  // by suit (strip order)
    Checked<int, 1, 3> PicSuitSide;     // jack, queen, king: 1 left, 2 right, 3 both
    Checked<int, 1, 2> CardOverlay;     // rank, suit of the card that gets the overlay picture
    int PictureSym = 0, CardFrame = 0, FixedJokers = 0;
    int SheetWidth = 0, SheetHeight = 0;
    int CellWidth = 0, CellHeight = 0, GlyphSize = 0;
};

// One layout file found by LoadCardDesignNames.
struct DesignEntry {
    QString Name;  // file name without ".txt" and the size digit
    QString Path;
    int Kind = 0;  // 1 user design, 2 built-in design
    int Size = 0;  // the size digit of the file name
};

// A list control of the preferences dialog as the card maker fills it.
struct ListControl {
    bool Sorted = false;
    QStringList List;
    int ListIndex = -1;  // the selected item; -1 none
    void Clear() { List.clear(); ListIndex = -1; }
    void AddItem(const QString& item);
    QString Text() const { return ListIndex >= 0 && ListIndex < List.size() ? List[ListIndex] : QString(); }
};
inline ListControl SortedList() {
    ListControl list;
    list.Sorted = true;
    return list;
}

// The hidden form of the card maker: the card being drawn, the design's sheet, another design's sheet of backs.
struct MakeCardsForm {
    QImage Picture1;        // the card being drawn (CellWidth x CellHeight)
    QImage Picture2;        // the design's sheet with the turned glyph rows 19 and 20
    QImage CardBackImages;  // the sheet of the alternative back design
    // On a screen above ratio 1, that sheet at twice the size (null when there is none).
    QImage DeviceCardBackImages;
    // On a screen above ratio 1, the design's sheet at twice the size ("<sheet>@2x.png", null when there is none)
    // and the card drawn from it.
    QImage DevicePicture2;
    QImage DevicePicture1;
};

struct CardImagesState {
    bool StartupCardLoad = false;   // the first load at start-up: the size is not saved
    bool ReloadCardImages = false;  // the preferences dialog's forced reload
    CardLayoutRecord CardLayout;
    int CardSizeIndex = 2;          // 1..4 by the sheet of the last read
    QList<DesignEntry> DesignTable; // at most 100
    int DesignCount = 0;
    bool DesignListLoaded = false;
    QString CurrentLayoutPath;      // the layout the strip was built from; "" none yet
    int AltBackPending = -1;        // 0: another design's backs are loaded and not yet in the strip; -1 none
    // The dialog's lists: designs and back designs (sorted), the back names of the chosen back design.
    ListControl cboCardDesign = SortedList(), cboCardBack = SortedList(), Combo1;
    bool ConfigChecking = false;
    // Loading for the table.
    bool CardImagesLoaded = false;  // the strip has been built once
    int LoadedCardSize = 0;         // the card size of the previous build
    bool layoutFresh = false;       // the strip was built from a layout read just before (by LoadCards), so
                                    // CreateCards need not read it again
    // The sheet's key colours as read by the last load.
    QRgb TransparentColor = 0, MarkerColor = 0;
};
extern CardImagesState cardimages;
