// Address discovery: this machine's address from its interfaces, the public one from the address page on a real
// HTTP server of the test's own, its three-minute cache on the program clock, and pages that lie, hang or flood.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>

#include "online/addresses.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "shell/general.h"
#include "support/httpserver.h"

namespace {
// Each test gets a server of its own, named in the registry as the address page, and a fixed local
// address, so the results don't depend on the machine's network. The tests work on the program's
// global addresses object.
struct Addresses : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.Running());
        addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
        addresses.PageTimeoutMs = 800;
        RegistryWrite(QStringLiteral("Rev Orari"), QStringLiteral("PublicAddressPage"), server.Url() + "/ip.html");
    }
    // The cache test's clock reads a local variable of that test, so it must not stay set for
    // whatever asks the time next.
    void TearDown() override { SetMsClock({}); }
    void Page(const QByteArray& body) { server.Put(QStringLiteral("ip.html"), body); }
    int Fetches() const {
        int n = 0;
        // Counts only requests for this page in the server's log, which shows whether an answer
        // came from the cache or from a new fetch.
        for (const QString& r : server.Requests()) n += r == QLatin1String("GET ip.html") ? 1 : 0;
        return n;
    }
    LocalHttpServer server;
};
}  // namespace

TEST_F(Addresses, ThePagesAddressIsPublishedBehindARouter) {
    Page("<html><script>\nvar ip = '203.0.113.9';\n</script></html>");
    GetIPAddresses();
    EXPECT_EQ(addresses.LocalIPAddress, "192.0.2.7");
    EXPECT_EQ(addresses.PublicIPAddress, "203.0.113.9");
    // The two addresses differ, so both are kept and the public one is published.
    EXPECT_FALSE(addresses.SingleIPAddress);
    EXPECT_EQ(addresses.PublishedIPAddress, "203.0.113.9");
}

TEST_F(Addresses, APublicAddressEqualToTheLocalOneShowsOneAddress) {
    Page("var ip = '192.0.2.7'");
    GetIPAddresses();
    EXPECT_TRUE(addresses.SingleIPAddress);
    EXPECT_EQ(addresses.PublishedIPAddress, "192.0.2.7");
}

TEST_F(Addresses, ThePageIsFetchedAtMostOnceInThreeMinutesOnTheProgramClock) {
    Page("var ip = '203.0.113.9'");
    qint64 now = 5000;
    SetMsClock([&] { return now; });
    GetIPAddresses();
    // The cache still holds at exactly 180000 ms: fetched at 5000, it answers at 185000 and is
    // stale at 185001.
    now += 180000;
    GetIPAddresses();
    EXPECT_EQ(Fetches(), 1);
    // The page changes only after the cached answer was checked, so the new address below proves a
    // second reading and not just a second request.
    Page("var ip = '203.0.113.10'");
    now += 1;
    GetIPAddresses();
    EXPECT_EQ(Fetches(), 2);
    EXPECT_EQ(addresses.PublishedIPAddress, "203.0.113.10");
}

TEST_F(Addresses, WithoutANetworkThePageIsNeverAskedAndTheLocalAddressIsPublished) {
    Page("var ip = '203.0.113.9'");
    // A loopback address stands for a machine without a network. "X" is then the mark for no
    // public address.
    addresses.LocalAddressStandIn = QStringLiteral("127.0.0.1");
    GetIPAddresses();
    EXPECT_EQ(Fetches(), 0);
    EXPECT_EQ(addresses.PublicIPAddress, "X");
    EXPECT_EQ(addresses.PublishedIPAddress, "127.0.0.1");
    // Nor with no page named.
    addresses = {};
    addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
    RegistryWrite(QStringLiteral("Rev Orari"), QStringLiteral("PublicAddressPage"), QString());
    GetIPAddresses();
    EXPECT_EQ(Fetches(), 0);
    EXPECT_EQ(addresses.PublishedIPAddress, "192.0.2.7");
}

TEST_F(Addresses, APageThatLiesHangsOrFloodsGivesNoPublicAddressAndEndsInTime) {
    struct Case {
        const char* what;
        QByteArray body;
        const char* rule;
    };
    QByteArray huge(2 * 1024 * 1024, 'a');
    // A well-formed address stands behind 2 MiB of filler, so a reader that took in the whole page
    // would publish it and fail the case.
    huge += "var ip = '203.0.113.9'";
    QByteArray garbage;
    // 37 is odd, so the steps pass through all 256 byte values before repeating, 16 times in 4096
    // bytes: 11, 48, 85 and so on. The bytes are the same in each run.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 37 + 11) % 256);
    const Case cases[] = {
        {"no marker", "ip = '203.0.113.9'", nullptr},
        {"no closing apostrophe", "var ip = '203.0.113.9", nullptr},
        {"no address", "var ip = 'not.an.address'", nullptr},
        {"an address and more", "var ip = '203.0.113.9/../x'", nullptr},
        {"a path", "var ip = '../../etc'", nullptr},
        {"garbage", garbage, nullptr},
        {"huge", huge, nullptr},
        {"hangs", "var ip = '203.0.113.9'", "stall ip.html 4"},
        {"dropped", "var ip = '203.0.113.9'", "drop ip.html 4"},
    };
    for (const Case& c : cases) {
        addresses = {};
        addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
        addresses.PageTimeoutMs = 800;
        Page(c.body);
        if (c.rule) server.Rule(QString::fromLatin1(c.rule));
        QElapsedTimer took;
        took.start();
        GetIPAddresses();
        // Far above the 800 ms page timeout, so a slow machine passes but a call that waits on a
        // stalled page without end does not.
        EXPECT_LT(took.elapsed(), 10000) << c.what;
        EXPECT_EQ(addresses.PublicIPAddress, "X") << c.what;
        // With no public address the local one counts as the only one and is published.
        EXPECT_TRUE(addresses.SingleIPAddress) << c.what;
        EXPECT_EQ(addresses.PublishedIPAddress, "192.0.2.7") << c.what;
    }
    // A missing page too.
    addresses = {};
    addresses.LocalAddressStandIn = QStringLiteral("192.0.2.7");
    RegistryWrite(QStringLiteral("Rev Orari"), QStringLiteral("PublicAddressPage"), server.Url() + "/none.html");
    GetIPAddresses();
    EXPECT_EQ(addresses.PublishedIPAddress, "192.0.2.7");
    // Covers the cases above as well: a bad page is an expected outcome and must leave no
    // unhandled error behind.
    EXPECT_TRUE(UnhandledErrors().empty());
}

TEST_F(Addresses, TheLocalAddressIsAnInterfacesNeverTheHostNamesLoopback) {
    addresses.LocalAddressStandIn.clear();
    RegistryWrite(QStringLiteral("Rev Orari"), QStringLiteral("PublicAddressPage"), QString());
    GetIPAddresses();
    const QHostAddress local(addresses.LocalIPAddress);
    bool anyOther = false;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        anyOther = anyOther || (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback());
    // What is right depends on the machine: with an IPv4 address beyond loopback one of the
    // interfaces' own must be chosen, and otherwise loopback is the answer.
    if (anyOther) {
        EXPECT_FALSE(local.isLoopback()) << addresses.LocalIPAddress.toStdString();
        EXPECT_TRUE(QNetworkInterface::allAddresses().contains(local));
    } else {
        EXPECT_EQ(addresses.LocalIPAddress, "127.0.0.1");
    }
    // Some Linux systems map the host name to this address in their hosts file, so looking up the
    // name would give it.
    EXPECT_NE(addresses.LocalIPAddress, "127.0.1.1");
}

TEST_F(Addresses, NamesAndDottedAddresses) {
    EXPECT_EQ(WS_AddrToIP("192.0.2.44"), "192.0.2.44");
    EXPECT_EQ(WS_AddrToIP(" localhost "), "127.0.0.1");
    // A name that cannot be resolved gives the all-ones address in place of an error, and so does
    // an empty one. Blanks around a name, as in the line before, are ignored.
    EXPECT_EQ(WS_AddrToIP("no such name!"), "255.255.255.255");
    EXPECT_EQ(WS_AddrToIP(""), "255.255.255.255");
    EXPECT_FALSE(WS_GetLocalHostName().isEmpty());
}
