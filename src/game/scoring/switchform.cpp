/*
 * Runs a modal dialog with one set of widgets for five uses: choosing the automatic player's
 * skill, choosing the opponent's skill, renaming a player, and selecting a player at start-up or
 * during play. ShowSwitchForm builds the form, has PrepareSwitchForm lay it out for the use in
 * force, shows it and waits; the first show runs Form_Activate, which makes the opening selection.
 * Choices go straight into the shared autoPlay, prefs and players state as they are clicked, not
 * into a dialog result. The closing buttons end in Unload, and a cancel is marked by
 * players.SwitchCancelled and a skill of -1.
 */
#include "game/scoring/switchform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "table/pointer.h"
#include "game/scoring/players.h"
#include "media/sound.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "platform/savefile.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/busygate.h"
#include "shell/dialog.h"
#include "shell/errorreport.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/runstate.h"
#include "shell/shutdown.h"
#include "table/layout.h"
#include "table/tablesurface.h"

namespace {
// Serves both as the program's title in captions and boxes and as the section name for the ini
// reads and writes below, so changing it also changes where those values are looked up.
const QString kTitle = QStringLiteral("Rev Orari");

// The first two uses list skills in six entries; the other three list player names in up to
// twelve.
enum class Use { AutoPlayer, OpponentSkill, Rename, Startup, Switch };

// An automatic session outranks the mode, so players.SwitchFormMode is not consulted while one is
// active. A mode without a case of its own counts as Switch.
Use CurrentUse() {
    if (autoPlay.AutoSessionActive) return Use::AutoPlayer;
    switch (players.SwitchFormMode) {
        case sfOpponentSkill: return Use::OpponentSkill;
        case sfRename: return Use::Rename;
        case sfStartup: return Use::Startup;
        default: return Use::Switch;
    }
}

// Twips of the design, 15 to the pixel.
QRect Twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// A refusal of a typed name: the bell and its box (style 3, "OK").
void Refuse(const QString& text, const QString& title) {
    SoundBell();
    ShowMessage(text, 3, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

// The calls must come in order: the constructor creates the widgets and ends with Form_Load,
// PrepareSwitchForm arranges them, and showing the form activates it. The handlers run inside
// Guard, and those that depend on the use branch on use_.
class SwitchForm : public QDialog {
public:
    explicit SwitchForm(QWidget* parent);

    void PrepareSwitchForm();
    void Form_Activate();
    bool Unloaded() const { return unloading_; }

protected:
    void reject() override;
    // Form_Activate sets activated_ itself, so hiding and showing the form again does not repeat
    // the opening selection or move the pointer again.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (!activated_) Form_Activate();
    }
    // The topic is read from the property that Form_Load stores on the form. F1 is consumed here
    // and does not reach QDialog.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F1) {
            ShowHelp(property("helpTopic").toInt());
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, const QRect& place);
    void Form_Load();
    void GetPlayerNames();
    void FitEntries();
    void CheckCommandButtons();
    bool SetOptionName(const QString& name);
    void Option1_Click(int index);
    void UnchooseAll();
    void MakeDefault(QPushButton* button);
    void SetFormHeight(int twips);
    void PlaceForm();
    void PointAt(QPushButton* button);
    void Unload();
    int ListedFiles() const { return static_cast<int>(roster_.size()); }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void Text1_Change();
    void cmdAddOK_Click();
    void cmdAddCancel_Click();

    // Taken once in the constructor, so a change of players.SwitchFormMode while the form is open
    // does not alter its behaviour.
    Use use_;
    bool activated_ = false;
    // Set by Unload alone. It lets reject pass through to QDialog, and it tells ShowSwitchForm
    // that the form was closed through one of its own paths.
    bool unloading_ = false;
    // True while reject runs, and while cmdCancel_Click ends the program, so that a close arriving
    // in the meantime does not start a second cancel.
    bool inReject_ = false;
    // The design's outer size in twips, caption and frame included. PlaceForm divides both by 15
    // for pixels, so 3540 by 4500 is 236 by 300.
    int widthTwips_ = 3540;
    int heightTwips_ = 4500;
    // Parent of both frames and of the controls outside them, so SetFormHeight can centre the
    // whole design by moving this one widget.
    QWidget* content_;
    // The names as of the last GetPlayerNames. It can hold more names than there are entries to
    // show, so counts taken from it are capped before they index Option1.
    QStringList roster_;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    // Entries 0 to 5 form the left column and 6 to 11 the right. The position is also the button's
    // id in group_ and the value stored as the choice: a skill number or a player index.
    Checked<QRadioButton*, 0, 11> Option1;
    QButtonGroup* group_;
    QPushButton* cmdOK;
    QPushButton* cmdRemove;
    QPushButton* cmdCancel;
    QPushButton* cmdAdd;
    QPushButton* cmdAddOK;
    QPushButton* cmdAddCancel;
    QCheckBox* chkFastAutoDisplay;
    QCheckBox* chkQuietAutoDisplay;
    QCheckBox* Check1;
    QLineEdit* Text1;
};

// Auto-default is turned off because QDialog would otherwise let a focused button take over the
// Enter key; the default is then just the one MakeDefault names.
QPushButton* SwitchForm::Button(const QString& name, const QString& caption, QWidget* parent, const QRect& place) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
}

SwitchForm::SwitchForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      use_(CurrentUse()) {
    setObjectName(QStringLiteral("SwitchForm"));
    setWindowTitle(QStringLiteral("Switch Form"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);
    QFont plain(QStringLiteral("MS Sans Serif"));
    plain.setPointSizeF(8.25);
    plain.setBold(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    Frame1 = new QGroupBox(QStringLiteral("Select Skill Level"), content_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(180, 90, 3165, 3165));
    group_ = new QButtonGroup(this);
    // The six skills go in the left column and stay visible. The right column gets placeholder
    // captions and stays hidden until GetPlayerNames fills it. Entry 7, for example, lies at 1800
    // by 720 twips, which is pixel 120, 48 of the frame.
    for (int i = 0; i <= 11; ++i) {
        const bool skill = i <= 5;
        auto* o = new QRadioButton(skill ? SkillNames[i] : SkillNames[5], Frame1);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setFont(plain);
        o->setGeometry(skill ? Twips(450, 360 + 360 * i, i >= 4 ? 1185 : 1095, 285)
                             : Twips(1800, 360 + 360 * (i - 6), 1095, 285));
        o->setVisible(skill);
        group_->addButton(o, i);
        // Qt emits clicked for the user's clicks but not for setChecked. Code that selects an
        // entry must therefore call Option1_Click itself, as SetOptionName and PrepareSwitchForm
        // do.
        QObject::connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[i] = o;
    }
    cmdOK = Button(QStringLiteral("cmdOK"), QStringLiteral("OK"), Frame1, Twips(180, 2610, 825, 375));
    cmdOK->hide();
    cmdOK->setEnabled(false);
    cmdRemove = Button(QStringLiteral("cmdRemove"), QStringLiteral("Remove"), Frame1, Twips(1170, 2610, 825, 375));
    cmdRemove->hide();
    cmdCancel = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), Frame1, Twips(2160, 2610, 825, 375));
    cmdCancel->hide();
    cmdAdd = Button(QStringLiteral("cmdAdd"), QStringLiteral("Add"), content_, Twips(1350, 3420, 825, 375));
    cmdAdd->hide();
    chkFastAutoDisplay = new QCheckBox(QStringLiteral("Quickly"), content_);
    chkFastAutoDisplay->setObjectName(QStringLiteral("chkFastAutoDisplay"));
    chkFastAutoDisplay->setGeometry(Twips(270, 3330, 915, 285));
    chkQuietAutoDisplay = new QCheckBox(QStringLiteral("Quietly"), content_);
    chkQuietAutoDisplay->setObjectName(QStringLiteral("chkQuietAutoDisplay"));
    chkQuietAutoDisplay->setGeometry(Twips(1440, 3330, 915, 285));
    // The dialog's font is bold and children inherit it, so these controls are set back to the
    // plain face one by one.
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdRemove),
                       static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdAdd),
                       static_cast<QWidget*>(chkFastAutoDisplay), static_cast<QWidget*>(chkQuietAutoDisplay)})
        w->setFont(plain);

    Frame2 = new QGroupBox(QStringLiteral("Add New Player Name"), content_);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(Twips(180, 2610, 3165, 1785));
    // Opaque, so that while it is open it covers the buttons under it instead of showing them through.
    Frame2->setAutoFillBackground(true);
    Frame2->hide();
    Text1 = new QLineEdit(Frame2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(plain);
    Text1->setGeometry(Twips(630, 450, 1905, 285));
    cmdAddOK = Button(QStringLiteral("cmdAddOK"), QStringLiteral("OK"), Frame2, Twips(600, 900, 825, 375));
    cmdAddOK->setFont(plain);
    cmdAddOK->setEnabled(false);
    cmdAddCancel = Button(QStringLiteral("cmdAddCancel"), QStringLiteral("Cancel"), Frame2, Twips(1740, 900, 825, 375));
    cmdAddCancel->setFont(plain);
    Check1 = new QCheckBox(Frame2);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(plain);
    Check1->setGeometry(Twips(480, 1380, 2595, 195));
    // The box holds the whole caption in the program's fonts.
    Check1->setMinimumHeight(Check1->sizeHint().height());
    Check1->resize(Check1->width(), std::max(Check1->height(), Check1->sizeHint().height()));

    QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    QObject::connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    QObject::connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    // textChanged also fires when code clears a filled field, so each Text1->clear() of a typed
    // name disables the frame's OK button as well.
    QObject::connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    QObject::connect(cmdAddOK, &QPushButton::clicked, this, [this] { cmdAddOK_Click(); });
    QObject::connect(cmdAddCancel, &QPushButton::clicked, this, [this] { cmdAddCancel_Click(); });
    // Must stay last: for a rename, Form_Load moves the frames and measures Frame2, which have to
    // exist by then.
    Form_Load();
}

void SwitchForm::Form_Load() {
    Guard("Switch:Form_Load", [this] {
        // A rename shows nothing but the name frame, so the list is hidden and Frame2 moves from
        // 174 pixels down to 6.
        if (use_ == Use::Rename) {
            Frame1->hide();
            Frame2->move(Frame2->x(), 90 / 15);
            SetFormHeight(2100);
        }
        // An automatic player that is active decides the topic before the use does; the player
        // uses share the last topic.
        setProperty("helpTopic", autoPlay.AutoPlayActive ? 1006 : use_ == Use::OpponentSkill ? 2100 : 1012);
        switch (use_) {
            case Use::AutoPlayer: SpeakOut(0, QStringLiteral("Select auto player skill.")); break;
            case Use::OpponentSkill: SpeakOut(0, QStringLiteral("Select opponent skill.")); break;
            case Use::Rename: SpeakOut(0, QStringLiteral("Select your new name.")); break;
            default: SpeakOut(0, QStringLiteral("Select next player.")); break;
        }
        // Stays set while the form is up. Unload clears it, and ShowSwitchForm does so when the
        // form went away without Unload.
        shell.DialogOpen = true;
    });
}

// The outer height of the design (caption and frame included) as the dialog's inner height; the name frame
// always fits whole.
// The form is at least as wide as its title needs, the design centred in the room gained.
void SwitchForm::SetFormHeight(int twips) {
    heightTwips_ = twips;
    int inner = twips / 15 - SystemMetric(SM_CYCAPTION) - 2 * SystemMetric(SM_CYDLGFRAME);
    // isVisibleTo is asked because the form itself may not be on screen yet, and a rename is named
    // apart because its frame is shown only on activation. With a 22-pixel caption and 3-pixel
    // frames, 4695 twips leave 313 - 22 - 6 = 285 pixels; Frame2 ends at 292, so the height
    // becomes 299.
    if (Frame2->isVisibleTo(this) || use_ == Use::Rename) inner = std::max(inner, Frame2->geometry().bottom() + 7);
    const int frame = SystemMetric(SM_CXDLGFRAME);
    const int design = widthTwips_ / 15 - 2 * frame;
    // The title is measured here, so the window title must be set before this method is called.
    // With 3-pixel frames a 236-pixel design is 230 inside; a title needing 260 outside gives 254,
    // and the content starts at 12.
    const int width = std::max(design, TitleBarWidthFor(windowTitle(), SystemMetric(SM_CYCAPTION), frame) - 2 * frame);
    content_->setGeometry((width - design) / 2, 0, design, inner);
    setFixedSize(width, inner);
}

// Walks over the six buttons so that the earlier default is cleared in the same pass that sets the
// new one.
void SwitchForm::MakeDefault(QPushButton* button) {
    for (QPushButton* b : {cmdOK, cmdRemove, cmdCancel, cmdAdd, cmdAddOK, cmdAddCancel}) b->setDefault(b == button);
}

void SwitchForm::UnchooseAll() {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop. The stored choice, such as players.SelectedPlayerIndex, is not reset by this.
    group_->setExclusive(false);
    for (int i = 0; i <= 11; ++i) Option1[i]->setChecked(false);
    group_->setExclusive(true);
}

// Reads the roster afresh and rewrites the twelve entries from it: with three names to show,
// entries 0 to 2 are enabled and 3 to 11 read "(Unused)" and are disabled. The checked entry is
// left as it is, so callers reselect by name when positions may have shifted.
void SwitchForm::GetPlayerNames() {
    Guard("Scoring:GetPlayerNames", [this] {
        roster_ = RosterNames();
        const int shown = std::min(ListedFiles(), MaxPlayers);
        for (int i = 0; i <= 11; ++i) {
            Option1[i]->setText(i < shown ? roster_[i] : QStringLiteral("(Unused)"));
            Option1[i]->setEnabled(i < shown);
            Option1[i]->setVisible(true);
        }
        FitEntries();
        CheckCommandButtons();
    });
}

// An entry as wide as its caption needs, as far as the list frame allows.
void SwitchForm::FitEntries() {
    for (int i = 0; i <= 11; ++i) {
        QRadioButton* o = Option1[i];
        const int room = Frame1->width() - o->x() - 4;
        // An entry grows but never shrinks. In the player uses a right-column entry starts 73
        // pixels wide and may reach 211 - 120 - 4 = 87.
        o->resize(std::max(o->width(), std::min(o->sizeHint().width(), room)), o->height());
    }
}

// Runs once, between construction and showing. The width is settled first because SetFormHeight
// uses it, the title comes before the height in each case, and PlaceForm comes last because it
// needs the final size.
void SwitchForm::PrepareSwitchForm() {
    Guard("Scoring:PrepareSwitchForm", [this] {
        UnchooseAll();
        const bool skill = use_ == Use::AutoPlayer || use_ == Use::OpponentSkill;
        if (skill) {
            widthTwips_ = 2670;
            // The frame is narrowed before FitEntries, which takes the room from its width: 145
            // pixels less 42 for the entry's left edge and 4 spare leaves 99.
            Frame1->resize(2175 / 15, Frame1->height());
            for (int i = 0; i <= 5; ++i) Option1[i]->move(630 / 15, Option1[i]->y());
            FitEntries();
            cmdOK->show();
        }
        // This local hides the global players for the rest of the function, so the global's
        // members cannot be reached by that name below.
        const bool players = !skill;
        if (players) GetPlayerNames();
        chkFastAutoDisplay->setVisible(use_ == Use::AutoPlayer);
        chkQuietAutoDisplay->setVisible(use_ == Use::AutoPlayer);
        switch (use_) {
            case Use::AutoPlayer:
                setWindowTitle(QStringLiteral("AutoPlayer"));
                SetFormHeight(4120);
                cmdOK->setText(QStringLiteral("OK"));
                cmdCancel->show();
                cmdCancel->move(1170 / 15, cmdCancel->y());
                // OK is still disabled at this point, since no skill is preselected; it becomes
                // enabled through Option1_Click.
                MakeDefault(cmdCancel);
                cmdRemove->hide();
                cmdAdd->hide();
                break;
            case Use::OpponentSkill:
                setWindowTitle(QStringLiteral("Opponent Skill Level"));
                SetFormHeight(3795);
                cmdOK->setText(QStringLiteral("OK"));
                cmdOK->move(675 / 15, cmdOK->y());
                MakeDefault(cmdOK);
                cmdCancel->hide();
                cmdRemove->hide();
                cmdAdd->hide();
                // A stored skill outside 0 to 5 has no visible entry, so nothing is preselected
                // and OK stays disabled until a skill is clicked. The explicit Option1_Click is
                // what enables OK for a valid one.
                if (prefs.OpponentSkill >= 0 && prefs.OpponentSkill <= 5) {
                    Option1[prefs.OpponentSkill]->setChecked(true);
                    Option1_Click(prefs.OpponentSkill);
                }
                break;
            case Use::Rename:
                setWindowTitle(kTitle + QStringLiteral(" - Change Player Name"));
                SetFormHeight(2100);
                Frame1->setTitle(QStringLiteral("Existing Names"));
                // Has to follow GetPlayerNames, which enables the entries that carry names.
                for (int i = 0; i <= 11; ++i) Option1[i]->setEnabled(false);
                cmdCancel->show();
                MakeDefault(cmdCancel);
                cmdRemove->hide();
                cmdAdd->setText(QStringLiteral("Rename"));
                cmdAdd->show();
                // The preferences of another player are no choice when a player is renamed.
                Check1->hide();
                break;
            case Use::Startup:
                setWindowTitle(QStringLiteral("Select Player"));
                SetFormHeight(3800);
                Frame1->setTitle(QStringLiteral("Select Player Name"));
                cmdOK->setText(QStringLiteral("Select"));
                cmdOK->show();
                cmdOK->move(1170 / 15, cmdOK->y());
                cmdCancel->hide();
                cmdRemove->hide();
                cmdAdd->show();
                // Add belongs to the content, not to Frame1, so the frame's origin (180, 90) is
                // added to the slot (180, 2610) that OK has just left. It lands at pixel 24, 180
                // and shows above the frame because it was created later.
                cmdAdd->move((180 + 180) / 15, (2610 + 90) / 15);
                MakeDefault(cmdAdd);
                break;
            case Use::Switch:
                setWindowTitle(QStringLiteral("Switch Players"));
                SetFormHeight(4365);
                Frame1->setTitle(QStringLiteral("Select Player Name"));
                cmdOK->setText(QStringLiteral("Switch"));
                cmdOK->show();
                cmdCancel->show();
                MakeDefault(cmdCancel);
                cmdRemove->show();
                cmdAdd->show();
                break;
        }
        if (use_ == Use::Startup || use_ == Use::Switch) cmdRemove->setEnabled(false);
        PlaceForm();
    });
}

// Centred over the table, and in the screen's height 10 pixels lower; on the screen when the window is away.
void SwitchForm::PlaceForm() {
    // Falls back to 15 twips a pixel when the stored scale is not positive, which also keeps the
    // divisions below from dividing by zero.
    const int tx = general.TwipsPerPixelX > 0 ? general.TwipsPerPixelX : 15;
    const int ty = general.TwipsPerPixelY > 0 ? general.TwipsPerPixelY : 15;
    const QWidget* main = TableBoxes() ? TableBoxes()->Window : nullptr;
    const int w = widthTwips_ / 15, h = heightTwips_ / 15;
    int left = 0;
    if (main && main->isVisible())
        left = TableCenter(w * tx, tx) / tx;
    else
        left = (ScreenWidthPixels() - w) / 2;
    // For the 4365-twip form, h is 291; on a screen 800 pixels high that gives (800 - 291) / 2 +
    // 10 = 264.
    const int top = static_cast<int>(RealScreenHeight() / ty - h) / 2 + 10;
    // On a screen smaller than the form the result would be negative; it is held at 0 so that the
    // caption and the left edge stay on the screen.
    move(std::max(0, left), std::max(0, top));
}

// Moves the pointer only when the AutoDialog preference is set and the button is really on screen,
// so it has no effect before the form is shown.
void SwitchForm::PointAt(QPushButton* button) {
    if (!prefs.AutoDialog || !button->isVisible()) return;
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
}

void SwitchForm::Form_Activate() {
    Guard("Switch:Form_Activate", [this] {
        activated_ = true;
        repaint();
        switch (use_) {
            case Use::AutoPlayer: PointAt(cmdCancel); break;
            case Use::OpponentSkill: PointAt(cmdOK); break;
            case Use::Startup:
            case Use::Switch: PointAt(cmdCancel); break;
            case Use::Rename: break;
        }
        // The player in play is selected first, so the list opens on a known entry; Remove is then
        // turned off because that player cannot be removed.
        if (use_ != Use::AutoPlayer && use_ != Use::OpponentSkill) {
            SetOptionName(players.PlayerName);
            cmdRemove->setEnabled(false);
        }
        pointers.PointerBusy = true;
        SetMousePointer(ptNormal);
        cmdCancel->setText(QStringLiteral("Cancel"));
        if (use_ == Use::Rename) {
            // A rename has no list to choose from, so it goes straight to the name frame as if Add
            // had been pressed.
            cmdAdd_Click();
        } else if (use_ == Use::Startup) {
            cmdCancel->setText(QStringLiteral("Quit"));
            cmdOK->setEnabled(true);
            cmdCancel->show();
        }
    });
}

// Compares with the button captions rather than roster_, so GetPlayerNames must have run first,
// and a name beyond the twelve entries is not found. A miss returns false and leaves the selection
// alone.
bool SwitchForm::SetOptionName(const QString& name) {
    return GuardOr(QStringLiteral("Switch:SetOptionName (%1)").arg(name).toUtf8().constData(), false, [&] {
        for (int i = 0; i <= 11; ++i) {
            if (Option1[i]->text().compare(name, Qt::CaseInsensitive) != 0) continue;
            Option1[i]->setChecked(true);
            Option1_Click(i);
            return true;
        }
        return false;
    });
}

// Stores the choice at once, before OK is pressed; that is why a cancel has to put AutoPlayerSkill
// back to -1. OK and Remove are refused for the player already in play, except at start-up, where
// choosing that same player is a normal answer.
void SwitchForm::Option1_Click(int index) {
    Guard(QStringLiteral("Switch:Option1_Click (%1)").arg(index).toUtf8().constData(), [&] {
        const bool playerUse = use_ == Use::Rename || use_ == Use::Startup || use_ == Use::Switch;
        const bool self =
            playerUse && use_ != Use::Startup && Option1[index]->text().compare(players.PlayerName, Qt::CaseInsensitive) == 0;
        cmdOK->setEnabled(!self);
        cmdRemove->setEnabled(!self);
        if (use_ == Use::Startup) MakeDefault(cmdOK);
        if (use_ == Use::AutoPlayer)
            autoPlay.AutoPlayerSkill = index;
        else if (use_ == Use::OpponentSkill)
            prefs.OpponentSkill = index;
        else
            players.SelectedPlayerIndex = index;
    });
}

// Enables Add and Remove, then withdraws Remove when fewer than two names exist, when nothing is
// checked (checkedId is -1) or when the checked entry is the player in play. It reads the checked
// button, so call it after the selection has been set.
void SwitchForm::CheckCommandButtons() {
    Guard("Scoring:CheckCommandButtons", [this] {
        cmdAdd->setEnabled(true);
        cmdRemove->setEnabled(true);
        const int chosen = group_->checkedId();
        const int shown = std::min(ListedFiles(), MaxPlayers);
        if (ListedFiles() < 2 || chosen < 0 || (chosen < shown && Option1[chosen]->text() == players.PlayerName))
            cmdRemove->setEnabled(false);
        if (use_ == Use::Startup) cmdCancel->show();
    });
}

// The flag goes up before done() so that a reject during the closing goes directly to QDialog. The
// result code is Accepted after a cancel too, so it says nothing about the outcome.
void SwitchForm::Unload() {
    unloading_ = true;
    shell.DialogOpen = false;
    done(QDialog::Accepted);
}

// Escape and the window's close run the Cancel that shows; the opponent-skill use has none.
void SwitchForm::reject() {
    if (unloading_) {
        QDialog::reject();
        return;
    }
    if (inReject_) return;
    ScopedFlag in(inReject_, true);
    // The name frame's Cancel comes first because that frame lies over the list. In a rename it is
    // the one that answers, since cmdCancel sits in the hidden Frame1. When neither Cancel can be
    // used, the form stays open.
    if (Frame2->isVisible() && cmdAddCancel->isEnabled())
        cmdAddCancel_Click();
    else if (cmdCancel->isVisible() && cmdCancel->isEnabled())
        cmdCancel_Click();
}

// The selected entry was stored by Option1_Click, so just the two check boxes remain to be read.
// players.SwitchCancelled is not touched here.
void SwitchForm::cmdOK_Click() {
    Guard("Switch:cmdOK_Click", [this] {
        autoPlay.FastAutoDisplay = chkFastAutoDisplay->isChecked();
        autoPlay.QuietAutoDisplay = chkQuietAutoDisplay->isChecked();
        shell.DialogOpen = false;
        CheckMousePosition();
        Unload();
    });
}

void SwitchForm::cmdCancel_Click() {
    Guard("Switch:cmdCancel_Click", [this] {
        // At start-up this button reads "Quit" on opening and ends the program. If EndProgram
        // returns without having ended it, control falls through and the form closes as an
        // ordinary cancel.
        if (use_ == Use::Startup) {
            prefs.ExitMode = 0;
            IniWrite(kTitle, runstate::LastExitOK, -1, 99);
            {
                ScopedFlag in(inReject_, true);  // the end closes the program's windows, this one too
                EndProgram();
            }
            if (shell.ProgramEnded) {
                Unload();
                return;
            }
        }
        players.SwitchCancelled = true;
        autoPlay.AutoPlayerSkill = -1;
        shell.DialogOpen = false;
        CheckMousePosition();
        Unload();
    });
}

void SwitchForm::cmdAdd_Click() {
    Guard("Switch:cmdAdd_Click", [this] {
        // The roster is read again instead of trusting roster_, so the limit holds for the names
        // that exist now. A rename is exempt because it adds no name.
        if (use_ != Use::Rename && static_cast<int>(RosterNames().size()) >= MaxPlayers) {
            SoundBell();
            ShowMessage(QStringLiteral("Remove a player before adding another."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Player List Full"));
            return;
        }
        Frame2->show();
        Frame2->raise();
        if (use_ == Use::Rename)
            Frame2->setTitle(QStringLiteral("Enter new name for \"") + players.PlayerName + QStringLiteral("\""));
        Text1->clear();
        // Called after Frame2 is shown, because SetFormHeight makes room for the frame only when
        // it is visible.
        if (use_ != Use::Rename) SetFormHeight(4695);
        // With these off, the list's commands cannot run while a name is being typed. The frame's
        // own OK stays off until Text1_Change sees text.
        for (QPushButton* b : {cmdAddOK, cmdOK, cmdAdd, cmdRemove, cmdCancel}) b->setEnabled(false);
        MakeDefault(cmdAddOK);
        players.InheritSourceName = IniReadString(kTitle, runstate::LastPlayer, QStringLiteral("@"));
        Check1->setText(QStringLiteral("Use ") + players.InheritSourceName.trimmed() + QStringLiteral(" 's preferences"));
        Check1->setChecked(false);
        Text1->setFocus();
        PointAt(cmdAddCancel);
    });
}

void SwitchForm::Text1_Change() {
    Guard("Switch:Text1_Change", [this] {
        // Looks at the raw text, so a single space enables OK; cmdAddOK_Click then trims it and
        // answers "No name specified".
        cmdAddOK->setEnabled(!Text1->text().isEmpty());
        pointers.PointerBusy = true;
        SetMousePointer(pointers.lastApplied);
    });
}

// Tests the name from the cheapest rule to the disk, and each refusal leaves the frame open for
// another try. A rename closes the form, while an added player is shown selected in the list.
void SwitchForm::cmdAddOK_Click() {
    Guard("Switch:cmdAddOK_Click", [this] {
        const QString name = Text1->text().trimmed();
        const QString invalid = QStringLiteral("Invalid Player Name");
        const QString lettersOnly = QStringLiteral("Please use letters and numbers only (no spaces)");
        // Clearing the field fires Text1_Change, which disables OK until something is typed again.
        auto refuse = [this](const QString& text, const QString& title) {
            Refuse(text, title);
            Text1->clear();
        };
        // The length is taken after trimming: "Jonathan" with blanks around it is 8 and passes,
        // "Christina" is 9 and is refused.
        if (name.size() > 8) return refuse(QStringLiteral("Too many characters, name ignored"), kTitle);
        if (name.isEmpty()) return refuse(QStringLiteral("No name specified"), kTitle);
        if (name.contains(QLatin1Char(' '))) return refuse(lettersOnly, invalid);
        if (!ValidPlayerName(name)) return refuse(QStringLiteral("Invalid characters"), kTitle);
        players.NewPlayerName = DisplayPlayerName(name);
        // The name is good; the folder is what fails.
        auto folderFails = [&](const QString& why) {
            refuse(players.NewPlayerName + QStringLiteral(" cannot be added: ") + kTitle +
                       QStringLiteral(" cannot save a scoreboard in the folder\n\n") + DocsFolder() +
                       QStringLiteral("\n\n") + why +
                       QStringLiteral("\n\nThe game goes on with the players listed; new players can be added once "
                                      "the folder can be written."),
                   QStringLiteral("Cannot Add Player"));
        };
        // An existing folder that cannot be read is reported before the name is looked up, so the
        // user hears of the folder and not of the name. A folder that does not exist passes this
        // test.
        if (QFileInfo(DocsFolder()).isDir() && !QDir(DocsFolder()).isReadable())
            return folderFails(QStringLiteral("The folder cannot be read."));
        if (PlayerExists(players.NewPlayerName)) return refuse(QStringLiteral("Name already in use"), kTitle);

        if (use_ == Use::Rename) {
            RenamePlayer(players.NewPlayerName);
            Unload();
            return;
        }
        if (!AddPlayer(players.NewPlayerName, Check1->isChecked(), players.InheritSourceName)) {
            // The name was free a moment ago; if it exists now, the failure is reported as a clash
            // of names rather than as trouble with the folder.
            if (PlayerExists(players.NewPlayerName)) return refuse(QStringLiteral("Name already in use"), kTitle);
            return folderFails(SaveFailureReason(SaveErrorNumber()));
        }
        // The order matters: the captions must be renewed before SetOptionName can find the new
        // name, and Frame2 must be hidden before SetFormHeight, or its height would still be
        // reserved.
        GetPlayerNames();
        Frame2->hide();
        SetFormHeight(use_ == Use::Startup ? 3800 : 4365);
        cmdOK->setEnabled(true);
        UnchooseAll();
        const bool found = SetOptionName(players.NewPlayerName);
        CheckCommandButtons();
        if (found) cmdOK->setEnabled(true);
        cmdCancel->setEnabled(true);
        // The button still runs cmdCancel_Click, which does not take the addition back; the
        // caption changes because the work is already done.
        cmdCancel->setText(QStringLiteral("Done"));
    });
}

void SwitchForm::cmdAddCancel_Click() {
    Guard("Switch:cmdAddCancel_Click", [this] {
        // The name frame is the whole form in a rename, so cancelling it cancels the form. In the
        // other uses it just returns to the list.
        if (use_ == Use::Rename) {
            players.SwitchCancelled = true;
            Unload();
            return;
        }
        Frame2->hide();
        SetFormHeight(use_ == Use::Startup ? 3800 : 4365);
        cmdOK->setEnabled(true);
        if (use_ != Use::Startup) UnchooseAll();
        CheckCommandButtons();
        cmdCancel->setEnabled(true);
    });
}

void SwitchForm::cmdRemove_Click() {
    Guard("Switch:cmdRemove_Click", [this] {
        // Starts from the index stored by Option1_Click, which is shared state, hence the range
        // test before it is used on the twelve entries.
        const int index = players.SelectedPlayerIndex;
        if (index < 0 || index > 11) return;
        // Copied before GetPlayerNames rewrites the captions, after which this position may belong
        // to another player.
        const QString name = Option1[index]->text();
        // Closing the box keeps the player: only Yes removes.
        const int answer =
            ShowMessage(QStringLiteral("Are you sure that you want to remove ") + name + QStringLiteral("?"), 2,
                        QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2, QStringLiteral("Delete Scoreboard"));
        // Answer 1 is the first button, Yes. The second test keeps the player in play from being
        // deleted, whatever state the Remove button was in.
        if (answer == 1 && name.compare(players.PlayerName, Qt::CaseInsensitive) != 0) {
            DeletePlayer(name);
            GetPlayerNames();
        }
        // Runs after a No as well: the selection goes back to the player in play, and
        // CheckCommandButtons then sets Remove from that selection.
        UnchooseAll();
        SetOptionName(players.PlayerName);
        cmdRemove->setEnabled(false);
        cmdCancel->setText(QStringLiteral("Done"));
        CheckCommandButtons();
    });
}
}  // namespace

// Returns once the form has closed; callers find the outcome in the shared state. The form lives
// on the stack, so its widgets are gone by then.
void ShowSwitchForm() {
    Guard("Scoring:ShowSwitchForm", [] {
        SwitchForm form(TableBoxes() ? TableBoxes()->Window : nullptr);
        form.PrepareSwitchForm();
        // Shown before the wait, so that its activation has run when a test's responder takes it.
        form.setWindowModality(Qt::ApplicationModal);
        // At start-up the splash stops being topmost while the form is up.
        IntroForm* splash = intro.SplashShowing ? IntroFormNow() : nullptr;
        const bool startup = CurrentUse() == Use::Startup;
        if (splash && startup) {
            // Changing a window flag makes Qt hide the widget, so each change needs a show() after
            // it.
            splash->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            splash->show();
        }
        form.show();
        ExecModal(form);
        // Gone without any of its closes (a test's responder that only looked): as cancelled.
        if (!form.Unloaded()) {
            players.SwitchCancelled = true;
            autoPlay.AutoPlayerSkill = -1;
            shell.DialogOpen = false;
        }
        // The splash may have closed or been replaced during the wait. The pointer is compared
        // with the present splash before it is used, and nothing is brought back once the program
        // has ended.
        if (splash && startup && intro.SplashShowing && IntroFormNow() == splash && !shell.ProgramEnded) {
            splash->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            splash->show();
        }
    });
}
