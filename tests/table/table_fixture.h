#pragma once
// The real main window with fixed metrics (caption 19, menu 19, frame 4), sized by its outer frame, and the
// table modules' state fresh for each test.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>

#include "game/ai/autoplay.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/players.h"
#include "online/link.h"
#include "platform/metrics.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/icons.h"
#include "shell/message.h"
#include "table/background.h"
#include "table/cards/carddisp.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "table/cards/handdisplay.h"

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseFixedMetrics(true);
        layout = {};
        statusbar = {};
        statusField = {};
        background = {};
        game = {};
        autoPlay = {};
        onlineLink = {};
        cardsize = {};
        prefs = DefaultPrefs();
        prefs.TableEffect = 0;
        prefs.MatEffect = 0;
        prefs.EnableToolbar = false;  // no room for a toolbar (the toolbar's tests give it its room)
        players.PlayerName = QStringLiteral("alice");
        form = std::make_unique<MainForm>();
        form->picStatusBar->resize(100, 21);  // the bar's design height
        for (PictureBox* banner : form->picBanner) banner->resize(120, 28);
        MoveMainWindow(0, 0, 800, 600);
        Cards(72);  // as start-up does: the bounds of the first card size, then the layout
    }
    void TearDown() override {
        form.reset();
        SetMessageResponder(nullptr);
    }
    // The window's outer size in pixels, then the table laid out for it.
    void Size(int width, int height) {
        MoveMainWindow(0, 0, width, height);
        AdjustTableLayout();
    }
    // Switches the card size as the card-image load does: the new size, then the bounds for the two steps.
    void Cards(int size) {
        const int old = CardSizeCode(layout.CardSize);
        layout.CardSize = size;
        CheckCardBounds(CardSizeCode(size), old);
    }
    // A picture whose every pixel tells its place, written where the preferences can name it.
    static QString Pattern(const QString& name, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + 3 * y) % 256));
        const QString path = QDir::homePath() + QLatin1Char('/') + name;
        img.save(path, "PNG");
        return path;
    }
    static QRgb PatternAt(int x, int y, int w, int h) {
        const int px = ((x % w) + w) % w, py = ((y % h) + h) % h;
        return qRgb(px * 7 % 256, py * 11 % 256, (px + 3 * py) % 256);
    }
    std::unique_ptr<MainForm> form;
};
