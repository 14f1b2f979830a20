#pragma once
// A start of the real window as Main makes it, in the test's own home: the boxes it asked answered and kept, the
// first start's forms left without a choice, the next launch in the same home with the memory started afresh.
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "shell/general.h"
#include "shell/message.h"
#include "shell/programstate.h"
#include "shell/startup.h"
#include "shell/startupstate.h"
#include "support/test_env.h"
#include "ui/mainwindow.h"

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUnhandledErrors();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            if (answer) return answer(r);
            // The first start's welcome is skipped: the tutorial it offers is tested on its own.
            return r.captions.value(1) == QStringLiteral("Tutorial") ? 1 : r.defaultButton;
        });
        // The first start's "Rename" opens the selection form: left without a choice.
        SetModalResponder([](QDialog&) {});
    }
    void TearDown() override {
        window.reset();
        CloseMutex();
        SetModalResponder({});
        SetMessageResponder(nullptr);
    }

    // A launch as Main makes it: the window, its start-up timer, the load, then the first tick.
    void Launch() {
        window = std::make_unique<MainForm>();
        QObject::connect(window->Timer2, &QTimer::timeout, window.get(), [] { Timer2_Timer(); });
        Form_Load();
        logDuringStart = StartupLogLines();
        if (shell.ProgramEnded) return;
        QElapsedTimer clock;
        clock.start();
        while (!shell.StartupComplete && !shell.ProgramEnded && clock.elapsed() < testenv::Deadline()) WaitAMoment(5);
    }
    // The next launch in the same home: the process's memory starts afresh, the files stay.
    void Relaunch() {
        window.reset();
        CloseMutex();
        ResetProgramState();
        boxes.clear();
        Launch();
    }
    bool BoxTitled(const QString& title) const {
        for (const MessageRequest& r : boxes)
            if (r.title == title) return true;
        return false;
    }

    std::unique_ptr<MainForm> window;
    std::vector<MessageRequest> boxes;
    std::function<int(const MessageRequest&)> answer;
    QStringList logDuringStart;
};
