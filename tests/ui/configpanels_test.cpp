// The preferences window's look panels on the real main window: the colour targets and Preview, the card sizes,
// designs, notations and backs with their previews drawn from the real card images, a picture of the user's own
// as back, the window sizes, the font preview, the table and mat pictures, the point bars, skill and speed.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include "configfixture.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/selector.h"
#include "shell/icons.h"
#include "table/cards/cardbackstate.h"
#include "table/images/cardimages.h"
#include "table/images/colorset.h"
#include "game/scoring/playersstate.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"

namespace {

// These helpers find a control by its object name. findChild gives null for a name that no child
// has and the callers use the pointer at once, so the names here and in the dialog must change
// together.
QLabel* Sample(ConfigDialog& d) { return d.findChild<QLabel*>(Q("colorSample")); }
QLabel* Hint(ConfigDialog& d) { return d.findChild<QLabel*>(Q("colorHint")); }
QPushButton* Button(ConfigDialog& d, const char* name) { return d.findChild<QPushButton*>(Q(name)); }
QRadioButton* Radio(ConfigDialog& d, const char* name) { return d.findChild<QRadioButton*>(Q(name)); }
// Reads the colour from the label's palette, not from painted pixels, so it can be checked right
// after a click without waiting for a repaint.
QColor SampleBack(ConfigDialog& d) { return Sample(d)->palette().color(QPalette::Window); }

// The mean colour of a rectangle of an image.
QColor Mean(const QImage& img, const QRect& r) {
    // The loops run to right() and bottom() inclusively because QRect counts its last pixel as
    // inside: QRect(8, 8, 55, 80) covers x 8 to 62 and y 8 to 87, 4400 pixels. The rectangle must
    // hold at least one pixel, since the sums are divided by n, and must lie within the image.
    double red = 0, green = 0, blue = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
            ++n;
        }
    // The conversion cuts off the fraction, so a mean of 99.9 becomes 99. Callers compare with a
    // tolerance, which absorbs this.
    return QColor(int(red / n), int(green / n), int(blue / n));
}
// Compares channel by channel and counts the tolerance itself as near: with the default 6, red 100
// against 106 passes and 100 against 107 does not. Alpha is not compared. The allowance is needed
// because scaled card pictures do not average to exactly the same colour.
bool Near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
// Gives the colour as #rrggbb text that a failed expectation can print.
std::string Text(const QColor& c) { return c.name().toStdString(); }

// Fixture for the look panels: the dialog opened through the base class, with both picture effects
// off and two shortcuts for making a choice in the selector or in a list.
class ConfigPanelsTest : public ConfigWindowTest {
protected:
    void SetUp() override {
        ConfigWindowTest::SetUp();
        // Set after the base set-up so that these values are the ones in force. With the effects
        // off the table and mat show plain colours, which the preview test relies on when it
        // compares a single pixel of the main window with a colour.
        prefs.TableEffect = 0;
        prefs.MatEffect = 0;
    }
    // Stands in for picking a file in the selector: the label carries the chosen path and the
    // edited flag marks it as a change. Both are set by hand before the exit button is clicked,
    // because the click ends the selector and the dialog then takes the result.
    static void Choose(SelectorForm& s, const QString& file) {
        s.Label2->setText(file);
        s.edited = true;
        ClickOn(s.cmdExit);
    }
    // A combo box reports a change only when the index differs from the current one, so picking
    // the row already chosen has no effect. An index of -1 clears the choice.
    static void Pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);  // as the list's choice
    }
};

}  // namespace

// optColor[i] and config.WorkingColors[i] share their index, so the target clicked here is also
// the entry to look at afterwards, as with 3 and 9.
TEST_F(ConfigPanelsTest, TheColourTargetsShowTheirHintsSampleAndBlackOrWindows) {
    // Any effect value set here replaces the 0 from SetUp; -1 counts as enabled, which is what
    // brings up the hint about the table colour and hides nothing else of the target.
    prefs.TableEffect = -1;
    // Both colours start as something other than the Windows default and black, so that pressing
    // Command1 makes a real change for each target.
    prefs.ScoresheetBackColor = RGBColor(250, 240, 200);
    prefs.CardHiliteColor = RGBColor(0, 255, 0);
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelColors);
        EXPECT_EQ(statusField.StatusMessage, Q("This is a color test"));
        EXPECT_TRUE(d.optColor[0]->isChecked());
        EXPECT_EQ(Hint(d)->text(), Q("Table color may be changed but is not displayed while Table Effect is enabled."));
        EXPECT_FALSE(Radio(d, "Option1_1")->isEnabled());
        EXPECT_FALSE(Button(d, "Command1")->isVisible());
        EXPECT_EQ(SampleBack(d), ColorFromValue(prefs.MainTableColor));
        // Scoresheet: Windows is offered while Back is chosen.
        ClickOn(d.optColor[3]);
        EXPECT_EQ(Hint(d)->text(), Q("Click \"Windows\" for the Windows default background color."));
        EXPECT_EQ(Button(d, "Command1")->text(), Q("Windows"));
        EXPECT_TRUE(Button(d, "Command1")->isVisible());
        EXPECT_EQ(Sample(d)->text(), Q("Text Color"));
        // Option1_0 is Back and Option1_1 is Text. The Windows colour is a background only, so the
        // hint and the button go with Text and the button returns with Back.
        ClickOn(Radio(d, "Option1_1"));
        EXPECT_EQ(Hint(d)->text(), QString());
        EXPECT_FALSE(Button(d, "Command1")->isVisible());
        ClickOn(Radio(d, "Option1_0"));
        EXPECT_TRUE(Button(d, "Command1")->isVisible());
        // Moving between targets and between Back and Text is only looking: Apply stays off until
        // a colour is really changed.
        EXPECT_FALSE(d.cmdApply->isEnabled());
        QTest::mouseClick(Button(d, "Command1"), Qt::LeftButton);
        // The value is stored as it stands, not turned into red, green and blue. Its top bit is
        // set, so as a signed int it is negative (-2147483633), and the cast is needed for the
        // comparison with the int field.
        EXPECT_EQ(config.WorkingColors[3].back, static_cast<int>(0x8000000Fu));
        EXPECT_FALSE(Button(d, "Command1")->isVisible());
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // Card Highlight: Black, then the text about inverted highlighting.
        ClickOn(d.optColor[9]);
        EXPECT_EQ(Button(d, "Command1")->text(), Q("Black"));
        QTest::mouseClick(Button(d, "Command1"), Qt::LeftButton);
        EXPECT_EQ(config.WorkingColors[9].back, 0);
        EXPECT_EQ(SampleBack(d), QColor(Qt::black));
        EXPECT_EQ(Hint(d)->text(),
                  Q("To see cards clearly, use a light color.  (Black indicates inverted highlighting.)"));
        // Scoreboard Wins: the status bar's back, Text only, no Preview.
        ClickOn(d.optColor[4]);
        EXPECT_EQ(SampleBack(d), window->picStatusBar->BackColor);
        EXPECT_FALSE(Radio(d, "Option1_0")->isEnabled());
        EXPECT_TRUE(Radio(d, "Option1_1")->isChecked());
        EXPECT_FALSE(Button(d, "Preview")->isEnabled());
        ClickOn(d.optColor[6]);
        EXPECT_EQ(Hint(d)->text(), Q("To see cards clearly, use a light color."));
        // Preview was off only because of the target before this one; choosing a target that can
        // be previewed must turn it on again.
        EXPECT_TRUE(Button(d, "Preview")->isEnabled());
    });
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ConfigPanelsTest, NewColorUsesTheChooserWithTheStoredCustomColoursStartOverAndDefaults) {
    QList<QList<QColor>> seen;
    bool confirm = true;
    // Answers in place of the colour chooser. It records the custom colours as offered before
    // changing them, and it writes a colour even when it returns false, so the cancelled case
    // shows that the return value decides and not what was written.
    SetColorDialogResponder([&](QColor& colour, QList<QColor>& custom) {
        seen.append(custom);
        colour = QColor(10, 20, 30);
        custom[0] = QColor(1, 2, 3);
        return confirm;
    });
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelColors);
        ClickOn(d.optColor[2]);  // Error Messages: back and text
        confirm = false;
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        EXPECT_FALSE(d.cmdApply->isEnabled());  // cancelled: nothing changed
        // HeldColors keeps the colours as they were at opening, while WorkingColors takes the
        // edits. Equal entries therefore mean that nothing has been changed for that target.
        EXPECT_EQ(config.WorkingColors[2], config.HeldColors[2]);
        confirm = true;
        ClickOn(Radio(d, "Option1_1"));
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        EXPECT_EQ(config.WorkingColors[2].text, RGBColor(10, 20, 30));
        EXPECT_EQ(Sample(d)->palette().color(QPalette::WindowText), QColor(10, 20, 30));
        EXPECT_TRUE(d.cmdApply->isEnabled());
        ClickOn(d.optColor[0]);
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        EXPECT_EQ(config.WorkingColors[0].back, RGBColor(10, 20, 30));
        // The custom colour kept by the confirmed choice is offered the next time.
        ASSERT_EQ(seen.size(), 3);
        // The chooser was asked three times: cancelled, text of target 2, back of target 0. Index
        // 2 is the third call, so its list holds what the second, confirmed call left in the first
        // of the 16 places.
        EXPECT_EQ(seen[2].size(), 16);
        EXPECT_EQ(seen[2][0], QColor(1, 2, 3));
        // Target 0 is the one chosen at this moment, yet target 2 must go back too: Start Over
        // works on the whole set, and so does Defaults below, checked on targets 0, 3, 5 and 9.
        QTest::mouseClick(Button(d, "Command8"), Qt::LeftButton);  // Start Over
        EXPECT_EQ(config.WorkingColors[0], config.HeldColors[0]);
        EXPECT_EQ(config.WorkingColors[2], config.HeldColors[2]);
        EXPECT_EQ(SampleBack(d), ColorFromValue(config.HeldColors[0].back));
        QTest::mouseClick(Button(d, "Command10"), Qt::LeftButton);  // Defaults
        EXPECT_EQ(config.WorkingColors[0].back, DefaultMainTableColor);
        EXPECT_EQ(config.WorkingColors[3].back, DefaultScoresheetBackColor);
        EXPECT_EQ(config.WorkingColors[5].text, DefaultScoreLossColor);
        EXPECT_EQ(config.WorkingColors[9].back, DefaultCardHiliteColor);
        ClickOn(d.cmdCancel);
    });
    // The responder holds references to this test's local variables, so it has to be taken away
    // before they end.
    SetColorDialogResponder({});
}

TEST_F(ConfigPanelsTest, PreviewPaintsTheMainWindowAndCancelTakesItBack) {
    // Both values are kept because Preview writes the trial colours into prefs itself. Cancel has
    // to put back the preferences as well as repaint the window.
    const int mat = prefs.MatColor;
    const int errorBack = prefs.ErrorBackColor;
    SetColorDialogResponder([&](QColor& colour, QList<QColor>&) {
        colour = QColor(200, 30, 160);
        return true;
    });
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelColors);
        ClickOn(d.optColor[1]);
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        ClickOn(d.optColor[2]);
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        EXPECT_NE(QColor(window->Table->Point(3, 3)), QColor(200, 30, 160));  // not before Preview
        QTest::mouseClick(Button(d, "Preview"), Qt::LeftButton);
        EXPECT_EQ(QColor(window->Table->Point(3, 3)), QColor(200, 30, 160));
        // The error colour has no pixel to look at here, so the preference shows that Preview
        // handed over every edited target and not only the one chosen last. Until Preview is
        // pressed the edits stay in the dialog's working colours.
        EXPECT_EQ(prefs.ErrorBackColor, RGBColor(200, 30, 160));
        EXPECT_EQ(statusField.StatusMessage, Q("This is a color test"));
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(prefs.MatColor, mat);
    EXPECT_EQ(prefs.ErrorBackColor, errorBack);
    EXPECT_EQ(QColor(window->Table->Point(3, 3)), ColorFromValue(mat));
    // Previewed, set back by Start Over, then cancelled: the main window is given back all the same.
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelColors);
        ClickOn(d.optColor[1]);
        QTest::mouseClick(Button(d, "Command2"), Qt::LeftButton);
        QTest::mouseClick(Button(d, "Preview"), Qt::LeftButton);
        // After Start Over the working colours equal the held ones again, but the main window
        // still shows the previewed mat. Cancel must therefore restore by what was previewed;
        // comparing working with held colours would find nothing to undo.
        QTest::mouseClick(Button(d, "Command8"), Qt::LeftButton);
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(QColor(window->Table->Point(3, 3)), ColorFromValue(mat));
    SetColorDialogResponder({});
}

TEST_F(ConfigPanelsTest, TheCardSizesOfferedAreThoseThatFitTheScreen) {
    // One row for each step of the screen's room: a larger size fits only where the smaller ones
    // do, and Small is offered even when none of the three flags is set.
    struct Case {
        bool standard, large, xlarge;
        QStringList offered;
    };
    const Case cases[] = {
        {true, true, true, {Q("Small"), Q("Standard"), Q("Large"), Q("Extra Large")}},
        {true, true, false, {Q("Small"), Q("Standard"), Q("Large")}},
        {true, false, false, {Q("Small"), Q("Standard")}},
        {false, false, false, {Q("Small")}},
    };
    for (const Case& c : cases) {
        // Set before Open, because the list is filled while the dialog loads; changing the flags
        // inside the callback would come too late.
        cardsize.StandardFits = c.standard;
        cardsize.LargeFits = c.large;
        cardsize.XLargeFits = c.xlarge;
        Open([&](ConfigDialog& d) {
            QStringList shown;
            for (int i = 0; i < d.cboCardSize->count(); ++i) shown.append(d.cboCardSize->itemText(i));
            EXPECT_EQ(shown, c.offered);
            // Standard is in force: selected when offered, else nothing and no size.
            EXPECT_EQ(d.cboCardSize->currentText(), c.standard ? Q("Standard") : QString());
            // Standard has the size number 2 although it stands in row 1 of the list. 0 means that
            // no size is chosen, as in the last case, where Standard is in force but not offered.
            EXPECT_EQ(config.AppliedCardSize, c.standard ? 2 : 0);
        });
    }
}

TEST_F(ConfigPanelsTest, EachPredefinedBackPreviewIsDrawnFromTheCardImages) {
    ASSERT_TRUE(LoadCards(72));
    const PictureBox& strip = *Icons().CardImages;
    // W is the step from one card to the next in the strip, w the width of the card itself. Cells
    // are found with W and measured with w.
    const int W = layout.CardSize, w = layout.CardWidth, H = layout.CardHeight;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelCardBack);
        auto* combo = d.findChild<QComboBox*>(Q("Combo1"));
        auto* preview = d.findChild<PictureBox*>(Q("CardBack_0"));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), 6);
        QList<QColor> means;
        for (int b = 0; b < 6; ++b) {
            Pick(combo, b);
            // Pictures are numbered from 1 and list rows from 0, so row 3 is picture 4.
            EXPECT_EQ(config.PendingCardPicture, b + 1);
            const QColor shown = Mean(preview->Image(), QRect(8, 8, 55, 80));
            // The preview is 71 by 96, the strip's card w by H, so the preview's rectangle is
            // scaled by w/71 and H/96. Back b is in column b + 2 of row 4. With w = 71 and H = 96,
            // back 0 is read from x = 2W + 8, y = 384 + 8 = 392, 55 by 80. The margin keeps the
            // outline and the corners out of the mean.
            const QColor cell = Mean(strip.Image(), QRect(W * (b + 2) + w * 8 / 71, H * 4 + H * 8 / 96, w * 55 / 71,
                                                          H * 80 / 96));
            EXPECT_TRUE(Near(shown, cell)) << b << ' ' << Text(shown) << ' ' << Text(cell);
            EXPECT_EQ(QColor(preview->Point(0, 0)), QColor(Qt::black));  // the outline
            means.append(shown);
        }
        // Six different means are needed to show that the preview really changes with the row; a
        // preview stuck on one picture would leave the set smaller than 6.
        EXPECT_EQ(QSet<QRgb>({means[0].rgb(), means[1].rgb(), means[2].rgb(), means[3].rgb(), means[4].rgb(),
                              means[5].rgb()}).size(), 6);
        EXPECT_TRUE(d.cmdApply->isEnabled());
        // Another back design: the previews come from its sheet.
        Pick(d.cboCardBack, -1);
        Pick(d.cboCardBack, d.cboCardBack->findText(Q("Standard")));
        EXPECT_EQ(cardimages.AltBackPending, 0);
        EXPECT_EQ(combo->currentIndex(), 0);
        Pick(combo, 3);
        const QImage& sheet = MakeCards.CardBackImages;
        // In this sheet the cards lie side by side without a gap, so the column step is w and not
        // W. Picture 4 is in column 1 of row 5: with w = 71 and H = 96 the rectangle starts at x =
        // 71 + 8 = 79, y = 480 + 8 = 488.
        const QColor fromSheet = Mean(sheet, QRect(w * 1 + w * 8 / 71, H * 5 + H * 8 / 96, w * 55 / 71, H * 80 / 96));
        EXPECT_TRUE(Near(Mean(std::as_const(*preview).Image(), QRect(8, 8, 55, 80)), fromSheet));
        if (preview->Ratio() == 2.0) {
            // At 200 %: drawn from that design's sheet at twice the size, not from its pixels enlarged.
            ASSERT_EQ(MakeCards.DeviceCardBackImages.size(), 2 * sheet.size());
            // 142 by 192 is the 71 by 96 preview in device pixels. The expected picture is
            // stretched from the double-size sheet, whose cell for this back starts at 2w, 10H,
            // with the same raster operation and stretch mode that an exact comparison requires.
            QImage expected(142, 192, QImage::Format_RGB32);
            RasterStretch(expected, 0, 0, 142, 192, MakeCards.DeviceCardBackImages, 2 * w, 2 * H * 5, 2 * w, 2 * H,
                          SRCCOPY, HALFTONE);
            // Images of different formats never compare equal, so the screen image is brought to
            // the expected one's format. Both are then cut by 4 device pixels on each side (142 -
            // 8 = 134, 192 - 8 = 184) to leave out the outline.
            const QImage shown = preview->ScreenImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown.copy(4, 4, 134, 184) == expected.copy(4, 4, 134, 184));
        }
        EXPECT_EQ(config.PendingCardPicture, 4);
        EXPECT_TRUE(d.optCardBack[0]->isChecked());
        // Apply takes the pending picture into the preferences and leaves it pending, so the OK
        // that follows stores the same 4 again instead of falling back to another back.
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        EXPECT_EQ(config.PendingCardPicture, 4);
        EXPECT_EQ(prefs.CardPicture, 4);
        ClickOn(d.cmdOK);
    });
    EXPECT_EQ(prefs.CardPicture, 4);
}

TEST_F(ConfigPanelsTest, TheNotationAndTheDesignAreChosenFromTheirLists) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelCards);
        QStringList langs;
        for (int i = 0; i < d.cboCardLang->count(); ++i) langs.append(d.cboCardLang->itemText(i));
        // The list is in sorted order, which need not be the order of CardLanguages, so rows are
        // looked up by their text and never by a fixed number.
        QStringList sorted = CardLanguages();
        sorted.sort();
        EXPECT_EQ(langs, sorted);
        EXPECT_EQ(d.cboCardLang->currentText(), prefs.CardLang);
        Pick(d.cboCardLang, d.cboCardLang->findText(Q("German (A/K/D/B)")));
        // The notation goes into the preferences as soon as it is picked, before Apply. That is
        // why Cancel has something to undo, checked after the dialog has closed.
        EXPECT_EQ(prefs.CardLang, Q("German (A/K/D/B)"));
        EXPECT_EQ(d.cboCardDesign->currentText(), Q("Standard"));
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(prefs.CardLang, Q(kAngloAmerican));
}

TEST_F(ConfigPanelsTest, LoadingFillsTheNotationsOnceWithTheirOwnNames) {
    prefs.CardLang = Q("Danish (E/K/D/B)");
    Open([&](ConfigDialog& d) {
        // Every reading of the preferences loads the window again: the list is filled once, with the notations.
        QStringList added;
        QAbstractItemModel* model = d.cboCardLang->model();
        // Records the text of each row at the moment it is inserted, so a row put in empty and
        // named later would show up as an empty entry. The dialog is the connection's context,
        // which ends the connection with it.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &d, [&](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r) added.append(model->index(r, 0).data().toString());
        });
        // Loads the dialog a second time while it is open. If the list were filled twice in this,
        // each name would be recorded twice and the comparison would fail; sorting both sides
        // leaves the order of insertion out of it.
        SetConfigSelector();
        QStringList sorted = CardLanguages();
        sorted.sort();
        added.sort();
        EXPECT_EQ(added, sorted);
        // Refilling a list drops its choice, so the notation in force has to be chosen again after
        // the reload.
        EXPECT_EQ(d.cboCardLang->currentText(), Q("Danish (E/K/D/B)"));
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(prefs.CardLang, Q("Danish (E/K/D/B)"));
}

TEST_F(ConfigPanelsTest, TheLookPanelsCaptionsAndTheBackPreviewsAboveTheirOptions) {
    prefs.CardPicture = 2;
    Open([&](ConfigDialog& d) {
        // Every caption a control has (one each).
        const auto captionOf = [&](QWidget* control) {
            // All labels whose buddy is the control are joined with a bar: a second caption would
            // give a text such as "Size:|Font:" and no caption an empty one, and either fails the
            // comparison.
            QStringList texts;
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->buddy() == control) texts.append(l->text());
            return texts.join(QLatin1Char('|'));
        };
        ShowPanel(d, panelScreen);
        EXPECT_EQ(captionOf(d.cboScreenSize), Q("Size:"));
        EXPECT_EQ(captionOf(d.cboFont), Q("Font:"));
        ShowPanel(d, panelCards);
        // The group box is expected two parents up, with a holder between it and the list. The
        // cast gives null if the nesting changes, and the assertion then stops before the pointer
        // is used.
        auto* style = qobject_cast<QGroupBox*>(d.cboCardDesign->parentWidget()->parentWidget());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->title(), Q("Card Style"));
        EXPECT_TRUE(style->isAncestorOf(d.cboCardLang));
        EXPECT_EQ(captionOf(d.cboCardDesign), Q("Deck Design: "));
        EXPECT_EQ(captionOf(d.cboCardLang), Q("Index Notation:"));
        ShowPanel(d, panelCardBack);
        auto* combo1 = d.findChild<QComboBox*>(Q("Combo1"));
        auto* browse = d.findChild<QPushButton*>(Q("Command5"));
        auto* left = d.findChild<PictureBox*>(Q("CardBack_0"));
        auto* right = d.findChild<PictureBox*>(Q("CardBack_1"));
        EXPECT_EQ(captionOf(d.cboCardBack), Q("Deck Design:"));
        EXPECT_EQ(captionOf(combo1), Q("Card Back:"));
        // Positions are taken in the dialog's coordinates, because the controls compared have
        // different parents and their own x and y would not be comparable.
        const auto place = [&](QWidget* w) { return w->mapTo(&d, QPoint(0, 0)); };
        const auto middle = [&](QWidget* w) { return place(w).x() + w->width() / 2; };
        // Each preview above its option, the list below the left one, "With frame" then "Browse..." below the right.
        for (int k = 0; k <= 1; ++k) {
            PictureBox* preview = k == 0 ? left : right;
            // The preview may touch its option but not overlap it: one at y 20 with height 96 ends
            // at 116, so the option must start at 116 or lower. The middles may differ by up to 2
            // pixels, which leaves room for halving odd widths.
            EXPECT_LT(place(preview).y() + preview->height(), place(d.optCardBack[k]).y() + 1) << k;
            EXPECT_LT(std::abs(middle(preview) - middle(d.optCardBack[k])), 3) << k;
        }
        EXPECT_GT(place(d.optCardBack[0]).y(), place(d.cboCardBack).y());
        // This and the next comparison put the frame box under the right preview: it reaches past
        // that preview's left edge and starts beyond the left preview's right edge.
        EXPECT_LT(place(right).x(), place(d.optnum[72]).x() + d.optnum[72]->width());
        EXPECT_GT(place(d.optnum[72]).x(), place(left).x() + left->width());
        EXPECT_GT(place(d.optnum[72]).y(), place(d.optCardBack[1]).y());
        EXPECT_GT(place(browse).y(), place(d.optnum[72]).y());
        EXPECT_GT(place(combo1).y(), place(d.optCardBack[0]).y());
        EXPECT_GT(place(d.optnum[91]).y(), place(browse).y() + browse->height() - 1);
        // "With frame" and "Browse..." serve only the own picture.
        EXPECT_FALSE(d.optnum[72]->isEnabled());
        EXPECT_FALSE(browse->isEnabled());
        EXPECT_TRUE(combo1->isEnabled());
        ClickOn(d.optCardBack[1]);
        EXPECT_TRUE(d.optnum[72]->isEnabled());
        EXPECT_TRUE(browse->isEnabled());
        EXPECT_FALSE(combo1->isEnabled());
        // The way back is checked too, since the controls must follow the option in both
        // directions.
        ClickOn(d.optCardBack[0]);
        EXPECT_FALSE(d.optnum[72]->isEnabled());
        ClickOn(d.cmdCancel);
    });
    // An own picture in force: the frame box is offered at opening.
    prefs.CardPicture = 8;
    // No option is clicked here: the stored picture number alone must select the own-picture
    // option and enable the frame box while the dialog loads.
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelCardBack);
        EXPECT_TRUE(d.optCardBack[1]->isChecked());
        EXPECT_TRUE(d.optnum[72]->isEnabled());
        ClickOn(d.cmdCancel);
    });
}

TEST_F(ConfigPanelsTest, AnOwnPictureAsBackIsPannedInTheSelectorAndKeptAcrossARestart) {
    const QString own = ProgramFolder() + Q("/CardBack/Lirabel.png");
    prefs.CardPicture = 2;
    // Every setting of the own picture is emptied first, so that the values found later can only
    // come from the choice and the drag made below.
    prefs.CustomCardFile = Q("[none]");
    prefs.CustomBackOffX = prefs.CustomBackOffY = 0;
    prefs.CardFrame = false;
    int offset = 0;
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelCardBack);
            auto* browse = Button(d, "Command5");
            EXPECT_FALSE(browse->isEnabled());
            ClickOn(d.optCardBack[1]);
            EXPECT_TRUE(browse->isEnabled());
            EXPECT_FALSE(d.findChild<QComboBox*>(Q("Combo1"))->isEnabled());
            // The selector runs inside this click. When the click returns, the second callback has
            // finished and the chosen file is already pending.
            QTest::mouseClick(browse, Qt::LeftButton);
            EXPECT_EQ(config.PendingCustomCardFile, own);
            auto* preview = d.findChild<PictureBox*>(Q("CardBack_1"));
            // The preview is the crop the selector left, outlined.
            const QColor shown = Mean(preview->Image(), QRect(10, 10, 50, 75));
            // The same part of the card is read at the card's own size, scaled from 71 by 96 as in
            // the test of the predefined backs. The tolerance is 8 instead of 6.
            const QColor card = Mean(window->picFloatCard->Image(),
                                     QRect(10 * layout.CardWidth / 71, 10 * layout.CardHeight / 96,
                                           50 * layout.CardWidth / 71, 75 * layout.CardHeight / 96));
            EXPECT_TRUE(Near(shown, card, 8)) << Text(shown) << ' ' << Text(card);
            EXPECT_TRUE(d.cmdApply->isEnabled());
            ClickOn(d.cmdOK);
        },
        [&](SelectorForm& s) {
            EXPECT_EQ(s.windowTitle(), Q("Custom Card Back File Selector"));
            Choose(s, own);
            // reopened by the test's own press: a drag in the preview
        });
    EXPECT_EQ(prefs.CardPicture, 8);
    EXPECT_EQ(prefs.CustomCardFile, own);
    // Pan it in a second opening, then restart.
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelCardBack);
            QTest::mouseClick(Button(d, "Command5"), Qt::LeftButton);
            ClickOn(d.cmdOK);
        },
        [&](SelectorForm& s) {
            EXPECT_EQ(s.Label3->text(), Q("(Horiz. Adjust)"));
            QTest::mousePress(s.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
            // Built by hand because a drag needs both facts in one event: no button caused the
            // move, and the left one is held during it. The pointer goes from x 60 to 40, and
            // dragging left gives a positive offset.
            QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), s.Picture1->mapToGlobal(QPointF(40, 40)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(s.Picture1, &move);
            QTest::mouseRelease(s.Picture1, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
            // BackOffX is the offset the selector works with, read before it closes.
            // CustomBackOffX takes it over for keeping, as checked after OK.
            offset = prefs.BackOffX;
            ClickOn(s.cmdExit);
        });
    // An offset of 0 would make the checks below compare 0 with 0 and prove nothing, so the test
    // stops here if the drag had no effect.
    ASSERT_GT(offset, 0);
    EXPECT_EQ(prefs.CustomBackOffX, offset);
    // Stands for a restart: the preferences are saved, overwritten in memory with the defaults and
    // read again, so what is found afterwards must come from storage.
    SaveOptions();
    prefs = DefaultPrefs();
    ReadOptions();
    EXPECT_EQ(prefs.CardPicture, 8);
    EXPECT_EQ(prefs.CustomCardFile, own);
    EXPECT_EQ(prefs.CustomBackOffX, offset);
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(ConfigPanelsTest, TheDefaultOwnBackIsTheShippedPicture) {
    // Reads the options under another player name, so that a picture saved by an earlier player
    // does not take the place of the default.
    players.PlayerName = Q("newcomer");
    prefs = DefaultPrefs();
    ReadOptions();
    EXPECT_EQ(prefs.CustomCardFile, ProgramFolder() + Q("/CardBack/Lirabel.png"));
    // A picture that cannot be loaded has width 0, so this also shows that the file is there.
    // Being wider than a card leaves room to pan it sideways.
    EXPECT_TRUE(QImage(ProgramFolder() + Q("/CardBack/Lirabel.png")).width() > layout.CardWidth);
}

TEST_F(ConfigPanelsTest, TheWindowSizesOfferedFollowTheScreenWidth) {
    // A size is offered when its width is at most the screen's: 1024 brings in 1024x768 but not
    // 1280x1024, and 1920 adds nothing beyond 1280. The custom size comes after the fixed ones and
    // Maximized is last.
    struct Case {
        int width;
        bool custom;
        QStringList offered;
    };
    const Case cases[] = {
        {640, false, {Q("640x480"), Q("Maximized")}},
        {800, false, {Q("640x480"), Q("800x600"), Q("Maximized")}},
        {1024, false, {Q("640x480"), Q("800x600"), Q("1024x768"), Q("Maximized")}},
        {1024, true, {Q("640x480"), Q("800x600"), Q("1024x768"), Q("Custom (900 x 700)"), Q("Maximized")}},
        {1280, false, {Q("640x480"), Q("800x600"), Q("1024x768"), Q("1280x1024"), Q("Maximized")}},
        {1920, false, {Q("640x480"), Q("800x600"), Q("1024x768"), Q("1280x1024"), Q("Maximized")}},
    };
    for (const Case& c : cases) {
        layout.MaxScreenRes = c.width;
        // 0 by 0 means that there is no custom size, and its row is then left out.
        prefs.CustomWidth = c.custom ? 900 : 0;
        prefs.CustomHeight = c.custom ? 700 : 0;
        Open([&](ConfigDialog& d) {
            QStringList shown;
            for (int i = 0; i < d.cboScreenSize->count(); ++i) shown.append(d.cboScreenSize->itemText(i));
            EXPECT_EQ(shown, c.offered) << c.width;
        });
    }
}

TEST_F(ConfigPanelsTest, TheFontIsPreviewedOnItsLabel) {
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelScreen);
        auto* label = d.findChild<QLabel*>(Q("Label15_2"));
        ASSERT_NE(label, nullptr);
        ASSERT_GT(d.cboFont->count(), 1);
        // The font in force, or the window's own while the list has none chosen.
        EXPECT_EQ(label->font().family(), d.cboFont->currentIndex() >= 0 ? d.cboFont->currentText() : d.font().family());
        // Takes a row that is surely not the current one, also when none is chosen (-1 gives row
        // 0), because picking the current row would report no change. This is why at least two
        // fonts are asserted above.
        const int other = d.cboFont->currentIndex() == 0 ? 1 : 0;
        Pick(d.cboFont, other);
        EXPECT_EQ(label->font().family(), d.cboFont->itemText(other));
        EXPECT_FALSE(label->font().bold());
        EXPECT_EQ(prefs.MasterFontName, d.cboFont->itemText(other));
        ClickOn(d.cmdCancel);
    });
    // A font in force that this system lacks: nothing chosen, the label in the window's own font.
    prefs.MasterFontName = Q("No Such Family Anywhere");
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelScreen);
        EXPECT_EQ(d.cboFont->currentIndex(), -1);
        EXPECT_EQ(d.findChild<QLabel*>(Q("Label15_2"))->font().family(), d.font().family());
        ClickOn(d.cmdCancel);
    });
    // Opening and cancelling must not replace a font name the list cannot show; the name stays in
    // the preferences although no row was chosen.
    EXPECT_EQ(prefs.MasterFontName, Q("No Such Family Anywhere"));
}

TEST_F(ConfigPanelsTest, TheTableAndMatPicturesAreBrowsed) {
    QTemporaryDir dir;
    const QString cloth = dir.filePath(Q("Cloth.png"));
    // The pixels are left unset, as only a loadable picture file is needed and its content is not
    // compared.
    QImage(40, 30, QImage::Format_RGB32).save(cloth);
    prefs.MatEffectFile = dir.filePath(Q("cloth.png"));  // the same name in other letters
    QString title;
    OpenWithSelector(
        [&](ConfigDialog& d) {
            ShowPanel(d, panelScreen);
            // Titles and preferences go by button: Command7 sets MatEffectFile under the title
            // "Table Effect File Selector", Command6 sets TableEffectFile under "Main Effect File
            // Selector".
            QTest::mouseClick(Button(d, "Command7"), Qt::LeftButton);
            EXPECT_EQ(title, Q("Table Effect File Selector"));
            EXPECT_EQ(prefs.MatEffectFile, cloth);
            // The preference takes the new spelling, yet Apply stays off, because a name that
            // differs only in upper and lower case is not a change. The table picture below is a
            // different file and turns Apply on.
            EXPECT_FALSE(d.cmdApply->isEnabled());
            QTest::mouseClick(Button(d, "Command6"), Qt::LeftButton);
            EXPECT_EQ(title, Q("Main Effect File Selector"));
            EXPECT_EQ(prefs.TableEffectFile, cloth);
            EXPECT_TRUE(d.cmdApply->isEnabled());
            ClickOn(d.cmdCancel);
        },
        [&](SelectorForm& s) {
            title = s.windowTitle();
            // Asks whether the picture would be visible once the selector is shown, so the answer
            // does not depend on the selector being on screen already.
            EXPECT_TRUE(s.Picture1->isVisibleTo(&s));
            Choose(s, cloth);
        });
    EXPECT_NE(prefs.TableEffectFile, cloth);  // Cancel gave back the held pictures
}

TEST_F(ConfigPanelsTest, ThePointBarsRunUpsideDownAndResetPutsTheStandardSet) {
    prefs.LineBonusPoints = 25;
    prefs.PointsPerGame = 250;
    Open([&](ConfigDialog& d) {
        ShowPanel(d, panelScoring);
        QScrollBar* box = d.CountScroll[2];
        EXPECT_EQ(d.CountLabel[2]->text(), Q("25"));
        // The upper arrow raises the number, the lower one lowers it.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, 3));
        EXPECT_EQ(d.CountLabel[2]->text(), Q("30"));
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() - 3));
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() - 3));
        EXPECT_EQ(d.CountLabel[2]->text(), Q("20"));
        EXPECT_TRUE(d.cmdApply->isEnabled());
        QScrollBar* game = d.CountScroll[0];
        game->setValue(game->minimum());
        EXPECT_EQ(d.CountLabel[0]->text(), Q("500"));
        game->setValue(game->maximum());
        EXPECT_EQ(d.CountLabel[0]->text(), Q("100"));
        // Turned on so that Reset has something to turn off; the bars have been moved from their
        // standard values for the same reason.
        d.optnum[18]->setChecked(true);
        QTest::mouseClick(d.Command4, Qt::LeftButton);
        for (int k : {0, 1}) EXPECT_EQ(d.CountLabel[k]->text(), Q("100"));
        for (int k : {2, 3, 4, 5}) EXPECT_EQ(d.CountLabel[k]->text(), Q("25"));
        EXPECT_TRUE(d.Opt1->isChecked());
        EXPECT_TRUE(d.optnum[44]->isChecked());
        EXPECT_FALSE(d.optnum[18]->isChecked());
        ClickOn(d.cmdOK);
    });
    EXPECT_EQ(prefs.PointsPerGame, 100);
    // 25 is also the value at the start, but the bar stood at 20 before Reset, so this 25 comes
    // from the standard set.
    EXPECT_EQ(prefs.LineBonusPoints, 25);
}

TEST_F(ConfigPanelsTest, SkillAndSpeedAreChosenFromTheirCombosAndTakenAtApply) {
    prefs.OpponentSkill = 5;
    prefs.AnimationRate = 8;
    Open([&](ConfigDialog& d) {
        EXPECT_EQ(d.cboSkill->currentText(), Q("Master"));
        EXPECT_EQ(d.cboAnimateSpeed->currentText(), Q("1 Second"));
        ShowPanel(d, panelOpponent);
        Pick(d.cboSkill, 1);
        ShowPanel(d, panelAnimation);
        Pick(d.cboAnimateSpeed, 2);
        EXPECT_EQ(prefs.OpponentSkill, 5);  // not before Apply
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        // The two lists count differently: row 1 of the skill list gives skill 1, while row 2 of
        // the speed list gives rate 3, one more than the row.
        EXPECT_EQ(prefs.OpponentSkill, 1);
        EXPECT_EQ(prefs.AnimationRate, 3);
        // A choice made after Apply. Cancel drops this 4 but keeps the applied 1; it does not go
        // back to the 5 from opening.
        Pick(d.cboSkill, 4);
        ClickOn(d.cmdCancel);
    });
    EXPECT_EQ(prefs.OpponentSkill, 1);
}
