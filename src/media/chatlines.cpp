/*
 * Turns a topic number into a line of text for the game to speak. GetRandomText looks up how many
 * varied wordings the topic has, lets GetRandomSpeechCode pick one and has Wording build the text
 * from the round, the game, the player's name and the emphasis marks of the current engine. The
 * codes given last are kept per slot in chatLines, which is how repeats are avoided. Callers must
 * fill sound.ChatPointsText or sound.ChatInsert before asking for a topic that uses them;
 * GetRandomText empties the points text afterwards but leaves the insert alone.
 */
#include "media/chatlines.h"

#include <cmath>

#include "game/gamestate.h"
#include "game/scoring/playersstate.h"
#include "media/soundstate.h"
#include "media/speech.h"
#include "platform/errors.h"
#include "shell/general.h"
#include "shell/random.h"

ChatLinesState chatLines;

namespace {

// A number of a wording with the blank of its sign place before it.
QString Num(int n) { return QStringLiteral(" ") + QString::number(n); }

struct Marks {
    QString open, close;
};

// Chooses the marks for the kind EmphasisKind reports. The engineSapi4 mark stands alone before
// the word, so close stays empty there, while engineSapi5 wraps the word in an opening and a
// closing tag. With any other kind both are empty and the wordings come out as plain text.
Marks MarksOf(int engine) {
    switch (engine) {
    case engineSapi4: return {QStringLiteral("\\emp\\"), {}};
    case engineSapi5: return {QStringLiteral("<emph>"), QStringLiteral("</emph>")};
    default: return {};
    }
}

// The count of varied wordings of a topic; 0 for a topic without wordings.
int CountOf(int topic) {
    // The counts leave out code 0, the fixed wording: topic 1 has 5 for cases 101 to 105, and case
    // 100 is extra. A count must match the cases in Wording, since one too high could pick a code
    // without a case and give an empty text, and one too low would leave a wording unused. None is
    // 1, because GetRandomSpeechCode needs a second code to change to.
    switch (topic) {
    case 1: case 23: case 10: case 20: return 5;
    case 2: case 12: return 7;
    case 4: case 5: case 16: case 17: case 19: case 24: return 4;
    case 11: return 10;
    case 111: return 8;
    case 40: return 2;
    case 3: case 7: case 8: case 13: case 14: case 15: case 18: case 21: case 22:
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: return 3;
    default: return 0;
    }
}

// Builds the text for one topic and code. E and e are the opening and closing marks for stressed
// words; when they are empty, the same expressions give unmarked text. A pair without a case gives
// an empty string.
QString Wording(int topic, int code, const Marks& m) {
    const QString& E = m.open;
    const QString& e = m.close;
    // Names from outside carry no markup of the engine.
    const QString name = SpeechEscape(players.PlayerName);
    const QString product = QStringLiteral("Ruz Ivize");
    // Decides between playing and taking in cases 1803, 1903 and 1904: with PlayerHeld at 11 the
    // first move is to play a card, otherwise to take one.
    const bool eleven = game.PlayerHeld == 11;
    // Topic and code share one key: topic 4 with code 2 is 402, and topic 111 with code 4 is
    // 11104. Codes stay below 100, so two topics cannot meet on the same key.
    switch (topic * 100 + code) {
    case 100: return QStringLiteral("Welcome");
    case 101: return QStringLiteral("Welcome to ") + product;
    case 102: return QStringLiteral("This is ") + product;
    case 103: return QStringLiteral("Playing ") + product;
    case 104: return QStringLiteral("Let's play ") + product;
    case 105: return QStringLiteral("Starting ") + product;

    case 200: return QStringLiteral("Hello");
    case 201: return QStringLiteral("Hello ") + name;
    case 202: return QStringLiteral("Hi ") + name;
    case 203: return QStringLiteral("Greetings ") + name;
    case 204: return TimeOfDay(1) + name;
    case 205: return QStringLiteral("Get ready ") + name;
    case 206: return QStringLiteral("Good luck ") + name;
    case 207: return name + QStringLiteral(" let's play.");

    case 300: return QStringLiteral("Press deal");
    case 301: return QStringLiteral("Press button to start");
    case 302: return QStringLiteral("Press deal button");
    case 303: return QStringLiteral("Ready to start");

    case 400: return QStringLiteral("My round");
    case 401: return QStringLiteral("Round ") + Num(game.RoundNo) + QStringLiteral(" to ") + E + "me" + e;
    case 402: return QStringLiteral("I win round ") + Num(game.RoundNo);
    case 403: return QStringLiteral("Round ") + Num(game.RoundNo) + QStringLiteral(" is ") + E + "mine" + e;
    case 404: return QStringLiteral("You lose round ") + Num(game.RoundNo);

    case 500: return QStringLiteral("Your round ");
    case 501: return QStringLiteral("Round ") + Num(game.RoundNo) + QStringLiteral(" to ") + E + "you" + e;
    case 502: return E + QStringLiteral("You ") + e + QStringLiteral("win round ") + Num(game.RoundNo);
    case 503: return QStringLiteral("Round ") + Num(game.RoundNo) + QStringLiteral(" is yours");
    case 504: return QStringLiteral("Your opponent lost round ") + Num(game.RoundNo);

    case 700: return QStringLiteral("My game");
    case 701:
        // Of topic 7's wordings this one alone uses the points text, so the points are spoken on
        // some draws and not on others.
        return E + QStringLiteral("I ") + e + QStringLiteral("won game ") + Num(game.GameNo) + QStringLiteral(" by ") +
               sound.ChatPointsText;
    case 702: return E + QStringLiteral("I ") + e + QStringLiteral("won game ") + Num(game.GameNo);
    case 703: return QStringLiteral("Game ") + Num(game.GameNo) + QStringLiteral(" is ") + E + "mine" + e;

    case 800: return QStringLiteral("Your game ");
    case 801: return QStringLiteral("You won game ") + Num(game.GameNo) + QStringLiteral(" by ") + sound.ChatPointsText;
    case 802: return QStringLiteral("You won game ") + Num(game.GameNo);
    case 803: return QStringLiteral("Game ") + Num(game.GameNo) + QStringLiteral(" is yours");

    case 1000: return QStringLiteral("Another?");
    case 1001: return QStringLiteral("Play another?");
    case 1002: return QStringLiteral("Another game?");
    // Plain QString::number here, without Num's extra blank: after game 3 this asks for game 4.
    case 1003: return QStringLiteral("Continue to game ") + QString::number(game.GameNo + 1) + QStringLiteral("?");
    case 1004: return QStringLiteral("Should we continue?");
    case 1005: return QStringLiteral("Do you want to go on?");

    case 1100: case 11100: return QStringLiteral("Sure?");
    case 1101: case 11101: return QStringLiteral("Are you sure?");
    case 1102: case 11102: return QStringLiteral("Please confirm");
    case 1103: case 11103: return QStringLiteral("Is this OK?");
    case 1104: return QStringLiteral("May I carry on?");
    case 1105: return QStringLiteral("Shall we carry on?");
    case 1106: return QStringLiteral("OK to carry on?");
    case 1107: return QStringLiteral("Should I continue?");
    case 1108: return QStringLiteral("Is this alright?");
    case 1109: return QStringLiteral("OK to continue?");
    case 1110: return QStringLiteral("Alright to proceed?");
    case 11104: return QStringLiteral("OK to finish?");
    case 11105: return QStringLiteral("Are we done?");
    case 11106: return QStringLiteral("Are we finished?");
    case 11107: return QStringLiteral("Is this alright?");
    case 11108: return QStringLiteral("Alright to finish?");

    case 1200: return QStringLiteral("Take care");
    case 1201: return QStringLiteral("Take care ") + name;
    case 1202: return TimeOfDay(2) + name;
    case 1203: return QStringLiteral("See you later ") + name;
    case 1204: return QStringLiteral("So long ") + name;
    case 1205: return QStringLiteral("Goodbye ") + name;
    case 1206: return E + QStringLiteral("Bye ") + e + QStringLiteral(" for now ") + name;
    case 1207: return QStringLiteral("Let's meet again soon ") + name;

    case 1300: return QStringLiteral("Cut");
    case 1301: return QStringLiteral("Cut for deal");
    case 1302: return QStringLiteral("Cut the cards");
    case 1303: return QStringLiteral("Please cut");

    case 1400: return QStringLiteral("Cut");
    case 1401: return QStringLiteral("Cut again");
    case 1402: return QStringLiteral("Once more");
    case 1403: return QStringLiteral("Recut the cards");

    case 1500: return QStringLiteral("Tied");
    case 1501: return QStringLiteral("Tied cut");
    case 1502: return QStringLiteral("Both the same");
    case 1503: return QStringLiteral("No winner");

    case 1600: return QStringLiteral("Mine");
    case 1601: return QStringLiteral("My deal");
    case 1602: return QStringLiteral("Me to deal");
    case 1603: return E + QStringLiteral("I ") + e + QStringLiteral("am dealing");
    case 1604: return E + QStringLiteral("I ") + e + QStringLiteral("deal this");

    case 1700: return QStringLiteral("Yours");
    case 1701: return QStringLiteral("Your deal");
    case 1702: return QStringLiteral("You to deal");
    case 1703: return E + QStringLiteral("You ") + e + QStringLiteral("are ") + QStringLiteral("dealing");
    case 1704: return E + QStringLiteral("You ") + e + QStringLiteral("deal ") + E + "this" + e;

    case 1800: return E + QStringLiteral("I ") + e + QStringLiteral("start");
    // The insert ends this sentence but opens the next one, so its text has to read well in both
    // places; 1901 and 1902 use it the same way.
    case 1801: return E + QStringLiteral("I ") + e + QStringLiteral("start ") + sound.ChatInsert;
    case 1802: return sound.ChatInsert + QStringLiteral(", I go first");
    case 1803: return E + QStringLiteral("I ") + e + (eleven ? QStringLiteral("play first") : QStringLiteral("take first"));

    case 1900: return QStringLiteral("You start");
    case 1901: return E + QStringLiteral("You ") + e + QStringLiteral("start ") + sound.ChatInsert;
    case 1902:
        return sound.ChatInsert + QStringLiteral(", ") + E + QStringLiteral("You ") + e + QStringLiteral("go ") + E +
               "first" + e;
    case 1903:
        return E + QStringLiteral("You ") + e + (eleven ? QStringLiteral("play first") : QStringLiteral("take first"));
    case 1904: return E + (eleven ? QStringLiteral("Play your first card") : QStringLiteral("Take your first card"));

    case 2000: return QStringLiteral("Hint");
    case 2001: return QStringLiteral("I would do this");
    case 2002: return QStringLiteral("My suggestion is this");
    case 2003: return E + QStringLiteral("This ") + e + QStringLiteral("might be ") + E + "good" + e;
    case 2004: return QStringLiteral("How about this?");
    case 2005: return E + QStringLiteral("This ") + e + QStringLiteral("is what ") + E + "I'd " + e + "do";

    case 2100: return QStringLiteral("Continuing");
    case 2101: return QStringLiteral("And then this");
    case 2102: return QStringLiteral("Now you could do this");
    case 2103: return QStringLiteral("And follow with this");

    case 2200: return QStringLiteral("Hello again");
    case 2201: return QStringLiteral("Hello again") + QStringLiteral(" ") + name;
    case 2202: return QStringLiteral("Let us continue ") + name;
    case 2203: return QStringLiteral("Good luck ") + name;

    case 2300: return QStringLiteral("Goodbye");
    case 2301: return QStringLiteral("Come back soon");
    case 2302: return QStringLiteral("Until next time");
    case 2303: return QStringLiteral("We're always open");
    case 2304: return QStringLiteral("See you again");
    case 2305: return QStringLiteral("Drop by any time");

    case 2400: return QStringLiteral("Resuming");
    case 2401: return QStringLiteral("Continue your game");
    case 2402: return QStringLiteral("Resuming your game");
    case 2403: return QStringLiteral("Your game is restored");
    case 2404: return QStringLiteral("Resuming where you left off");

    case 4000: return QStringLiteral("Want discard?");
    case 4001: return QStringLiteral("Do you want the discard?");
    case 4002: return QStringLiteral("Would you like the discard?");

    case 4100: return QStringLiteral("Jin");
    case 4101: return QStringLiteral("My jin");
    case 4102: return QStringLiteral("I played a Jin");
    case 4103: return QStringLiteral("That's jin");

    case 4200: return QStringLiteral("<none>");
    case 4201: return QStringLiteral("Lay down your cards");
    case 4202: return QStringLiteral("Play your melds");
    case 4203: return QStringLiteral("Meld your cards");

    case 4300: return QStringLiteral("Jin");
    case 4301: return QStringLiteral("Your jin");
    case 4302: return QStringLiteral("You played a Jin");
    case 4303: return QStringLiteral("That's jin");

    case 4400: return QStringLiteral("Undercut");
    case 4401: return QStringLiteral("I undercut you ") + name;
    case 4402: return QStringLiteral("My undercut");
    case 4403: return QStringLiteral("I undercut you");

    case 4500: return QStringLiteral("Jin off");
    case 4501: return QStringLiteral("I jinned off");
    case 4502: return QStringLiteral("Bad luck ") + name;
    case 4503: return QStringLiteral("My jin off");

    case 4600: return QStringLiteral("Undercut");
    case 4601: return QStringLiteral("You undercut me");
    case 4602: return QStringLiteral("Undercut, well done");
    case 4603: return QStringLiteral("Your undercut");

    case 4700: return QStringLiteral("Jin off");
    case 4701: return QStringLiteral("You jinned off");
    case 4702: return QStringLiteral("Jin off, well done");
    case 4703: return QStringLiteral("Well done ") + name;
    default: return {};
    }
}

}  // namespace

// Builds the wording before it empties the points text, since cases 701 and 801 read that text.
// With topic 4, code 2 and round 3 the result is the text of case 402 plus the closing blank.
QString GetRandomText(int topic) {
    return Guard("Chatlines:GetRandomText", [&]() -> QString {
        const Marks marks = MarksOf(EmphasisKind());
        QString wording;
        if (const int count = CountOf(topic)) {
            // Topic 111 lies outside the 0 to 60 of LastSpeechCode, so it borrows slot 11. The two
            // topics then also avoid each other's last code: after code 2 from topic 11, topic 111
            // will not give 2 next.
            const int slot = topic == 111 ? 11 : topic;
            wording = Wording(topic, GetRandomSpeechCode(slot, count), marks);
        }
        const QString result = wording + QStringLiteral(" ");
        sound.ChatPointsText.clear();
        return result;
    }, topic);
}

// Draws codes until one differs from the last one given for the slot. count must be at least 2:
// with 1, a second call would find no other code and the loop would not end. A slot without a code
// yet holds 0, which no draw gives, so the first call takes whatever comes.
int GetRandomSpeechCode(int slot, int count) {
    return Guard("Chatlines:GetRandomSpeechCode", [&]() -> int {
        // Other modes return before the slot is touched, so the code remembered from mode 2 still
        // counts when that mode comes back.
        if (SpeechMode() != 2) return 0;
        int& last = chatLines.LastSpeechCode(slot);
        for (;;) {
            RandomizeFromClock();
            // With count 5, a Rnd of 0.5 gives int(2.5) + 1 = 3; the added 1 keeps the result off
            // 0, the code of the fixed wording.
            const int code = int(count * Rnd()) + 1;
            if (code != last) {
                last = code;
                return code;
            }
            GoDoEvents();
        }
    }, slot, count);
}

// Turns the clock's seconds into an hour and picks a phrase by fixed limits. Mode 1 changes at 12
// and 18, the farewells at 16 and 20, so at 17 the greeting is for the afternoon and the farewell
// already for the evening. Hours just after midnight count as morning for the greeting and as day
// for the farewell.
QString TimeOfDay(int mode) {
    return Guard("Chatlines:TimeOfDay", [&]() -> QString {
        // 45000 seconds give 12.5, so hour 12 and the afternoon greeting; the remainder by 24
        // turns a full 86400 into hour 0.
        const int h = int(std::floor(SeedClockNow() / 3600.0)) % 24;
        if (mode == 1) {
            if (h < 12) return QStringLiteral("Good morning ");
            if (h < 18) return QStringLiteral("Good afternoon ");
            return QStringLiteral("Good evening ");
        }
        if (h < 16) return QStringLiteral("Have a nice day ");
        if (h < 20) return QStringLiteral("Have a pleasant evening ");
        return QStringLiteral("Goodnight ");
    }, mode);
}
