/*
 * Lets a test run the table drawing on a shown window and read the result back from the boxes.
 * SetUp fixes the look, builds the strip, places the boxes and enters the same positions in
 * carddisp. A test then deals a hand, draws it and compares Player or Opp with a colour worked out
 * by FaceColour, Inverted or Anded. Preferences, layout, carddisp and the strip are globals, so a
 * test that changes them must do so before it draws.
 */
#pragma once
// The main window with its table boxes placed, and a card-image strip whose every cell is one solid colour, so
// a pixel of a box tells which cell (card, back, empty look) was drawn there and in which look.
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

#include "game/gamestate.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/prefs.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "table/cards/cardcell.h"
#include "table/cards/carddisp.h"
#include "table/layout.h"
#include "ui/mainwindow.h"
#include "game/cardcodes.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        // Messages are answered with their default button, so no test waits for a click.
        SetMessageResponder([](const MessageRequest& r) { return r.defaultButton; });
        prefs.TrueCorners = false;
        prefs.TableEffect = prefs.MatEffect = 0;
        prefs.CardHiliteColor = 0;
        // This has to come before the Place calls, which read the card width and height it sets.
        UseCardSize(72);
        window = std::make_unique<MainForm>();
        window->resize(900, 700);
        Place(window->Table, 100, 120, 600, 330);
        Place(window->DeckBox, 110, 130, layout.CardWidth, layout.CardHeight);
        Place(window->DiscardArea, 200, 130, layout.CardWidth, layout.CardHeight);
        Place(window->MeldArea, 290, 130, 0, 300);
        Place(window->PlayerArea, 1, 460, 880, layout.CardHeight);
        // The box runs from 106 to 694, which leaves 6 pixels of the table's width free on either
        // side.
        Place(window->OpponentArea, 106, 10, 588, layout.CardHeight);
        window->Table->SetBackColor(ColorFromValue(prefs.MatColor));
        window->MeldArea->SetBackColor(ColorFromValue(prefs.MatColor));
        window->DiscardArea->SetBackColor(ColorFromValue(prefs.MatColor));
        for (PictureBox* b : {window->PlayerArea, window->OpponentArea, window->DeckBox})
            b->SetBackColor(ColorFromValue(prefs.MainTableColor));
        window->show();
        // These repeat the box positions given to Place above; change both together, or the
        // drawing is worked out for a place where the box is not.
        carddisp.TableLeft = 100;
        carddisp.TableTop = 120;
        carddisp.TableWidth = 600;
        carddisp.TableHeight = 330;
        carddisp.DiscardAreaLeft = 200;
        carddisp.DiscardAreaTop = 130;
        carddisp.MeldAreaLeft = 290;
        carddisp.MeldAreaTop = 130;
        carddisp.MeldAreaHeight = 300;
        carddisp.PlayerAreaLeft = 1;
        carddisp.PlayerAreaTop = 460;
        carddisp.OppAreaLeft = 106;
        carddisp.OppAreaTop = 10;
    }
    void TearDown() override {
        // The window goes first, so errors raised while it closes are still caught by the check
        // below.
        window.reset();
        SetMessageResponder({});
        // The text after the check is built only when it fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(UnhandledErrors().empty()) << UnhandledErrors().front().location.toStdString();
    }

    static void Place(PictureBox* box, int x, int y, int w, int h) {
        box->setGeometry(x, y, w, h);
        box->show();
    }

    // A strip of solid cells at that card size.
    static void UseCardSize(int size) {
        layout.CardSize = size;
        layout.CardWidth = size - 1;
        // Heights round to the nearest pixel: 58 gives 77, 72 gives 96 and 112 gives 149.
        layout.CardHeight = static_cast<int>(std::lrint(size * 96.0 / 72.0));
        PictureBox& strip = *Icons().CardImages;
        strip.resize(13 * size, 5 * layout.CardHeight);
        strip.Image().fill(Qt::white);
        // Each box ends at column size - 2, leaving the cell's last column white, so a copy that
        // is one pixel too wide shows up.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 13; ++c)
                strip.Box(c * size, r * layout.CardHeight, c * size + size - 2, r * layout.CardHeight + layout.CardHeight - 1,
                          QColor::fromRgb(CellColour(c, r)), true);
    }
    // Red grows with the column and green with the row, so every cell differs; the last one is
    // 226, 200, 80.
    static QRgb CellColour(int c, int r) { return qRgb(10 + 18 * c, 20 + 45 * r, 200 - 10 * c); }
    // The colour of a card's face cell.
    static QRgb FaceColour(int code) {
        // This overwrites carddisp.ImageSrcX and ImageSrcY and depends on the current card size,
        // so call it after UseCardSize.
        SetImageCoords(code);
        return CellColour(carddisp.ImageSrcX / layout.CardSize, carddisp.ImageSrcY / layout.CardHeight);
    }
    // The complement also flips the alpha byte, so that is masked off and set to opaque again.
    static QRgb Inverted(QRgb c) { return 0xFF000000u | (~c & 0x00FFFFFFu); }
    static QRgb Anded(QRgb c, int colour) {
        const QRgb t = ColorFromValue(colour).rgb();
        return qRgb(qRed(c) & qRed(t), qGreen(c) & qGreen(t), qBlue(c) & qBlue(t));
    }
    static QRgb TableColour() { return ColorFromValue(prefs.MainTableColor).rgb() | 0xFF000000u; }
    static QRgb MatColour() { return ColorFromValue(prefs.MatColor).rgb() | 0xFF000000u; }

    QRgb Player(int x, int y) const { return window->PlayerArea->Point(x, y); }
    QRgb Opp(int x, int y) const { return window->OpponentArea->Point(x, y); }

    std::unique_ptr<MainForm> window;
};
