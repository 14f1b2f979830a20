#pragma once
// The real main window with its menus, and the module states the menus read, fresh for each test. Boxes are
// answered by the responder (the answer and the requests seen are kept).
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/autoplay.h"
#include "game/ai/helpasst.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "game/session.h"
#include "game/turnfiles.h"
#include "game/undo.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/link.h"
#include "platform/errors.h"
#include "prefs/dialog/config.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/tray.h"
#include "table/cards/carddisp.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menuhandlers.h"
#include "ui/menus.h"
#include "ui/menutree.h"
#include "ui/tableinput.h"

inline QString Q(const char* text) { return QString::fromUtf8(text); }
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = {};
        prefs = {};
        menus = {};
        tableInput = {};
        autoPlay = {};
        onlineLink = {};
        general.InDoEvents = false;
        shell = {};
        session = {};
        sound = {};
        speech = {};
        music = {};
        hints = {};
        undo = {};
        statusbar = {};
        statusField = {};
        carddisp = {};
        config = {};
        turnfiles = {};
        players = {};
        ClearUnhandledErrors();
        boxes.clear();
        answer = 1;
        // A modal form (the preferences window) closes at once unless a test takes it.
        SetModalResponder([](QDialog&) {});
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return answer;
        });
        form = std::make_unique<MainForm>();
    }
    void TearDown() override {
        form.reset();
        SetMessageResponder({});
    }

    // Opens a menu as the user does (its opening handler runs) and closes it again.
    void Open(const char* menu) {
        QMenu* m = MenuOf(Q(menu));
        ASSERT_NE(m, nullptr) << menu;
        emit m->aboutToShow();
    }
    // Picks an item as the user does.
    void Pick(const QString& item) {
        QAction* a = MenuItem(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    void Pick(const char* item) { Pick(Q(item)); }
    // Opens the item's menu first (which takes the busy snapshot of the moment), then picks the item.
    void Choose(const char* item) {
        for (QMenu* m : form->findChildren<QMenu*>())
            if (m->actions().contains(MenuItem(Q(item)))) emit m->aboutToShow();
        Pick(item);
    }

    std::unique_ptr<MainForm> form;
    std::vector<MessageRequest> boxes;
    int answer = 1;
};
