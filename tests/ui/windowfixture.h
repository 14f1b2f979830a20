#pragma once
// The real main window with its table boxes laid out and shown, and mouse events sent to its controls.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "game/ai/autoplay.h"
#include "game/ai/helpasst.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/link.h"
#include "platform/errors.h"
#include "platform/picturebox.h"
#include "prefs/dialog/config.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/pointers.h"
#include "shell/tray.h"
#include "table/cards/carddisp.h"
#include "table/images/animation.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"
#include "ui/tableinput.h"
#include "table/cards/handdisplay.h"

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral("; ")).toStdString() << '}'; }

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared test main puts every module's state back before each test.
        ClearUnhandledErrors();
        // A modal form (the preferences window) closes at once unless a test takes it.
        SetModalResponder([](QDialog&) {});
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return 1;
        });
        // The pointer rests away from every window, and what the window system still holds of a test before
        // (a pointer it moved over its window) goes before this window is there to receive it.
        QCursor::setPos(-5000, -5000);
        QCoreApplication::processEvents();
        window = std::make_unique<MainForm>();
        window->resize(800, 600);
        // A table as the layout would place it: the mat under the stock, the pile and the melds.
        Place(window->Table, 100, 100, 500, 300);
        Place(window->DeckBox, 110, 110, 71, 96);
        Place(window->DiscardArea, 200, 110, 200, 96);
        Place(window->MeldArea, 110, 220, 480, 170);
        Place(window->PlayerArea, 50, 420, 700, 110);
        Place(window->OpponentArea, 50, 0, 700, 96);
        window->picStatusBar->setGeometry(0, 560, 800, 27);
        window->show();
    }
    void TearDown() override {
        window.reset();
        SetMessageResponder({});
    }
    static void Place(PictureBox* box, int x, int y, int w, int h) {
        box->setGeometry(x, y, w, h);
        box->setEnabled(true);
        box->show();
    }

    // Mouse events as the window system delivers them (buttons: the one pressed or released; held: during it).
    static void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, double x, double y,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPointF p(x, y);
        QMouseEvent e(type, p, w->mapToGlobal(p), button, held, mods);
        QApplication::sendEvent(w, &e);
    }
    static void Press(QWidget* w, Qt::MouseButton b, double x = 10, double y = 10,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(w, QEvent::MouseButtonPress, b, b, x, y, mods);
    }
    static void Release(QWidget* w, Qt::MouseButton b, double x = 10, double y = 10) {
        Send(w, QEvent::MouseButtonRelease, b, Qt::NoButton, x, y);
    }
    static void Move(QWidget* w, Qt::MouseButtons held, double x, double y) {
        Send(w, QEvent::MouseMove, Qt::NoButton, held, x, y);
    }
    static void Click(QWidget* w, Qt::MouseButton b, double x = 10, double y = 10) {
        Press(w, b, x, y);
        Release(w, b, x, y);
    }
    // Press, release, double-click and its release, as a double-click arrives.
    static void DoubleClick(QWidget* w, Qt::MouseButton b, double x = 10, double y = 10) {
        Click(w, b, x, y);
        Send(w, QEvent::MouseButtonDblClick, b, b, x, y);
        Release(w, b, x, y);
    }

    // The recorded calls whose text starts with the name.
    QStringList Calls(const QString& name) const {
        QStringList out;
        for (const QString& c : mouseAct.calls)
            if (c.startsWith(name + QLatin1Char(' '))) out.append(c);
        return out;
    }

    std::unique_ptr<MainForm> window;
    std::vector<MessageRequest> boxes;
};
