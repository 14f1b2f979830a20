/*
 * Shows a modal form of nineteen check boxes that edits the online rule word and, in agreement
 * mode, marks where it differs from the peer's. ShowPrefNeg stores the mode, builds the form,
 * loads the word into the boxes and waits for the close; the OK button encodes the boxes back. A
 * change of a box, by the user or by code, runs through its toggled signal into
 * CheckPrefNeqButtons, which settles the rules between boxes and then redraws the marks. The box
 * number ties together the table row, the widget and the bit.
 */
#include "online/prefneg.h"

#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "media/sound.h"
#include "online/onlineprefsstate.h"
#include "platform/errors.h"
#include "prefs/prefsstate.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "table/layout.h"
#include "table/tablesurface.h"

OnlinePrefsState onlinePrefs;

namespace {
// A twip is 1/1440 inch, so 15 of them make a pixel at 96 dots per inch.
constexpr int kTwips = 15;
// Arrays over the boxes have one slot more than this, so that a box number indexes them directly;
// slot 0 stays unused.
constexpr int kBoxes = 19;

// The values index kFramePlaces and the form's Frame array, so they must keep the order of that
// table.
enum FrameId : int { frDealing = 0, frScoring, frRules, frFixed, kFrames };

struct FramePlace {
    int left, top, width, height;  // twips
    const char* caption;
};
constexpr FramePlace kFramePlaces[kFrames] = {
    {120, 120, 3255, 615, "Dealing"},
    {120, 750, 3255, 2415, "Scoring"},
    {3480, 120, 3255, 4520, "Rules"},
    {120, 3180, 3255, 1455, "Scoring - Non-Negotiable"},
};

// Box i stands for bit i - 1 of the rule word; places in twips within its frame.
struct BoxPlace {
    FrameId frame;
    int left, top, width;
    const char* caption;
};
// The row number is the box number and so fixes the bit: moving a row changes what a rule word
// means, while its frame and place on the form may change freely. The indented rows starting with
// "+" depend on another box: 11 on 10, 16 on 15, 18 on 7.
constexpr BoxPlace kBoxPlaces[kBoxes + 1] = {
    {frDealing, 0, 0, 0, ""},
    {frDealing, 120, 240, 2895, "Deal 11/10"},
    {frRules, 120, 360, 2055, "No Lead Exchange"},
    {frRules, 120, 720, 3015, "Cannot Rediscard Immediately"},
    {frRules, 120, 1080, 1935, "Ace Melds High"},
    {frRules, 120, 1440, 2175, "Rank Melds Only"},
    {frRules, 120, 1680, 2295, "Run Melds Only"},
    {frRules, 120, 2160, 1935, "Oklahoma Gin"},
    {frRules, 120, 2760, 1815, "Double Gin"},
    {frRules, 120, 3120, 2175, "Vantry Gin"},
    {frScoring, 120, 1200, 2055, "Hollywood Scoring"},
    {frScoring, 360, 1440, 2655, "+ Accelerated Doubling"},
    {frScoring, 120, 1680, 2295, "Series Scoring"},
    {frRules, 120, 3480, 2175, "Must Gin"},
    {frRules, 120, 3840, 2655, "May Layoff On Other's Gin"},
    {frScoring, 120, 240, 3015, "Score Extra Box Bonuses"},
    {frScoring, 360, 480, 2775, "+ 3 Extra Boxes For Gin-Off"},
    {frScoring, 120, 840, 3015, "Include Boxes In Shutout"},
    {frRules, 360, 2400, 2535, "+ Ace Must Gin"},
    {frScoring, 120, 2040, 3015, "Double Scoring When Spade"},
};

struct LabelPlace {
    int top, width, height;
    const char* caption;
};
constexpr LabelPlace kFixedLabels[] = {
    {240, 3015, 375, "25 point round bonuses for each of: Gin, Undercut, Gin Off"},
    {690, 3015, 375, "100 points per game, 100 point winning bonus."},
    {1140, 2895, 255, "25 point box bonus."},
};

// Each division drops the remainder: the Rules frame's height of 4520 twips becomes 301 pixels.
QRect Twips(int left, int top, int width, int height) {
    return {left / kTwips, top / kTwips, width / kTwips, height / kTwips};
}

QFont SansFont(bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

class PrefNeg : public QDialog {
public:
    // Owned by the main window (when there is one), so that the desktop keeps it over it as its dialog.
    explicit PrefNeg(QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("PrefNeg"));
        setWindowTitle(QStringLiteral("Default Online Preferences"));
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        setFont(SansFont(false));
        setFixedSize(6870 / kTwips, 5295 / kTwips);
        for (int f = 0; f < kFrames; ++f) {
            const FramePlace& p = kFramePlaces[f];
            Frame[f] = new QGroupBox(QString::fromLatin1(p.caption), this);
            // Child widgets inherit a group box's font, which is why the labels and check boxes
            // inside set a regular one of their own.
            Frame[f]->setFont(SansFont(true));
            Frame[f]->setGeometry(Twips(p.left, p.top, p.width, p.height));
        }
        Frame[frFixed]->setObjectName(QStringLiteral("FixedFrame"));
        for (const LabelPlace& l : kFixedLabels) {
            auto* label = new QLabel(QString::fromLatin1(l.caption), Frame[frFixed]);
            label->setFont(SansFont(false));
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(Twips(120, l.top, l.width, l.height));
        }
        for (int i = 1; i <= kBoxes; ++i) {
            const BoxPlace& p = kBoxPlaces[i];
            QCheckBox* box = new QCheckBox(QString::fromLatin1(p.caption), Frame[p.frame]);
            box->setObjectName(QStringLiteral("Check2_") + QString::number(i));
            box->setFont(SansFont(false));
            // At least as wide as the caption needs in bold, so the marked caption is never cut.
            QFont bold = SansFont(true);
            box->setFont(bold);
            const int needed = box->sizeHint().width();
            box->setFont(SansFont(false));
            // The room left in the frame, with 2 pixels spared for its edge, caps the width even
            // when the caption needs more. For box 14 the frame is 217 pixels wide and the box
            // starts at 8, so its width lies between its own 177 and 207.
            const int room = Frame[p.frame]->width() - p.left / kTwips - 2;
            box->setGeometry(p.left / kTwips, p.top / kTwips, std::min(std::max(p.width / kTwips, needed), room),
                             255 / kTwips);
            // toggled, unlike clicked, also reports changes made by setChecked, and the rules
            // between boxes rely on that. The pass it starts touches all the boxes, so none may be
            // checked before this loop has made them all.
            connect(box, &QCheckBox::toggled, this, [this, i] { Check2_Click(i); });
            Check2[i] = box;
        }
        Command1 = Button("Command1", "Help", 240);
        ClrButt = Button("ClrButt", "Clear", 2400);
        LocResButt = Button("LocResButt", "= Offline", 3600);
        OKButt = Button("OKButt", "OK", 5760);
        OKButt->setDefault(true);
        connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
        connect(ClrButt, &QPushButton::clicked, this, [this] { ClrButt_Click(); });
        connect(LocResButt, &QPushButton::clicked, this, [this] { LocResButt_Click(); });
        connect(OKButt, &QPushButton::clicked, this, [this] { OKButt_Click(); });
        Form_Load();
    }

    QGroupBox* Frame[kFrames] = {};
    QCheckBox* Check2[kBoxes + 1] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* ClrButt = nullptr;
    QPushButton* LocResButt = nullptr;
    QPushButton* OKButt = nullptr;

protected:
    // OK's place on the screen is taken after the base class has handled the show. The flag is
    // dropped even when AutoDialog is off, so a later show of the same form never moves the
    // pointer.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (pointPending_ && prefs.AutoDialog) QCursor::setPos(OKButt->mapToGlobal(OKButt->rect().center()));
        pointPending_ = false;
    }
    // No control box and no cancel button: Escape does nothing.
    void keyPressEvent(QKeyEvent* e) override {
        // QDialog's own handler would turn Escape into reject(); other keys still reach it, so
        // Enter presses the default button.
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    // A close by the window system leaves the word as it was.
    void reject() override { done(0); }

private:
    QPushButton* Button(const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this a focused Help, Clear or "= Offline" button would take Enter in place of
        // OK.
        b->setAutoDefault(false);
        b->setGeometry(Twips(left, 4750, 855, 375));
        return b;
    }

    void Form_Load() {
        Guard("Prefneg:Form_Load", [this] {
            PlaceDialogOverTable(*this, false);
            // The pointer goes onto OK once the form is on the screen.
            pointPending_ = true;
        });
    }

public:
    // Run as the form is shown (before, so that a test's responder finds it ready).
    void Form_Activate() {
        Guard("Prefneg:Form_Activate", [this] {
            // Any mode but pnAgreement gets the preferences wording. The window title and three of
            // the frame captions set in the constructor are replaced here; the fixed frame keeps
            // its own.
            const bool agreement = onlinePrefs.PrefNegMode == pnAgreement;
            if (agreement) {
                setWindowTitle(QStringLiteral("Rev Orari Online Alignment Agreement"));
                Frame[frDealing]->setTitle(QStringLiteral("Deal Options"));
                Frame[frScoring]->setTitle(QStringLiteral("Scoring Options"));
                Frame[frRules]->setTitle(QStringLiteral("Rule Options"));
                SpeakOut(0, QStringLiteral("Adjust your preferences"));
            } else {
                setWindowTitle(QStringLiteral("Rev Orari - Online Alignment Preferences"));
                Frame[frDealing]->setTitle(QStringLiteral("Preferred Deal Options"));
                Frame[frScoring]->setTitle(QStringLiteral("Preferred Scoring Options"));
                Frame[frRules]->setTitle(QStringLiteral("Preferred Rule Options"));
                SpeakOut(0, QStringLiteral("Define your online preferences"));
            }
            LoadGuestPrefs();
            // Loading runs a pass just for boxes that change, and a word of 0 changes none. This
            // full pass still disables the dependent boxes and draws the marks against the peer's
            // word.
            CheckPrefNeqButtons(-1);
        });
    }

private:
    void Check2_Click(int index) {
        Guard("Prefneg:Check2_Click", [this, index] { CheckPrefNeqButtons(index); }, index);
    }

    bool Set(int i) const { return Check2[i]->isChecked(); }
    // A change of state runs the pass again with that box's number, nested in this one (toggled).
    void Clear(int i) { Check2[i]->setChecked(false); }
    // Clearing comes with disabling, so a greyed box never leaves its bit in the word. The nested
    // pass this may start ends by itself, since clearing a clear box emits nothing.
    void EnableOrClear(int i, bool enable) {
        if (!enable) Clear(i);
        Check2[i]->setEnabled(enable);
    }

    void CheckPrefNeqButtons(int index) {
        Guard(
            "Prefneg:CheckPrefNeqButtons",
            [this, index] {
                // With a box number, just that box may push out its rival, so the latest tick
                // wins: ticking 12 while 10 is on clears 10. With -1 every rule is applied, and 10
                // and 5 would win over 12 and 6.
                const auto at = [index](int i) { return index == i || index == -1; };
                EnableOrClear(18, Set(7));
                if (Set(10) && at(10)) Clear(12);
                if (Set(12) && at(12)) Clear(10);
                if (Set(5) && at(5)) Clear(6);
                if (Set(6) && at(6)) Clear(5);
                // This follows the exclusions because they may just have cleared box 10, which
                // takes box 11 with it.
                EnableOrClear(11, Set(10));
                EnableOrClear(16, Set(15));
                const bool agreement = onlinePrefs.PrefNegMode == pnAgreement;
                for (int i = 1; i <= kBoxes; ++i) {
                    const int state = Set(i) ? 1 : 0;
                    // Dark red marks a rule ticked here but not in the peer's word, dark green one
                    // the peer has and this side lacks.
                    const bool differs = agreement && state != HostPref(i);
                    QFont f = Check2[i]->font();
                    f.setBold(differs);
                    Check2[i]->setFont(f);
                    QPalette pal = Check2[i]->palette();
                    // Unmarked captions keep the form's own text colour (black on the light scheme).
                    const QColor ink = !differs ? palette().color(QPalette::WindowText)
                                       : state == 1 ? QColor(128, 0, 0)
                                                    : QColor(0, 128, 0);
                    // The disabled colour group is left alone, so a greyed box keeps its grey
                    // caption even when it differs; the bold still shows.
                    pal.setColor(QPalette::Active, QPalette::WindowText, ink);
                    pal.setColor(QPalette::Inactive, QPalette::WindowText, ink);
                    Check2[i]->setPalette(pal);
                }
            },
            index);
    }

    void LoadGuestPrefs() {
        Guard("Prefneg:LoadGuestPrefs", [this] {
            // The ascending order matters: each check runs a pass at once, and box 11 set before
            // box 10 would be cleared again. If the word holds both rivals of a pair, the higher
            // number stays, so bits 4 and 5 together leave box 6 ticked and box 5 clear.
            for (int i = 1; i <= kBoxes; ++i) Check2[i]->setChecked((onlinePrefs.OnlineRulePrefs >> (i - 1)) & 1);
        });
    }

    int HostPref(int i) const {
        return GuardOr("Prefneg:HostPref", 0, [i] { return (onlinePrefs.HostRuleMask >> (i - 1)) & 1; }, i);
    }

    // Builds the word from zero, so bits above the nineteenth in the old value are dropped. Boxes
    // 1, 7 and 18 give 1 + 64 + 131072 = 131137.
    void EncodeNegPrefs() {
        Guard("Prefneg:EncodeNegPrefs", [this] {
            int word = 0;
            for (int i = 1; i <= kBoxes; ++i)
                if (Set(i)) word += 1 << (i - 1);
            onlinePrefs.OnlineRulePrefs = word;
        });
    }

    void ClrButt_Click() {
        Guard("Prefneg:ClrButt_Click", [this] {
            for (int i = 1; i <= kBoxes; ++i) Clear(i);
        });
    }

    void LocResButt_Click() {
        Guard("Prefneg:LocResButt_Click", [this] {
            // Ascending for the same reason as in LoadGuestPrefs. This changes the boxes alone;
            // the online word waits for OK.
            for (int i = 1; i <= kBoxes; ++i) Check2[i]->setChecked((prefs.OwnRuleMask >> (i - 1)) & 1);
        });
    }

    void OKButt_Click() {
        Guard("Prefneg:OKButt_Click", [this] {
            EncodeNegPrefs();
            accept();
        });
    }

    void Command1_Click() {
        Guard("Prefneg:Command1_Click", [] {
            // The help page depends on the mode, and the button does nothing while no help hook is
            // set.
            if (messageHooks.showHelp) messageHooks.showHelp(onlinePrefs.PrefNegMode == pnAgreement ? 2501 : 2500);
        });
    }

    // Set by Form_Load from the constructor's body, which runs after this initializer, so the true
    // survives until the first show.
    bool pointPending_ = false;
};

// handle: the open form
QPointer<PrefNeg> openForm;
}  // namespace

void ShowPrefNeg(int mode) {
    Guard(
        "Prefneg:ShowPrefNeg",
        [mode] {
            // The mode must be stored before Form_Activate, since the captions and the marks are
            // chosen from it.
            onlinePrefs.PrefNegMode = mode;
            const TableSurface* surface = TableBoxes();
            PrefNeg form(surface ? surface->Window : nullptr);
            // Set before activation, so PrefNegForm() already finds the form then. The form lives
            // on this function's stack, so the pointer must not be kept past the close.
            openForm = &form;
            form.Form_Activate();
            ExecModal(form);
            openForm = nullptr;
        },
        mode);
}

QString PrefNegBoxCaption(int box) {
    // Box 0 is refused along with numbers outside the table, as its row is a mere placeholder.
    if (box < 1 || box > kBoxes) return {};
    return QString::fromLatin1(kBoxPlaces[box].caption);
}

QDialog* PrefNegForm() { return openForm; }
