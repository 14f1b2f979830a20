// The forum communicator's command-line, account and name rules.
#include <gtest/gtest.h>

#include "lobbyhost/lobbycode.h"

using namespace lobby;

TEST(LobbyCommandLine, CodeAndPortOnly) {
    const auto line = ParseCommandLine("TV54000");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->gamePort, 54000);
    EXPECT_STREQ(line->row.hostExtension, ".tvh");
    EXPECT_STREQ(line->row.reservedExtension, ".tvp");
    // A line is an exact upper-case game code and a port in plain digits, with nothing before,
    // between or after. The port runs from 1 to 65535, so 0 and 65536 are the nearest values
    // refused.
    for (const char* bad : {"", "TV", "XX54000", "tv54000", "TVabc", "TV54000 ", "TV-1", "TV0", "TV65536",
                            "TV123456", " TV54000"}) {
        EXPECT_FALSE(ParseCommandLine(bad)) << bad;
    }
}

TEST(LobbyCommandLine, EveryGameCodeHasItsOwnExtensions) {
    int rows = 0;
    for (const char* code : {"TV", "CR", "HT", "SP", "BR", "CB", "PN", "EU"}) {
        const auto row = FindGameCode(code);
        ASSERT_TRUE(row) << code;
        const std::string h = row->hostExtension, p = row->reservedExtension;
        // The two extensions differ only in their last letter, as in ".tvh" for an open host and
        // ".tvp" for a reserved one.
        EXPECT_EQ(h.size(), 4u);
        EXPECT_EQ(h.substr(0, 3), p.substr(0, 3));
        EXPECT_EQ(h.back(), 'h');
        EXPECT_EQ(p.back(), 'p');
        ++rows;
    }
    EXPECT_EQ(rows, 8);
}

TEST(LobbyAccount, SplitAtTheFirstSlashAndColons) {
    struct Case {
        const char* text;
        const char* host;
        const char* folder;
        const char* user;
        const char* password;
    };
    // The first slash ends the host, the next colon the folder and the one after it the user; the
    // rest is the password, so "pa:ss" keeps its colon. An account needs both colons: with one,
    // the text after it is dropped. User and password may each be empty.
    const Case cases[] = {
        {"ftp.example.net/games/forum:guest:pa:ss", "ftp.example.net", "games/forum", "guest", "pa:ss"},
        {"ftp.example.net:guest", "ftp.example.net", "", "", ""},  // one ":" only: no account
        {"ftp.example.net", "ftp.example.net", "", "", ""},
        {"ftp.example.net/forum", "ftp.example.net", "forum", "", ""},
        {"ftp.example.net/a/b:u:", "ftp.example.net", "a/b", "u", ""},
        {"ftp.example.net/forum::secret", "ftp.example.net", "forum", "", "secret"},
    };
    for (const auto& c : cases) {
        const ForumAccount a = SplitAccount(c.text);
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.folder, c.folder) << c.text;
        EXPECT_EQ(a.user, c.user) << c.text;
        EXPECT_EQ(a.password, c.password) << c.text;
    }
}

TEST(LobbyAccount, HostsThatCannotGoIntoAnAddress) {
    for (const char* good : {"ftp.example.net", "127.0.0.1", "forum-1.example.org"}) EXPECT_TRUE(IsForumHost(good));
    // In a URL "@" would turn the text before it into a user name, and "#" or "?" would cut the
    // host short. A leading dash or dot, spaces and line ends are refused as well.
    for (const char* bad : {"", "user@host", "host#x", "host?x", "-host", ".host", "ho st", "host\r\n"})
        EXPECT_FALSE(IsForumHost(bad)) << bad;
}

TEST(LobbyNames, AnnouncementPattern) {
    // Numbers joined by "d", then "c", a port of one to five digits, "X", the name and the
    // extension. Only the first "X" separates, so the name may hold more of them. Twenty
    // characters is the longest name: the one ending in "t" passes, and one letter more fails
    // below.
    for (const char* good : {"192d0d2d7c54001XAlpha.tvh", "10d0d0d1c1XA b-c_d.tvh", "1c54001XAbcdefghijklmnopqrst.tvh",
                             "10d0d0d1c54001X\xc3\x89lodie.tvh", "10d0d0d1c54001XNameXWithX.tvh",
                             "10d0d0d1c54001X\xe5\xa4\xaa\xe9\x83\x8e.tvh", "10d0d0d1c54001X\xd9\xa3.tvh"}) {
        EXPECT_TRUE(IsAnnouncementName(good, ".tvh")) << good;
    }
    // Path separators could lead out of the folder, and a line break would end one FTP command and
    // begin another. Malformed UTF-8 is refused too. Some literals are split in two because a hex
    // escape would otherwise swallow a following "e" or "b".
    for (const char* bad : {"readme.tvh", "192d0d2d7c54001XAlpha.tvp", "192d0d2d7c54001XAlpha", "../x.tvh",
                            "192d0d2d7c54001X../up.tvh", "192d0d2d7c54001Xa/b.tvh", "192d0d2d7c54001Xa\\b.tvh",
                            "192d0d2d7c54001X.tvh", "192.0.2.7c54001XAlpha.tvh", "192d0d2d7XAlpha.tvh",
                            "c54001XAlpha.tvh", "192d0d2d7c540011XAlpha.tvh", "192d0d2d7c54001XAbcdefghijklmnopqrstu.tvh",
                            "192d0d2d7c54001XA\x1b.tvh", "192d0d2d7c54001XA\r\nDELE x.tvh", "192d0d2d7c54001XA\xc3.tvh",
                            "192d0d2d7c54001XA\xc2\x85.tvh", "192d0d2d7c54001XA:b.tvh",
                            // beyond ASCII only letters and digits: no slash, dot, direction mark, space or sign
                            "192d0d2d7c54001XA\xe2\x88\x95up.tvh", "192d0d2d7c54001XA\xc2\xb7.tvh",
                            "192d0d2d7c54001XA\xe2\x80\xae" "evil.tvh", "192d0d2d7c54001XA\xc2\xa0" "b.tvh",
                            "192d0d2d7c54001X\xe2\x98\x83.tvh", "192d0d2d7c54001XA\xed\xa0\x80.tvh",
                            "192d0d2d7c54001XA\xc0\xaf.tvh"}) {
        EXPECT_FALSE(IsAnnouncementName(bad, ".tvh")) << bad;
    }
    // Only the extension changes, so the original name can be rebuilt from its twin.
    EXPECT_EQ(TwinName("192d0d2d7c54001XAlpha.tvh", ".tvp"), "192d0d2d7c54001XAlpha.tvp");
}
