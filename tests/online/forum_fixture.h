#pragma once
// The forum tests' set-up: the player, the address given to others, a free port for the local link, and the
// online window's log lines.
#include <QDir>
#include <gtest/gtest.h>

#include "online/addresses.h"
#include "online/commform.h"
#include "online/connectstate.h"
#include "online/forum.h"
#include "online/hostlist.h"
#include "online/locallink.h"
#include "shell/message.h"
#include "support/freeport.h"
#include "support/test_env.h"

class ForumFixture : public ::testing::Test {
protected:
    void SetUp() override {
        onlineSettings.OnlineName = QStringLiteral("Alpha");
        addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
        localLink.LinkPort = testports::FreePort();
        SetMessageResponder([this](const MessageRequest& r) {
            boxes.push_back(r);
            return 1;
        });
    }
    void TearDown() override {
        CloseCommForm();
        ResetLocalLink();
        connection.InternetCheck = nullptr;
    }
    bool BoxTitled(const QString& title) const {
        for (const auto& b : boxes)
            if (b.title == title) return true;
        return false;
    }
    std::vector<MessageRequest> boxes;
};

// The forum in a real shared folder of the test's home.
class SharedFolderForum : public ForumFixture {
protected:
    void SetUp() override {
        ForumFixture::SetUp();
        folder = testenv::Home() + "/shared-forum";
        QDir().mkpath(folder);
        onlineSettings.OnlinePrivate = true;
        onlineSettings.PrivateServer = folder;
    }
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString folder;
};
