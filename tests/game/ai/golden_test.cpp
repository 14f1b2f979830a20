// The computer's decisions on fixed positions, replayed against a recorded file: whole rounds are played from
// seeded deals at every level, and each turn of either side is one position whose decisions (the take, the
// plan, the knock, the discard, the player's deadwood count and the role of each card) must match exactly.
// Each position holds the whole table before the turn, so a take, meld, knock or discard that differs shows in
// the position itself or in the next one.
// TAVOLINE_RECORD_GOLDEN=1 writes the file anew instead (only when a change of decisions is meant).
#include "ai_support.h"

#include <QByteArray>
#include <QFile>

#include "game/ai/hints.h"
#include "game/ai/playersidestate.h"
#include "game/cardctrl.h"
#include "game/endroundstate.h"
#include "game/gamectrl.h"
#include "game/scoring/scoringstate.h"
#include "game/undostate.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPositionsPerLevel = 10000;

std::string StepsText(const ScenarioSteps& steps, int length) {
    std::string out;
    for (int i = 1; i <= length && i <= 25; ++i) {
        const ScenarioStep& s = steps[i];
        if (s.Kind == stepEmpty) continue;
        out += std::to_string(s.Kind) + ":";
        if (i == 1) {
            out += std::to_string(s.Cards[1]);  // the take: the pile position or the take-made mark
        } else {
            for (int k = 1; k <= s.Count && k <= 5; ++k) out += fx::Name(s.Cards[k] / 10 * 10) + ",";
            if (s.Kind == stepLayOff) out += ">" + fx::Name(s.Target / 10 * 10);
            if (s.Kind >= stepNewSet && s.Kind <= stepLayOff) out += "=" + std::to_string(s.Value);
        }
        out += " ";
    }
    return out;
}

std::string RolesText() {
    std::string out;
    for (int i = 1; i <= playerSide.DeadwoodListCount; ++i) out += std::to_string(playerSide.DeadwoodList[i]) + " ";
    return out;
}

std::string TableText() {
    return fx::PlayerHandText() + " / " + fx::OppHandText() + " / " + fx::PileText() + " / " + fx::MeldsText() +
           " / k" + std::to_string(game.Knocker) + " dw" + std::to_string(game.DeadwoodValue) + " s" +
           std::to_string(game.PlayStatus);
}

std::uint32_t Fnv(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

struct Recorder {
    int skill = 0;
    double seed = 0;
    std::vector<std::string> lines;  // only the positions' descriptions of the current level
    std::vector<std::uint32_t> hashes;
    std::string playerPlan;  // the player's plan, kept before the computer's turn plans over it

    std::string Where() const {
        return "seed " + std::to_string(static_cast<long long>(seed)) + " game " + std::to_string(game.GameNo) +
               " round " + std::to_string(game.RoundNo) + " turn " + std::to_string(game.TurnNo);
    }
    void Add(const std::string& line) {
        lines.push_back(Where() + " | " + line);
        hashes.push_back(Fnv(line) & 0xFFFFFFu);
    }
};

Recorder rec;

// The computer's turn as a position: the table before, then its plan, knock, discard and the table after.
void RecordedOpponentTurn() {
    rec.playerPlan = StepsText(autoPlay.PreferredScenario, autoPlay.PreferredScenario[1].Count);
    const std::string before = TableText();
    OpponentsTurn();  // the real turn
    rec.Add("O " + before + " | plan " + StepsText(autoPlay.FinalScenario, autoPlay.FinalScenario[1].Count) +
            " | after " + TableText() + " | roles " + RolesText());
}

bool PlayRound(int skill) {
    const int round = game.RoundNo, gameNo = game.GameNo;
    for (int hint = 0; hint < 2000; ++hint) {
        if (game.RoundNo != round || game.GameNo != gameNo) return true;
        if (game.PlayStatus != 2 && game.PlayStatus != 3) return false;
        game.DecisionSkill = skill;
        const std::string before = TableText();
        const size_t at = rec.hashes.size();
        rec.playerPlan.clear();
        DoHint();
        // The player's turn: its plan (taken before the computer planned over it) and the table after.
        const std::string plan = rec.playerPlan.empty()
                                     ? StepsText(autoPlay.PreferredScenario, autoPlay.PreferredScenario[1].Count)
                                     : rec.playerPlan;
        const std::string line = "P " + before + " | plan " + plan + " | roles " + RolesText();
        // Recorded ahead of the computer's turn that followed it.
        rec.lines.insert(rec.lines.begin() + static_cast<std::ptrdiff_t>(at), rec.Where() + " | " + line);
        rec.hashes.insert(rec.hashes.begin() + static_cast<std::ptrdiff_t>(at), Fnv(line) & 0xFFFFFFu);
        if (!UnhandledErrors().empty()) return false;
    }
    return false;
}

// At least kPositionsPerLevel positions of one level from seeded rounds (the first kPositionsPerLevel kept).
void PlayLevel(int skill) {
    rec.skill = skill;
    rec.lines.clear();
    rec.hashes.clear();
    SetOpponentTurnStandIn(RecordedOpponentTurn);
    for (int s = 1; rec.hashes.size() < kPositionsPerLevel; ++s) {
        rec.seed = 7919.0 * s + skill;
        aitest::HeadlessRounds(skill, rec.seed);
        NewDeal();
        for (int r = 0; r < 4; ++r)
            if (!PlayRound(skill)) break;
    }
    SetOpponentTurnStandIn(nullptr);
    rec.lines.resize(kPositionsPerLevel);
    rec.hashes.resize(kPositionsPerLevel);
}

QByteArray Packed(const std::vector<std::uint32_t>& hashes) {
    QByteArray bytes;
    for (std::uint32_t h : hashes) {
        bytes.append(static_cast<char>(h >> 16 & 0xFF));
        bytes.append(static_cast<char>(h >> 8 & 0xFF));
        bytes.append(static_cast<char>(h & 0xFF));
    }
    return bytes;
}

// The file: per level a line "level N count", then the positions' 24-bit hashes in base64, 76 to a line.
std::map<int, QByteArray> ReadGolden() {
    std::map<int, QByteArray> out;
    QFile f(QStringLiteral(TAVOLINE_GOLDEN_DECISIONS));
    if (!f.open(QIODevice::ReadOnly)) return out;
    int level = -1;
    QByteArray text;
    auto flush = [&] {
        if (level >= 0) out[level] = QByteArray::fromBase64(text);
        text.clear();
    };
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith("level ")) {
            flush();
            level = line.split(' ').value(1).toInt();
        } else {
            text += line;
        }
    }
    flush();
    return out;
}

void WriteGolden(const std::map<int, QByteArray>& levels) {
    QByteArray out = "# Decisions of the computer player on fixed positions of seeded rounds (tests/game/ai/golden_test.cpp).\n"
                     "# Per level: the 24-bit FNV-1a hash of each position's decisions, base64.\n";
    for (const auto& [level, bytes] : levels) {
        out += "level " + QByteArray::number(level) + " " + QByteArray::number(bytes.size() / 3) + "\n";
        const QByteArray b64 = bytes.toBase64();
        for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\n";
    }
    QFile f(QStringLiteral(TAVOLINE_GOLDEN_DECISIONS));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(out);
}

class Golden : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(Golden, DecisionsMatchTheRecordedOnes) {
    const int skill = GetParam();
    PlayLevel(skill);
    const QByteArray now = Packed(rec.hashes);
    std::map<int, QByteArray> golden = ReadGolden();
    if (qEnvironmentVariableIntValue("TAVOLINE_RECORD_GOLDEN") == 1) {
        golden[skill] = now;
        WriteGolden(golden);
        return;
    }
    ASSERT_TRUE(golden.count(skill)) << "no recorded decisions for level " << skill;
    const QByteArray& want = golden[skill];
    ASSERT_EQ(want.size(), now.size());
    for (int i = 0; i < kPositionsPerLevel; ++i) {
        if (want.mid(3 * i, 3) != now.mid(3 * i, 3)) {
            FAIL() << "level " << skill << " position " << i << " differs from the recorded decisions: "
                   << rec.lines[static_cast<size_t>(i)];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Golden, ::testing::Range(0, 6));
