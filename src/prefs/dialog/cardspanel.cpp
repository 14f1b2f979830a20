/*
 * Runs the card design and card back choices of the preferences window and draws their previews.
 * BuildCardBackPanel creates the controls kept in c and must come first, as the other functions
 * use them untested; LoadCardPanels then fills them and ActivateCardPanels redraws the custom
 * back. Handlers put the chosen picture into the pending values of config, but the design names
 * straight into prefs, and call ArmApply on a change. While config.ConfigChecking is set they
 * mostly hold back. Custom pictures go through the shared picFloatCard, so each preview is copied
 * from it right after loading.
 */
#include "prefs/dialog/cardspanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/dialog/configstate.h"
#include "prefs/dialog/panels.h"
#include "prefs/dialog/selector.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/cardload.h"
#include "table/cards/cardbackstate.h"
#include "table/cards/cardcell.h"
#include "table/images/cardimages.h"
#include "table/images/colorset.h"
#include "table/layoutstate.h"
#include "table/tablesurface.h"
// Previews the file named in Label2. The window title decides the mode, so rewording the title
// would silently send custom backs down the other branch.
void GetSelectorPic(SelectorForm& s) {
    Guard("Options:GetSelectorPic", [&] {
        TableSurface* t = TableBoxes();
        if (!t || !t->picFloatCard) return;
        const QString file = s.Label2->text();
        int w = 72, h = 96;
        if (s.windowTitle().contains(QStringLiteral("Custom Card"))) {
            PicfileToFloat(file, layout.CardWidth, layout.CardHeight, true);
            // Horizontal room wins when both directions have some: 5 across and 3 down shows
            // "(Horiz. Adjust)". With neither, the label is emptied so that no hint of an earlier
            // file remains.
            s.Label3->setText(cardBack.BackOffMaxX >= 1   ? QStringLiteral("(Horiz. Adjust)")
                              : cardBack.BackOffMaxY > 0 ? QStringLiteral("(Vert. Adjust)")
                                                          : QString());
        } else {
            PicfileToFloat(file, layout.CardWidth, layout.CardHeight, false);
            // The box shrinks to a small picture but never grows past 72 by 96: a float picture of
            // 32 by 32 gives a 32 by 32 box, one of 640 by 480 a full box.
            w = std::min(t->picFloatCard->width(), 72);
            h = std::min(t->picFloatCard->height(), 96);
        }
        s.Picture1->setFixedSize(w, h);
        s.Picture1->Cls();
        // Tested after the box is sized and cleared, so a missing file shows an empty box and not
        // the previous picture.
        if (!FileExists(file)) return;
        s.Picture1->StretchBltMode = HALFTONE;
        const PictureBox& src = *t->picFloatCard;
        // The whole source is scaled to 4 pixels less than the box each way, 68 by 92 in a full
        // box; proportions are not kept.
        s.Picture1->StretchBlt(0, 0, w - 4, h - 4, src, 0, 0, src.width(), src.height());
        s.Picture1->Refresh();
    });
}

namespace {

// handle: the Card Back panel's own controls while the window is loaded
struct {
    // QPointer becomes null by itself when Qt deletes the control along with the window, so no
    // dangling pointer is left until the panel is built again.
    QPointer<QComboBox> Combo1;
    QPointer<QPushButton> Command5;
    // Indexed like optCardBack: 0 is the predefined back, 1 the custom one.
    QPointer<PictureBox> CardBack[2];
} c;

// Asked for on every use, since the window comes and goes. The functions here use the result
// untested, so they may run only while the window exists.
ConfigDialog* F() { return ConfigWindow(); }

void ShowStandardBack(int n) {
    Guard(
        "Options:ShowStandardBack",
        [&] {
            // Picture numbers from 7 up fold onto the same six backs: 7 becomes 1 and 12 becomes
            // 6.
            const int k = n < 7 ? n : n - 6;
            PictureBox& box = *c.CardBack[0];
            box.StretchBltMode = HALFTONE;
            const int w = layout.CardWidth, h = layout.CardHeight;
            if (cardimages.AltBackPending != 0) {
                box.StretchBlt(0, 0, 71, 96, *Icons().CardImages, layout.CardSize * (k + 1), h * 4, w, h, SRCCOPY);
            } else {
                const QImage& sheet = MakeCards.CardBackImages;
                // Backs 1 and 2 lie in row 4 of the sheet at columns 2 and 3, backs 3 to 6 in row
                // 5 at columns 0 to 3. With cards of 71 by 96, back 2 is at 213, 384 and back 3 at
                // 0, 480.
                const int x = k <= 2 ? w * (k + 1) : w * (k - 3), y = k <= 2 ? h * 4 : h * 5;
                box.StretchBlt(0, 0, 71, 96, sheet, MakeCards.DeviceCardBackImages, x, y, w, h, SRCCOPY);
            }
            // Drawn after the copy, which would cover it; 70 and 95 are the last pixels of the 71
            // by 96 box.
            box.Box(0, 0, 70, 95, Qt::black, false);
            box.Refresh();
        },
        n);
}

void ShowCustomBack() {
    PictureBox& box = *c.CardBack[1];
    // Cleared first, so that every early return below leaves a blank preview and not the former
    // picture.
    box.Cls();
    try {
        const QString file = config.PendingCustomCardFile;
        if (file.isEmpty() || !FileExists(file)) return;
        TableSurface* t = TableBoxes();
        if (!t || !t->picFloatCard) return;
        PicfileToFloat(file, layout.CardWidth, layout.CardHeight, true);
        box.StretchBltMode = HALFTONE;
        box.StretchBlt(0, 0, 71, 96, *t->picFloatCard, 0, 0, layout.CardWidth, layout.CardHeight, SRCCOPY);
        TrimCard(box, 71, 96, RGBColor(192, 192, 192));
        box.Refresh();
    } catch (...) {
        // a picture that cannot be drawn leaves the preview blank or partly drawn
    }
}

void LoadStandardControl() {
    Guard("Options:LoadStandardControl", [] {
        const int n = config.PendingCardPicture;
        // Turns a picture number into a list position: 3 and 9 both give 2. A position beyond the
        // list selects nothing.
        const int entry = n > 6 ? n - 7 : n - 1;
        c.Combo1->setCurrentIndex(entry < c.Combo1->count() ? entry : -1);
    });
}

void FillCombo1() {
    // Clearing and refilling would otherwise fire Combo1_Click and overwrite PendingCardPicture
    // before LoadStandardControl has read it.
    const QSignalBlocker quiet(c.Combo1);
    c.Combo1->clear();
    c.Combo1->addItems(cardimages.Combo1.List);
}

void Combo1_Click(int index) {
    Guard("Conf:Combo1_Click", [&] {
        // Qt reports -1 when nothing is selected; the pending picture then stays as it was.
        if (index < 0) return;
        config.PendingCardPicture = index + 1;
        ShowStandardBack(config.PendingCardPicture);
        if (!config.ConfigChecking) ArmApply();
    });
}

// The colour-depth warning, once per opening, on a display of 256 colours or fewer.
void CheckResWarning() {
    Guard("Options:CheckResWarning", [] {
        if (config.ResWarningShown) return;
        const double colours = GetSysColors();
        QStringList lines;
        if (colours == 256) {
            lines = {QStringLiteral("Warning: At the current 256-color system resolution setting,"),
                     QStringLiteral("the simultaneous or repeated use of different 256-color images"),
                     QStringLiteral("will likely cause incorrect color displays."), QString(),
                     QStringLiteral("This is an unavoidable side-effect of the manner in which"),
                     QStringLiteral("256-color palettes are managed by the hardware and software"),
                     QStringLiteral("graphics sub-systems."), QString(),
                     QStringLiteral("You are advised to select 16-color images only, or adjust your"),
                     QStringLiteral("system configuration to a color resolution greater than 256"),
                     QStringLiteral("colors.")};
        } else if (colours <= 16) {
            lines = {QStringLiteral("Warning: At the current 16-color system resolution setting,"),
                     QStringLiteral("the use of images of 256 or more colors for the Table Effect,"),
                     QStringLiteral("Mat Effect and/or Custom Card Back, will likely result in"),
                     QStringLiteral("unattractive color displays."), QString(),
                     QStringLiteral("You are advised to select 16-color images only, or adjust your"),
                     QStringLiteral("system configuration to a color resolution greater than 256"),
                     QStringLiteral("colors.")};
        } else {
            return;
        }
        ShowMessage(lines.join(QLatin1Char('\n')), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Color Display Warning"));
        // Set only after a warning was shown. The return for deeper displays leaves it false, so a
        // later call asks for the colours again.
        config.ResWarningShown = true;
    });
}

void optCardBack_Click(int index) {
    Guard(
        "Conf:optCardBack_Click",
        [&] {
            ConfigDialog* f = F();
            if (index == 1) {
                // Counts the picture options in use. When the custom back has just been switched
                // on it counts itself, so one effect, table or mat, is enough to reach two and
                // warn.
                const int on = (f->optCardBack[1]->isChecked() ? 1 : 0) + (f->optnum[boxTableEffect]->isChecked() ? 1 : 0) +
                               (f->optnum[boxMatEffect]->isChecked() ? 1 : 0);
                if (!config.ConfigChecking && on >= 2) CheckResWarning();
            }
            c.Command5->setEnabled(index == 1);
            f->optnum[boxCardFrame]->setEnabled(index == 1);
            c.Combo1->setEnabled(index == 0);
        },
        index);
}

void Command5_Click() {
    Guard("Conf:Command5_Click", [] {
        CheckResWarning();
        // Serves both as the file offered to the selector and as the value to compare with
        // afterwards.
        const QString kept = config.PendingCustomCardFile;
        config.PendingCustomCardFile =
            GetFileSpec(QStringLiteral("Custom Card Back"), QStringLiteral("Bitmaps(*.jpg;*.png;*.bmp)| *.jpg;*.png;*.bmp"),
                        kept);
        ShowCustomBack();
        // A path that differs only in case is no change. The offsets are compared as well, so
        // moving the same picture within the card also arms Apply.
        if (config.PendingCustomCardFile.toLower() != kept.toLower() || prefs.BackOffX != prefs.CustomBackOffX ||
            prefs.BackOffY != prefs.CustomBackOffY)
            ArmApply();
    });
}

// The design chosen: its sizes, the linked back design, the notations (after the binding's own step).
void cboCardDesign_Click() {
    Guard("Conf:cboCardDesign_Click", [] {
        // Returns before prefs is touched, so filling the list while the window loads cannot
        // change the design.
        if (config.ConfigChecking) return;
        ConfigDialog* f = F();
        const QString design = f->cboCardDesign->currentText();
        if (!design.isEmpty()) prefs.CardDeckDesign = design;
        CheckDeckmoreCards(prefs.CardDeckDesign);
        // DesignResizable is read after CheckDeckmoreCards has been given the new design; keep
        // this order.
        f->cboCardSize->setEnabled(layout.DesignResizable);
        SetCardSizeControl(selAlternative);
        if (f->optnum[boxAutoCardBack]->isChecked() && prefs.CardBackDesign != prefs.CardDeckDesign) {
            prefs.CardBackDesign = prefs.CardDeckDesign;
            {
                // Without the blocker, setting the index would run cboCardBack_Click and load the
                // same backs twice. Copying the index relies on both lists having the same order.
                const QSignalBlocker quiet(f->cboCardBack);
                f->cboCardBack->setCurrentIndex(f->cboCardDesign->currentIndex());
            }
            LoadAltCardBacks(prefs.CardBackDesign, cardsize.PendingCardSize);
            LoadCardBackCombo(prefs.CardBackDesign);
            FillCombo1();
            c.Combo1->setCurrentIndex(0);
            // Called directly because the refilled list already stands at 0: setting 0 again sends
            // no signal, and the preview would keep the old design.
            Combo1_Click(0);
            // Cleared only after the preview is drawn, because ShowStandardBack chooses its source
            // by this value.
            cardimages.AltBackPending = 0;
        }
        LoadCardLangConfig();
    });
}

void cboCardBack_Click() {
    Guard("Conf:cboCardBack_Click", [] {
        ConfigDialog* f = F();
        if (f->isVisible()) ArmApply();
        const QString design = f->cboCardBack->currentText();
        // While checking, a back design that is empty or the same as the deck design needs no
        // separate loading.
        if (config.ConfigChecking && (prefs.CardBackDesign.isEmpty() || prefs.CardBackDesign == prefs.CardDeckDesign))
            return;
        if (design.isEmpty()) return;
        LoadAltCardBacks(design, cardsize.PendingCardSize);
        LoadCardBackCombo(design);
        FillCombo1();
        // While checking, the selection is left alone; LoadCardPanels makes it from the pending
        // number.
        if (!config.ConfigChecking) {
            c.Combo1->setCurrentIndex(0);
            Combo1_Click(0);
            cardimages.AltBackPending = 0;
        }
    });
}

}  // namespace

void LoadCardLangConfig() {
    Guard("Options:LoadCardLangConfig", [] {
        QComboBox* l = F()->cboCardLang;
        const QSignalBlocker quiet(l);
        l->clear();
        QStringList langs = CardLanguages();
        langs.sort();
        l->addItems(langs);
        // A language the new design lacks gives -1, so nothing is selected and prefs.CardLang
        // keeps its value.
        l->setCurrentIndex(l->findText(prefs.CardLang, Qt::MatchExactly));
    });
}

void BuildCardsPanel(ConfigDialog& f) {
    // Qt runs slots in the order they were connected, so call this after the binding has connected
    // its own step. With the window as context, the connection ends with it.
    QObject::connect(f.cboCardDesign, &QComboBox::currentIndexChanged, &f, [] { cboCardDesign_Click(); });
}

void BuildCardBackPanel(ConfigDialog& f) {
    // Under the back design: each preview above its option, the predefined list below the left one, "With frame"
    // and "Browse..." below the right one; "Link Deck Design to Card Preferences" last.
    QGroupBox* sel = PanelFrame(panelCardBack, QStringLiteral("Selection"));
    auto* frame = static_cast<QVBoxLayout*>(sel->layout());
    // The check box moves to the right-hand column, so it must leave the frame's own layout first.
    frame->removeWidget(f.optnum[boxCardFrame]);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    for (int k = 0; k <= 1; ++k) {
        c.CardBack[k] = new PictureBox;
        c.CardBack[k]->setObjectName(QStringLiteral("CardBack_%1").arg(k));
        c.CardBack[k]->setFixedSize(71, 96);
        grid->addWidget(c.CardBack[k], 0, k, Qt::AlignHCenter);
        grid->addWidget(f.optCardBack[k], 1, k, Qt::AlignHCenter);
    }
    c.Combo1 = new QComboBox;
    c.Combo1->setObjectName(QStringLiteral("Combo1"));
    c.Command5 = new QPushButton(QStringLiteral("Browse..."));
    c.Command5->setObjectName(QStringLiteral("Command5"));
    // In a dialog, push buttons are auto-default, and Enter could otherwise open the file
    // selector.
    c.Command5->setAutoDefault(false);
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Card Back:"));
    caption->setBuddy(c.Combo1);
    left->addWidget(caption);
    left->addWidget(c.Combo1);
    auto* right = new QVBoxLayout;
    right->addWidget(f.optnum[boxCardFrame]);
    right->addWidget(c.Command5);
    grid->addLayout(left, 2, 0, Qt::AlignTop);
    grid->addLayout(right, 2, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Inserted in front of the link box to keep that last. This also hands the grid to the frame's
    // layout, which gives the new controls their parent.
    frame->insertLayout(frame->indexOf(f.optnum[boxAutoCardBack]), grid);

    QObject::connect(c.Combo1, &QComboBox::currentIndexChanged, &f, [](int i) { Combo1_Click(i); });
    QObject::connect(c.Command5, &QPushButton::clicked, &f, [] { Command5_Click(); });
    for (int k = 0; k <= 1; ++k) {
        QObject::connect(f.optCardBack[k], &QRadioButton::toggled, &f, [k](bool on) {
            // Both options toggle on a switch. Handling the one going off too could leave the
            // controls enabled for the wrong choice.
            if (on) optCardBack_Click(k);
        });
    }
    QObject::connect(f.cboCardBack, &QComboBox::currentIndexChanged, &f, [] { cboCardBack_Click(); });
    // "With frame" redraws the custom back at once.
    QObject::connect(f.optnum[boxCardFrame], &QCheckBox::toggled, &f, [] {
        if (!config.ConfigChecking && ConfigWindow() && ConfigWindow()->isVisible()) ShowCustomBack();
    });
}

void LoadCardPanels() {
    Guard("Options:LoadCardPanels", [] {
        FillCombo1();
        LoadStandardControl();
        // Called directly, since selecting the entry already current sends no signal. It sets the
        // pending number to the list position plus one, so 9 becomes 3; that the custom back is in
        // force is read from prefs.CardPicture.
        Combo1_Click(c.Combo1->currentIndex());
        // Still needed when nothing is selected: Combo1_Click then returns without drawing.
        ShowStandardBack(config.PendingCardPicture);
        optCardBack_Click(prefs.CardPicture > 6 ? 1 : 0);
    });
}

void ActivateCardPanels() {
    // LoadCardPanels draws only the predefined back, so the custom preview gets its picture here.
    ShowCustomBack();
    optCardBack_Click(prefs.CardPicture > 6 ? 1 : 0);
}
