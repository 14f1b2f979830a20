/*
 * Tests how the window, the mat and the boxes on them are painted: tiled pictures, plain colours,
 * messages about bad picture files, freezing and clearing, and the row step of the melds. The
 * fixture sets up two pictures of different sizes, and the helpers compare a box's pixel with the
 * pattern at the box's own offset, so a tile that starts at the wrong place shows. Cases change
 * the shared prefs, layout, game or form state, let RedrawDisplay or a narrower drawing call work
 * from it, and read back pixels, flags and visibility.
 */
#include "table_fixture.h"

namespace {
class BackgroundTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // -1 switches an effect on; the cases below use 0 for off.
        prefs.TableEffect = -1;
        prefs.MatEffect = -1;
        // The sizes differ so that a box painted with the other surface's picture, or from its own
        // corner, is likely to show a wrong pixel.
        prefs.TableEffectFile = Pattern(QStringLiteral("wood.png"), 37, 23);
        prefs.MatEffectFile = Pattern(QStringLiteral("cloth.png"), 29, 17);
        game.RoundIdle = false;
        game.PlayStatus = 3;
        for (PictureBox* box : {form->PlayerArea, form->OpponentArea, form->DeckBox, form->DiscardArea}) box->show();
        form->MeldArea->resize(200, form->MeldArea->height());
    }
    // The box's pixel equals the table picture at the box's place on the window.
    static void InPhaseWithWindow(const PictureBox& box, int x, int y) {
        SCOPED_TRACE(box.objectName().toStdString());
        EXPECT_EQ(box.Point(x, y), PatternAt(box.x() + x, box.y() + y, 37, 23));
    }
    // The mat's picture starts at the mat's corner while box positions count from the window, so
    // the mat's position is taken off: with the mat at x 100 and a box at x 140, the box's column
    // 2 must match pattern column 42.
    void InPhaseWithMat(const PictureBox& box, int x, int y) {
        SCOPED_TRACE(box.objectName().toStdString());
        EXPECT_EQ(box.Point(x, y), PatternAt(box.x() - form->Table->x() + x, box.y() - form->Table->y() + y, 29, 17));
    }
};

TEST_F(BackgroundTest, EffectsTileInPhaseBehindEveryBox) {
    RedrawDisplay();
    ASSERT_TRUE(background.MainEffectLoaded);
    ASSERT_TRUE(background.TableEffectLoaded);
    const PictureBox& window = *form->Surface;
    EXPECT_EQ(window.Point(3, 200), PatternAt(3, 200, 37, 23));
    // Far from the corner a small slip in the tile step adds up. With tiles of 37 by 23, 21 tiles
    // end at 777 and 24 rows of them at 552, so this pixel is column 13, row 1 of its tile.
    EXPECT_EQ(window.Point(790, 553), PatternAt(790, 553, 37, 23));
    for (const PictureBox* box : {form->PlayerArea, form->OpponentArea}) {
        InPhaseWithWindow(*box, 0, 0);
        // The far corner catches a box whose first tile is right but whose later tiles or edges
        // are not.
        InPhaseWithWindow(*box, box->width() - 1, box->height() - 1);
    }
    InPhaseWithWindow(*form->DeckBox, 0, 0);  // the stock in the left column
    const PictureBox& mat = *form->Table;
    EXPECT_EQ(mat.Point(5, 5), PatternAt(5, 5, 29, 17));
    EXPECT_EQ(mat.Point(mat.width() - 2, mat.height() - 2), PatternAt(mat.width() - 2, mat.height() - 2, 29, 17));
    EXPECT_EQ(mat.Point(0, 0), qRgb(255, 255, 255));  // the raised frame
    ClearDiscard(true);  // the pile's own drawing clears it; here it is empty
    for (const PictureBox* box : {form->DiscardArea, form->MeldArea}) {
        InPhaseWithMat(*box, 0, 0);
        InPhaseWithMat(*box, box->width() - 1, box->height() - 1);
    }
    // The stock on the mat continues the mat.
    form->DeckBox->move(300, 200);
    // The same box matched the window's picture in the left column; standing here it must take the
    // mat's.
    ClearDeckBox();
    InPhaseWithMat(*form->DeckBox, 0, 0);
    InPhaseWithMat(*form->DeckBox, 70, 95);
    // The window's frame line runs down the client's last column.
    EXPECT_EQ(window.Point(800 - 8 - 1, 300), qRgb(0, 0, 0));
    EXPECT_EQ(window.Point(0, 300), qRgb(0, 0, 0));
}

TEST_F(BackgroundTest, ABoxClearedBeforeTheFirstRedrawAlreadyShowsItsPicture) {
    // No redraw has run yet, so the picture must be loaded by the layout's own clearing of the
    // boxes.
    AdjustTableLayout();  // the layout clears the pile and the melds before any effect check
    EXPECT_TRUE(background.TableEffectLoaded);
    InPhaseWithMat(*form->DiscardArea, 0, 0);
    InPhaseWithMat(*form->MeldArea, 3, 4);
}

TEST_F(BackgroundTest, PlainColoursWhenTheEffectsAreOff) {
    // Loads both pictures first, so that the false flags below prove that the holders were emptied
    // and not merely never filled.
    RedrawDisplay();
    prefs.TableEffect = 0;
    prefs.MatEffect = 0;
    form->Surface->SetBackColor(QColor(0, 128, 128));
    form->Table->SetBackColor(QColor(128, 128, 0));
    form->DiscardArea->SetBackColor(QColor(128, 128, 0));
    form->DeckBox->SetBackColor(QColor(0, 128, 128));
    RedrawDisplay();
    EXPECT_FALSE(background.MainEffectLoaded);  // the holders are emptied
    EXPECT_FALSE(background.TableEffectLoaded);
    EXPECT_EQ(form->Surface->Point(3, 200), qRgb(0, 128, 128));
    EXPECT_EQ(form->Table->Point(5, 5), qRgb(128, 128, 0));
    EXPECT_EQ(form->DiscardArea->Point(3, 3), qRgb(128, 128, 0));
    EXPECT_EQ(form->DeckBox->Point(0, 0), qRgb(0, 128, 128));  // a rounded corner of the stock's card
    // A stock standing on the mat takes the mat's colour.
    form->DeckBox->move(300, 200);
    // The box's own back colour is still the window's, set above, so the mat's colour must come
    // from this call.
    ClearDeckBox();
    EXPECT_EQ(form->DeckBox->Point(3, 3), qRgb(128, 128, 0));
}

TEST_F(BackgroundTest, AnUnreadablePictureSaysSoAndSwitchesItsEffectOff) {
    QList<MessageRequest> shown;
    // Records each message and answers it at once, so no dialog waits for a user.
    SetMessageResponder([&](const MessageRequest& r) {
        shown.append(r);
        return 1;
    });
    const QString bad = QDir::homePath() + QStringLiteral("/broken.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    prefs.TableEffectFile = bad;
    prefs.MatEffectFile = QDir::homePath() + QStringLiteral("/missing.png");
    RedrawDisplay();
    // The window's picture is handled before the mat's, so shown[0] belongs to the first and
    // shown[1] to the second.
    ASSERT_EQ(shown.size(), 2);
    // The file is there: it cannot be read, it was not lost.
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot read the picture in file: ") + bad +
                                 QStringLiteral("\n\nAdjust Screen Preferences."));
    EXPECT_EQ(shown[0].title, QStringLiteral("Unreadable Main Effect File"));
    EXPECT_EQ(shown[0].style, 1);
    EXPECT_EQ(shown[0].captions, QStringList({QStringLiteral("OK"), QString(), QString(), QString()}));
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Can no longer find  file: ")));
    EXPECT_EQ(shown[1].title, QStringLiteral("Missing Table Effect File"));
    // A failed load sets the preference to 0, which keeps the next redraw silent.
    EXPECT_EQ(prefs.TableEffect, 0);
    EXPECT_EQ(prefs.MatEffect, 0);
    RedrawDisplay();
    EXPECT_EQ(shown.size(), 2);  // said once

    // The other way round: the table picture gone, the mat's unreadable.
    shown.clear();
    // The failures above switched both effects off; they go on again, with the loaded flags
    // cleared, so that the next redraw tries the exchanged files afresh.
    background.MainEffectLoaded = background.TableEffectLoaded = false;
    prefs.TableEffect = prefs.MatEffect = -1;
    prefs.TableEffectFile = QDir::homePath() + QStringLiteral("/missing.png");
    prefs.MatEffectFile = bad;
    RedrawDisplay();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].text, QStringLiteral("Can no longer find file: ") + prefs.TableEffectFile +
                                 QStringLiteral("\n\nAdjust Screen Preferences."));
    EXPECT_EQ(shown[0].title, QStringLiteral("Missing Main Effect File"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Cannot read the picture in file: ") + bad +
                                 QStringLiteral("\n\nAdjust Screen Preferences."));
    EXPECT_EQ(shown[1].title, QStringLiteral("Unreadable Table Effect File"));
}

TEST_F(BackgroundTest, TheTilerStartsAtThePhaseAndClipsToTheRectangle) {
    // Needed first, as it loads the cloth picture that the tiler is handed below.
    RedrawDisplay();
    PictureBox& cloth = *Icons().picTableCloth;
    PictureBox& target = *form->MeldArea;
    // Wipes what the redraw painted, so that a pixel the tiler leaves alone shows the plain back
    // colour.
    target.Cls();
    DrawBackground(target, 10, 5, 0, 40, cloth);  // zero width: nothing
    EXPECT_EQ(target.Point(10, 5), target.BackColor.rgb());
    // Three by two pixels from (10, 5) cover columns 10 to 12 and rows 5 and 6: (12, 6) is the
    // last one painted, column 13 and row 7 the first left alone.
    DrawBackground(target, 10, 5, 3, 2, cloth);
    InPhaseWithMat(target, 10, 5);
    InPhaseWithMat(target, 12, 6);
    EXPECT_EQ(target.Point(13, 5), target.BackColor.rgb());
    EXPECT_EQ(target.Point(10, 7), target.BackColor.rgb());
}

TEST_F(BackgroundTest, RedrawRespectsTheFreezeAndClearingHidesTheTable) {
    RedrawDisplay();
    // A red marker that any redraw of the window would paint over.
    form->Surface->Box(0, 0, 10, 10, Qt::red, true);
    layout.DisplayFrozen = true;
    RedrawDisplay();
    EXPECT_EQ(form->Surface->Point(5, 5), qRgb(255, 0, 0));  // nothing drawn
    ClearDisplay(803);
    // isVisibleTo tells whether the box would show along with the form; isVisible needs the form
    // itself on screen, which is asked for only further down.
    EXPECT_FALSE(form->DeckBox->isVisibleTo(form.get()));  // boxes still hidden
    EXPECT_TRUE(form->picStatusBar->isVisibleTo(form.get()));
    layout.DisplayFrozen = false;
    form->show();
    RedrawDisplay();
    EXPECT_TRUE(form->Table->isVisible() || !game.RoundIdle);
    EXPECT_TRUE(form->picScoresheet->isVisible());
    EXPECT_TRUE(form->picStatusBar->isVisible());
    // With 800 the status bar goes too, whereas the call with 803 above left it.
    ClearDisplay(800);
    EXPECT_FALSE(form->picStatusBar->isVisible());
    EXPECT_FALSE(form->Table->isVisible());
    EXPECT_FALSE(form->picScoresheet->isVisible());
    // Between rounds the mat is shown again.
    game.RoundIdle = true;
    RedrawDisplay();
    EXPECT_TRUE(form->Table->isVisible());
    EXPECT_TRUE(form->picStatusBar->isVisible());
}

TEST_F(BackgroundTest, TheMeldRowStepFollowsCardAndMatHeights) {
    struct Case {
        int cards, matHeight, step;
    };
    // The first two cases keep the card size and lower the mat from 100 to 60, which takes the
    // step from 13 to 12; the last two keep the mat at 400, and the step grows with the card.
    for (const Case c : {Case{58, 100, 13}, Case{58, 60, 12}, Case{72, 400, 16}, Case{112, 400, 25}}) {
        // The trace names only the card size, and two cases share 58; the expected step tells them
        // apart.
        SCOPED_TRACE(c.cards);
        Cards(c.cards);
        // The height must be in place before the redraw, which works out the step from it.
        form->MeldArea->resize(100, c.matHeight);
        RedrawDisplay();
        EXPECT_EQ(carddisp.MeldRowStep, c.step);
        EXPECT_EQ(carddisp.MeldSplitAt, 6);
        EXPECT_EQ(form->DiscardArea->width(), layout.CardWidth);
    }
}
}  // namespace
