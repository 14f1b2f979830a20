/*
 * Builds the main window and routes its mouse, toolbar, status bar, timer, size and close events
 * to the game code. The boxes are created in stacking order, and ConnectControls ties their
 * signals to handlers that check shared flags in mainForm and tableInput before they call the
 * functions that do the work. A handler can be entered while another is still on the call stack,
 * so the flags decide whether an event is dropped, queued or completed later. When a table handler
 * fails, the flags it found are put back. Size and state changes are gathered and passed to
 * Form_Resize.
 */
#include "ui/mainwindow.h"
#include "ui/speechaction.h"

#include "ui/accessnames.h"
#include "ui/tablekeys.h"
#include "shell/icons.h"

#include <QShortcut>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <utility>

#include "game/ai/autoplay.h"
#include "game/ai/autoplaystate.h"
#include "game/ai/helpasst.h"
#include "ui/helpwindow.h"
#include "game/cardctrl.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "table/pointer.h"
#include "media/music.h"
#include "media/speech.h"
#include "media/voice.h"
#include "online/linkstate.h"
#include "platform/errors.h"
#include "platform/filelistbox.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/prefsstate.h"
#include "shell/busygate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "game/scoring/scoreboardform.h"
#include "shell/pointers.h"
#include "shell/selectors.h"
#include "shell/shutdown.h"
#include "shell/traystate.h"
#include "table/cards/carddispstate.h"
#include "table/images/animationstate.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "table/statusbar.h"
#include "ui/menus.h"
#include "ui/menutree.h"
#include "game/moves/tableinputstate.h"
#include "ui/toolbar.h"
#include "table/cards/handdisplay.h"

// Routing state kept outside the window object, so that the free functions below can use it
// without a window pointer.
MainFormState mainForm;

namespace {
// handle: the main window
MainForm* current = nullptr;

const QColor teal(0, 128, 128);
const QColor olive(128, 128, 0);

// How often a window change that came while the program was busy with the window is looked at again, and how
// long a new state waits for its size.
constexpr int kBusyRecheckMs = 10;
constexpr int kSizeWaitMs = 250;

QFont PointFont(const char* family, double points, bool bold) {
    QFont font{QString::fromLatin1(family)};
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Makes a box with its look set in one call. The parent owns it, and the object name repeats the
// member's name so that the box can be found by it.
PictureBox* Box(QWidget* parent, const char* name, const QColor& back, const QFont& font, bool visible,
                bool enabled = true) {
    auto* box = new PictureBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->BackColor = back;
    box->setFont(font);
    box->setVisible(visible);
    box->setEnabled(enabled);
    return box;
}

// Sets the interval but does not start the timer.
QTimer* MakeTimer(QObject* parent, const char* name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

// ---------------------------------------------------------------- building blocks of the table routing

// A handler of the window run as a game action: a drop of the link that comes inside it completes at its end.
template <typename... Args>
auto AsGameAction(MainForm* form, void (MainForm::*handler)(Args...)) {
    // The GameAction lives exactly as long as the handler's call, so its end comes after the
    // handler's last step. The argument types are taken from the handler's signature, which lets
    // one template serve mouse and timer handlers alike.
    return [form, handler](Args... args) {
        GameAction action;
        (form->*handler)(args...);
    };
}

using MouseProc = void (*)(int, int, double, double);

// Accepts the left button alone or left and right together, and no other combination. The value
// may be the button of a press or the set of buttons held during a move.
bool LeftOrBoth(int button) { return button == vbLeftButton || button == (vbLeftButton | vbRightButton); }

// The right button is ignored while a card floats.
bool FloatStops(int button) { return button == vbRightButton && CardFloats(); }

// Clears what an earlier drag may have left before a new press starts. Both counters must go back
// to zero together: MoveQueue accepts a waiting move only while DragMoveCount is above
// QueuedMoveCount.
void DragReset() {
    mainForm.DragMoveRunning = false;
    tableInput.ActionBusy = false;
    mainForm.DragMoveCount = 0;
    mainForm.QueuedMoveCount = 0;
    mainForm.QueuedMouseEvent = 0;
}

// The one queued event: button 1, the position rounded to whole pixels (halves to even).
void QueueEvent(int kind, int shift, double x, double y) {
    // QueueWriting is up while the fields are half written, and MoveDropped turns moves away
    // during that time. The kind is written last: 1 is a move, 2 a release and 0 means the place
    // is empty. Halves go to the even pixel, so 10.5 becomes 10 and 11.5 becomes 12.
    mainForm.QueueWriting = true;
    mainForm.QueuedMouseButton = vbLeftButton;
    mainForm.QueuedMouseShift = shift;
    mainForm.QueuedMouseX = static_cast<int>(std::nearbyint(x));
    mainForm.QueuedMouseY = static_cast<int>(std::nearbyint(y));
    mainForm.QueuedMouseEvent = kind;
    mainForm.QueueWriting = false;
}

// A forwarded drag move runs alone; a move arriving during it waits in the one-place queue (only the latest
// survives), a release behind it, and both run when the move returns.
void MoveQueue(MouseProc move, MouseProc up, int shift, double x, double y) {
    // The outermost call does the work and empties the queue; a nested call only leaves its event
    // behind. The callers ask MoveDropped first, so a nested move gets here only if MouseInhibited
    // was cleared while the running move was under way.
    if (!mainForm.DragMoveRunning) {
        tableInput.MouseInhibited = true;
        mainForm.DragMoveRunning = true;
        move(vbLeftButton, shift, x, y);
        while (mainForm.QueuedMouseEvent == 1) {
            // The place is emptied before the call, so a move that arrives during it can be queued
            // again and the loop goes on with it.
            mainForm.QueuedMouseEvent = 0;
            move(mainForm.QueuedMouseButton, mainForm.QueuedMouseShift, mainForm.QueuedMouseX, mainForm.QueuedMouseY);
        }
        // The release comes after the last waiting move, so the card has reached its final
        // position before it is dropped.
        if (mainForm.QueuedMouseEvent == 2) {
            mainForm.QueuedMouseEvent = 0;
            up(mainForm.QueuedMouseButton, mainForm.QueuedMouseShift, mainForm.QueuedMouseX, mainForm.QueuedMouseY);
        }
        mainForm.DragMoveRunning = false;
        tableInput.MouseInhibited = false;
        menus.MenuBusy = false;
        return;
    }
    // Once a release is waiting, later moves are ignored; otherwise they would overwrite it and
    // the card would never be let go.
    if (mainForm.QueuedMouseEvent == 2) return;
    // With 5 moves counted and 3 at the last queueing, the new position replaces the waiting one
    // and the mark becomes 5. Intermediate positions are lost on purpose, since only the latest
    // matters for the picture.
    if (mainForm.DragMoveCount > mainForm.QueuedMoveCount) {
        mainForm.QueuedMoveCount = mainForm.DragMoveCount;
        QueueEvent(1, shift, x, y);
    }
}

// Hovering without a button is not counted as dragging.
void CountDragMove(int button) {
    if (button != 0) ++mainForm.DragMoveCount;
}

// True while a queue entry is being written, while an action runs, or while mouse input is held
// off. Callers ask this before counting, so a dropped move does not change the counters.
bool MoveDropped() { return mainForm.QueueWriting || tableInput.ActionBusy || tableInput.MouseInhibited; }

// Under automatic play every move asks for the busy pointer and is not forwarded.
bool AutoPlayMove() {
    // A true result tells the calling handler to stop there.
    if (!autoPlay.AutoPlayActive) return false;
    SetMousePointer(ptBusy);
    return true;
}

// The popup is prepared without a particular card before it is opened. The window is checked
// because it is gone after its destructor has run.
void RightReleasePopup() {
    PreparemenuPopup(-1);
    if (current) current->DoPopupMenu();
}

// The flags a handler may leave set when an error interrupts it; they are given back so that table input does
// not stay locked after the report.
struct InputFlags {
    // The initialisers copy the flags at construction, so an object of this type must be made
    // before the handler changes anything. Without a window the two box states read as false, and
    // Restore then leaves the boxes out.
    bool mouseUpBusy = tableInput.MouseUpBusy;
    bool actionBusy = tableInput.ActionBusy;
    bool inhibited = tableInput.MouseInhibited;
    bool dragRunning = mainForm.DragMoveRunning;
    int queued = mainForm.QueuedMouseEvent;
    bool deckEnabled = current && current->DeckBox->isEnabled();
    bool discardEnabled = current && current->DiscardArea->isEnabled();

    void Restore() const {
        tableInput.MouseUpBusy = mouseUpBusy;
        tableInput.ActionBusy = actionBusy;
        tableInput.MouseInhibited = inhibited;
        mainForm.DragMoveRunning = dragRunning;
        mainForm.QueuedMouseEvent = queued;
        // This flag is cleared and not given back, since an error in the middle of writing would
        // otherwise leave it up and MoveDropped would refuse all further moves.
        mainForm.QueueWriting = false;
        if (current) {
            // PileRelease switches its box off while it works; an error there would leave the
            // stock or the pile dead to the mouse without these two lines.
            current->DeckBox->setEnabled(deckEnabled);
            current->DiscardArea->setEnabled(discardEnabled);
        }
    }
};

// A mouse handler of the table: its errors are reported with the event's arguments, and the busy flags it found
// are given back.
template <class F>
void TableHandler(const char* location, int button, int shift, double x, double y, F&& body) {
    // The flags are copied before the body runs. A plain return inside the body still ends in
    // true, so only an error, which gives the fallback false, puts the flags back. After a normal
    // run they stay as the body left them.
    const InputFlags found;
    const bool done = GuardOr(
        location, false,
        [&] {
            body();
            return true;
        },
        button, shift, x, y);
    if (!done) found.Restore();
}

// A double-click on the stock, the pile, the melds or the mat: the release that ends it is swallowed.
void TableDblClick() {
    // Sets DoubleClicked for the release handlers, which clear it and skip their usual work once.
    // Nothing is marked while a card floats, so that the release can still drop it.
    if (CardFloats()) return;
    tableInput.DoubleClicked = true;
    TrapDoubleClick();
}

// The end of a pile's release, the box off meanwhile: a double-click's release is swallowed, a release during
// the press or behind a running move waits, the right button opens the popup, the left one drops the card.
void PileRelease(PictureBox* box, MouseProc up, bool stock, int button, int shift, double x, double y) {
    // The box is off until the end, so that it takes no further clicks while this release is
    // handled. The early exit and the normal end must both switch it on again. With stock true, a
    // release after a knock is ignored.
    box->setEnabled(false);
    if ((stock && game.Knocker != SeatNone) || tableInput.MouseUpBusy) {
        box->setEnabled(true);
        return;
    }
    tableInput.MouseUpBusy = true;
    // The order of these tests matters: a double-click comes before a running press, that before a
    // running drag, and only then may the popup or the drop be chosen.
    if (tableInput.DoubleClicked) {
        tableInput.DoubleClicked = false;
    } else if (tableInput.ActionBusy) {
        // The stock's press still runs: it completes this release when it returns.
        if (stock && LeftOrBoth(button)) tableInput.DeckPressHandled = true;
    } else if (mainForm.DragMoveRunning) {
        // The drag's own loop in MoveQueue picks this release up after its last move, so it must
        // not be carried out here as well.
        if (LeftOrBoth(button)) QueueEvent(2, shift, x, y);
    } else if (button == vbRightButton && !(stock && tableInput.DeckFaceShown) && !tableInput.MouseInhibited) {
        // Not reached for the stock while DeckFaceShown is set; the right button then does
        // nothing.
        RightReleasePopup();
    } else if (LeftOrBoth(button) && !tableInput.MouseInhibited) {
        tableInput.MouseInhibited = true;
        // The drop is reported as the left button even when both were held, as the game functions
        // are given a single button here.
        up(vbLeftButton, shift, x, y);
        ClearMustWait();
    }
    // Both flags are cleared whichever branch ran, so the next press starts from a free state.
    tableInput.MouseUpBusy = false;
    tableInput.ActionBusy = false;
    box->setEnabled(true);
}

// The chat button's paths leave the busy state as they found it.
struct KeptBusyFlags {
    // The three flags return to their former values when the object goes out of scope, so it has
    // to be a named local that lasts through the chat call.
    ScopedFlag<bool> actionBusy{tableInput.ActionBusy};
    ScopedFlag<bool> inhibited{tableInput.MouseInhibited};
    ScopedFlag<bool> mouseUpBusy{tableInput.MouseUpBusy};
};

// Shared by the places that are not card areas: the button highlight goes, and automatic play
// keeps its busy pointer.
void HoverOffTable() {
    ClearButtonHilite();
    if (autoPlay.AutoPlayActive) SetMousePointer(ptBusy);
}
}  // namespace

// Either sign is enough, the game's own flag or the box on the screen. Without a window the flag
// alone decides.
bool CardFloats() { return floatCard.Visible || (current && current->picFloatCard->isVisible()); }

// Creates the boxes first and makes the window known afterwards; the menus, connections,
// accessible names and keys follow, as they are handed a window whose boxes already exist.
MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
    Window = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Rev Orari by Velmorand Games"));
    setFont(PointFont("Times New Roman", 9.75, true));
    setWindowIcon(ProgramIcon());
    resize(800, 600);

    // The boxes take the table's own system colours, not the desktop's palette.
    const QColor window = ColorFromValue(static_cast<int>(0x8000000Fu));
    const QColor windowText = ColorFromValue(static_cast<int>(0x80000008u));
    const QFont sans = PointFont("MS Sans Serif", 8.25, false);
    const QFont sansBold = PointFont("MS Sans Serif", 8.25, true);

    // The other boxes are children of this one, so their positions count from its corner and it
    // fills the window as the central widget.
    Surface = Box(this, "Surface", teal, font(), true);
    Surface->ForeColor = Qt::white;
    setCentralWidget(Surface);

    // Created in the window's order; later ones stand above earlier ones.
    Toolbar = new QToolBar(Surface);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setGeometry(0, 0, 800, 26);  // as designed: docked on top, hidden
    Toolbar->hide();
    Timer2 = MakeTimer(this, "Timer2", 400);
    MouseTimer = MakeTimer(this, "MouseTimer", 100);
    // The index is the button's meaning in Command1_Click: 0 is Help, 1 is Stop and 2 is Next.
    const char* captions[3] = {"Help", "Stop", "Next >>"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), Surface);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setFont(sans);
        Command1[i]->hide();
    }
    picTip = Box(Surface, "picTip", QColor(255, 255, 192), sans, false);
    picTip->ForeColor = windowText;
    picStatusBar = Box(Surface, "picStatusBar", window, sans, true);
    picStatusBar->ForeColor = windowText;
    picStatusBar->resize(800, 21);  // the bar's design height, which the card-size steps scale
    // The last two arguments leave the stock hidden and disabled; a disabled widget receives no
    // mouse events until it is switched on.
    DeckBox = Box(Surface, "DeckBox", teal, PointFont("Arial", 6.75, false), false, false);
    for (int i = 0; i < 2; ++i)
        picBanner[i] = Box(Surface, i == 0 ? "picBanner_0" : "picBanner_1", window, sansBold, true);
    for (PictureBox* banner : picBanner) banner->resize(110, 38);  // a name and the games under it
    MusicTimer = MakeTimer(this, "MusicTimer", 1000);
    picRules = Box(Surface, "picRules", window, sans, false);
    picRules->ForeColor = windowText;
    picScoresheet = Box(Surface, "picScoresheet", window, sans, false);
    picScoresheet->ForeColor = windowText;
    flbFileList = new FileListBox(Surface);
    flbFileList->setObjectName(QStringLiteral("flbFileList"));
    flbFileList->Pattern = QStringLiteral("*.tvs");
    flbFileList->setFont(sansBold);
    // The list lies wholly left of the visible surface, from -200 to -100, and is hidden as well.
    flbFileList->setGeometry(-200, 0, 100, 50);
    flbFileList->hide();
    Timer1 = MakeTimer(this, "Timer1", 400);
    MeldArea = Box(Surface, "MeldArea", olive, sansBold, false);
    PlayerArea = Box(Surface, "PlayerArea", teal, sansBold, false);
    DiscardArea = Box(Surface, "DiscardArea", olive, sansBold, false);
    OpponentArea = Box(Surface, "OpponentArea", teal, sansBold, false);
    // The mat also starts disabled, so it takes no clicks before a table is laid out.
    Table = Box(Surface, "Table", olive, sansBold, false, false);
    Line1 = new QFrame(Surface);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    Line1->setStyleSheet(QStringLiteral("color: rgb(128,128,128)"));
    Line1->hide();
    // The bar's line and labels have no mouse handlers: their clicks do not reach the window's background.
    Line1->setAttribute(Qt::WA_NoMousePropagation);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QStringLiteral("Label1"), Surface);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setWordWrap(true);
        Label1[i]->setAttribute(Qt::WA_NoMousePropagation);
        Label1[i]->hide();
    }

    // The mat lies under the stock, the pile and the melds; the floating card and the tip above everything.
    Table->lower();
    picFloatCard = Box(Surface, "picFloatCard", window, sansBold, false);
    // The order of the two calls counts: the tip is raised after the card and so ends above it.
    picFloatCard->raise();
    picTip->raise();
    // From here on MainWindow, TableBoxes and the helpers above find this window. It is set after
    // the boxes exist, because those helpers use them without checking each one.
    current = this;
    // The voices of the speech engine that reports its streams come to this window.
    SetVoiceTaker([this](SpeechVoice* a, SpeechVoice* b) { AssignVoices(a, b); });
    // The menus are built before the connections and the accessible names, so that the later steps
    // meet a complete window.
    BuildMenus(*this);
    ConnectControls();
    NameControls(*this);
    InstallTableKeys(*this);
    InstallHelpWindow();
    // The message box's "Results" and "Scores" open the scoreboard viewer.
    messageHooks.showScoreboard = [](int view) { ShowScoreboard(view); };
    InstallSpeechActions();
}

MainForm::~MainForm() {
    // Only the window that is registered takes the registration back. The child widgets are
    // destroyed after this body, so code that runs meanwhile already gets a null window, and the
    // voice callback no longer holds a dead pointer.
    if (current == this) {
        current = nullptr;
        SetVoiceTaker(nullptr);
    }
}

void MainForm::ConnectControls() {
    // Escape stops automatic play as the status bar's Stop button does.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts while this window is the active one; a dialog in front keeps the key for itself.
    stop->setContext(Qt::WindowShortcut);
    connect(stop, &QShortcut::activated, this, [] {
        Guard("Tavoline:StopKey", [] {
            if (autoPlay.AutoPlayActive && autoPlay.AutoSessionActive && !autoPlay.OnlineAutopilot) ProcessAPButton(3, 1);
        });
    });
    // Without tracking, moves with no button held would not be sent, and the event filter could
    // not see the pointer pass over the bar.
    Toolbar->setMouseTracking(true);
    Toolbar->installEventFilter(this);
    connect(Toolbar, &QToolBar::actionTriggered, this, &MainForm::Toolbar_ButtonClick);
    // Each box's events reach the handler named after the box and the event, each one a game action.
#define TAVOLINE_MOUSE(box, event) connect(box, &PictureBox::event, this, AsGameAction(this, &MainForm::box##_##event))
    // The macro joins the two names: this line connects DeckBox's MouseDown signal to
    // DeckBox_MouseDown, wrapped by AsGameAction. A handler that is renamed breaks the build here
    // and cannot be lost silently.
    TAVOLINE_MOUSE(DeckBox, MouseDown);
    TAVOLINE_MOUSE(DeckBox, MouseMove);
    TAVOLINE_MOUSE(DeckBox, MouseUp);
    TAVOLINE_MOUSE(DeckBox, DblClick);
    TAVOLINE_MOUSE(DiscardArea, MouseDown);
    TAVOLINE_MOUSE(DiscardArea, MouseMove);
    TAVOLINE_MOUSE(DiscardArea, MouseUp);
    TAVOLINE_MOUSE(DiscardArea, DblClick);
    TAVOLINE_MOUSE(MeldArea, MouseDown);
    TAVOLINE_MOUSE(MeldArea, MouseMove);
    TAVOLINE_MOUSE(MeldArea, MouseUp);
    TAVOLINE_MOUSE(MeldArea, DblClick);
    TAVOLINE_MOUSE(PlayerArea, MouseDown);
    TAVOLINE_MOUSE(PlayerArea, MouseMove);
    TAVOLINE_MOUSE(PlayerArea, MouseUp);
    TAVOLINE_MOUSE(PlayerArea, DblClick);
    // The opponent's hand has no double-click handler, so DoubleClicked is not set from there.
    TAVOLINE_MOUSE(OpponentArea, MouseDown);
    TAVOLINE_MOUSE(OpponentArea, MouseMove);
    TAVOLINE_MOUSE(OpponentArea, MouseUp);
    TAVOLINE_MOUSE(Table, MouseDown);
    TAVOLINE_MOUSE(Table, MouseMove);
    TAVOLINE_MOUSE(Table, MouseUp);
    TAVOLINE_MOUSE(Table, DblClick);
    TAVOLINE_MOUSE(picRules, MouseMove);
    TAVOLINE_MOUSE(picRules, MouseUp);
    TAVOLINE_MOUSE(picScoresheet, MouseMove);
    TAVOLINE_MOUSE(picScoresheet, MouseUp);
    TAVOLINE_MOUSE(picStatusBar, MouseDown);
    TAVOLINE_MOUSE(picStatusBar, MouseMove);
    TAVOLINE_MOUSE(picStatusBar, MouseUp);
    TAVOLINE_MOUSE(picStatusBar, DblClick);
#undef TAVOLINE_MOUSE
    // The background and the banners are connected directly, without a GameAction around their
    // handlers.
    connect(Surface, &PictureBox::MouseMove, this, &MainForm::Form_MouseMove);
    connect(Surface, &PictureBox::MouseUp, this, &MainForm::Form_MouseUp);
    for (int i = 0; i < 2; ++i) {
        // The signal does not say which banner sent it, so the index is copied into the lambda.
        connect(picBanner[i], &PictureBox::MouseMove, this,
                [this, i](int b, int s, double x, double y) { picBanner_MouseMove(i, b, s, x, y); });
        connect(picBanner[i], &PictureBox::MouseUp, this,
                [this, i](int b, int s, double x, double y) { picBanner_MouseUp(i, b, s, x, y); });
    }
    for (int i = 0; i < 3; ++i) {
        // The clicked signal carries no modifier keys. The filter sees the press first and records
        // them for the click that follows.
        Command1[i]->installEventFilter(this);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            GameAction command;
            Command1_Click(i);
        });
    }
    connect(Timer1, &QTimer::timeout, this, AsGameAction(this, &MainForm::Timer1_Timer));
    // The lambda calls the free function of that name, not a member, and wraps the tick as a game
    // action.
    connect(MouseTimer, &QTimer::timeout, this, [] {
        GameAction tick;
        ::MouseTimer_Timer();
    });
    connect(MusicTimer, &QTimer::timeout, this, &MainForm::MusicTimer_Timer);
}

// Watches the toolbar with its buttons and the three tutorial buttons. It passes what it saw on to
// the base class, so the widgets still get their events and work as usual.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (Toolbar && watched == Toolbar && event->type() == QEvent::ChildPolished) {
        // The bar's buttons report the pointer to the bar's handlers, in the bar's pixels, and pass nothing on.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
            child->setMouseTracking(true);
            child->setAttribute(Qt::WA_NoMousePropagation);
            child->installEventFilter(this);
        }
    }
    // The toolbar pointer is tested first, because the filter may run for another object before
    // the bar exists.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (Toolbar && widget && (widget == Toolbar || widget->parentWidget() == Toolbar)) {
        const auto type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(event);
            // Both kinds of position end in the bar's pixels: a point 3 pixels into a button that
            // starts at 50 is reported as 53.
            const QPointF p = widget == Toolbar ? e->position() : widget->mapToParent(e->position());
            if (type == QEvent::MouseMove)
                Toolbar_MouseMove(MouseButtonCode(e->buttons()), ShiftCode(e->modifiers()), p.x(), p.y());
            else
                Toolbar_MouseUp(MouseButtonCode(e->button()), ShiftCode(e->modifiers()), p.x(), p.y());
        } else if (type == QEvent::MouseButtonDblClick && widget == Toolbar) {
            // A double-click counts on the bar's free area alone; on a button it is left to the
            // button.
            Toolbar_DblClick();
        }
    }
    // The press is reported here, before the button itself handles it and sends clicked.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i) {
            if (watched != Command1[i]) continue;
            const auto* e = static_cast<QMouseEvent*>(event);
            Command1_MouseDown(i, MouseButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x(),
                               e->position().y());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the toolbar

void MainForm::Toolbar_ButtonClick(QAction* button) {
    Guard(
        "Tavoline:Toolbar_ButtonClick",
        [button] {
            // The pressed look follows the flags alone: the click's own toggle is taken back first.
            if (button->isCheckable()) button->setChecked(!button->isChecked());
            // Runs after the toggle has been undone, so the called code finds the button as it was
            // before the click. setChecked does not send triggered, so undoing it does not come
            // back to this handler.
            ClickToolbar(button);
        },
        button ? button->objectName() : QString());
}

void MainForm::Toolbar_DblClick() {
    Guard("Tavoline:Toolbar_DblClick", [] {
        if (!CardFloats()) CustomizeToolbar();
    });
}

void MainForm::Toolbar_MouseMove(int button, int shift, double x, double y) {
    Guard("Tavoline:Toolbar_MouseMove", [] { CheckMuteButtons(); }, button, shift, x, y);
}

void MainForm::Toolbar_MouseUp(int button, int shift, double x, double y) {
    Guard(
        "Tavoline:Toolbar_MouseUp",
        [this, button, x, y] {
            // A right release opens the customising dialog unless a card floats, and ends there in
            // both cases.
            ResetSpeechActions();
            if (button == vbRightButton) {
                if (!CardFloats()) CustomizeToolbar();
                return;
            }
            // A release is sent to the widget that got the press, so it can lie outside the bar.
            // In that case the mute buttons are looked at again, as a move over the bar would do.
            if (x < 0 || x > Toolbar->width() || y < 0 || y > Toolbar->height()) CheckMuteButtons();
        },
        button, shift, x, y);
}

// The old voices are disconnected first, so handing over the same voice twice does not double its
// signals. Either pointer may be null, which leaves that side without connections.
void MainForm::AssignVoices(SpeechVoice* a, SpeechVoice* b) {
    if (TTS5a) disconnect(TTS5a, nullptr, this, nullptr);
    if (TTS5b) disconnect(TTS5b, nullptr, this, nullptr);
    TTS5a = a;
    TTS5b = b;
    if (a) {
        connect(a, &SpeechVoice::StartStream, this, &MainForm::TTS5a_StartStream);
        connect(a, &SpeechVoice::EndStream, this, &MainForm::TTS5a_EndStream);
    }
    if (b) {
        connect(b, &SpeechVoice::StartStream, this, &MainForm::TTS5b_StartStream);
        connect(b, &SpeechVoice::EndStream, this, &MainForm::TTS5b_EndStream);
    }
}

void MainForm::RestoreAndRaise() {
    // Raising does not bring back a minimised or hidden window, so that is done first.
    if (isMinimized() || isHidden()) showNormal();
    raise();
    activateWindow();
}

// The leading :: in these forwarders picks the free function. Without it the member would find its
// own name and call itself without end.
void MainForm::EnableMenus() { ::EnableMenus(); }
void MainForm::DisableMenus() { ::DisableMenus(); }
void MainForm::StartMenusEnabled(bool enabled) { ::StartMenusEnabled(enabled); }
void MainForm::CheckGameMenu() { ::CheckGameMenu(); }
void MainForm::ShowToolbar() { ::ShowToolbar(); }
void MainForm::CheckSoundButts() { ::CheckSoundButts(); }
void MainForm::CheckToolBarDisplay() { ::CheckToolBarDisplay(); }

// The pointer timer watches the sizing frame only while the pointer may be on it.
void MainForm::enterEvent(QEnterEvent* event) {
    // Entering and leaving both report the same call, so the pointer timer's need is judged anew
    // at either crossing.
    PointerCrossedWindow();
    QMainWindow::enterEvent(event);
}
void MainForm::leaveEvent(QEvent* event) {
    PointerCrossedWindow();
    QMainWindow::leaveEvent(event);
}

// The window's size or state changed. A change the program makes itself (while it resizes or holds the display)
// is handled at once, as it happens, and the table is laid out for it once the program's change is over; one from
// the window system is handled once its events have arrived, since the new state comes before the size that goes
// with it.
void MainForm::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so the layout of the central widget is up to date when the change
    // is looked at. The first size a window gets has no valid old size and is skipped.
    QMainWindow::resizeEvent(event);
    if (event->oldSize().isValid()) WindowChanged();  // not the size a window is first shown at
}

void MainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising, maximising and restoring arrive here and join the same path as a new size.
    if (event->type() == QEvent::WindowStateChange) WindowChanged();
}

// On a screen of another device pixel ratio (moved there, or shown there first) the pictures are made again at it,
// once the window system's events have arrived.
void MainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ScreenMayHaveChanged();
}

bool MainForm::event(QEvent* event) {
    // The base class handles the event first, so the window already belongs to the new screen when
    // the check is arranged.
    const bool done = QMainWindow::event(event);
    if (event->type() == QEvent::ScreenChangeInternal) ScreenMayHaveChanged();
    return done;
}

void MainForm::ScreenMayHaveChanged() {
    // The ratio is read when the timer fires, not when the check is arranged, so it is the one
    // that holds after the pending events. The timer is tied to the window and is dropped with it.
    QTimer::singleShot(0, this, [this] { MatchScreenRatio(devicePixelRatioF()); });
}

// Decides between now and later. During a change by the program the new size is handled at once
// without a layout, and a check 10 ms later finishes the work; otherwise the check waits for the
// next turn of the event loop.
void MainForm::WindowChanged() {
    if (!isVisible()) return;
    if (::layout.Resizing || ::layout.DisplayFrozen) {
        HandleWindowChange(false);
        CheckWindowLater(kBusyRecheckMs);
        return;
    }
    CheckWindowLater(0);
}

void MainForm::CheckWindowLater(int ms) {
    // One check at a time is pending, so a burst of size events while the frame is dragged leads
    // to a single layout.
    if (mainForm.ResizePending) return;
    mainForm.ResizePending = true;
    QTimer::singleShot(ms, this, [this] {
        // Cleared before anything else, so that the call below can arrange the next check while
        // the program is still busy. A window hidden meanwhile ends the series.
        mainForm.ResizePending = false;
        if (!isVisible()) return;
        if (::layout.Resizing || ::layout.DisplayFrozen) {
            CheckWindowLater(kBusyRecheckMs);
            return;
        }
        HandleWindowChange(true, true);
    });
}

// With layOut false the change is passed on at once and only remembered as busy. With layOut true
// it is compared with what was last handled and laid out if it is new. The argument fromEvents
// allows the wait for a size that is still on its way.
void MainForm::HandleWindowChange(bool layOut, bool fromEvents) {
    // 0 is normal, 1 minimised and 2 maximised. Minimised is asked first, because a window
    // minimised from the maximised state reports both.
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (!layOut) {
        // The handled size and state are left untouched here, so the later check still sees the
        // change as new.
        mainForm.ChangedWhileBusy = true;
        Form_Resize();
        return;
    }
    if (width() == mainForm.HandledWidth && height() == mainForm.HandledHeight && state == mainForm.HandledState)
        return;
    // What the program changed itself and laid the table out for is done.
    const bool busyChange = std::exchange(mainForm.ChangedWhileBusy, false);
    // The program has already laid the table out for exactly this state and outer size, so it is
    // only recorded as handled and no second layout runs.
    if (busyChange && state == ::layout.LastWindowState && MainOuterWidth() == ::layout.laidOutWidth &&
        MainOuterHeight() == ::layout.laidOutHeight) {
        mainForm.HandledWidth = width();
        mainForm.HandledHeight = height();
        mainForm.HandledState = state;
        return;
    }
    // Between normal and maximised the new state comes first: its size is waited for, a short while at most.
    const bool sizeToCome = fromEvents && state != 1 && mainForm.HandledState >= 0 && mainForm.HandledState != 1 &&
                            state != mainForm.HandledState && width() == mainForm.HandledWidth &&
                            height() == mainForm.HandledHeight;
    // Going from a normal 800 by 600 to maximised, the state changes from 0 to 2 while the size
    // still reads 800 by 600, so nothing is laid out yet. If the large size arrives, the sizes
    // differ, the test fails and the layout runs at once; if not, the timer below ends the wait
    // after 250 ms.
    if (sizeToCome && !mainForm.SizeWaitOver) {
        QTimer::singleShot(kSizeWaitMs, this, [this, state, w = width(), h = height()] {
            const int now = isMinimized() ? 1 : isMaximized() ? 2 : 0;
            // The timer gives up if the state or the size has changed since, or if the state was
            // handled meanwhile; several timers may be running, and only one that is still current
            // may act.
            if (now != state || width() != w || height() != h || mainForm.HandledState == state) return;
            mainForm.SizeWaitOver = true;  // the window system keeps the size: the state alone changed
            WindowChanged();
        });
        return;
    }
    mainForm.SizeWaitOver = false;
    // Recorded before the layout runs, so a further call for the same size and state from inside
    // it returns at the comparison above.
    mainForm.HandledWidth = width();
    mainForm.HandledHeight = height();
    mainForm.HandledState = state;
    Form_Resize();
}

// The question is put to Form_QueryUnload, which may set cancel. If it fails before doing so,
// cancel keeps its initial false and the window closes.
void MainForm::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    // A close box or the window system is the user's close; a close by the program itself is reason 1.
    Guard("Tavoline:Form_QueryUnload", [&] { Form_QueryUnload(cancel, event->spontaneous() ? 0 : 1); });
    if (cancel)
        event->ignore();
    else
        event->accept();
}

// ---------------------------------------------------------------- the table popup

void MainForm::DoPopupMenu() {
    Guard("Tavoline:DoPopupMenu", [this] {
        // The tip is taken away first, also when the popup is then refused. PreparemenuPopup has
        // to run before this, since nothing is filled in here. popup returns at once and does not
        // wait for the choice, so the calling release handler finishes while the menu is open.
        HidePicTip();
        if (!PopupMenuAllowed()) return;
        ++mainForm.popupsShown;
        // A key's right click opens it at the card the keyboard is on.
        if (menuPopup) menuPopup->popup(tableKeys.PopupAt.value_or(QCursor::pos()));
    });
}

// ---------------------------------------------------------------- the stock

void MainForm::DeckBox_DblClick() { Guard("Tavoline:DeckBox_DblClick", TableDblClick); }

// A left press starts a possible drag; another button only prepares for its release. The refusals
// come before DragReset, so a refused press does not clear the flags of an action that is still
// running.
void MainForm::DeckBox_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DeckBox_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) {
            tableInput.MouseHeld = false;
            return;
        }
        mainForm.MouseDownSeen = true;
        // While a stock card is lifted, the other buttons must not disturb it.
        if (button != vbLeftButton && floatCard.StockCardLifted) return;
        if (game.Knocker != SeatNone) return;
        tableInput.MouseHeld = false;
        tableInput.DeckPressHandled = false;
        if (TablePressRefused()) return;
        DragReset();
        tableInput.DoubleClicked = false;
        // Leaves PilePressActive down, which lets DeckBox_MouseUp accept the right release and
        // open the popup.
        if (button != vbLeftButton) {
            tableInput.DeckFaceShown = false;
            return;
        }
        tableInput.MouseInhibited = true;
        mainForm.PilePressActive = true;
        // PileRelease may run inside this call when events are handled during it. It then only
        // sets DeckPressHandled, because dropping a card whose lifting has not finished would come
        // too early.
        DeckMouseDown(button, shift, x, y);
        // A release that came while the press ran is completed now, with the press's own position.
        if (tableInput.DeckPressHandled) DeckMouseUp(button, shift, x, y);
        ClearMustWait();
    });
}

// A move is forwarded only if a left press was accepted here, dragging is switched on and no other
// action is busy. The highlight is cleared before those tests, so hovering still has its effect.
void MainForm::DeckBox_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DeckBox_MouseMove", button, shift, x, y, [&] {
        if (game.Knocker != SeatNone) return;
        ClearButtonHilite();
        if (AutoPlayMove()) return;
        if (!mainForm.PilePressActive || prefs.NoDragDrop) return;
        if (MoveDropped()) return;
        // Counted after the dropped moves have been turned away, and before MoveQueue, which
        // compares the counter with that of the last queued move.
        CountDragMove(button);
        if (!LeftOrBoth(button)) return;
        MoveQueue(DeckMouseMove, DeckMouseUp, shift, x, y);
    });
}

void MainForm::DeckBox_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DeckBox_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        // A left release without an accepted press is ignored, and so is a right release in the
        // middle of a left drag. Both keep the drag state consistent with the button that started
        // it.
        if ((button == vbLeftButton && !mainForm.PilePressActive) ||
            (button == vbRightButton && mainForm.PilePressActive)) {
            mainForm.MouseDownSeen = false;
            return;
        }
        mainForm.PilePressActive = false;
        // A release whose press was not seen does nothing. The mark is cleared, so one press
        // allows one release.
        if (!mainForm.MouseDownSeen) return;
        mainForm.MouseDownSeen = false;
        if (button != vbLeftButton && floatCard.StockCardLifted) return;
        PileRelease(DeckBox, DeckMouseUp, true, button, shift, x, y);
    });
}

// ---------------------------------------------------------------- the discard pile

void MainForm::DiscardArea_DblClick() { Guard("Tavoline:DiscardArea_DblClick", TableDblClick); }

// Works as the stock's press does, but also after a knock, when the stock no longer reacts.
void MainForm::DiscardArea_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DiscardArea_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        tableInput.MouseHeld = false;
        if (TablePressRefused()) return;
        DragReset();
        if (button != vbLeftButton) return;
        // Set before the game function is called, so moves that arrive while it runs are turned
        // away by MoveDropped.
        tableInput.MouseInhibited = true;
        mainForm.PilePressActive = true;
        DiscardMouseDown(button, shift, x, y);
        ClearMustWait();
    });
}

void MainForm::DiscardArea_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DiscardArea_MouseMove", button, shift, x, y, [&] {
        ClearButtonHilite();
        if (AutoPlayMove()) return;
        if (!mainForm.PilePressActive || prefs.NoDragDrop) return;
        if (MoveDropped()) return;
        CountDragMove(button);
        // After a knock only a move with both buttons held still drags the pile's card.
        const bool drags = button == (vbLeftButton | vbRightButton) ||
                           (button == vbLeftButton && game.Knocker == SeatNone);
        // After a knock, left alone is 1 and stops here, while left and right together pass.
        // Before a knock both forms pass.
        if (!drags) return;
        MoveQueue(DiscardMouseMove, DiscardMouseUp, shift, x, y);
    });
}

void MainForm::DiscardArea_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:DiscardArea_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        // The same pairing of press and release as at the stock: the left one needs an accepted
        // press, the right one must not cut into a drag.
        if ((button == vbLeftButton && !mainForm.PilePressActive) ||
            (button == vbRightButton && mainForm.PilePressActive))
            return;
        mainForm.PilePressActive = false;
        // The false argument leaves out the rules that belong to the stock, so a release here
        // still counts after a knock.
        PileRelease(DiscardArea, DiscardMouseUp, false, button, shift, x, y);
    });
}

// ---------------------------------------------------------------- the melds

void MainForm::MeldArea_DblClick() { Guard("Tavoline:MeldArea_DblClick", TableDblClick); }

// The melds get presses of any button. There is no drag from here, so only the two flags that
// could block the press are cleared and the queue is left alone.
void MainForm::MeldArea_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:MeldArea_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        if (TablePressRefused()) return;
        mainForm.DragMoveRunning = false;
        tableInput.ActionBusy = false;
        tableInput.MouseInhibited = true;
        MeldMouseDown(button, shift, x, y);
        ClearMustWait();
    });
}

void MainForm::MeldArea_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:MeldArea_MouseMove", button, shift, x, y, [&] {
        ClearButtonHilite();
        if (AutoPlayMove()) return;
        // Only the right button held down is followed over the melds, and the call goes straight
        // to the game function, without the queue used for drags.
        if (button != vbRightButton || tableInput.ActionBusy) return;
        tableInput.MouseInhibited = true;
        MeldMouseMove(button, shift, x, y);
        tableInput.MouseInhibited = false;
        menus.MenuBusy = false;
    });
}

void MainForm::MeldArea_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:MeldArea_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        if (tableInput.MouseUpBusy) return;
        // Held up during the whole release, so that a second release arriving inside it returns at
        // the test above.
        tableInput.MouseUpBusy = true;
        if (tableInput.DoubleClicked) {
            tableInput.DoubleClicked = false;
        } else if (tableInput.ActionBusy) {
        } else if (!tableInput.MouseInhibited) {
            // Reached only when no double-click, running action or held-off input stands in the
            // way. With an action still running, the empty branch above drops the release and only
            // the flags are cleared below.
            tableInput.MouseInhibited = true;
            MeldMouseUp(button, shift, x, y);
            ClearMustWait();
        }
        tableInput.MouseUpBusy = false;
        tableInput.ActionBusy = false;
    });
}

// ---------------------------------------------------------------- the player's hand

void MainForm::PlayerArea_DblClick() {
    // The four handlers of the hand return at once while a release of the hand is still running,
    // so no press, move or double-click can change the selection underneath it.
    if (!mainForm.PlayerUpRunning) PlayerAreaDblClick();
}
void MainForm::PlayerArea_MouseDown(int button, int shift, double x, double y) {
    if (!mainForm.PlayerUpRunning) PlayerAreaMouseDown(button, shift, x, y);
}
void MainForm::PlayerArea_MouseMove(int button, int shift, double x, double y) {
    if (!mainForm.PlayerUpRunning) PlayerAreaMouseMove(button, shift, x, y);
}
void MainForm::PlayerArea_MouseUp(int button, int shift, double x, double y) {
    if (mainForm.PlayerUpRunning) return;
    // Raised around the whole release. Errors are dealt with inside PlayerAreaMouseUp by
    // TableHandler, so the flag comes down again after one as well.
    mainForm.PlayerUpRunning = true;
    PlayerAreaMouseUp(button, shift, x, y);
    mainForm.PlayerUpRunning = false;
}

// A double-click on the hand melds the highlighted cards when the player holds the extra card and
// automatic melding is allowed. With another button it is only marked, so that its release is
// skipped.
void MainForm::PlayerAreaDblClick() {
    const InputFlags found;
    const bool done = GuardOr("Tavoline:PlayerAreaDblClick", false, [] {
        // Returning true counts as a normal end, so the flags are not put back.
        if (CardFloats() || tableInput.MouseUpBusy) return true;
        tableInput.MouseUpBusy = true;
        // The double-click signal carries no button, so the one remembered by the last press on
        // the hand is used.
        if (mainForm.PlayerPressButton != vbLeftButton) {
            tableInput.DoubleClicked = true;
            TrapDoubleClick();
        } else if (game.PlayStatus == psHoldsExtra && !prefs.NoAutoMeld) {
            // The release of the double-click is let through the event loop first (and ignored), then the
            // highlighted cards are melded.
            GoDoEvents();
            // Asked again after the events have run, since one of them may have started an action.
            // MouseUpBusy stayed up meanwhile, which is why PlayerAreaMouseUp ignored the release.
            if (!tableInput.ActionBusy && !tableInput.MouseInhibited) {
                tableInput.ActionBusy = true;
                AutoMeld();
                ClearMustWait();
                tableInput.ActionBusy = false;
                MouseInhibit(false);
            }
        }
        tableInput.MouseUpBusy = false;
        tableInput.ActionBusy = false;
        return true;
    });
    if (!done) found.Restore();
}

// Takes presses of any button, as the hand is also selected with the right one.
void MainForm::PlayerAreaMouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:PlayerAreaMouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        // Kept for PlayerAreaDblClick, which is not told the button.
        mainForm.PlayerPressButton = button;
        tableInput.MouseHeld = false;
        // The tint goes with the first press on the hand, even one that is refused a few lines
        // further down, and the hand is drawn again without it.
        if (game.HintCardShown) {
            game.HintCardShown = false;
            game.HintCardSlot = 0;
            ShowPlayer(false);
        }
        moves.AutoHiliteSuppressed = 0;
        if (TablePressRefused()) return;
        // Comes after the refusal, so the flags of a running action survive a refused press.
        DragReset();
        tableInput.MouseInhibited = true;
        PlayerMouseDown(button, shift, x, y);
        ClearMustWait();
    });
}

void MainForm::PlayerAreaMouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:PlayerAreaMouseMove", button, shift, x, y, [&] {
        ClearButtonHilite();
        if (prefs.NoDragDrop) return;
        // The tint of the card just drawn goes at the first hover over another slot than the first one found.
        if (button == 0 && game.HintCardShown) {
            // The call leaves the slot under the pointer in moves.SelSlot. If the first hover
            // finds slot 4, the mark becomes 4 and the tint stays while the pointer remains there;
            // moving to slot 5 removes it.
            GetPlayerSelect(selAlternative, button, x, y);
            if (tableInput.NewCardMarkPending == 0) {
                tableInput.NewCardMarkPending = moves.SelSlot;
            } else if (moves.SelSlot != tableInput.NewCardMarkPending) {
                game.HintCardShown = false;
                game.HintCardSlot = 0;
                ShowPlayer(false);
            }
        }
        // Placed after the tint, so hovering still clears it during automatic play, while dragging
        // is stopped.
        if (AutoPlayMove()) return;
        if (tableInput.DoubleClicked || MoveDropped()) return;
        CountDragMove(button);
        if (!LeftOrBoth(button)) {
            // The right button dragged along the row extends the selection.
            if (button == vbRightButton && game.PlayStatus == psHoldsExtra && y >= 0 && y <= ::layout.CardHeight &&
                !prefs.NoMultiSelect) {
                // Inside the height of a card the slot under the pointer is looked up and the
                // highlight is extended to it. The move then ends here, as the right button does
                // not drag cards.
                GetPlayerSelect(selNormal, vbRightButton, x, y);
                AutoHilite();
            }
            return;
        }
        MoveQueue(PlayerMouseMove, PlayerMouseUp, shift, x, y);
    });
}

// Handles a release in this order: repeated or swallowed ones, a drag still running, the right
// button with its popups, then the ordinary release. Apart from the early return, all paths end in
// the two lines that free the flags.
void MainForm::PlayerAreaMouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:PlayerAreaMouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        if (tableInput.MouseUpBusy) return;
        tableInput.MouseUpBusy = true;
        if (tableInput.DoubleClicked || tableInput.ActionBusy) {
            tableInput.DoubleClicked = false;
            tableInput.MouseUpBusy = false;
            tableInput.ActionBusy = false;
            return;
        }
        // Both buttons together count as the left one here.
        const int b = button == (vbLeftButton | vbRightButton) ? vbLeftButton : button;
        const double right = carddisp.PlayerLeft + carddisp.PlayerWidth;
        const double height = PlayerArea->height();
        if (mainForm.DragMoveRunning) {
            // Left for MoveQueue to carry out after the running move; a right release at this
            // moment is dropped.
            if (b == vbLeftButton) QueueEvent(2, shift, x, y);
        } else if (button == vbRightButton) {
            if (!tableInput.MouseInhibited) {
                // With PlayerLeft 100 and PlayerWidth 400 the row reaches from 100 to 500. A right
                // release at 300 offers the card there for discarding, but only while the player
                // holds the extra card and ConfirmDiscard is on; one at 520 is beside the row and
                // opens the general popup.
                if (game.PlayStatus == psHoldsExtra && prefs.ConfirmDiscard && x >= carddisp.PlayerLeft && x <= right &&
                    y >= 0 && y <= height) {
                    // The popup offers to discard the card under the pointer.
                    GetPlayerSelect(selNormal, vbRightButton, x, y);
                    if (moves.SelSlot != 0) {
                        // Remembers the slot the popup is about, beside the card handed to the
                        // popup itself.
                        carddisp.DragSlot = moves.SelSlot;
                        PreparemenuPopup(game.PlayerHand[moves.SelSlot]);
                    } else {
                        PreparemenuPopup(-1);
                    }
                    DoPopupMenu();
                } else if ((x < carddisp.PlayerLeft || x > right) && y > 0 && y < height &&
                           moves.AutoHiliteSuppressed == 0) {
                    RightReleasePopup();
                } else {
                    // What is left, such as a right release on a card without ConfirmDiscard, goes
                    // to the game as part of selecting.
                    tableInput.MouseInhibited = true;
                    PlayerMouseUp(vbRightButton, shift, x, y);
                    ClearMustWait();
                    SetMousePointer(ptNormal);
                }
            }
        } else if (!tableInput.MouseInhibited) {
            // Input is held off while the game carries out the release, and the pointer goes back
            // to normal once it is done.
            tableInput.MouseInhibited = true;
            PlayerMouseUp(b, shift, x, y);
            ClearMustWait();
            SetMousePointer(ptNormal);
        }
        tableInput.MouseUpBusy = false;
        tableInput.ActionBusy = false;
    });
}

// ---------------------------------------------------------------- the opponent's hand

void MainForm::OpponentArea_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:OpponentArea_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        mainForm.DragMoveRunning = false;
        // Quick peek: the left button held on the face-down hand shows it face up until the release.
        const double span = carddisp.OppLeft + ::layout.CardWidth + (game.OppSlots - 1) * carddisp.OppSpacing;
        // The hand ends one full card after the last card's left edge: with OppLeft 50, card width
        // 71, 10 slots and a spacing of 20 that is 50 + 71 + 180 = 301. The peek is refused during
        // automatic play and in online games, and when the hand is already open.
        if (button == vbLeftButton && prefs.QuickPeek && !game.OppFaceUp && !prefs.ShowOpponent &&
            !autoPlay.AutoPlayActive && !onlineLink.OnlineGame && x >= carddisp.OppLeft && x <= span) {
            mainForm.QuickPeekShowing = true;
            game.OppFaceUp = true;
            // The hand is sorted before it is drawn face up.
            SortOpponent();
            ShowOpponent(true);
        }
    });
}

void MainForm::OpponentArea_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:OpponentArea_MouseMove", button, shift, x, y, [] { HoverOffTable(); });
}

void MainForm::OpponentArea_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:OpponentArea_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        // The flag tells whether this press opened the hand, so a release never hides a hand that
        // is open for another reason.
        if (mainForm.QuickPeekShowing) {
            mainForm.QuickPeekShowing = false;
            game.OppFaceUp = false;
            ShowOpponent(true);
        } else if (button == vbRightButton && !tableInput.MouseInhibited) {
            RightReleasePopup();
        }
    });
}

// ---------------------------------------------------------------- the mat

void MainForm::Table_DblClick() { Guard("Tavoline:Table_DblClick", TableDblClick); }

void MainForm::Table_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:Table_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        // Notes at the press whether the table was busy. Table_MouseUp then ignores the release of
        // such a press, even if the table has become free in between.
        tableInput.ActionBusy = TableBusy();
        mainForm.DragMoveRunning = false;
    });
}

void MainForm::Table_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:Table_MouseMove", button, shift, x, y, [] {
        if (autoPlay.AutoPlayActive) SetMousePointer(ptBusy);
        ClearButtonHilite();
    });
}

void MainForm::Table_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:Table_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        if (tableInput.MouseUpBusy) return;
        tableInput.MouseUpBusy = true;
        if (tableInput.DoubleClicked) tableInput.DoubleClicked = false;
        else if (!tableInput.MouseInhibited && !tableInput.ActionBusy) {
            if (button == vbLeftButton) {
                // A release over the discard pile's cards does nothing.
                const double dx = x - (DiscardArea->x() - Table->x());
                const double dy = y - (DiscardArea->y() - Table->y());
                // The position is turned from the mat's pixels into the pile's. With the pile 100
                // pixels right of the mat, x 150 becomes 50. Three cards at a spread of 15 and a
                // width of 71 reach to 2 * 15 + 71 = 101, so 50 lies over them and is ignored,
                // while 120 goes to TableMouseUp.
                if (dx > (game.DiscardTop - 1) * carddisp.DiscardSpread + ::layout.CardWidth || dy > ::layout.CardHeight)
                    TableMouseUp(button, x, y);
            } else if (button == vbRightButton) {
                RightReleasePopup();
            }
        }
        // Also clears the busy mark set by the press, so it does not outlast this click.
        tableInput.MouseUpBusy = false;
        tableInput.ActionBusy = false;
    });
}

// ---------------------------------------------------------------- the window, the banners, the panels

void MainForm::Form_MouseMove(int button, int shift, double x, double y) {
    // The handler takes no part while the program is in the tray; otherwise it does what the other
    // non-card places do.
    Guard(
        "Tavoline:Form_MouseMove",
        [] {
            // While the program sleeps the tray icon's notifications reach CheckTrayIcon through the icon's own
            // signal; a move over the window then changes nothing.
            if (tray.InTray) return;
            HoverOffTable();
        },
        button, shift, x, y);
}

void MainForm::Form_MouseUp(int button, int shift, double x, double y) {
    Guard(
        "Tavoline:Form_MouseUp",
        [&] {
            ResetSpeechActions();
            if (FloatStops(button)) return;
            // The background answers the right button alone, and only while input is free.
            if (button != vbRightButton || tableInput.MouseInhibited) return;
            // Inside the rules panel's place (shown or not, bounds included) the Rules page opens.
            const QRect r = picRules->geometry();
            // The far edges are x plus width and y plus height, one pixel beyond what QRect calls
            // right and bottom. The geometry is valid for a hidden panel too, so its place still
            // leads to the page.
            if (x >= r.x() && x <= r.x() + r.width() && y >= r.y() && y <= r.y() + r.height())
                ConfigureAtPage(13);
            else
                RightReleasePopup();
        },
        button, shift, x, y);
}

// The index is needed for the error report alone; both banners react in the same way.
void MainForm::picBanner_MouseMove(int index, int button, int shift, double x, double y) {
    Guard("Tavoline:picBanner_MouseMove", [] { HoverOffTable(); }, index, button, shift, x, y);
}

void MainForm::picBanner_MouseUp(int index, int button, int shift, double x, double y) {
    Guard(
        "Tavoline:picBanner_MouseUp",
        [&] {
            ResetSpeechActions();
            if (FloatStops(button)) return;
            if (button == vbRightButton && !tableInput.MouseInhibited) RightReleasePopup();
        },
        index, button, shift, x, y);
}

void MainForm::picRules_MouseMove(int button, int shift, double x, double y) {
    Guard("Tavoline:picRules_MouseMove", [] { HoverOffTable(); }, button, shift, x, y);
}

void MainForm::picRules_MouseUp(int button, int shift, double x, double y) {
    Guard(
        "Tavoline:picRules_MouseUp",
        [&] {
            ResetSpeechActions();
            if (FloatStops(button)) return;
            // A left click opens the bonus rules even while input is held off; the right button
            // waits until input is free, and its page depends on whether the score panel is shown.
            if (button == vbLeftButton)
                ClickmenuRulesBonuses();
            else if (button == vbRightButton && !tableInput.MouseInhibited)
                ConfigureAtPage(game.ScorePanelShown ? 14 : 13);
        },
        button, shift, x, y);
}

void MainForm::picScoresheet_MouseMove(int button, int shift, double x, double y) {
    Guard("Tavoline:picScoresheet_MouseMove", [] { HoverOffTable(); }, button, shift, x, y);
}

void MainForm::picScoresheet_MouseUp(int button, int shift, double x, double y) {
    Guard(
        "Tavoline:picScoresheet_MouseUp",
        [&] {
            ResetSpeechActions();
            if (FloatStops(button)) return;
            // Unlike the other non-card places, this panel opens its settings page and not the
            // popup.
            if (button == vbRightButton && !tableInput.MouseInhibited) ConfigureAtPage(14);
        },
        button, shift, x, y);
}

// ---------------------------------------------------------------- the status bar

void MainForm::picStatusBar_DblClick() {
    // The release that follows is swallowed by picStatusBar_MouseUp through the flag. During
    // automatic play TrapDoubleClick is left out.
    Guard("Tavoline:picStatusBar_DblClick", [] {
        if (CardFloats()) return;
        tableInput.DoubleClicked = true;
        if (!autoPlay.AutoPlayActive) TrapDoubleClick();
    });
}

void MainForm::picStatusBar_MouseDown(int button, int shift, double x, double y) {
    TableHandler("Tavoline:picStatusBar_MouseDown", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        mainForm.MouseDownSeen = true;
        const int item = WhereMouseOnStatus(x, y);
        // The gate sorts the press by the item under the pointer. Chat goes through with the flags
        // protected, ignored and refused presses stop here, and only Go reaches the lines below
        // the switch.
        switch (StatusBarPressGate(item, statusbar.ButtonCount, statusbar.ChatButtonIndex)) {
            case StatusPress::Chat: {
                // The chat button works during an online game whatever is busy.
                const KeptBusyFlags kept;
                StatusBarMouseDown(button, shift, x, y);
                return;
            }
            case StatusPress::Ignore:
            case StatusPress::Refused:
                return;
            case StatusPress::Go:
                break;
        }
        tableInput.ActionBusy = false;
        tableInput.MouseInhibited = true;
        StatusBarMouseDown(button, shift, x, y);
        // During automatic play or an online game this handler does not end the wait itself.
        if (!autoPlay.AutoPlayActive && !onlineLink.OnlineGame) ClearMustWait();
    });
}

void MainForm::picStatusBar_MouseMove(int button, int shift, double x, double y) {
    TableHandler("Tavoline:picStatusBar_MouseMove", button, shift, x, y, [&] {
        // The chat button shows the normal pointer during an online game, as it can be used even
        // when the rest must wait. Elsewhere the pointer is set back to what the state asks for.
        if (WhereMouseOnStatus(x, y) == statusbar.ChatButtonIndex && onlineLink.OnlineGame && !autoPlay.AutoPlayActive)
            SetMousePointer(ptNormal);
        else
            ResetMousePointer();
        if (!StatusBarHoverAllowed()) return;
        // Both flags are up for the length of the hover call and return by themselves at the end
        // of the scope, an early exit included.
        const ScopedFlag<bool> pointerSet(pointers.StatusBarPointerSet, true);
        const ScopedFlag<bool> inhibited(tableInput.MouseInhibited, true);
        if (!statusbar.StatusBarHover) StatusBarMouseMove(button, shift, x, y);
    });
}

void MainForm::picStatusBar_MouseUp(int button, int shift, double x, double y) {
    TableHandler("Tavoline:picStatusBar_MouseUp", button, shift, x, y, [&] {
        ResetSpeechActions();
        if (FloatStops(button)) return;
        const int item = WhereMouseOnStatus(x, y);
        const bool online = onlineLink.OnlineGame;
        // Tested before the busy flags, so the chat button's release works while another release
        // is running.
        if (item == statusbar.ChatButtonIndex && online) {
            const KeptBusyFlags kept;
            StatusBarMouseUp(button, shift, x, y);
            return;
        }
        // Item 0 means that no item lies under the pointer.
        if (item == 0) return;
        if (tableInput.MouseUpBusy) return;  // another release still runs further down the call stack
        tableInput.MouseUpBusy = true;
        if (tableInput.DoubleClicked) {
            tableInput.DoubleClicked = false;
        } else {
            // The early return frees the two flags itself, since the lines at the end of the
            // handler are skipped.
            if (StatusBarReleaseRefused(item, statusbar.ButtonCount)) {
                // Its press was refused, or the online autopilot plays and this is not its stop button.
                tableInput.MouseUpBusy = false;
                tableInput.ActionBusy = false;
                return;
            }
            // The state before the call decides the end. Offline without automatic play, or in
            // AutoPlayerMode, the wait is always ended. Otherwise it is ended only if input was
            // free before: an online game that was already waiting for something goes on waiting
            // after the click.
            const bool inhibited = tableInput.MouseInhibited;
            tableInput.MouseInhibited = true;
            StatusBarMouseUp(button, shift, x, y);
            if (!onlineLink.OnlineGame && (!autoPlay.AutoPlayActive || autoPlay.AutoPlayerMode))
                ClearMustWait();
            else if (!inhibited)
                ClearMustWait();
        }
        tableInput.MouseUpBusy = false;
        tableInput.ActionBusy = false;
    });
}

// ---------------------------------------------------------------- the tutorial bar

void MainForm::Command1_MouseDown(int index, int button, int shift, double x, double y) {
    // Called from the event filter before the click. Shift, Ctrl and Alt are equal here; any one
    // of them sets ShiftClick.
    Guard(
        "Tavoline:Command1_MouseDown",
        [&] {
            ResetSpeechActions();
            message.ShiftClick = (shift & (vbShiftMask | vbCtrlMask | vbAltMask)) != 0;
        },
        index, button, shift, x, y);
}

void MainForm::Command1_Click(int index) {
    Guard(
        "Tavoline:Command1_Click",
        [&] {
            // The buttons count only while the tutorial waits at a step. Clicks that arrive
            // between two steps are ignored.
            if (!autoPlay.TutorialNext) return;
            if (index == 0) {
                // Help returns before TutorialNext is cleared, so the tutorial goes on waiting and
                // the buttons stay usable.
                ShowHelp(3333);
                return;
            }
            // "Next >>" stays off until the tutorial's next wait, so a second quick click does nothing.
            Command1[2]->setEnabled(false);
            if (index == 1) {
                // The same call as the Escape key makes to stop automatic play.
                ProcessAPButton(3, 1);
            } else {
                // A click with a modifier key is passed on as TutorialButtonPressed. The mark is
                // then cleared, so it cannot carry over to the next click.
                if (message.ShiftClick) autoPlay.TutorialButtonPressed = true;
                message.ShiftClick = false;
                Label1[0]->setText(QStringLiteral("Tutorial is advancing ..."));
                Label1[1]->setText(QString());
            }
            // Ends the wait, and comes last, after the button and the labels have been set for the
            // step that follows.
            autoPlay.TutorialNext = false;
        },
        index);
}

// ---------------------------------------------------------------- timers and voices

void MainForm::Timer1_Timer() {
    Guard("Tavoline:Timer1_Timer", [this] {
        // A QTimer repeats, so it is stopped to give one description for one hover. The highlight
        // is asked for again, because the pointer may have left the button during the delay.
        Timer1->stop();
        if (statusbar.HilitedButton != 0 && !prefs.NoTips) ShowButtonDesc();
    });
}

void MainForm::MusicTimer_Timer() {
    // The timer is handed over so that the music code can control it, together with whether a card
    // floats at this moment.
    Guard("Tavoline:MusicTimer_Timer", [this] { MusicTimerTick(*MusicTimer, CardFloats()); });
}

// The four stream handlers report into one flag for both voices. The stream number and position
// serve only the error report.
void MainForm::TTS5a_StartStream(int streamNumber, const QVariant& streamPosition) {
    Guard("Tavoline:TTS5a_StartStream", [] { speech.Sapi5Speaking = true; }, streamNumber,
          streamPosition.toString());
}
void MainForm::TTS5a_EndStream(int streamNumber, const QVariant& streamPosition) {
    Guard("Tavoline:TTS5a_EndStream", [] { speech.Sapi5Speaking = false; }, streamNumber, streamPosition.toString());
}
void MainForm::TTS5b_StartStream(int streamNumber, const QVariant& streamPosition) {
    Guard("Tavoline:TTS5b_StartStream", [] { speech.Sapi5Speaking = true; }, streamNumber,
          streamPosition.toString());
}
void MainForm::TTS5b_EndStream(int streamNumber, const QVariant& streamPosition) {
    Guard("Tavoline:TTS5b_EndStream", [] { speech.Sapi5Speaking = false; }, streamNumber, streamPosition.toString());
}

// Null until the constructor has made the boxes, and again once the destructor has begun, so
// callers have to check.
MainForm* MainWindow() { return current; }

// The same window, seen through its table interface; it is null at the same times as MainWindow.
TableSurface* TableBoxes() { return current; }

// menuBar creates an empty bar if the window has none yet, so the result is null only when there
// is no window.
QMenuBar* MainMenuBar() { return current ? current->menuBar() : nullptr; }
