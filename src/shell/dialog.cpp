/*
 * Lays out, shows and answers the program's message box of up to four buttons. Prepare measures
 * the text, lets LayOutDialog compute the geometry and applies it to the widgets; the first show
 * then queues Form_Activate, which speaks the lines and starts listening for a spoken answer. An
 * answer goes into the shared message.DialogResult, and EndBox closes the box through Form_Unload,
 * which gives the speech state back. Prepare has to come before the show, because activation
 * relies on the title and text it stores. Several steps run the event loop, so the box may be
 * closed in the middle of them; unloaded_ records that.
 */
#include "shell/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <cmath>

#include "game/ai/autoplaystate.h"
#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/link.h"
#include "platform/metrics.h"
#include "prefs/options.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/messagehooks.h"
#include "shell/pointers.h"
#include "table/statusbar.h"
#include "game/moves/tableinputstate.h"

namespace {
// Slots stand 84 pixels apart, 67 of button and 17 of gap, so a change to kSlotWidth needs new
// lefts too.
constexpr int kSlotLeft[4] = {18, 102, 186, 270};
constexpr int kSlotTop = 48;
constexpr int kSlotWidth = 67;
constexpr int kSlotHeight = 25;
constexpr int kLabelLeft = 72;
constexpr int kLabelTop = 24;
constexpr int kIconLeft = 18;
constexpr int kIconTop = 18;
constexpr int kIconSize = 32;

// Halves go to the even neighbour in the default rounding mode: 11.5 gives 12, but 72.5 gives 72.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Breaks every line wider than width, at a word boundary where there is one, else anywhere.
QString WrapLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics fm(font);
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A line that fits is kept untouched, leading blanks included; only the pieces of a broken
        // line are trimmed.
        if (fm.horizontalAdvance(line) <= width) {
            out << line;
            continue;
        }
        QTextLayout tl(line, font);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        // createLine returns an invalid line once the text is used up, which ends the loop.
        for (QTextLine row = tl.createLine(); row.isValid(); row = tl.createLine()) {
            row.setLineWidth(width);
            out << line.mid(row.textStart(), row.textLength()).trimmed();
        }
        tl.endLayout();
    }
    return out.join(QLatin1Char('\n'));
}

// Takes a colour with red in the lowest byte, so 0x0000FF is pure red. With the top bit set, the
// low byte is instead an index into the desktop's colours: 0x8000000F picks 15, the button colour,
// and an index not listed falls back to the window colour.
QColor ColorOf(int value) {
    if (value & 0x80000000) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFF) {
            case 5: return pal.color(QPalette::Base);
            case 8: return pal.color(QPalette::Text);
            case 15: return pal.color(QPalette::Button);
            default: return pal.color(QPalette::Window);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

bool IsMusicStatus(const QString& title) { return title == QStringLiteral("Music Status"); }
bool IsSwitchingLead(const QString& title, const QStringList& captions, int span) {
    return title == QStringLiteral("Switching Lead") && captions.value(0) == QStringLiteral("Disconnect") &&
           span == 1;
}
}  // namespace

// What a title bar needs to show the whole title in the desktop's title font (taken bold, as window managers
// mostly draw titles): the text, and beside it the room of the window menu and the buttons (each about as wide
// as the bar is high) and the frame.
int TitleBarWidthFor(const QString& title, int caption, int frame) {
    if (title.isEmpty()) return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics fm(font);
    // With a text of 200, a caption height of 20 above the font's height, and a frame of 3, this
    // gives 200 + 80 + 6 + 16 = 302 pixels.
    return fm.horizontalAdvance(title) + 4 * std::max(caption, fm.height()) + 2 * frame + 16;
}

// Works from its input alone and touches no widget. The rectangles it returns are in pixels, but
// boxWidth and boxHeight are in twips and cover the whole window, frame and title bar included;
// Prepare converts them and takes the frame off.
DialogLayout LayOutDialog(const DialogLayoutInput& in) {
    DialogLayout lay;
    // 15 twips make a pixel at 96 dots per inch (1440 / 96); this stands in for a missing scale
    // and keeps the divisions below from dividing by zero.
    const int tx = in.twipsPerPixelX > 0 ? in.twipsPerPixelX : 15;
    const int ty = in.twipsPerPixelY > 0 ? in.twipsPerPixelY : 15;
    int labelHeight = in.textHeight + 4;
    int labelWidth = in.textWidth + 4;
    // For "Music Status" the caller has added the width of "100" to the text width.
    // Buttons: the span runs to the last slot with a caption, an empty first slot included.
    for (int i = 0; i < 4; ++i) {
        if (!in.captions.value(i).isEmpty()) lay.span = i + 1;
    }
    for (int i = 0; i < 4; ++i) {
        lay.slotVisible[i] = !in.captions.value(i).isEmpty();
        // The label starts at 24 and the buttons at labelHeight + 48, which leaves 24 pixels
        // between text and buttons at any text height.
        lay.slotRects[i] = QRect(kSlotLeft[i], labelHeight + kSlotTop, kSlotWidth, kSlotHeight);
    }
    int labelLeft = kIconLeft;
    lay.iconVisible = in.style > 0;
    if (lay.iconVisible) labelLeft = kLabelLeft;
    const int textRight = labelWidth + labelLeft + kIconLeft + 20;
    // The right edge that the buttons need, with the left margin repeated: two slots need 102 + 67
    // + 18 = 187 pixels.
    const int buttonsRight = lay.span == 0 ? 0 : kSlotLeft[lay.span - 1] + kSlotWidth + kSlotLeft[0];
    if (buttonsRight < textRight) {
        lay.boxWidth = textRight * tx;
        // The text is wider, so the buttons are centred under it. A label 100 wide beside the icon
        // gives textRight 210; against 187 for two buttons the shift is 11.5, rounded to 12, and
        // the first button moves from 18 to 30.
        const int shift = RoundHalfEven((lay.boxWidth / double(tx) - buttonsRight) / 2.0);
        for (int i = 0; i < lay.span; ++i) lay.slotRects[i].translate(shift, 0);
    } else {
        lay.boxWidth = buttonsRight * tx;
        if (IsMusicStatus(in.title)) {
            // This label is not centred but made twice as wide as the box, as RunMusicStatus later
            // changes its text without a new layout.
            labelWidth = 2 * lay.boxWidth / tx;
        } else {
            // The buttons are wider, so the label moves instead: four slots need 355, and with
            // textRight 210 it moves by 72 pixels. The icon stays at the left margin.
            labelLeft += RoundHalfEven((lay.boxWidth / double(tx) - textRight) / 2.0);
        }
    }
    lay.label = QRect(labelLeft, kLabelTop, labelWidth, labelHeight);
    // Centred on the label's height. A label lower than the icon pulls it up: at height 20 the top
    // is 24 - 6 = 18.
    lay.icon = QRect(kIconLeft, kLabelTop + (labelHeight - kIconSize) / 2, kIconSize, kIconSize);
    // titleWidth is in pixels and boxWidth in twips, hence the division. Label, icon and buttons
    // all move by the same amount, so their places relative to each other hold.
    if (in.titleWidth > lay.boxWidth / tx) {
        // A box as wide as its title needs, its contents centred in the room gained.
        const int shift = RoundHalfEven((in.titleWidth - lay.boxWidth / double(tx)) / 2.0);
        lay.boxWidth = in.titleWidth * tx;
        lay.label.translate(shift, 0);
        lay.icon.translate(shift, 0);
        for (int i = 0; i < lay.span; ++i) lay.slotRects[i].translate(shift, 0);
    }
    // 1650 twips are 110 pixels at 15 per pixel, the room for everything but the label; a box
    // without buttons gives 400 of them back. A label 40 high makes 600 + 1650 = 2250 twips, or
    // 150 pixels.
    lay.boxHeight = labelHeight * ty + 1650 - (lay.span == 0 ? 400 : 0);
    // The tutorial's "Next >>" box is drawn tighter. With a shift of 12, icon and label rise by 12
    // and the buttons by 30, so the gap between text and buttons falls from 24 to 6 pixels. The
    // box loses the same 30 pixels, which keeps the margin below the buttons.
    if (in.style == 0 && in.captions.value(2) == QStringLiteral("Next >>") && in.tutorialActive) {
        const int shift = kLabelTop / 2;
        lay.icon.translate(0, -shift);
        lay.label.translate(0, -shift);
        const int down = RoundHalfEven(2.5 * shift);
        for (auto& s : lay.slotRects) s.translate(0, -down);
        lay.boxHeight -= RoundHalfEven(2.5 * shift * ty);
    }
    return lay;
}

// The window flags give a title bar without a close button. Geometry, texts and visibility are
// left to Prepare.
MessageDialog::MessageDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Dialog"));
    setModal(true);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("Image2"));
    icon_->setPixmap(MessageIcon());
    icon_->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label keeps the size Prepare gives it; a resizable widget would be fitted to the
    // viewport and a long text could not scroll as measured.
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    label_ = new QLabel;
    label_->setObjectName(QStringLiteral("Label1_0"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of the label, which is why it is created without a parent.
    scroll_->setWidget(label_);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        b->setAutoDefault(false);
        // The filter sees a mouse press before the button does, so message.ShiftClick is already
        // set when clicked arrives.
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons_[i] = b;
    }
}

// Fills the box for one message, in a fixed order: font, text, measuring, layout, then the
// widgets. Each button's text, place, visibility and enabled state are set anew, so nothing
// remains from an earlier message.
void MessageDialog::Prepare(const QString& text, int style, const QStringList& captions, const QString& title,
                            double fontSize) {
    text_ = text;
    title_ = title;
    style_ = style;
    setWindowTitle(title);
    QFont f = font();
    if (fontSize > 0) f.setPointSizeF(fontSize);
    setFont(f);
    label_->setFont(f);
    // Only the shown copy is changed; text_ keeps the caller's text, which RunMusicStatus searches
    // later.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label_->setText(shown);

    const int tx = general.TwipsPerPixelX > 0 ? general.TwipsPerPixelX : 15;
    const int ty = general.TwipsPerPixelY > 0 ? general.TwipsPerPixelY : 15;
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                         : QRect(0, 0, 1024, 768);
    // The widest text a box of at most 32767 twips (and the screen) can hold; longer lines wrap.
    const int labelLeft = style > 0 ? kLabelLeft : kIconLeft;
    // 32767 twips are 2184 pixels at 15 per pixel, so on a screen 1920 wide the screen is the
    // limit.
    const int maxBox = std::min(kMaxDialogTwips / tx, avail.width());
    // Takes off the same margins LayOutDialog adds around the text, plus its 4 pixels of label
    // padding and room for a scroll bar. With an icon on 1920 pixels that is 1920 - 114 = 1806,
    // less the bar. At least 40 remains on a tiny screen.
    const int maxText = std::max(40, maxBox - (labelLeft + kIconLeft + 20 + 4) -
                                         scroll_->verticalScrollBar()->sizeHint().width());
    const QFontMetrics fm(f);
    QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, shown);
    if (r.width() > maxText) {
        // The label shows exactly the lines measured here.
        shown = WrapLines(shown, f, maxText);
        label_->setText(shown);
        r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextExpandTabs, shown);
        r.setWidth(std::min(r.width(), maxText));
    }
    // The label must not wrap by itself, or its lines would differ from those measured.
    label_->setWordWrap(false);
    DialogLayoutInput in;
    in.textWidth = r.width();
    // Room for the percentage in the status line to grow to three digits without a new layout.
    if (IsMusicStatus(title)) in.textWidth += fm.horizontalAdvance(QStringLiteral("100"));
    // An empty text still counts as one line high.
    in.textHeight = shown.isEmpty() ? fm.height() : r.height();
    in.style = style;
    in.captions = captions;
    in.title = title;
    in.tutorialActive = autoPlay.TutorialActive;
    in.twipsPerPixelX = tx;
    in.twipsPerPixelY = ty;
    const int frameX = SystemMetric(SM_CXDLGFRAME);
    const int frameY = SystemMetric(SM_CYDLGFRAME);
    const int caption = SystemMetric(SM_CYCAPTION);
    // Capped like the box, so a very long title cannot push the window past the screen.
    in.titleWidth = std::min(TitleBarWidthFor(title, caption, frameX), maxBox);
    layout_ = LayOutDialog(in);

    // A text taller than the screen scrolls inside its place; the buttons stay in view.
    const int maxLabelHeight = std::max(fm.height() + 4, avail.height() - 110 - caption);
    int labelHeight = layout_.label.height();
    int cut = 0;
    if (labelHeight > maxLabelHeight) {
        cut = labelHeight - maxLabelHeight;
        labelHeight = maxLabelHeight;
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The scroll bar of a cut text gets room of its own beside the text, and the icon stands by what shows.
    const int bar = cut ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    // The label keeps its full height while the scroll area gets the cut one; that difference is
    // what scrolls.
    label_->resize(layout_.label.width(), layout_.label.height());
    scroll_->setGeometry(layout_.label.x(), layout_.label.y(), layout_.label.width() + bar, labelHeight);
    icon_->setGeometry(cut ? layout_.icon.translated(0, -cut / 2) : layout_.icon);
    icon_->setVisible(layout_.iconVisible);
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = buttons_[i];
        const QString cap = captions.value(i);
        b->setGeometry(layout_.slotRects[i].translated(bar / 2, -cut));
        const QFontMetrics bfm(b->font());
        // The button shows what fits in 67 - 8 = 59 pixels. A shortened caption goes into the
        // tooltip, and the full one is kept in the "caption" property.
        const QString elided = bfm.elidedText(cap, Qt::ElideRight, kSlotWidth - 8);
        b->setText(elided);
        b->setToolTip(elided == cap ? QString() : cap);
        b->setProperty("caption", cap);
        b->setVisible(layout_.slotVisible[i]);
        b->setEnabled(true);
    }
    // setFixedSize wants the inside of the window, so the caption and both frame edges come off
    // the layout's outer size. A box 210 pixels wide with a frame of 3 gives 204.
    const int width = std::min(layout_.boxWidth, kMaxDialogTwips) / tx - 2 * frameX + bar;
    const int height = layout_.boxHeight / ty - caption - 2 * frameY - cut;
    setFixedSize(std::max(width, 80), std::max(height, 40));

    // Text colours: a text background other than the box's gets a border and is opaque.
    const QColor back = ColorOf(prefs.DialogBackColor);
    const QColor design = QApplication::palette().color(QPalette::Button);
    QPalette pal = label_->palette();
    pal.setColor(QPalette::Window, back);
    label_->setPalette(pal);
    const bool differs = back != design;
    label_->setAutoFillBackground(differs);
    label_->setFrameShape(differs ? QFrame::Box : QFrame::NoFrame);
}

// Presses a button from code the way the mouse would: the press first, so ShiftClick matches
// shift, then the click. A slot out of range, hidden or disabled is ignored, and so is any slot
// while the box is not shown.
void MessageDialog::Press(int slot, int shift) {
    if (slot < 0 || slot > 3 || !buttons_[slot]->isVisible() || !buttons_[slot]->isEnabled()) return;
    Command1_MouseDown(slot, 1, shift, 0, 0);
    Command1_Click(slot);
}

void MessageDialog::Answer(int result) {
    // A late answer must not overwrite DialogResult after the box has closed.
    if (unloaded_) return;
    message.DialogResult = result;
    EndBox();
    SetMousePointer(message.SavedPointer);
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i) {
            if (watched == buttons_[i]) {
                auto* me = static_cast<QMouseEvent*>(event);
                Command1_MouseDown(i, MouseButtonCode(me->buttons()), ShiftCode(me->modifiers()),
                                   int(me->position().x()), int(me->position().y()));
            }
        }
    }
    // The filter only looks on; the event goes the normal way, so the button still handles its
    // press.
    return QDialog::eventFilter(watched, event);
}

void MessageDialog::Command1_MouseDown(int index, int button, int shift, int x, int y) {
    // Only the exact value 1 counts, so a further modifier held with it clears the flag. A click
    // from the keyboard does not come through here and finds the flag as it was left.
    Guard("Dialog:Command1_MouseDown", [&] { message.ShiftClick = shift == 1; }, index, button, shift, x, y);
}

// Handles the special boxes first, in order, and returns from each; a click that matches none of
// them is a plain answer. Scoreboard, music and help clicks leave the box open and DialogResult
// unchanged.
void MessageDialog::Command1_Click(int index) {
    Guard(
        "Dialog:Command1_Click",
        [&] {
            const QString cap = message.MessageButtonCaptions(index);
            // Leaves through the game and link states alone; DialogResult is not written.
            if (IsSwitchingLead(title_, {message.MessageButtonCaptions[0]}, layout_.span) && index == 0) {
                game.UpcardOfferState = -998;
                onlineLink.DropPending = -1;
                EndBox();
                return;
            }
            if (title_.contains(QStringLiteral("Agreement")) && cap == QStringLiteral("Adjust") && index == 1) {
                message.DialogResult = 2;
                // The box is closed before the hook opens the next window, so the two never stand
                // open together.
                EndBox();
                if (messageHooks.showPrefNeg) messageHooks.showPrefNeg();
                return;
            }
            if (cap == QStringLiteral("Results") || cap == QStringLiteral("Scores")) {
                tableInput.MouseInhibited = true;
                // View 1 needs both "Results" and a game number above 1; in the first game
                // "Results" shows view 2, as "Scores" does.
                const int view = (cap == QStringLiteral("Results") && game.GameNo > 1) ? 1 : 2;
                SetMousePointer(ptBusy);
                // While this is set, PointerMoveAllowed refuses automatic pointer moves, so it is
                // cleared again before PointerToDefault below.
                shell.DialogOpen = true;
                if (messageHooks.showScoreboard) messageHooks.showScoreboard(view);
                shell.DialogOpen = false;
                ClearMustWait();
                if (prefs.AutoDialog) PointerToDefault();
                return;
            }
            if (IsMusicStatus(title_) && index <= 2) {
                if (index == 0) {
                    SwitchMusic(prefs.MusicPlayMethod >= 3 ? 3 : 2);
                    buttons_[1]->setText(QStringLiteral("Pause"));
                } else if (index == 1) {
                    // The button's own text is the state: "Pause" means music is playing. Each
                    // branch that starts or resumes music therefore sets it back to "Pause".
                    if (buttons_[1]->text() == QStringLiteral("Pause")) {
                        PauseMusic();
                        buttons_[1]->setText(QStringLiteral("Resume"));
                    } else {
                        ResumeMusic();
                        buttons_[1]->setText(QStringLiteral("Pause"));
                    }
                } else {
                    QString chosen = GetFileSpec(QStringLiteral("Music"),
                                                 QStringLiteral("Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma"),
                                                 music.NowPlaying);
                    // An empty choice keeps the piece now playing.
                    if (chosen.isEmpty()) chosen = music.NowPlaying;
                    // Saved before prefs.MusicFile changes, because the call also passes the
                    // earlier value.
                    if (!options.OptionsLoading && prefs.AutoSave) {
                        IniWriteString(players.PlayerName, QStringLiteral("Music"), chosen, prefs.MusicFile);
                    }
                    prefs.MusicFile = chosen;
                    buttons_[1]->setText(QStringLiteral("Pause"));
                }
                return;
            }
            if (cap == QStringLiteral("Help") && title_ == QStringLiteral("Rev Orari Tutorial")) {
                if (messageHooks.showHelp) messageHooks.showHelp(4321);
                return;
            }
            if (cap == QStringLiteral("Help") && title_.contains(QStringLiteral("Install Files"))) {
                if (messageHooks.showHelp) messageHooks.showHelp(4805);
                return;
            }
            // Only a shifted click on the third button counts; the flag has to be read before it
            // is cleared below.
            if (title_ == QStringLiteral("Rev Orari Tutorial") && index == 2 && message.ShiftClick) {
                autoPlay.TutorialButtonPressed = true;
            }
            message.ShiftClick = false;
            // Results count from 1, so the first button answers 1 and the fourth 4.
            message.DialogResult = index + 1;
            EndBox();
            SetMousePointer(message.SavedPointer);
            if (!shell.DialogOpen && messageHooks.checkMousePosition) messageHooks.checkMousePosition();
        },
        index);
}

// Puts the mouse on the default button. DialogDefault counts from 1; outside 1 to 4 there is no
// default and the pointer stays.
void MessageDialog::PointerToDefault() {
    const int d = message.DialogDefault;
    if (d < 1 || d > 4) return;
    QPushButton* b = buttons_[d - 1];
    const QRect frame = frameGeometry();
    const double tsy = general.TwipScaleY > 0 ? general.TwipScaleY : 1.0;
    const int x = RoundHalfEven(frame.left() + b->x() + b->width() / 2.0);
    // b->y() counts from inside the window but frame.top() from its outer edge, hence the extra
    // 24, divided by the scale. At top 100, y 100, height 25 and scale 1 the sum is 236.5, rounded
    // to 236.
    const int y = RoundHalfEven(frame.top() + b->y() + b->height() / 2.0 + 24 / tsy);
    QCursor::setPos(x, y);
    message.LastAutoMouseTarget = 5;
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation runs once, on the first show, and through the event queue, so it starts after
    // this show event has been handled.
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

// Starts the box's life on screen: the link's timer, the pointer, the spoken lines, then listening
// for an answer. The speech state found here is saved first, so that Form_Unload can give it back
// to whatever was listening before.
void MessageDialog::Form_Activate() {
    Guard("Dialog:Form_Activate", [&] {
        if (onlineLink.OnlineGame && !onlineLink.LinkDropped) {
            auto* timer = new QTimer(this);
            // Form_Unload finds the timer by this name to stop it; both places must use the same
            // one.
            timer->setObjectName(QStringLiteral("EventCatcher"));
            timer->setInterval(1);
            connect(timer, &QTimer::timeout, this, [timer] {
                if (!EventCatcher_Timer()) timer->stop();
            });
            timer->start();
        }
        if (!game.StartButtonArmed) ClearButtonHilite();
        if (message.DialogDefault >= 1 && (autoPlay.TutorialActive || prefs.AutoDialog)) PointerToDefault();
        GoDoEvents();
        // The box may have been answered inside GoDoEvents. Form_Unload has then already restored
        // the speech state, and going on would start listening for a closed box.
        if (unloaded_) return;
        message.SavedPointer = pointers.RequestedPointer;
        if (pointers.PointerBusy) SetMousePointer(ptNormal);
        pointers.PointerBusy = false;
        update();
        // Spoken lines.
        const int topic = speech.DialogSpeaker + 11;
        // This exact text is a marker: a random line for the speaker's topic is spoken in its
        // place.
        if (sound.SpeechText == QStringLiteral("Are You Sure?")) {
            SpeakOut(sound.SpeechSpeaker, GetRandomText(topic));
        } else {
            SpeakOut(sound.SpeechSpeaker, sound.SpeechText);
        }
        if (!sound.DialogText.isEmpty()) {
            SpeakOut(0, sound.DialogText == QStringLiteral("Are You Sure?") ? GetRandomText(topic)
                                                                              : sound.DialogText);
            // Both texts are cleared once spoken, so the next box does not repeat them.
            sound.DialogText.clear();
        }
        sound.SpeechText.clear();
        // Spoken answers.
        if (speech.DialogSpeechActive) {
            message.SavedDialogListening = true;
            // Copied before the loop below overwrites the captions.
            message.SavedDialogButtonCaptions = speech.DialogButtonCaptions;
            speech.DialogSpeechActive = false;
        } else {
            message.SavedDialogListening = false;
        }
        ResetSpeechActions();
        for (int i = 0; i < 4; ++i) {
            const bool live = buttons_[i]->isEnabled() && buttons_[i]->isVisible();
            // A hidden or disabled button gets an empty caption. The others get the full caption,
            // not the shortened text on the button.
            speech.DialogButtonCaptions[i] = live ? message.MessageButtonCaptions[i] : QString();
        }
        speech.DialogListening = true;
        // Must stay last: this call returns only when the box closes, unless the text has no file
        // line.
        if (IsMusicStatus(title_)) RunMusicStatus();
    });
}

// Redraws the music box about twice a second until it closes. The text is rebuilt each time, so
// the "Mode: " part is cut out of the original text once and put back in; a text without the file
// marker is left as it is.
void MessageDialog::RunMusicStatus() {
    const int filePos = text_.indexOf(QStringLiteral("File:     "));
    if (filePos < 0) return;
    const int modePos = text_.indexOf(QStringLiteral("Mode: "));
    const QString modePart = modePos >= 0 && modePos < filePos ? text_.mid(modePos, filePos - modePos) : QString();
    // Remembers the last piece, so its name can still be shown once NowPlaying is empty.
    QString lastFile = music.NowPlaying;
    // Events run during the wait, and the box may be deleted in them. The pointer then turns null,
    // so it is tested before any member is read.
    QPointer<MessageDialog> self(this);
    while (self && isVisible() && !unloaded_) {
        const int length = music.MusicLength;
        const int minutes = length / 60000;
        // A length of 185000 ms gives 3 minutes and 185 - 180 = 5 seconds.
        const int seconds = length / 1000 - minutes * 60;
        WaitAMoment(500);
        if (!self || !isVisible() || unloaded_) return;
        const QString state = MusicIsPaused() ? QStringLiteral("Paused: ") : QStringLiteral("Playing: ");
        auto folderOf = [](const QString& f) { return FilePath(f); };
        auto nameOf = [](const QString& f) { return PathFile(f); };
        QString shown;
        if (!music.NowPlaying.isEmpty()) {
            // A length of 0 shows 0 percent and avoids the division; 92500 of 185000 ms shows 50.
            const qint64 percent = length > 0 ? qRound64(double(MusicPlayed()) * 100.0) / length : 0;
            shown = QStringLiteral("Folder: ") + folderOf(music.NowPlaying) + LineBreak + LineBreak + modePart +
                    QStringLiteral("File:      ") + nameOf(music.NowPlaying) + LineBreak + LineBreak + state +
                    QString::number(percent) + QStringLiteral("% of ") + QString::number(minutes) +
                    QStringLiteral(" min ") + QString::number(seconds) + QStringLiteral(" sec");
            lastFile = music.NowPlaying;
            label_->setText(shown);
            GoDoEvents();
        } else {
            shown = QStringLiteral("Folder: ") + folderOf(lastFile) + LineBreak + LineBreak + modePart +
                    QStringLiteral("File:      ") + nameOf(lastFile) + LineBreak + LineBreak + state +
                    QStringLiteral(" Finished");
            label_->setText(shown);
            buttons_[1]->setEnabled(false);
        }
    }
}

// Returns true when the box must stay open, which is the case while the program is ending; nothing
// is changed then and unloaded_ stays false. Otherwise it restores the speech state, silences
// speech, stops the timer and marks the box as unloaded.
bool MessageDialog::Form_Unload(bool cancel) {
    if (shell.EndingProgram) return true;
    // From here on nothing may keep the box from closing.
    try {
        if (message.SavedDialogListening) {
            speech.DialogSpeechActive = true;
            speech.DialogButtonCaptions = message.SavedDialogButtonCaptions;
            speech.DialogListening = true;
        } else {
            speech.DialogListening = false;
            speech.DialogSpeechActive = false;
        }
    } catch (...) {
    }
    // A separate try, so speech is still stopped when restoring the state above has failed.
    try {
        ShutSpeechUp();
    } catch (...) {
    }
    if (auto* t = findChild<QTimer*>(QStringLiteral("EventCatcher"))) t->stop();
    unloaded_ = true;
    return cancel;
}

// The way out for answered boxes. The result passed to done is 0 whatever was pressed; the answer
// itself is in message.DialogResult.
void MessageDialog::EndBox() {
    if (!unloaded_ && Form_Unload(false)) return;
    done(0);
    hide();
    // The modeless box outlives its call: nobody else deletes it.
    if (!isModal()) deleteLater();
}

void MessageDialog::closeEvent(QCloseEvent* event) {
    // EndBox, closeEvent and reject all test unloaded_ first, so whichever comes first does the
    // unloading and the others do not repeat it.
    if (!unloaded_ && Form_Unload(false)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape arrives here. The box closes without writing DialogResult, which keeps the value it had
// before.
void MessageDialog::reject() {
    if (!unloaded_ && Form_Unload(false)) return;
    QDialog::reject();
}
