/*
 * Builds the toolbar's buttons from fixed tables, keeps their enabled, pressed and hidden states
 * in step with the game, runs the command behind a clicked button, and stores each player's button
 * order. Every entry is a QAction owned by the bar and told apart by its key, or by its row number
 * for a separator; taking one off the bar does not delete it, so a layout can put it back.
 * LoadToolbarButtons must have built the entries before RecoverBar or the customise dialog applies
 * a layout, because a layout only picks and orders existing entries. Layouts travel as one text of
 * ids joined by semicolons.
 */
#include "ui/toolbar.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "game/ai/assist.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "game/sessionstate.h"
#include "game/turnfilesstate.h"
#include "media/music.h"
#include "media/soundstate.h"
#include "media/speechstate.h"
#include "online/link.h"
#include "online/online.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "table/background.h"
#include "table/layout.h"
#include "ui/mainwindow.h"
#include "ui/menucommands.h"
#include "ui/menus.h"
#include "ui/menutree.h"
#include "media/speech.h"

ToolbarState toolbar;

namespace {
QString S(const char* text) { return QString::fromLatin1(text); }

// Held in each action's "Style" property. A property that is not set reads as 0, the same as a
// push button, so Entries asks whether the property exists and not what it holds.
constexpr int kStylePush = 0, kStyleSeparator = 3, kStylePlaceholder = 4;
// The bar's thickness in pixels: its height when it lies on top, its width when it stands at the
// left.
constexpr int kBarSize = 26;
// Must cover the highest picture number in the tables, which is 53; NewEntry raises an error for a
// number beyond the loaded pictures.
constexpr int kPictureCount = 53;
const char* const kStyle = "Style";
const char* const kImage = "Image";
const char* const kDescription = "Description";
const char* const kRow = "Row";      // the entry's row in the full bar (separators are told apart by it)
const char* const kExtra = "Extra";  // a separator the customise dialog added
const char* const kAppearance = "Appearance";
// First part of every stored layout. ApplyToolbarLayout refuses a text that does not begin with
// it, and RecoverBar then falls back to the default entries.
const QString kLayoutHeader = QStringLiteral("TVTB1");

// One row of the button table.
struct Row {
    // Also the separator's identity in stored layouts: row 12 is saved as "|12". Renumbering a
    // separator makes layouts that hold the old number fail to match, or match another separator.
    int full;         // position in the full bar
    // Serves as the action's object name, the id in stored layouts and the word ClickToolbar
    // dispatches on, so changing a key means changing all its uses, and saved layouts with the old
    // key are refused.
    const char* key;  // nullptr: separator
    // Counted from 1 in the picture strip: 5 is the fifth picture, which starts at x = 64 in the
    // 16-pixel strip. Separators carry 1, but NewEntry loads a picture for push buttons only.
    int image;
    // Becomes the tooltip and, through NameButton, what a screen reader says. CheckOnlineButtons
    // also looks at it: a tip that starts with "Switch " marks a button to disable while online.
    const char* tip;
    // True leaves the row out of the short bar. The remaining rows keep their numbers, so a
    // separator has the same id in both bars.
    bool fullOnly;
};

// The seven switches to the maker's other games, in the order of the Game menu's "Switch To" items.
struct Sibling {
    // Matched by ClickToolbar ahead of the ordinary keys.
    const char* key;
    // The button is shown only if this menu item is visible when the bar is built.
    const char* menuItem;
    const char* title;
    int image;
    // Not the position in this table: SwitchEuchre is second here, yet its number is 7.
    int target;  // the game number the menu item sets
};
// The index plus one is the entry's row, so these seven fill rows 1 to 7, ahead of the separator
// in row 8.
const Sibling kSiblings[7] = {
    {"SwitchCribbage", "menuswitchSibling1", "Velmorand Cribbage", 21, 1},
    {"SwitchEuchre", "menuswitchSibling2", "Velmorand Euchre", 23, 7},
    {"SwitchPinochle", "menuswitchSibling3", "Velmorand Pinochle", 24, 8},
    {"SwitchSpades", "menuswitchSibling4", "Velmorand Spades", 25, 6},
    {"SwitchHearts", "menuswitchSibling5", "Velmorand Hearts", 26, 5},
    {"SwitchCanasta", "menuswitchSibling6", "Velmorand Canasta", 27, 3},
    {"SwitchBridge", "menuswitchSibling7", "Velmorand Bridge", 51, 4},
};

// Rows 9 to 61 (the switches and their separator come first, the placeholder last).
const Row kRows[] = {
    {9, "New Game", 1, "Redeal This Game", false},
    {10, "Restart Game", 2, "Restart This Game", false},
    {11, "Restart Round", 3, "Restart Round", false},
    {12, nullptr, 1, nullptr, false},
    {13, "Online Host", 9, "Online As Host", false},
    {14, "Online Guest", 10, "Online As Guest", false},
    {15, "Online Forum", 11, "Online Find-A-Partner", false},
    {16, "OLAlign", 50, "Online Preference Alignment", true},
    {17, "OLStat", 30, "Online Status", true},
    {18, "OLDisc", 29, "Online Disconnect", false},
    {19, nullptr, 1, nullptr, false},
    {20, "ChangeName", 49, "Change Player Name", true},
    {21, "ChangePlayer", 14, "Switch Players", false},
    {22, "OppSkill", 15, "Opponent Skill", false},
    {23, nullptr, 1, nullptr, false},
    {24, "Preferences", 12, "Preferences", false},
    {25, nullptr, 1, nullptr, false},
    {26, "Microphone", 52, "Toggle Microphone", false},
    {27, "Music", 6, "Toggle Music", false},
    {28, "Speech", 7, "Toggle Speech", false},
    {29, "Sound", 8, "Toggle Sound Effects", false},
    {30, nullptr, 1, nullptr, false},
    {31, "Toolbar", 19, "Customize Toolbar", false},
    {32, "EnableToolbar", 20, "Hide Toolbar", false},
    {33, nullptr, 1, nullptr, false},
    {34, "Update", 13, "Online Update", false},
    {35, "Website", 18, "Home Page", false},
    {36, nullptr, 1, nullptr, false},
    {37, "Tip", 48, "Tip Of The Day", true},
    {38, "Help", 5, "Help", false},
    {39, "About", 28, "About Rev Orari", true},
    {40, nullptr, 1, nullptr, false},
    {41, "Exit", 4, "Exit", false},
    {42, nullptr, 1, nullptr, true},
    {43, "PrefScreen", 45, "Screen Preferences", true},
    {44, "PrefColor", 34, "Color Preferences", true},
    {45, "PrefCards", 33, "Card Preferences", true},
    {46, "PrefCardBack", 32, "Card Back Preferences", true},
    {47, "PrefMouse", 37, "Mouse Preferences", true},
    {48, "PrefMike", 53, "Microphone Preferences", true},
    {49, "PrefDealing", 35, "Dealing Preferences", true},
    {50, "PrefAnimation", 31, "Animation Preferences", true},
    {51, "PrefSound", 46, "Sound Preferences", true},
    {52, "PrefMusic", 38, "Music Preferences", true},
    {53, "PrefSpeech", 47, "Speech Preferences", true},
    {54, "PrefOper", 40, "Game Preferences", true},
    {55, "PrefMess", 36, "Message Preferences", true},
    {56, "PrefPlayer", 42, "Player Preferences", true},
    {57, "PrefOpp", 41, "Opponent Preferences", true},
    {58, "PrefRules", 16, "Rule Preferences", true},
    {59, "PrefScores", 17, "Scoring Preferences", true},
    {60, "PrefOnline", 39, "Online Preferences", true},
    {61, "PrefQuick", 43, "QuickSet Preferences", true},
};
// The two rows that stand outside kRows: the separator that closes the seven switches, and the
// invisible entry kept after row 61.
constexpr int kSwitchSeparatorRow = 8, kPlaceholderRow = 62;

// The preferences page each "Pref" key opens.
struct PrefPage {
    const char* key;
    int page;
};
// The page numbers do not follow the order of the buttons in kRows: PrefMouse stands among the
// first there but opens page 17. "Preferences" is absent because ClickToolbar opens the
// configuration for it without a page.
const PrefPage kPrefPages[] = {
    {"PrefScreen", 0},  {"PrefColor", 1},   {"PrefCards", 2},    {"PrefCardBack", 3}, {"PrefDealing", 4},
    {"PrefAnimation", 5}, {"PrefSound", 6}, {"PrefMusic", 7},    {"PrefSpeech", 8},   {"PrefOper", 9},
    {"PrefMess", 10},   {"PrefPlayer", 11}, {"PrefOpp", 12},     {"PrefRules", 13},   {"PrefScores", 14},
    {"PrefOnline", 15}, {"PrefQuick", 16},  {"PrefMouse", 17},   {"PrefMike", 19},
};

// Null until the main window exists, so callers that can run early test it first.
QToolBar* Bar() {
    MainForm* form = MainWindow();
    return form ? form->Toolbar : nullptr;
}

QString KeyOf(const QAction* a) { return a->objectName(); }
int StyleOf(const QAction* a) { return a->property(kStyle).toInt(); }
bool IsSeparator(const QAction* a) { return StyleOf(a) == kStyleSeparator; }

// Every entry built for the bar, on it or taken off by the customise dialog.
QList<QAction*> Entries(QToolBar& bar) {
    // Only direct children with a "Style" property count. A QToolBar also owns actions of its own,
    // such as the one that toggles its view, and those must not be deleted or laid out with the
    // buttons.
    QList<QAction*> out;
    for (QAction* a : bar.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (a->property(kStyle).isValid()) out.append(a);
    return out;
}

// The text an entry's layout names it by.
QString EntryId(const QAction* a) {
    if (!IsSeparator(a)) return KeyOf(a);
    // Separators added in the dialog all share the plain "|", since they are interchangeable and
    // rebuilt each time. A built-in one keeps its row, for example "|19", so that it can be found
    // again.
    return a->property(kExtra).toBool() ? S("|") : S("|") + QString::number(a->property(kRow).toInt());
}

// A button's accessible name is its tip.
void NameButton(QToolBar& bar, QAction* a) {
    if (a->isSeparator()) return;
    // Null while the action is off the bar, because Qt makes the button when the action is added.
    // The name is written only if it differs, to avoid needless accessibility updates.
    QWidget* button = bar.widgetForAction(a);
    if (button && button->accessibleName() != a->toolTip()) button->setAccessibleName(a->toolTip());
}

// Creates an entry, hands its ownership to the bar and appends it at the end, so the order of
// calls is the order on the bar. The caller sets the tip afterwards.
QAction* NewEntry(QToolBar& bar, const QString& key, int style, int image, int row) {
    MainForm* form = MainWindow();
    auto* a = new QAction(&bar);
    a->setObjectName(key);
    a->setProperty(kStyle, style);
    a->setProperty(kImage, image);
    a->setProperty(kRow, row);
    if (style == kStyleSeparator) {
        a->setSeparator(true);
    } else if (style == kStylePush) {
        // Checked before the lookup because image numbers start at 1 while the list index starts
        // at 0: 53 reads index 52, and 0 or 54 raises the error.
        if (image < 1 || image > form->ToolbarImages.size()) RaiseError(9);  // Subscript out of range
        a->setIcon(form->ToolbarImages.at(image - 1));
    }
    bar.addAction(a);
    // Setting the tip after creation emits this signal, which is how the accessible name gets
    // filled in. NameButton changes the button and not the action, so it does not set the signal
    // off again.
    QObject::connect(a, &QAction::changed, &bar, [&bar, a] { NameButton(bar, a); });
    return a;
}


void SetEnabled(QAction* a, bool on) {
    if (a->isEnabled() != on) a->setEnabled(on);
}

void SetPressed(QAction* a, bool on) {
    // An action has to be checkable before it can show as checked, so this comes first.
    if (!a->isCheckable()) a->setCheckable(true);
    if (a->isChecked() != on) a->setChecked(on);
}

void SetDescription(QAction* a) {
    if (a->property(kDescription).toString() != a->toolTip()) a->setProperty(kDescription, a->toolTip());
}

// Compares whole keys and minds upper and lower case; "Toolbar" does not match "EnableToolbar".
bool AnyOf(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == QLatin1String(k)) return true;
    return false;
}

// The toolbar follows the window's client area: the whole width on top; at the left the height down to the
// status bar, so that the bar's overflow button stays in view above it.
class BarFitter : public QObject {
public:
    // The bar is the parent, so the filter goes when the bar goes and its pointer does not outlive
    // it.
    explicit BarFitter(QToolBar* bar) : QObject(bar), bar_(bar) { setObjectName(S("ToolbarFitter")); }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide: Fit(*bar_); break;
        default: break;
        }
        // The event is only observed; returning true would keep it from the window or the status
        // bar.
        return false;
    }
    static void Fit(QToolBar& bar) {
        MainForm* form = MainWindow();
        if (!form) return;
        const QWidget& surface = *form->Surface;
        if (bar.property(kToolbarAlign).toInt() == kAlignLeft) {
            const QWidget& status = *form->picStatusBar;
            int height = surface.height();
            // With a surface 600 high and the status bar at y = 570 the bar gets 570. A hidden
            // status bar, or one whose top is at or outside the surface's edges, leaves the full
            // height.
            if (!status.isHidden() && status.y() > 0 && status.y() < height) height = status.y();
            bar.setGeometry(0, 0, kBarSize, height);
        } else {
            bar.setGeometry(0, 0, surface.width(), kBarSize);
        }
    }

private:
    QToolBar* bar_;
};

QString Section(const QString& subkey) { return ResolveSection(kBaseSection, subkey); }
// Each bar length has its own stored layout, and the preference at the moment of the call picks
// which. Code that switches the length has to save the old bar before changing the preference.
QString BarSubkey() { return prefs.FullToolbar ? S("Full Toolbar") : S("Short Toolbar"); }

// ---- The customise dialog ----

class CustomizeForm : public QDialog {
public:
    // There is no way to cancel: each button press changes the real bar at once, and Close only
    // ends the dialog. The caller saves the result.
    explicit CustomizeForm(QWidget* parent) : QDialog(parent) {
        setObjectName(S("CustomizeToolbar"));
        setWindowTitle(S("Customize Toolbar"));
        auto* lists = new QHBoxLayout;
        auto* left = new QVBoxLayout;
        auto* labelA = new QLabel(S("A&vailable buttons:"), this);
        available_ = new QListWidget(this);
        available_->setObjectName(S("lstAvailable"));
        labelA->setBuddy(available_);
        left->addWidget(labelA);
        left->addWidget(available_);
        auto* middle = new QVBoxLayout;
        add_ = Button("cmdAdd", "&Add ->", middle);
        remove_ = Button("cmdRemove", "<- &Remove", middle);
        middle->addStretch();
        auto* right = new QVBoxLayout;
        auto* labelC = new QLabel(S("Toolbar &buttons:"), this);
        current_ = new QListWidget(this);
        current_->setObjectName(S("lstCurrent"));
        labelC->setBuddy(current_);
        right->addWidget(labelC);
        right->addWidget(current_);
        auto* side = new QVBoxLayout;
        close_ = Button("cmdClose", "&Close", side);
        reset_ = Button("cmdReset", "R&eset", side);
        side->addSpacing(16);
        up_ = Button("cmdUp", "Move &Up", side);
        down_ = Button("cmdDown", "Move &Down", side);
        side->addStretch();
        lists->addLayout(left, 1);
        lists->addLayout(middle);
        lists->addLayout(right, 1);
        lists->addLayout(side);
        setLayout(lists);
        for (QListWidget* l : {available_, current_}) {
            l->setIconSize(QSize(16, 16));
            l->setMinimumSize(300, 360);
        }
        close_->setDefault(true);
        connect(add_, &QPushButton::clicked, this, [this] { Add(); });
        connect(available_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
        connect(remove_, &QPushButton::clicked, this, [this] { Remove(); });
        connect(current_, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
        connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
        connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
        connect(reset_, &QPushButton::clicked, this, [this] { Reset(); });
        connect(close_, &QPushButton::clicked, this, [this] { accept(); });
        connect(available_, &QListWidget::currentRowChanged, this, [this] { Enable(); });
        connect(current_, &QListWidget::currentRowChanged, this, [this] { Enable(); });
        // Comes last because clearing the lists and selecting rows signals Enable, which touches
        // the buttons created above.
        Fill(0);
    }

private:
    QPushButton* Button(const char* name, const char* caption, QVBoxLayout* box) {
        auto* b = new QPushButton(S(caption), this);
        b->setObjectName(S(name));
        // Without this a focused button in the dialog would take Enter for itself; now Enter goes
        // to the default button, Close.
        b->setAutoDefault(false);
        box->addWidget(b);
        return b;
    }

    static QString Text(const QAction* a) {
        QString text = IsSeparator(a) ? S("Separator") : a->toolTip();
        // An entry can be on the bar and yet not show, such as the Music button while music is
        // disabled. The mark explains why it is in the list but not in view.
        if (!a->isVisible()) text += S(" (hidden)");
        return text;
    }

    void Item(QListWidget* list, const QString& id, const QString& text, const QAction* a) {
        auto* item = new QListWidgetItem(text, list);
        // The id travels with the line, so the order of the lines alone is enough to build a
        // layout text.
        item->setData(Qt::UserRole, id);
        if (a && !IsSeparator(a)) {
            item->setIcon(a->icon());
        } else {
            // A separator's line in place of a picture, so that every text starts at the same place.
            QPixmap line(16, 16);
            line.fill(Qt::transparent);
            QPainter p(&line);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(8, 1, 8, 14);
            item->setIcon(QIcon(line));
        }
    }

    // Both lists from the bar; `row` is the bar's entry to select.
    void Fill(int row) {
        QToolBar& bar = *Bar();
        current_->clear();
        available_->clear();
        QStringList onBar;
        for (QAction* a : bar.actions()) {
            // The placeholder is neither shown nor saved. Since it is always last on the bar,
            // skipping it leaves list rows and bar positions equal.
            if (StyleOf(a) == kStylePlaceholder) continue;
            onBar.append(EntryId(a));
            Item(current_, EntryId(a), Text(a), a);
        }
        // Always offered, because any number of extra separators may be added. A built-in
        // separator that was removed is not listed again; Reset brings it back.
        Item(available_, S("|"), S("Separator"), nullptr);
        for (QAction* a : Entries(bar))
            if (!IsSeparator(a) && StyleOf(a) == kStylePush && !onBar.contains(KeyOf(a)))
                Item(available_, KeyOf(a), Text(a), a);
        // Removing the last of five lines asks for row 4 while only rows 0 to 3 are left, so the
        // selection moves to row 3.
        current_->setCurrentRow(std::clamp(row, 0, current_->count() - 1));
        available_->setCurrentRow(0);
        Enable();
    }

    QStringList Ids() const {
        QStringList ids;
        for (int i = 0; i < current_->count(); ++i) ids.append(current_->item(i)->data(Qt::UserRole).toString());
        return ids;
    }

    // The single path for every edit: the full list of ids becomes a layout text, the bar is
    // rebuilt from it, and both lists are read back from the bar. The state checks run before Fill
    // so that the "(hidden)" marks are current.
    void Apply(const QStringList& ids, int select) {
        ApplyToolbarLayout((QStringList{kLayoutHeader} + ids).join(QLatin1Char(';')));
        CheckSoundButts();
        CheckMuteButtons();
        Fill(select);
    }

    void Add() {
        QListWidgetItem* item = available_->currentItem();
        if (!item) return;
        QStringList ids = Ids();
        // Inserts after the selected line, or at the end if none is selected: with row 2 selected
        // the new entry takes row 3, and becomes the selection.
        const int at = current_->currentRow() < 0 ? int(ids.size()) : current_->currentRow() + 1;
        ids.insert(at, item->data(Qt::UserRole).toString());
        Apply(ids, at);
    }

    void Remove() {
        const int row = current_->currentRow();
        if (row < 0) return;
        QStringList ids = Ids();
        ids.removeAt(row);
        Apply(ids, row);
    }

    void Move(int step) {
        const int row = current_->currentRow();
        QStringList ids = Ids();
        // Refuses a step past either end, so a swap always has two valid rows.
        if (row < 0 || row + step < 0 || row + step >= ids.size()) return;
        ids.swapItemsAt(row, row + step);
        Apply(ids, row + step);
    }

    void Reset() {
        // Takes the defaults for the bar length in use, including the built-in separators that
        // cannot be picked from the available list.
        Apply(DefaultToolbarEntries(prefs.FullToolbar), 0);
    }

    void Enable() {
        const int row = current_->currentRow();
        add_->setEnabled(available_->currentRow() >= 0);
        remove_->setEnabled(row >= 0);
        up_->setEnabled(row > 0);
        // The last line cannot move down: with five lines, row 4 disables the button. Row -1, no
        // selection, disables it too.
        down_->setEnabled(row >= 0 && row < current_->count() - 1);
    }

    QListWidget* available_ = nullptr;
    QListWidget* current_ = nullptr;
    QPushButton *add_ = nullptr, *remove_ = nullptr, *up_ = nullptr, *down_ = nullptr, *reset_ = nullptr,
                *close_ = nullptr;
};
}  // namespace

// ---------------------------------------------------------------- the button table

void LoadToolBar() {
    Guard("Toolbar:LoadToolBar", [] {
        MainForm* form = MainWindow();
        if (!form) return;
        // The pictures are cut once and kept by the window, so a later call reuses them.
        if (form->ToolbarImages.isEmpty()) {
            const QPixmap strip = QPixmap::fromImage(ReadPicture(S(":/icons/toolbar.png")));
            const QPixmap large = QPixmap::fromImage(ReadPicture(S(":/icons/toolbar@2x.png")));
            for (int i = 0; i < kPictureCount; ++i) {
                QIcon icon(strip.copy(i * 16, 0, 16, 16));
                // The double-size picture lets Qt draw sharp icons on high-density screens;
                // without that strip the small one is used alone.
                if (!large.isNull()) icon.addPixmap(large.copy(i * 32, 0, 32, 32));
                form->ToolbarImages.append(icon);
            }
        }
        QToolBar& bar = *form->Toolbar;
        bar.setIconSize(QSize(16, 16));
        bar.setMovable(false);
        bar.setFloatable(false);
        bar.setContextMenuPolicy(Qt::PreventContextMenu);
        // Looked up by name so that calling this again does not install a second filter on the
        // same widgets.
        if (!bar.findChild<BarFitter*>(S("ToolbarFitter"), Qt::FindDirectChildrenOnly)) {
            auto* fitter = new BarFitter(&bar);
            form->Surface->installEventFilter(fitter);
            form->picStatusBar->installEventFilter(fitter);
            BarFitter::Fit(bar);
        }
        // Lets the music code refresh the buttons through a function pointer.
        musicHooks.checkMuteButtons = CheckMuteButtons;
        // Must follow the loading of the pictures, since NewEntry checks image numbers against
        // that list.
        LoadToolbarButtons();
    });
}

void LoadToolbarButtons() {
    Guard("Toolbar:LoadToolbarButtons", [] {
        QToolBar* barp = Bar();
        if (!barp) return;
        QToolBar& bar = *barp;
        // Clearing only takes the actions off the bar; they remain its children, and the next line
        // deletes them. Pointers to earlier entries are invalid from here on.
        bar.clear();
        qDeleteAll(Entries(bar));
        const bool full = prefs.FullToolbar;
        if (full) {
            for (int i = 0; i < 7; ++i) {
                const Sibling& s = kSiblings[i];
                QAction* a = NewEntry(bar, S(s.key), kStylePush, s.image, i + 1);
                a->setToolTip(S("Switch To ") + S(s.title));
                a->setVisible(MenuVisible(S(s.menuItem)));
            }
            // Only the switches are on the bar at this point, so the scan answers whether at least
            // one of them shows. If none does, their separator would stand alone at the edge and
            // is hidden as well.
            bool shown = false;
            for (QAction* a : bar.actions()) {
                if (a->isVisible()) {
                    shown = true;
                    break;
                }
            }
            NewEntry(bar, {}, kStyleSeparator, 1, kSwitchSeparatorRow)->setVisible(shown);
        }
        for (const Row& r : kRows) {
            if (r.fullOnly && !full) continue;
            NewEntry(bar, r.key ? S(r.key) : QString(), r.key ? kStylePush : kStyleSeparator, r.image, r.full);
            // NewEntry appends, so the last action is the one just made. Separators keep no tip.
            if (r.key) bar.actions().last()->setToolTip(S(r.tip));
        }
        NewEntry(bar, {}, kStylePlaceholder, 1, kPlaceholderRow)->setVisible(false);
        // After all entries exist, their buttons get the flat look and names; then the three
        // checks set what shows, what is enabled and what is pressed.
        FlattenToolbar();
        CheckSoundButts();
        CheckOnlineButtons();
        CheckMuteButtons();
    });
}

// Lists ids without the header, in the order LoadToolbarButtons creates the entries. The two must
// stay in step: an id with no built entry makes ApplyToolbarLayout refuse the whole default
// layout.
QStringList DefaultToolbarEntries(bool full) {
    QStringList out;
    if (full) {
        for (const Sibling& s : kSiblings) out.append(S(s.key));
        out.append(S("|") + QString::number(kSwitchSeparatorRow));
    }
    for (const Row& r : kRows) {
        if (r.fullOnly && !full) continue;
        out.append(r.key ? S(r.key) : S("|") + QString::number(r.full));
    }
    return out;
}

// ---------------------------------------------------------------- placement

void ShowToolbar() {
    Guard("Toolbar:ShowToolbar", [] {
        MainForm* form = MainWindow();
        if (!form) return;
        QToolBar& bar = *form->Toolbar;
        const bool left = prefs.LeftToolbar;
        bar.setOrientation(left ? Qt::Vertical : Qt::Horizontal);
        // Has to be set before Fit, which reads this property and not the preference to choose the
        // edge.
        bar.setProperty(kToolbarAlign, left ? kAlignLeft : kAlignTop);
        BarFitter::Fit(bar);
        bar.setProperty(kAppearance, left ? 0 : 1);
        FlattenToolbar();
        bar.show();
    });
}

void FlattenToolbar() {
    Guard("Toolbar:FlattenToolbar", [] {
        QToolBar* bar = Bar();
        if (!bar) return;
        // Qt creates new buttons whenever actions are added again, so this look has to be renewed
        // after each rebuild; ApplyToolbarLayout calls here for that reason.
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) b->setAutoRaise(true);
        for (QAction* a : bar->actions()) NameButton(*bar, a);
        bar->update();
    });
}

void MoveToolBarPosition() {
    Guard("Toolbar:MoveToolBarPosition", [] {
        QToolBar* bar = Bar();
        if (!bar) return;
        // Hidden while the edge and the layout change; ShowToolbar shows it again at its new
        // place. The table is laid out last, when the bar's position is settled.
        bar->hide();
        ShowToolbar();
        RecoverBar();
        AdjustTableLayout();
    });
}

void CheckToolBarDisplay() {
    Guard("Toolbar:CheckToolBarDisplay", [] {
        const QToolBar* bar = Bar();
        // Restores the stored order only for a bar that is on view and enabled in the preferences;
        // otherwise nothing happens.
        if (bar && !bar->isHidden() && prefs.EnableToolbar) RecoverBar();
    });
}

// ---------------------------------------------------------------- the buttons

int ToolbarButtonCount() {
    // Counts hidden entries and the placeholder too, so it can exceed the number of buttons seen.
    const QToolBar* bar = Bar();
    return bar ? static_cast<int>(bar->actions().size()) : 0;
}

// Positions count from 1; 0 or a number past the count gives null.
QAction* ToolbarButton(int index) {
    if (index < 1 || index > ToolbarButtonCount()) return nullptr;
    return Bar()->actions().at(index - 1);
}

QAction* ToolbarButtonByKey(const QString& key) {
    // Separators have an empty key, so without this test an empty search would return the first
    // separator.
    if (key.isEmpty()) return nullptr;
    for (int i = 1; i <= ToolbarButtonCount(); ++i)
        if (KeyOf(ToolbarButton(i)) == key) return ToolbarButton(i);
    return nullptr;
}

// ---------------------------------------------------------------- button states

void CheckOnlineButtons() {
    Guard("Toolbar:CheckOnlineButtons", [] {
        if (shell.AccessClosed || !prefs.EnableToolbar) return;
        // Hosting counts as online even before a game is running. Only OLAlign looks at the game
        // alone, so it stays available while a host waits.
        const bool online = onlineLink.OnlineGame || onlineLink.Hosting;
        const int count = ToolbarButtonCount();
        for (int i = 1; i <= count; ++i) {
            QAction* b = ToolbarButton(i);
            const QString key = KeyOf(b);
            // A: the online buttons, the switches (and "Switch Players") and the maintenance buttons.
            if (AnyOf(key, {"Online Host", "Online Guest", "Online Forum"}))
                SetEnabled(b, !online);
            else if (key == S("OLAlign"))
                SetEnabled(b, !onlineLink.OnlineGame);
            else if (key == S("OLDisc"))
                SetEnabled(b, online);
            else if (b->toolTip().left(7) == S("Switch "))
                SetEnabled(b, !online);
            else if (AnyOf(key, {"Toolbar", "EnableToolbar", "Update", "Website"}))
                SetEnabled(b, !online);
            // B: the start buttons wait with the start button.
            if (game.StartButtonArmed)
                CheckStartToolButtons(false);
            else if (AnyOf(key, {"Restart Game", "Restart Round", "New Game", "ChangePlayer", "OppSkill"}))
                SetEnabled(b, !online);
            // C: the name and the preferences.
            if (key == S("ChangeName") || key.left(4) == S("Pref")) SetEnabled(b, !online);
        }
    });
}

// Sets the five buttons that start or restart play or change the opponent's skill or the player,
// wherever they stand on the bar. CheckOnlineButtons calls it with false while the start button is
// armed.
void CheckStartToolButtons(bool enabled) {
    Guard(
        "Toolbar:CheckStartToolButtons",
        [enabled] {
            if (shell.AccessClosed || !prefs.EnableToolbar) return;
            for (int i = 1; i <= ToolbarButtonCount(); ++i) {
                QAction* b = ToolbarButton(i);
                if (AnyOf(KeyOf(b), {"New Game", "Restart Game", "Restart Round", "ChangePlayer", "OppSkill"}))
                    SetEnabled(b, enabled);
            }
        },
        enabled ? S("True") : S("False"));
}

void CheckSoundButts() {
    Guard("Toolbar:CheckSoundButts", [] {
        if (shell.AccessClosed) return;
        int shown = 0;
        int soundAt = 0;
        const int count = ToolbarButtonCount();
        // Every audio button is set wherever the customise dialog put it.
        for (int i = 1; i <= count; ++i) {
            QAction* b = ToolbarButton(i);
            SetDescription(b);
            const QString key = KeyOf(b);
            bool on = false;
            if (key == S("Music"))
                on = prefs.MusicEnabled;
            else if (key == S("Microphone"))
                on = prefs.SpeechRecBeta && speech.SpeechRecReady;
            else if (key == S("Speech"))
                on = SpeechMode() > 0;
            else if (key == S("Sound"))
                on = prefs.SoundEnabled;
            else
                continue;
            // Hiding leaves the action on the bar, so a saved layout keeps its place and it
            // reappears there when the feature is turned on.
            b->setVisible(on);
            if (on) ++shown;
            if (key == S("Sound")) soundAt = i;
        }
        // The separator after "Sound" closes the audio group.
        if (soundAt > 0 && soundAt < count) {
            QAction* next = ToolbarButton(soundAt + 1);
            if (IsSeparator(next)) next->setVisible(shown > 0);
        }
    });
}

void CheckMuteButtons() {
    Guard("Toolbar:CheckMuteButtons", [] {
        if (shell.AccessClosed) return;
        for (int i = 1; i <= ToolbarButtonCount(); ++i) {
            QAction* b = ToolbarButton(i);
            SetDescription(b);
            const QString key = KeyOf(b);
            // Pressed means silenced: the flags tested here are true when the music is paused or
            // the microphone, speech or effects are off.
            if (key == S("Music"))
                SetPressed(b, music.MusicPaused);
            else if (key == S("Microphone"))
                SetPressed(b, speech.MicMuted);
            else if (key == S("Speech"))
                SetPressed(b, sound.SpeechToggledOff);
            else if (key == S("Sound"))
                SetPressed(b, sound.EffectsToggledOff);
        }
        CheckOnlineButtons();
    });
}

// ---------------------------------------------------------------- dispatch

void ClickToolbar(QAction* button) {
    // The key is copied before anything runs. A command may lead to LoadToolbarButtons, which
    // deletes the actions, so nothing below goes back to the pointer. A null button gives an empty
    // key, which matches no command.
    const QString key = button ? KeyOf(button) : QString();
    Guard(
        "Toolbar:ClickToolbar",
        [&key] {
            // One gate ahead of every command: if it refuses, the click has no effect.
            if (!ToolbarClickAllowed(key)) return;
            for (const Sibling& s : kSiblings) {
                if (key != QLatin1String(s.key)) continue;
                SwitchToGame(s.target);
                return;
            }
            for (const PrefPage& p : kPrefPages) {
                if (key != QLatin1String(p.key)) continue;
                ConfigureAtPage(p.page);
                return;
            }
            if (key == S("New Game")) {
                ClickmenuDeal();
            } else if (key == S("Restart Game")) {
                ClickmenuRestartGame();
            } else if (key == S("Restart Round")) {
                // Ignored while the start button is armed.
                if (!game.StartButtonArmed) RestartRoundOrChoose();
            } else if (key == S("Online Host")) {
                ClickOnlineDirectConnect();
            } else if (key == S("Online Guest")) {
                ClickOnlineDirectGuest();
            } else if (key == S("Online Forum")) {
                ClickOnlineFind();
            } else if (key == S("OLStat")) {
                ClickOnlineStatus();
            } else if (key == S("OLAlign")) {
                ClickOnlinePrefs();
            } else if (key == S("OLDisc")) {
                ClickOnlineDisconnect();
            } else if (key == S("Microphone")) {
                speech.MicMuted = !speech.MicMuted;
                // Qt flips a checkable action by itself when it is triggered. Refreshing from the
                // flag makes the button follow the real state and not the other way round.
                CheckMuteButtons();
            } else if (key == S("Music")) {
                if (MusicIsPaused())
                    ResumeMusic();
                else
                    PauseMusic();
                CheckMuteButtons();
            } else if (key == S("Speech")) {
                sound.SpeechToggledOff = !sound.SpeechToggledOff;
                CheckMuteButtons();
            } else if (key == S("Sound")) {
                sound.EffectsToggledOff = !sound.EffectsToggledOff;
                CheckMuteButtons();
            } else if (key == S("ChangePlayer")) {
                ClickmenuPlayerChange();
            } else if (key == S("ChangeName")) {
                clickmenuchangename();
            } else if (key == S("OppSkill")) {
                clickmenuchangeskill();
            } else if (key == S("Preferences")) {
                ClickmenuConfigure();
            } else if (key == S("Update")) {
                ClickMenuUpdate();
            } else if (key == S("Website")) {
                ClickmenuHomePage();
            } else if (key == S("Tip")) {
                clickmenuShowTips();
            } else if (key == S("Help")) {
                clickmenuHelpContents();
            } else if (key == S("About")) {
                ShowAbout();
            } else if (key == S("Toolbar")) {
                CustomizeToolbar();
            } else if (key == S("EnableToolbar")) {
                SetMenuCaption(S("menuenabletoolbar"), S("Hide &Toolbar"));
                clickmenuEnableToolbar();
            } else if (key == S("Exit")) {
                ClickmenuQuit();
            }
        },
        key);
}

// ---------------------------------------------------------------- layout persistence

void CustomizeToolbar() {
    Guard("Toolbar:CustomizeToolbar", [] {
        MainForm* form = MainWindow();
        if (!form) return;
        // The dialog works on the bar directly, so however it is closed the bar already has its
        // final order and is saved below.
        CustomizeForm dialog(form);
        ExecModal(dialog);
        SaveBar();
        CheckMuteButtons();
        form->picStatusBar->raise();
        form->picTip->raise();
    });
}

void SaveBar() {
    Guard("Toolbar:SaveBar", [] {
        // While RecoverBar is restoring, a save would overwrite the stored layout with a bar that
        // is only partly restored.
        if (toolbar.ToolbarRecovering || !Bar()) return;
        RegistryWrite(Section(S("Current Toolbar")), players.PlayerName, ToolbarLayoutText());
        // Stored twice: as the current layout, and under the bar length in use, which is the copy
        // RecoverBar starts from.
        ToolBarRegCopy(players.PlayerName, S("Current Toolbar"), players.PlayerName, BarSubkey());
        GoDoEvents();
    });
}

void RecoverBar() {
    Guard("Toolbar:RecoverBar", [] {
        QToolBar* bar = Bar();
        if (!bar) return;
        // Cleared on every way out: a failed restore must not stop later saves.
        ScopedFlag recovering(toolbar.ToolbarRecovering, true);
        int left = 0, top = 0;
        PaintToolbarStrip(left, top);
        // The reverse of SaveBar's copy. If the player has no layout for this bar length, the copy
        // deletes the current one instead, so that one left by the other length is not read below
        // and the bar stays as built.
        ToolBarRegCopy(players.PlayerName, BarSubkey(), players.PlayerName, S("Current Toolbar"));
        const std::optional<QString> stored = RegistryRead(Section(S("Current Toolbar")), players.PlayerName);
        // A stored layout can be refused, for example when it names OLAlign, a full-bar button,
        // and the short bar is built. The default entries for the bar length in use are then
        // applied.
        if (stored && !ApplyToolbarLayout(*stored)) ApplyToolbarLayout(
            (QStringList{kLayoutHeader} + DefaultToolbarEntries(prefs.FullToolbar)).join(QLatin1Char(';')));
        bar->update();
    });
}

void ToolBarRegCopy(const QString& sourceValue, const QString& sourceKey, const QString& targetValue,
                    const QString& targetKey) {
    Guard(
        "Toolbar:ToolBarRegCopy",
        [&] {
            const std::optional<QString> data = RegistryRead(Section(sourceKey), sourceValue);
            if (!data) {
                // Only a restore has the current layout as its target under the same player name.
                // There a missing source clears the target; in other copies it leaves the target
                // as it was.
                if (targetKey == S("Current Toolbar") && targetValue == sourceValue)
                    IniDeleteValue(kBaseSection, targetKey, targetValue);
                return;
            }
            RegistryWrite(Section(targetKey), targetValue, *data);
            GoDoEvents();
        },
        sourceValue, sourceKey, targetValue, targetKey);
}

// Gives, for example, the header followed by "New Game;|12;Exit". Hidden entries are included,
// since hiding does not remove them from the bar's actions.
QString ToolbarLayoutText() {
    QStringList parts{kLayoutHeader};
    for (int i = 1; i <= ToolbarButtonCount(); ++i) {
        const QAction* a = ToolbarButton(i);
        if (StyleOf(a) != kStylePlaceholder) parts.append(EntryId(a));
    }
    return parts.join(QLatin1Char(';'));
}

// Checks the whole text before changing anything: false means the bar is as it was. A text with
// the header alone is valid and leaves only the placeholder.
bool ApplyToolbarLayout(const QString& text) {
    QToolBar* barp = Bar();
    if (!barp) return false;
    QToolBar& bar = *barp;
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.isEmpty() || parts.first() != kLayoutHeader) return false;
    const QList<QAction*> pool = Entries(bar);
    QList<QAction*> order;  // nullptr: a new separator
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& id = parts.at(i);
        if (id == S("|")) {
            // A null holds the place of an added separator, which is made fresh below. "New
            // Game;|;Exit" becomes New Game, null, Exit.
            order.append(nullptr);
            continue;
        }
        QAction* found = nullptr;
        for (QAction* a : pool) {
            if (StyleOf(a) != kStylePlaceholder && !a->property(kExtra).toBool() && EntryId(a) == id) found = a;
        }
        // An unknown id, an empty one or a repeated one refuses the whole layout. An action can
        // stand on the bar only once, so a repeat could not be honoured; only the plain "|" may
        // recur.
        if (!found || order.contains(found)) return false;
        order.append(found);
    }
    QAction* placeholder = nullptr;
    for (QAction* a : pool) {
        if (StyleOf(a) == kStylePlaceholder) placeholder = a;
        // Old added separators go now, and the nulls in the order bring back as many as the text
        // asks for. The order holds none of them, since the search above passes over them, so no
        // deleted pointer is used later.
        if (a->property(kExtra).toBool()) delete a;
    }
    // Takes all entries off without deleting them. Those the layout omits stay owned by the bar
    // and remain on offer in the dialog's available list if they are buttons.
    bar.clear();
    for (QAction* a : order) {
        if (a) {
            bar.addAction(a);
        } else {
            // Appends to the bar itself, so it must be called at this point in the loop for the
            // separator to land in its place. Row 0 is not used, as the extra mark makes its id a
            // plain "|".
            QAction* sep = NewEntry(bar, {}, kStyleSeparator, 1, 0);
            sep->setProperty(kExtra, true);
        }
    }
    // Put back after everything else, whatever the layout says, because the text never names it.
    if (placeholder) bar.addAction(placeholder);
    FlattenToolbar();
    return true;
}
