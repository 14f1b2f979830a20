#include "prefs/dialog/cardspanel.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/dialog/selector.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "table/cards/cardbackstate.h"
#include "table/layoutstate.h"
#include "table/tablesurface.h"

void GetSelectorPic(SelectorForm& s) {
    Guard("Options:GetSelectorPic", [&] {
        TableSurface* t = TableBoxes();
        if (!t || !t->picFloatCard) return;
        const QString file = s.Label2->text();
        int w = 72, h = 96;
        if (s.windowTitle().contains(QStringLiteral("Custom Card"))) {
            PicfileToFloat(file, layout.CardWidth, layout.CardHeight, true);
            s.Label3->setText(cardBack.BackOffMaxX >= 1   ? QStringLiteral("(Horiz. Adjust)")
                              : cardBack.BackOffMaxY > 0 ? QStringLiteral("(Vert. Adjust)")
                                                          : QString());
        } else {
            PicfileToFloat(file, layout.CardWidth, layout.CardHeight, false);
            w = std::min(t->picFloatCard->width(), 72);
            h = std::min(t->picFloatCard->height(), 96);
        }
        s.Picture1->setFixedSize(w, h);
        s.Picture1->Cls();
        if (!FileExists(file)) return;
        s.Picture1->StretchBltMode = HALFTONE;
        const PictureBox& src = *t->picFloatCard;
        s.Picture1->StretchBlt(0, 0, w - 4, h - 4, src, 0, 0, src.width(), src.height());
        s.Picture1->Refresh();
    });
}
