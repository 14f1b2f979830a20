/*
 * Builds and runs the modal preferences window. ShowConfigModal creates the dialog, connects it,
 * loads the controls from the preferences, runs the modal loop and deletes the dialog afterwards.
 * A section is chosen in a tree or with radio buttons; both ways end in the same steps and keep
 * the start page and the tree node in the shared config state, so one navigator can take over from
 * the other. Apply stores the pending changes, OK stores them if Apply is enabled and closes, and
 * Cancel puts the held values back. CloseForm records how the window ended, and the close and
 * Escape handlers use that mark to send any other close through Cancel.
 */
#include "prefs/dialog/config.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "media/soundstate.h"
#include "media/speechpanel.h"
#include "media/speechstate.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/dialog/configspeech.h"
#include "prefs/dialog/micpanel.h"
#include "prefs/dialog/onlinepanel.h"
#include "prefs/dialog/panelbuilders.h"
#include "prefs/dialog/panels.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/generalstate.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "platform/picturebox.h"
#include "media/musicstate.h"
#include "game/ai/autoplaystate.h"
#include "table/layout.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"

ConfigState config;
// handle: the calls the window installs, kept for the program's life.
ConfigHooks configHooks;

namespace {

const QString kTitle = QStringLiteral("Rev Orari Preferences");

// handle: the window while it is loaded.
QPointer<ConfigDialog> form;

// The place of an entry in kSections is its panel number, so the table must keep the order of the
// panel constants. The caption also supplies the heading when a section is chosen by its button.
struct SectionButton {
    const char* caption;
    int r, g, b;
};
// Section buttons by panel, with their caption colours.
const SectionButton kSections[kConfigPanels] = {
    {"Screen", 0, 64, 0},      {"Colors", 0, 64, 0},    {"Cards", 128, 0, 0},     {"Card Back", 128, 0, 0},
    {"Dealing", 0, 0, 128},    {"Animation", 0, 0, 128}, {"Sound", 0, 64, 0},     {"Music", 0, 64, 0},
    {"Speech", 0, 64, 0},      {"Game", 128, 0, 0},     {"Messages", 128, 0, 0},  {"Player", 0, 0, 128},
    {"Opponent", 0, 0, 128},   {"Rules", 0, 64, 0},     {"Scoring", 0, 64, 0},    {"Online", 128, 0, 0},
    {"QuickSet", 0, 0, 0},     {"Mouse", 128, 0, 0},    {"Dummy", 0, 0, 0},       {"Microphone", 128, 0, 0},
};
// The buttons from the top down (Online and QuickSet with the separator between them).
const int kButtonOrder[] = {0, 1, 2, 3, 17, 19, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Rows count from 1, with a blank row 0, and the parent field is the number of an earlier row.
// Children directly follow their group, because NodeItem counts the tree in that order. Rules, for
// example, is row 4 under row 2, Game Play. Captions must be unique, since a click is looked up by
// caption. SetTreeEquivs holds the reverse mapping and has to change with this table.
const TreeNodeRow kTree[kTreeNodes + 1] = {
    {"", 0, 0},
    {"Preferences", 0, panelDummy},    {"Game Play", 0, panelDummy},  {"Dealing", 2, panelDealing},
    {"Rules", 2, panelRules},          {"Scoring", 2, panelScoring},  {"Participants", 0, panelDummy},
    {"Player", 6, panelPlayer},        {"Opponent", 6, panelOpponent}, {"Appearance", 0, panelDummy},
    {"Screen", 9, panelScreen},        {"Colors", 9, panelColors},    {"Cards", 9, panelCards},
    {"Card Backs", 9, panelCardBack},  {"Interface", 0, panelDummy},  {"Mouse", 14, panelMouse},
    {"Microphone", 14, panelMicrophone}, {"Animation", 14, panelAnimation}, {"Messages", 14, panelMessages},
    {"Audio", 0, panelDummy},          {"Sound", 19, panelSound},     {"Music", 19, panelMusic},
    {"Speech", 19, panelSpeech},       {"Operation", 0, panelDummy},  {"Game", 23, panelGame},
    {"Online", 23, panelOnline},       {"QuickSet", 0, panelQuickSet},
};

// The captions must match the group rows of kTree exactly; a caption found in neither place gives
// an empty text.
QString GroupText(const QString& caption) {
    if (caption == QLatin1String("Preferences")) {
        return QStringLiteral(
                   "The available preference settings are organized into the sections shown on the left.  Click "
                   "on the section name to expand a section, or to collapse an expanded section.") +
               QStringLiteral("\r\n\r\n") +
               QStringLiteral("The QuickSet Preferences (at the bottom) permit you to enable or disable a group of "
                              "preferences with a single action.");
    }
    static const std::map<QString, const char*> texts = {
        {QStringLiteral("Game Play"),
         "The Game Play Preferences establish the Deal, Rule and Scoring conventions to be used."},
        {QStringLiteral("Participants"),
         "The Participants Preferences establish the preference settings for the Player and the Opponent, "
         "including the opponent's skill level."},
        {QStringLiteral("Appearance"),
         "The Appearance Preferences define the layout and design of the main display window and the playing "
         "cards."},
        {QStringLiteral("Interface"),
         "The Interface Preferences define the operation of the mouse, microphone input and card animation, and "
         "how information and error messages are to be displayed."},
        {QStringLiteral("Audio"), "The Audio Preferences control the Sound, Music and Speech features."},
        {QStringLiteral("Operation"),
         "The Operation Preferences define how Rev Orari is to operate with respect to starting, exiting, and "
         "when online."},
    };
    const auto it = texts.find(caption);
    return it == texts.end() ? QString() : QString::fromUtf8(it->second);
}

// The panels' builders by panel, registered once for the process, the window's own before any other's.
struct PanelBuilderList {
    bool own = false;  // the window's own are registered
    std::map<int, std::vector<ConfigPanelBuilder>> byPanel;
};
PanelBuilderList& PanelBuilders() {
    // handle: the builders for the process's life
    static PanelBuilderList builders;
    if (!builders.own) {
        // Set before the call, because any AddConfigPanelBuilder call made during the registration
        // comes back into this function. With the flag still false it would start registering
        // again without end.
        builders.own = true;
        RegisterPanelBuilders();
    }
    return builders;
}

// ---------------------------------------------------------------- building the form

QString Plain(const char* caption) { return QString::fromUtf8(caption); }

// The controls Tab reaches in a layout, in the order a reader goes through it: a box's rows from the top, a
// row from the left, a grid row by row, a widget's own layout inside it.
void ReadingOrder(QLayout* layout, std::vector<QWidget*>& out) {
    // This ends the recursion: a plain control has no layout of its own, and a spacer item gives
    // none either.
    if (!layout) return;
    std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = i, column = 0, rows = 0, columns = 0;
        // Grid items may be added in any order, so their real cell replaces the index. An item at
        // row 0, column 1 then sorts before one at row 1, column 0, even if it was added later. In
        // other layouts the index serves as the row and the order stays as it is.
        if (grid) grid->getItemPosition(i, &row, &column, &rows, &columns);
        items.push_back({{row, column}, layout->itemAt(i)});
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, item] : items) {
        if (QWidget* w = item->widget()) {
            // The widget goes in before the contents of its layout, so a box that can itself take
            // focus is reached ahead of the controls inside it.
            if (w->focusPolicy() & Qt::TabFocus) out.push_back(w);
            ReadingOrder(w->layout(), out);
        } else {
            ReadingOrder(item->layout(), out);
        }
    }
}

// Tab follows the window as it is read: the navigator, the panel in front (the hidden panels' controls take no
// focus), the two boxes under the navigator, the buttons.
void SetFocusOrder(ConfigDialog& d, QLayout* bottom) {
    std::vector<QWidget*> order{d.TreeView1};
    // kButtonOrder leaves out the Dummy button, which is hidden, so Tab does not include it.
    for (int p : kButtonOrder) order.push_back(d.Option2[p]);
    for (int p = 0; p < kConfigPanels; ++p) {
        std::vector<QWidget*> panel;
        ReadingOrder(d.Panel[p]->layout(), panel);
        // Anything a panel holds outside its layouts comes after the rest of it.
        for (QWidget* w : d.Panel[p]->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && std::find(panel.begin(), panel.end(), w) == panel.end())
                panel.push_back(w);
        order.insert(order.end(), panel.begin(), panel.end());
    }
    ReadingOrder(bottom, order);
    // Qt takes the order as neighbouring pairs: for A, B, C the calls are A-B and then B-C.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace

// Creates the widgets and runs the panel builders, but loads no preference values and does not
// connect the window's own buttons. ShowConfigModal does both afterwards, so the builders must not
// count on loaded values.
ConfigDialog::ConfigDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Config"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setHorizontalSpacing(10);

    // The navigator: the tree over the section buttons.
    Frame43 = new QGroupBox(QStringLiteral("Section"), this);
    Frame43->setObjectName(QStringLiteral("Frame43"));
    auto* buttons = new QVBoxLayout(Frame43);
    buttons->setSpacing(0);
    buttons->setContentsMargins(6, 2, 6, 2);
    // Created in panel order so that Option2 can be indexed by panel number. They are placed on
    // screen by the separate loop over kButtonOrder.
    for (int p = 0; p < kConfigPanels; ++p) {
        auto* b = new QRadioButton(Plain(kSections[p].caption), Frame43);
        b->setObjectName(QStringLiteral("Option2_%1").arg(p));
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // The section's colour; on a dark desktop a light one of the same hue, so it can be read.
        QColor colour(kSections[p].r, kSections[p].g, kSections[p].b);
        // Example for a dark desktop: (0, 0, 128) keeps its hue of 240 and becomes HSL 240, 160,
        // 170. Black has no hue to keep, so it takes the normal text colour.
        if (b->palette().color(QPalette::Window).lightness() < 128)
            colour = colour == Qt::black ? b->palette().color(QPalette::WindowText) : QColor::fromHsl(colour.hslHue() < 0 ? 0 : colour.hslHue(), 160, 170);
        QPalette pal = b->palette();
        // Only the active and inactive groups are set, so a disabled button keeps the desktop's
        // own disabled colour.
        pal.setColor(QPalette::Active, QPalette::WindowText, colour);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, colour);
        b->setPalette(pal);
        Option2[p] = b;
    }
    for (int p : kButtonOrder) {
        if (p == panelQuickSet) {
            auto* line = new QFrame(Frame43);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            buttons->addWidget(line);
        }
        buttons->addWidget(Option2[p]);
    }
    buttons->addStretch(1);
    // This button has no place in kButtonOrder and so none in the layout. Unhidden, it would lie
    // over the others at the frame's corner.
    Option2[panelDummy]->hide();
    Option2[0]->setChecked(true);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("Sections"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    outer->addWidget(Frame43, 0, 0);
    // The tree shares the grid cell with the button frame. ShowNavigator keeps one of the two
    // hidden.
    outer->addWidget(TreeView1, 0, 0);
    // The tree as wide as the section buttons, or its widest caption at two levels.
    const int captions = TreeView1->fontMetrics().horizontalAdvance(QStringLiteral("Participants")) +
                         2 * TreeView1->indentation() + 24;
    TreeView1->setFixedWidth(std::max(Frame43->sizeHint().width(), captions));
    // Both have the same width, so the panels do not move when the navigator is switched.
    Frame43->setFixedWidth(TreeView1->width());

    // The heading and the panels.
    auto* right = new QVBoxLayout;
    labprefhead = new QLabel(this);
    labprefhead->setObjectName(QStringLiteral("labprefhead"));
    labprefhead->setAlignment(Qt::AlignCenter);
    labprefhead->setAutoFillBackground(true);
    {
        // Both colours are set together: the pale background is fixed, so the text must not follow
        // a dark desktop's light text colour.
        QPalette pal = labprefhead->palette();
        pal.setColor(QPalette::Window, QColor(192, 255, 255));
        pal.setColor(QPalette::WindowText, Qt::black);
        labprefhead->setPalette(pal);
    }
    right->addWidget(labprefhead);
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("Panels"));
    stack->setAccessibleName(QStringLiteral("Section"));
    // Pages are added in panel order, so the stack index is the panel number that the section
    // handlers pass to setCurrentIndex.
    for (int p = 0; p < kConfigPanels; ++p) Panel[p] = AddPanelPage(stack);
    right->addWidget(stack, 1);
    outer->addLayout(right, 0, 1);
    outer->setColumnStretch(1, 1);

    // Below: the window's own check boxes on the left, the buttons on the right.
    auto* bottomLeft = new QVBoxLayout;
    AddOptBoxes(*this, panelFrame, bottomLeft);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(bottomLeft);
    bottom->addStretch(1);
    Command3 = new QPushButton(QStringLiteral("Help"));
    Command3->setObjectName(QStringLiteral("Command3"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply = new QPushButton(QStringLiteral("Apply"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    cmdApply->setEnabled(false);
    for (QPushButton* b : {Command3, cmdOK, cmdCancel, cmdApply}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom, 1, 0, 1, 2);

    // Each panel by its builders, the window's own first.
    for (auto& [p, list] : PanelBuilders().byPanel)
        for (auto& build : list) build(*this);
    // Has to come after the builders, because it collects the controls that exist at this moment.
    SetFocusOrder(*this, bottom);
    // A list's drop-down is read by the name of its box.
    for (QComboBox* c : findChildren<QComboBox*>()) c->view()->setAccessibleName(QStringLiteral("Choices"));
}

// ---------------------------------------------------------------- the form's events

namespace {

void Form_Activate();
void SelectNode(int node);
void cmdCancel_Click();
void cmdOK_Click();
void cmdApply_Click();
void Command3_Click();
void Option2_Click(int index);
void TreeView1_NodeClick(QTreeWidgetItem* node);

// When a radio button is chosen, toggled comes both from the one switched off and from the one
// switched on; the test lets only the latter through. The signal also comes when code checks a
// button, so setChecked can change the section.
void Connect(ConfigDialog* f) {
    for (int p = 0; p < kConfigPanels; ++p) {
        QObject::connect(f->Option2[p], &QRadioButton::toggled, f, [p](bool on) {
            if (on) Option2_Click(p);
        });
    }
    QObject::connect(f->TreeView1, &QTreeWidget::itemClicked, f,
                     [](QTreeWidgetItem* item, int) { TreeView1_NodeClick(item); });
    QObject::connect(f->cmdApply, &QPushButton::clicked, f, [] { cmdApply_Click(); });
    QObject::connect(f->cmdOK, &QPushButton::clicked, f, [] { cmdOK_Click(); });
    QObject::connect(f->cmdCancel, &QPushButton::clicked, f, [] { cmdCancel_Click(); });
    QObject::connect(f->Command3, &QPushButton::clicked, f, [] { Command3_Click(); });
}

}  // namespace

void ConfigDialog::showEvent(QShowEvent* event) {
    config.visible = true;
    QDialog::showEvent(event);
    // The tree and the first section are set up here, once the window counts as visible, because
    // Option2_Click and TreeView1_NodeClick stop short in a hidden window.
    Form_Activate();
}

void ConfigDialog::hideEvent(QHideEvent* event) {
    config.visible = false;
    QDialog::hideEvent(event);
}

bool ConfigDialog::event(QEvent* e) {
    // This event returns whenever the window becomes active again. ConfigActivated lets only the
    // first activation of an opening do the work.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void ConfigDialog::closeEvent(QCloseEvent* event) {
    // Form_QueryUnload: while the program ends the window stays; any other close is a Cancel.
    bool refused = false;
    Guard(
        "Conf:Form_QueryUnload",
        [&] {
            if (shell.EndingProgram) {
                refused = true;
                return;
            }
            if (closedBy == 0) cmdCancel_Click();
        },
        0, 0);
    // A completed Cancel has set closedBy through CloseForm. One that returned early leaves it 0,
    // and the event is then refused so that the window stays.
    if (refused || closedBy == 0) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Replaces the base version, which would hide the dialog without putting the held values back.
// Once closedBy is set there is nothing more to do.
void ConfigDialog::reject() {
    // Escape closes as the close box does.
    if (shell.EndingProgram) return;
    if (closedBy == 0) cmdCancel_Click();
}

// Null while no window is loaded. The dialog belongs to ShowConfigModal, so callers must neither
// delete the pointer nor keep it.
ConfigDialog* ConfigWindow() { return form.data(); }
QDialog* ConfigForm() { return form.data(); }

QWidget* ConfigPanelWidget(int panel) {
    if (!form || panel < 0 || panel >= kConfigPanels) return nullptr;
    return form->Panel[panel];
}

QCheckBox* OptBox(int index) {
    if (!form || index < 0 || index >= kOptBoxes) return nullptr;
    return form->optnum[index];
}

// Finds a control by the object name given when it was built, so renaming an object breaks the
// callers that ask for the old name.
QWidget* ConfigControl(const QString& name) {
    if (!form) return nullptr;
    return form->findChild<QWidget*>(name);
}

// Builders run in ascending panel number and, within a panel, in the order they were added. They
// run when a dialog is constructed, so one added while the window is open takes effect at the next
// opening.
void AddConfigPanelBuilder(int panel, ConfigPanelBuilder build) {
    PanelBuilders().byPanel[panel].push_back(std::move(build));
}

// A number outside 1 to kTreeNodes gives a blank row. Its panel is 0, which is also the number of
// a real section, Screen, so a caller should recognise it by the empty caption.
const TreeNodeRow& TreeNode(int node) {
    static const TreeNodeRow none{"", 0, 0};
    if (node < 1 || node > kTreeNodes) return none;
    return kTree[node];
}

// Cuts one final s before adding the word: Cards gives "Card Preferences", and both Card Backs
// from the tree and Card Back from the buttons give "Card Back Preferences". The root caption is
// returned unchanged.
QString HeadingOf(const QString& caption) {
    if (caption == QLatin1String("Preferences")) return caption;
    QString c = caption;
    if (c.endsWith(QLatin1Char('s'))) c.chop(1);
    return c + QStringLiteral(" Preferences");
}

void SetTreeEquivs() {
    Guard("Options:SetTreeEquivs", [] {
        // Indexed by panel, with the kTree row as the value: place 4, Dealing, holds 3. The Dummy
        // panel stands for several groups and so has 0, no node.
        const int nodes[kConfigPanels] = {10, 11, 12, 13, 3, 17, 20, 21, 22, 24, 18, 7, 8, 4, 5, 25, 26, 15, 0, 16};
        for (int p = 0; p < kConfigPanels; ++p) config.PanelTreeNode[p] = nodes[p];
    });
}

void SetTextBackColors() {
    Guard("Options:SetTextBackColors", [] {
        if (!form) return;
        const QColor back = ColorFromValue(prefs.DialogBackColor);
        for (QLineEdit* e : {form->txtMusicFileName, form->txtSoundFileName}) {
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, back);
            e->setPalette(pal);
        }
    });
}

namespace {
// The tree or the section buttons under it: the one not in use is hidden, so that it takes no focus.
void ShowNavigator(bool tree) {
    form->TreeView1->setVisible(tree);
    form->Frame43->setVisible(!tree);
}

}  // namespace

void SwitchNavigator(bool buttons) {
    if (!form) return;
    if (buttons) {
        form->Option2[config.ConfigStartPage]->setChecked(true);
        // setChecked emits toggled only when the state changes, so this call covers a button that
        // was already checked. If both happen, the second run just sets the same section again.
        Option2_Click(config.ConfigStartPage);
        ShowNavigator(false);
    } else {
        // The tree is made visible first, because SelectNode gives it the focus.
        ShowNavigator(true);
        SelectNode(config.ConfigStartOption);
    }
    // isHidden reports the setting made by ShowNavigator, even when the window itself is not on
    // screen. The choice is written at once and does not wait for Apply.
    prefs.ButtonNavigator = form->TreeView1->isHidden();
    IniWrite(players.PlayerName, QStringLiteral("ButtonNavigator"), prefs.ButtonNavigator, 999);
}

// cmdOK_Click stores the options only if this button is enabled, so a control whose change does
// not arm it has its edit left out on OK.
void ArmApply() {
    if (form) form->cmdApply->setEnabled(true);
}

void SetConfigSelector() {
    if (!form) return;  // loaded only by the Preferences command
    Guard("Options:SetConfigSelector", [] {
        // Raised while code rather than the user sets the controls, and lowered at the end.
        config.ConfigChecking = true;
        LoadConfigOptions();
        // The working values of the panels.
        config.PendingCardPicture = prefs.CardPicture > 6 ? prefs.CardPicture - 6 : prefs.CardPicture;
        config.PendingCustomCardFile = prefs.CustomCardFile;
        SetTextBackColors();
        // The placeholder is only for display and for the test that enables Command19. The pending
        // file below is taken from the preference itself, so an empty name stays empty.
        const QString shown = prefs.MusicFile.isEmpty() ? QStringLiteral("[none]") : prefs.MusicFile;
        // Guards the index into the four method buttons; with any other stored value the buttons
        // are left as they are.
        if (prefs.MusicPlayMethod >= 0 && prefs.MusicPlayMethod <= 3)
            form->optMusic[prefs.MusicPlayMethod]->setChecked(true);
        form->txtMusicFileName->setText(shown);
        form->Command19->setEnabled(shown != QLatin1String("[none]"));
        config.HeldNowPlaying = music.NowPlaying;
        config.HeldMusicMethodText = QString::number(prefs.MusicPlayMethod);
        for (int k = 0; k < 11; ++k) config.PendingSounds[k] = CheckPath(SoundPreference(k));
        LoadPanels();
        // The values to return to on Cancel are taken after the controls are loaded and before the
        // user can change anything.
        HoldOptions();
        HoldColors();
        HoldOthers();
        config.PendingMusicPlayMethod = prefs.MusicPlayMethod;
        config.PendingMusicFile = prefs.MusicFile;
        config.ConfigChecking = false;
        form->update();
    });
}

// ---------------------------------------------------------------- sections

namespace {

// Counts depth first, each group followed by its children: Preferences is 1, Game Play 2, Dealing
// 3, Rules 4. That matches the row numbers of kTree, but it covers two levels only.
QTreeWidgetItem* NodeItem(int node) {
    if (!form || node < 1 || node > kTreeNodes) return nullptr;
    int n = 0;
    for (int t = 0; t < form->TreeView1->topLevelItemCount(); ++t) {
        QTreeWidgetItem* top = form->TreeView1->topLevelItem(t);
        if (++n == node) return top;
        for (int c = 0; c < top->childCount(); ++c)
            if (++n == node) return top->child(c);
    }
    return nullptr;
}

int NodeIndex(QTreeWidgetItem* item) {
    for (int n = 1; n <= kTreeNodes; ++n)
        if (NodeItem(n) == item) return n;
    return 0;
}

void SetCaption() {
    QString caption = kTitle;
    if (!players.PlayerName.isEmpty()) caption += QStringLiteral(" for ") + players.PlayerName;
    form->setWindowTitle(caption);
}

// F1 opens the window's help context (the "helpTopic" the window's help key reads).
void SetHelpContext(int page) {
    config.HelpContext = 2001 + page;
    if (form) form->setProperty("helpTopic", config.HelpContext);
}

// While the Colors panel is in front the status bar shows a colour test.
void ColourTest(int page) {
    // Works on the change from LastPanel to the new page, so moves between two other sections draw
    // nothing. Callers must therefore update LastPanel after this call, not before.
    if (page == panelColors && config.LastPanel != panelColors) {
        statusField.StatusMessage = QStringLiteral("This is a color test");
        DrawButtonDown(sidNotice);
    } else if (page != panelColors && config.LastPanel == panelColors) {
        // On leaving, a cut in progress takes precedence over an armed start button, and the test
        // message is then cleared whichever applied.
        if (game.CutState != 0) {
            DrawButtonUp(sidCut);
        } else if (game.StartButtonArmed) {
            ClearStatusBar();
            ShowStartButton(true);
            if (prefs.StatusScores) CheckScoremasts();
        }
        statusField.StatusMessage.clear();
        DrawButtonDown(sidPrompt);
    }
}

void Option2_Click(int index) {
    Guard(
        "Conf:Option2_Click",
        [&] {
            // A button checked by code before the window is shown must not count as a choice, or
            // it would overwrite the section asked for in ConfigStartPage.
            if (!form || !form->isVisible()) return;
            if (index < 0 || index >= kConfigPanels) RaiseError(errSubscript);
            config.ConfigStartPage = index;
            // Records the matching tree node too, so SwitchNavigator can open the tree at the same
            // section.
            config.ConfigStartOption = config.PanelTreeNode[index];
            SetCaption();
            form->labprefhead->setText(HeadingOf(form->Option2[index]->text()));
            form->stack->setCurrentIndex(index);
            ColourTest(index);
            SetHelpContext(config.ConfigStartPage);
            config.LastPanel = index;
        },
        index);
}

void TreeView1_NodeClick(QTreeWidgetItem* node) {
    const QString caption = node ? node->text(0) : QString();
    Guard(
        "Conf:TreeView1_NodeClick",
        [&] {
            if (!form || !node) return;
            int panel = panelScreen;
            for (int n = 1; n <= kTreeNodes; ++n)
                if (caption == QLatin1String(kTree[n].caption)) panel = kTree[n].panel;
            // A group has no panel of its own, so the shared Dummy page shows its text, and each
            // click opens or closes its branch.
            if (panel == panelDummy) {
                form->panlab->setText(GroupText(caption));
                if (caption != QLatin1String("Preferences")) node->setExpanded(!node->isExpanded());
            }
            if (!form->isVisible()) return;
            config.ConfigStartPage = panel == panelDummy ? 0 : panel;
            config.ConfigChecking = true;
            // This can run Option2_Click, which sets page, node, heading and LastPanel for the
            // checked button. The lines below set them again for the clicked node and must stay
            // after it. Clicking Game Play, for example, checks button 0, which may bring up
            // Screen for a moment; then the Dummy page replaces it and the node becomes 2.
            form->Option2[config.ConfigStartPage]->setChecked(true);
            config.ConfigChecking = false;
            config.ConfigStartOption = NodeIndex(form->TreeView1->currentItem());
            SetCaption();
            form->labprefhead->setText(HeadingOf(caption));
            form->stack->setCurrentIndex(panel);
            ColourTest(config.ConfigStartPage);
            SetHelpContext(config.ConfigStartPage);
            config.LastPanel = panel;
        },
        caption);
}

void SelectNode(int node) {
    QTreeWidgetItem* item = NodeItem(node);
    if (!item) return;
    // A child inside a closed branch could not be seen, so its group is opened first.
    if (item->parent()) item->parent()->setExpanded(true);
    form->TreeView1->setCurrentItem(item);
    form->TreeView1->scrollToItem(item);
    item->setSelected(true);
    form->TreeView1->setFocus();
    // Selecting by code does not emit itemClicked, so the handler is called here. It reads the
    // tree's current item, which therefore has to be set before.
    TreeView1_NodeClick(item);
}

// The parts of the panels that depend on the machine.
void MachineParts() {
    const bool engine = speech.EnginePresent[0];
    for (QWidget* w : {static_cast<QWidget*>(form->spFrame3)}) w->setVisible(engine);
    form->Label8->setText(NoSpeechText());
    form->Label8->setVisible(!engine);
    const bool rec = speech.SpeechRecReady;
    form->optnum[boxSpeechRecBeta]->setVisible(rec);
    for (int k = 1; k <= 3; ++k) form->sprecframe[k]->setVisible(rec);
    form->nospreclab->setVisible(!rec);
    const bool wave = sound.WavePresent;
    form->soundFrame->setVisible(wave);
    form->optnum[boxSoundEnabled]->setVisible(wave);
    // The box is hidden without a sound device, so it is also unchecked; otherwise it would go on
    // reading as on with no way for the user to change it. The music box below is treated alike.
    if (!wave) form->optnum[boxSoundEnabled]->setChecked(false);
    form->Label7->setVisible(!wave);
    const bool midi = general.MidiPresent;
    form->musicMethodFrame->setVisible(midi);
    form->musicFileFrame->setVisible(midi);
    form->optnum[boxMusicEnabled]->setVisible(midi);
    if (!midi) form->optnum[boxMusicEnabled]->setChecked(false);
    form->Label9->setVisible(!midi);
}

void Form_Activate() {
    if (!form || config.ConfigActivated) return;
    config.ConfigActivated = true;  // a box shown inside builds no second tree
    Guard("Conf:Form_Activate", [] {
        form->cmdOK->setEnabled(true);
        form->cmdCancel->setEnabled(true);
        form->TreeView1->clear();
        // Filled in row order, so a parent's item exists before its children ask for it. Place 0
        // stays unused because rows count from 1.
        std::vector<QTreeWidgetItem*> items(kTreeNodes + 1, nullptr);
        for (int n = 1; n <= kTreeNodes; ++n) {
            const TreeNodeRow& row = kTree[n];
            auto* item = row.parent == 0 ? new QTreeWidgetItem(form->TreeView1)
                                         : new QTreeWidgetItem(items[row.parent]);
            item->setText(0, Plain(row.caption));
            items[n] = item;
        }
        form->TreeView1->collapseAll();
        // With no node asked for, the tree opens at row 1, Preferences.
        if (config.ConfigStartOption == 0) config.ConfigStartOption = 1;
        ShowNavigator(!prefs.ButtonNavigator);
        if (form->TreeView1->isVisible()) SelectNode(config.ConfigStartOption);
        {
            QFont f = form->labprefhead->font();
            if (TableSurface* t = TableBoxes(); t && t->picStatusBar)
                f.setFamily(t->picStatusBar->font().family());
            f.setBold(true);
            // Scales the heading with the window's font instead of fixing its size: 8.25 points
            // gives 9.75, and 11 gives 13.
            f.setPointSizeF(form->font().pointSizeF() * 9.75 / 8.25);
            form->labprefhead->setFont(f);
        }
        SetCaption();
        const bool resizable = layout.DesignResizable;
        form->cboCardSize->setEnabled(resizable);
        for (int n = 1; n <= 3; ++n) form->optCardResize[n]->setEnabled(resizable);
        // With this preference on, the mouse pointer is moved to the middle of Cancel, except
        // during automatic play.
        if (!autoPlay.AutoPlayActive && prefs.AutoDialog) {
            const QPoint c = form->cmdCancel->mapToGlobal(form->cmdCancel->rect().center());
            QCursor::setPos(c);
        }
        config.ConfigChecking = true;
        config.HelpContext = config.ConfigStartPage == 0 ? 2000 : 2001 + config.ConfigStartPage;
        form->setProperty("helpTopic", config.HelpContext);
        config.LastPanel = 999;
        if (!form->TreeView1->isVisible()) {
            form->Option2[config.ConfigStartPage]->setChecked(true);
            Option2_Click(config.ConfigStartPage);
        }
        form->optColor[0]->setChecked(true);
        // Picture numbers above 6 belong to the second choice: 8 checks button 1, 5 checks button
        // 0.
        form->optCardBack[prefs.CardPicture > 6 ? 1 : 0]->setChecked(true);
        ActivatePanels();
        config.ColorsPreviewed = false;
        config.MusicTested = false;
        MachineParts();
        config.ConfigChecking = false;
        SetMousePointer(ptNormal);
    });
    // Repeated outside the guarded block, so that the flag does not stay raised if a step inside
    // ended early with an error.
    config.ConfigChecking = false;
}

// The start button or the cut button drawn again, as OK and Cancel leave.
void RestoreStatusButtons() {
    // A cut in progress is tested first, so with both states set only the cut button is drawn.
    // With neither, nothing is redrawn.
    if (game.CutState != 0) {
        DrawButtonUp(sidCut);
    } else if (game.StartButtonArmed) {
        ClearStatusBar();
        SetButtonPositions();
        ShowStartButton(true);
        if (prefs.StatusScores) CheckScoremasts();
    }
}

void RepaintCounterZone() {
    DrawButtonDown(sidPrompt);
    SetButtonPositions();
    RedrawCounters();
}

void CloseForm(int how) {
    // Set before hiding, because closeEvent and reject take 0 to mean that nobody has finished the
    // window and would start a Cancel. The dialog is not deleted here, since a handler of its own
    // may still be running; ShowConfigModal does that after the modal loop.
    form->closedBy = how;
    form->hide();
    form->done(how == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void cmdApply_Click() {
    Guard("Conf:cmdApply_Click", [] {
        // The three buttons are off while the options are applied, so no second command can start
        // in between. OK and Cancel come back afterwards, while Apply waits for the next change.
        form->cmdApply->setEnabled(false);
        form->cmdOK->setEnabled(false);
        form->cmdCancel->setEnabled(false);
        SetMousePointer(ptBusy);
        ApplyConfigOptions();
        SetMousePointer(ptNormal);
        form->cmdOK->setEnabled(true);
        form->cmdCancel->setEnabled(true);
    });
}

void cmdOK_Click() {
    Guard("Conf:cmdOK_Click", [] {
        form->cmdOK->setEnabled(false);
        form->cmdCancel->setEnabled(false);
        ErrorMessage(0);
        SetMousePointer(ptBusy);
        // An enabled Apply button is the sign of pending changes; without it the preferences are
        // left as they are.
        if (form->cmdApply->isEnabled()) {
            form->cmdApply->setEnabled(false);
            ApplyConfigOptions();
        }
        // Follows the applying, so that ending the previews leaves the colours now in force on
        // display.
        EndPreviews(true);
        RestoreStatusButtons();
        if (config.ConfigStartPage == panelColors) {
            prefs.DeadwoodSelected = TrueFalse(form->optnum[boxDeadwoodSelected]->isChecked() ? 1 : 0) != 0;
            statusField.StatusMessage.clear();
            if (!game.StartButtonArmed) RepaintCounterZone();
        }
        CloseForm(1);
        SetMousePointer(ptNormal);
    });
}

void cmdCancel_Click() {
    Guard("Conf:cmdCancel_Click", [] {
        form->cmdCancel->setEnabled(false);
        form->cmdOK->setEnabled(false);
        // Leaves the window open with closedBy still 0, so closeEvent refuses the close as well.
        if (players.PlayerName == kShutdownMarker) return;
        // Previews end before the rest is put back, and the status buttons are redrawn only after
        // the colours have been reverted.
        EndPreviews(false);
        RevertColors();
        if (config.MusicTested) RevertMusic();
        RestoreStatusButtons();
        const bool heldDeadwood = TrueFalse(config.HeldOptions[33]) != 0;
        // With Colors in front the colour test message has used the status bar, so it is cleared.
        // For other sections the bar is redrawn only if DeadwoodSelected really differs from the
        // held value, as an earlier Apply may have left it.
        if (config.ConfigStartPage == panelColors) {
            prefs.DeadwoodSelected = heldDeadwood;
            statusField.StatusMessage.clear();
            if (game.CutState != 0 || !game.StartButtonArmed) RepaintCounterZone();
        } else if (prefs.DeadwoodSelected != heldDeadwood) {
            prefs.DeadwoodSelected = heldDeadwood;
            if (game.CutState == 0 && game.StartButtonArmed) {
                ClearStatusBar();
                ShowStartButton(true);
                if (prefs.StatusScores) CheckScoremasts();
            } else {
                SetButtonPositions();
                RedrawCounters();
            }
        }
        RevertOthers();
        ErrorMessage(0);
        if (!game.StartButtonArmed) DrawButtonDown(sidKnock);
        CloseForm(2);
    });
}

void Command3_Click() {
    Guard("Conf:Command3_Click", [] {
        // Panel 3 gives topic 2004, while page 0 gives 2000. Without an installed hook the button
        // does nothing.
        const int topic = config.ConfigStartPage == 0 ? 2000 : 2001 + config.ConfigStartPage;
        if (configHooks.showHelp) configHooks.showHelp(topic);
    });
}

}  // namespace

void ShowConfigModal() {
    if (form) {
        // Asked for again while it is open (a tip's Show How, a spoken command): the same opening at the section
        // asked for, every control from the preferences in force and Apply off, and the window in front.
        SetConfigSelector();
        config.ConfigChecking = true;
        config.HelpContext = config.ConfigStartPage == 0 ? 2000 : 2001 + config.ConfigStartPage;
        if (form->TreeView1->isVisible()) {
            SelectNode(config.ConfigStartOption);
        } else {
            form->Option2[config.ConfigStartPage]->setChecked(true);
            Option2_Click(config.ConfigStartPage);
        }
        config.ConfigChecking = false;
        form->cmdApply->setEnabled(false);
        form->raise();
        form->activateWindow();
        // Returns without a second modal loop; the loop of the first call still runs and does the
        // closing and deleting.
        return;
    }
    TableSurface* t = TableBoxes();
    QWidget* parent = t ? t->Window : nullptr;
    // Owned by a modal window in front (the tip of the day), so that the window stands above it.
    QWidget* modal = QApplication::activeModalWidget();
    form = new ConfigDialog(modal ? modal : parent);
    Connect(form);
    LoadControlHandlers(form);
    form->adjustSize();
    // The size is fixed from what the builders have laid out, so controls that change later must
    // have reserved their room.
    form->setFixedSize(form->sizeHint());
    if (parent) {
        const QRect m = parent->frameGeometry();
        // Centres the dialog over the main window, 10 pixels lower. With that window at 100 and
        // 800 wide, a dialog 600 wide starts at 200.
        form->move(m.left() + (m.width() - form->width()) / 2, m.top() + (m.height() - form->height()) / 2 + 10);
    }
    SetConfigSelector();
    // Comes after the loading, because the handlers are already connected and setting a control
    // may have armed the button.
    form->cmdApply->setEnabled(false);
    config.ResWarningShown = false;
    // Has to be cleared before show, since the show event runs Form_Activate, which fills the tree
    // only while this is false.
    config.ConfigActivated = false;
    form->closedBy = 0;
    form->show();
    ExecModal(*form);
    // Closed without OK or Cancel (the window system, a test's responder): as the close box.
    if (form && form->closedBy == 0 && !shell.EndingProgram) cmdCancel_Click();
    config.visible = false;
    // Deleting the dialog clears the QPointer, so the tests of form elsewhere see that no window
    // is loaded. If it is already gone, this deletes null, which does nothing.
    delete form.data();
}
