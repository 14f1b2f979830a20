/*
 * Paints and runs one frameless window that serves both as the start-up splash and as the modal
 * About box. Which of the two it becomes is settled while it is built: the constructor lays out
 * the labels and ends in Form_Load, which reads intro.AboutMode, so that flag must be set before
 * construction. Mouse input reaches the click and move handlers through the form's own events and
 * through an event filter on the labels. The pointer to the form and intro.SplashShowing together
 * say whether a form is up, and SetSplashProgress writes only while both hold.
 */
#include "shell/intro.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "platform/metrics.h"
#include "prefs/prefsstate.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"

IntroState intro;

namespace {
// handle: the splash or About form now loaded
QPointer<IntroForm> loaded;

// Twips of the design, 15 to the pixel.
QRect Twips(int left, int top, int width, int height) {
    // Integer division drops the remainder, so 3500 twips become 233 pixels; the form's 5910 by
    // 3930 become 394 by 262.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// A colour of the design (blue, green, red from the high byte down).
QColor Bgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The value 0x0080FFFF splits into red 0xFF, green 0xFF and blue 0x80, a light yellow; read in the
// usual red-first order it would come out as light cyan.
const QColor kTitleColour = Bgr(0x0080FFFF);
const QColor kMakerColour = Bgr(0x00E0E0E0);
const QColor kLinkHover = Bgr(0x00FFFFFF);
const QColor kOkGreen = Bgr(0x7BBE73);

// The label belongs to parent, which deletes it. Plain text keeps Qt from reading a caption as
// markup, and the transparent background lets the artwork of paintEvent show between the letters.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place, const QFont& font, const QColor& colour,
                  Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    return l;
}
}  // namespace

QString MakerWebAddress() { return QStringLiteral("https://www.velmorandgames.example/"); }

void ClickmenuHomePage() {
    Guard("Menus:ClickmenuHomePage", [] {
        const int r = LaunchFile(MakerWebAddress());
        if (r == 2 || r == 31) {
            ShowMessage(QStringLiteral("Unable to access Internet"), 0, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Rev Orari"));
        }
    });
}

QString NoticeText() { return QStringLiteral("Rev Orari (c) 2003-2008 Velmorand Games"); }

IntroForm::IntroForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Intro"));
    setWindowTitle(kProgramTitle);  // no title bar, but the desktop's window lists name it
    setFixedSize(Twips(0, 0, 5910, 3930).size());
    setMouseTracking(true);
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSizeF(8.25);
    base.setBold(true);
    setFont(base);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSize(36);
    title.setBold(true);
    QFont maker(QStringLiteral("Times New Roman"));
    maker.setPointSize(24);
    maker.setBold(true);
    maker.setItalic(true);
    QFont link(QStringLiteral("Arial"));
    link.setPointSizeF(8.25);
    link.setBold(true);
    const auto centre = Qt::AlignHCenter | Qt::AlignTop;
    // The shadows first, so that the coloured titles stand over them.
    label1_[3] = MakeLabel(this, QStringLiteral("Rev Orari"), Twips(140, 1820, 5715, 945), title, Qt::black, centre);
    label1_[2] = MakeLabel(this, QStringLiteral("Velmorand Games "), Twips(2840, 200, 3045, 1125), maker, Qt::black,
                           centre);
    // Each title lies 20 twips up and left of its shadow: 120 against 140 gives pixel 8 against 9,
    // so one pixel of black shows at the right and below.
    label1_[1] = MakeLabel(this, QStringLiteral("Rev Orari"), Twips(120, 1800, 5715, 945), title, kTitleColour, centre);
    label1_[0] = MakeLabel(this, QStringLiteral("Velmorand Games "), Twips(2820, 180, 3045, 1125), maker, kMakerColour,
                           centre);
    // The address as people read it; the label grows about its centre when the address is longer than it.
    QString shownAddress = MakerWebAddress();
    shownAddress.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    if (shownAddress.endsWith(QLatin1Char('/'))) shownAddress.chop(1);
    QRect linkRect = Twips(2760, 1380, 3075, 195);
    QFont underlined = link;
    underlined.setUnderline(true);
    // Measured with the underlined font, since weblab_MouseMove switches to it later without
    // resizing the label; the 4 pixels are slack.
    const int needed = QFontMetrics(underlined).horizontalAdvance(shownAddress) + 4;
    if (needed > linkRect.width()) {
        // The width is capped at the form's, so the upper bound of the clamp cannot fall below 0.
        // With 240 pixels needed, the centre at 286 asks for left 166, but 394 - 240 allows only
        // 154, and the label ends at the form's right edge.
        const int grown = std::min(needed, width());
        linkRect.setLeft(std::clamp(linkRect.center().x() - grown / 2, 0, width() - grown));
        linkRect.setWidth(grown);
    }
    linkRect.setHeight(std::max(linkRect.height(), QFontMetrics(link).height()));
    weblab_ = MakeLabel(this, shownAddress, linkRect, link, kMakerColour, centre);
    weblab_->setVisible(false);
    weblab_->setMouseTracking(true);
    notice_ = MakeLabel(this, NoticeText(), Twips(30, 3720, 4035, 225), base, Qt::black, Qt::AlignLeft | Qt::AlignTop);
    lblLoading_ = MakeLabel(this, QStringLiteral("Loading Rev Orari"), Twips(30, 3495, 4125, 285), base, Qt::black,
                            Qt::AlignLeft | Qt::AlignTop);
    version_ = MakeLabel(this, QStringLiteral("Version xx.x"), Twips(3840, 3500, 1995, 225), base, Qt::black,
                         Qt::AlignRight | Qt::AlignTop);
    build_ = MakeLabel(this, QStringLiteral("Build xxxxx"), Twips(3840, 3720, 1995, 255), base, Qt::black,
                       Qt::AlignRight | Qt::AlignTop);
    lblLoading_->setObjectName(QStringLiteral("lblLoading"));
    weblab_->setObjectName(QStringLiteral("weblab"));
    version_->setObjectName(QStringLiteral("Label3_0"));
    build_->setObjectName(QStringLiteral("Label5"));
    for (QLabel* l : label1_) {
        l->installEventFilter(this);
        l->setWordWrap(true);
    }
    weblab_->installEventFilter(this);
    QFont button(QStringLiteral("MS Sans Serif"));
    button.setPointSizeF(8.25);
    command2_ = new QPushButton(this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFont(button);
    command2_->setGeometry(Twips(2520, 3000, 915, 375));
    command2_->setVisible(false);
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

// The underline doubles as the hover state: both mouse-move handlers test it first, so repeated
// moves change nothing and there is no separate flag to keep in step.
bool IntroForm::LinkUnderlined() const { return weblab_->font().underline(); }

void IntroForm::Form_Load() {
    Guard("Intro:Form_Load", [&] {
        version_->setText(QStringLiteral("Version ") + QString::fromUtf8(kVersionText));
        // One version for the player: the build number stays with the updater and the error report.
        build_->setText(QString());
        build_->setVisible(false);
        if (!intro.AboutMode) SetMousePointer(ptBusy);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        // Centred in the free desktop area and then 10 pixels lower: on the fallback 1024 by 768
        // the form goes to 315, 263.
        move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2 + 10);
        // Set for the About box too, so a message box opened over it makes ShowBox close it
        // through UnloadSplash, just like the splash.
        intro.SplashShowing = true;
        if (intro.AboutMode) {
            command2_->setText(QStringLiteral("OK"));
            if (screen && screen->depth() >= 16) {
                QPalette pal = command2_->palette();
                pal.setColor(QPalette::Button, kOkGreen);
                command2_->setPalette(pal);
                command2_->setAutoFillBackground(true);
            }
            command2_->setVisible(true);
            weblab_->setVisible(true);
            lblLoading_->clear();  // nothing is loading: the progress line stays empty
        }
    });
}

void IntroForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show of the same form does not activate it again. The zero timer leaves
    // Form_Activate to the event loop, after this show has finished; naming this as context drops
    // the call if the form is destroyed first.
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void IntroForm::Form_Activate() {
    Guard("Intro:Form_Activate", [&] {
        intro.SplashShowing = true;
        if (intro.AboutMode && prefs.AutoDialog) {
            // The button's geometry is relative to the form, which has no frame, so adding x() and
            // y() gives screen coordinates. The pointer lands at half the button's width and about
            // two thirds of the way down.
            const QRect b = command2_->geometry();
            const int px = static_cast<int>(std::lround(this->x() + b.left() + 0.5 * b.width()));
            const int py = static_cast<int>(std::lround(this->y() + b.top() + 0.66 * b.height()));
            QCursor::setPos(px, py);
        }
    });
}

void IntroForm::Unload() {
    // The flag falls before the form closes. Qt then deletes the splash, since ShowSplash sets
    // WA_DeleteOnClose, while for the About box closing ends the wait in ExecModal.
    intro.SplashShowing = false;
    close();
}

void IntroForm::Form_Click() {
    Guard("Intro:Form_Click", [&] { Unload(); });
}

void IntroForm::Label1_Click(int index) {
    Guard("Intro:Label1_Click", [&] { Unload(); }, index);
}

void IntroForm::Command2_Click() {
    Unload();
    SetMousePointer(ptNormal);
}

void IntroForm::weblab_Click() {
    Guard("Intro:weblab_Click", [&] {
        SetMousePointer(ptWaiting);
        ClickmenuHomePage();
    });
}

void IntroForm::weblab_MouseMove(int button, int shift, int x, int y) {
    Guard(
        "Intro:weblab_MouseMove",
        [&] {
            if (LinkUnderlined()) return;
            QPalette pal = weblab_->palette();
            pal.setColor(QPalette::WindowText, kLinkHover);
            weblab_->setPalette(pal);
            QFont f = weblab_->font();
            f.setUnderline(true);
            weblab_->setFont(f);
            SetMousePointer(ptHand);
        },
        button, shift, x, y);
}

void IntroForm::Form_MouseMove(int button, int shift, int x, int y) {
    Guard(
        "Intro:Form_MouseMove",
        [&] {
            // No leave event is used: the link keeps its hover look until the form itself gets a
            // move.
            if (!LinkUnderlined()) return;
            QPalette pal = weblab_->palette();
            pal.setColor(QPalette::WindowText, kMakerColour);
            weblab_->setPalette(pal);
            QFont f = weblab_->font();
            f.setUnderline(false);
            weblab_->setFont(f);
            SetMousePointer(ptNormal);
        },
        button, shift, x, y);
}

void IntroForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Form_Click();
}

void IntroForm::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()), int(event->position().x()),
                   int(event->position().y()));
}

bool IntroForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == weblab_ && weblab_->isVisible()) {
        if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            weblab_MouseMove(MouseButtonCode(me->buttons()), ShiftCode(me->modifiers()), int(me->position().x()),
                             int(me->position().y()));
            // Consumed, or the move would pass on to the form and Form_MouseMove would take the
            // hover look off again.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            weblab_Click();
            // Consumed too, since the form's mousePressEvent would close the box on a left press.
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (watched == label1_[i] && event->type() == QEvent::MouseButtonPress) {
            Label1_Click(i);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void IntroForm::paintEvent(QPaintEvent*) {
    // Our own artwork: a grey field with a green baize band and a fan of card shapes.
    QPainter p(this);
    p.fillRect(rect(), Bgr(0x00808080));
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, QColor(40, 90, 50));
    band.setColorAt(1, QColor(20, 55, 30));
    // The gradient spans the full 262 pixels but the band only 196, so the band ends about three
    // quarters of the way to the darker green.
    p.fillRect(QRect(0, 0, width(), height() * 3 / 4), band);
    p.setRenderHint(QPainter::Antialiasing);
    // Each card is drawn above this pivot and turned about it by -30, -15, 0, 15 and 30 degrees.
    // Without save and restore the angles would add up: the second card would stand at -45.
    p.translate(70, 95);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(-30 + i * 15);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(i % 2 ? QColor(250, 250, 240) : QColor(235, 235, 220));
        p.drawRoundedRect(QRectF(-18, -70, 36, 52), 4, 4);
        p.setPen(i % 2 ? Qt::red : Qt::black);
        p.drawText(QRectF(-14, -66, 20, 16), Qt::AlignLeft, i % 2 ? QStringLiteral("\u2665") : QStringLiteral("\u2660"));
        p.restore();
    }
}

IntroForm* IntroFormNow() { return loaded.data(); }

void ShowSplash() {
    if (loaded) return;
    auto* form = new IntroForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    loaded = form;
    form->show();
}

void ShowAbout() {
    UnloadSplash();
    intro.AboutMode = true;
    IntroForm form;
    loaded = &form;
    ExecModal(form);
    // Needed here as well: Escape, or a modal responder, can end the box without going through
    // Unload.
    intro.SplashShowing = false;
    loaded = nullptr;
}

void UnloadSplash() {
    // The closed form is deleted later; forget it now so that the next splash is a new form.
    if (loaded) loaded->close();
    loaded = nullptr;
    // Closing the form directly does not go through Unload, so the flag is cleared here.
    intro.SplashShowing = false;
}

void SetSplashProgress(const QString& text) {
    if (intro.SplashShowing && loaded) {
        loaded->Loading()->setText(text);
        // setText alone only schedules a paint; repaint draws the line at once, even while
        // start-up work keeps the event loop from running.
        loaded->Loading()->repaint();
    }
}
