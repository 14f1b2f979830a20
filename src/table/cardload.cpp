#include "table/cardload.h"

#include <QImageReader>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/intro.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/tablesurface.h"
#include "table/cards/meldmat.h"

namespace {
QString ShippedLayoutFolder() { return ProgramFolder() + QStringLiteral("/Cards/Layouts/"); }
QString UserLayoutFolder() { return DocsFolder() + QStringLiteral("/CustomCards/Layouts/"); }

// Copies back 1 into the cell of the back in use (the user's own picture cannot be shown).
// Cell 11 takes the design's back n (1..6).
void UseBack(int n) {
    PictureBox& strip = *Icons().CardImages;
    CrdBlt(strip, 11 * layout.CardSize, 4 * layout.CardHeight, layout.CardWidth, layout.CardHeight,
           (n + 1) * layout.CardSize, 4 * layout.CardHeight, SRCCOPY);
    strip.Refresh();
}
}  // namespace

void LoadCardImages(int size, const QString& layoutFile) {
    Guard("Layout:LoadCardImages", [&] {
        if (cardimages.CardImagesLoaded) {
            layout.CardSize = size;
            layout.CardWidth = size - 1;
            layout.CardHeight = (size * 96 + 36) / 72;
        }
        PictureBox& strip = *Icons().CardImages;
        strip.resize(size * 13, layout.CardHeight * 5);
        CreateCards();
        GoDoEvents();
        CrdBlt(strip, 11 * layout.CardSize, 4 * layout.CardHeight, layout.CardWidth, layout.CardHeight,
               (prefs.CardPicture + 1) * layout.CardSize, 4 * layout.CardHeight, SRCCOPY);
        strip.Refresh();
        if (!cardimages.ReloadCardImages) {
            SetSlices();
            if (cardimages.CardImagesLoaded) {
                CheckCardBounds(CardSizeCode(size), CardSizeCode(cardimages.LoadedCardSize));
                cardimages.LoadedCardSize = size;
            } else {
                carddisp.MeldAreaHeight = carddisp.TableTop + carddisp.TableHeight - carddisp.MeldAreaTop - 1;
                cardimages.LoadedCardSize = size;
            }
        }
        if (prefs.CardPicture > 6) LoadCustomCard();
        cardimages.CardImagesLoaded = true;
    }, size, layoutFile);
}

void LoadCustomCard() {
    // A failure here closes the splash and says nothing; the cell keeps what it held.
    try {
        const int w = layout.CardWidth, h = layout.CardHeight;
        TableSurface* window = TableBoxes();
        // A picture that is missing or unreadable gives the first design back instead of an empty cell; a missing
        // one also gives up the choice, as reading the preferences does.
        // A back of the design's own keeps its choice whatever the picture file (the dialog's Apply comes here
        // after any change of the back).
        if (prefs.CardPicture >= 1 && prefs.CardPicture <= 6) {
            UseBack(prefs.CardPicture);
            return;
        }
        if (!FileExists(prefs.CustomCardFile)) prefs.CardPicture = 1;
        if (prefs.CardPicture == 1 || QImageReader(prefs.CustomCardFile).size().isEmpty() || !window ||
            !window->picFloatCard) {
            UseBack(1);
            return;
        }
        PictureBox& card = *window->picFloatCard;
        PicfileToFloat(prefs.CustomCardFile, w, h, true);
        TrimCard(card, w, h, 0x808080);
        Icons().CardImages->BitBlt(11 * layout.CardSize, 4 * layout.CardHeight, layout.CardSize, h, card, 0, 0,
                                   SRCCOPY);
        Icons().CardImages->Refresh();
    } catch (...) {
        UnloadSplash();
    }
}

void CheckDeckmoreCards(const QString& design) {
    Guard("Layout:CheckDeckmoreCards", [&] {
        const bool user = design.endsWith(QStringLiteral(" *"));
        const QString folder = user ? UserLayoutFolder() : ShippedLayoutFolder();
        const QString base = user ? design.left(design.size() - 2) : design;
        if (base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\'))) {
            layout.DesignResizable = false;
            return;
        }
        layout.DesignResizable = FileExists(folder + base + QStringLiteral("1.txt")) &&
                                 FileExists(folder + base + QStringLiteral("3.txt")) &&
                                 FileExists(folder + base + QStringLiteral("4.txt"));
    }, design);
}
