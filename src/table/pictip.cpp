/*
 * Moves the table's tip box out of view, and sets the text and visibility of the popup menu's
 * items for the card it was opened on.
 */
#include "table/pictip.h"

#include "platform/picturebox.h"
#include "shell/notbuilt.h"
#include "table/cards/carddisp.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menutree.h"

void HidePicTip() {
    if (MainForm* form = MainWindow()) {
        form->picTip->move(-300, form->picTip->y());
        form->picTip->hide();
    }
}

void PreparemenuPopup(int card) {
    // -1 stands for no card; any other value, 0 included, is taken as a card code.
    const bool discard = card != -1;
    if (discard) SetMenuCaption(QStringLiteral("menuDiscard"), QStringLiteral("Discard ") + DescribeCard(card));
    SetMenuVisible(QStringLiteral("menuDiscard"), discard);
    SetMenuVisible(QStringLiteral("discdummy"), discard);
    SetMenuVisible(QStringLiteral("menupopundo"), statusbar.CanUndo);
}

void ClearScoresheet() { NoteNotBuilt(QStringLiteral("ClearScoresheet")); }  // not built yet
