// The end-to-end replays: each folder of tests/e2e/replays/ plays its input.txt through
// kvreplay in the prepared sample game and checks what checks.txt asks for against the files
// stored beside it, which an earlier run wrote: a replay whose result varies from run to run
// fails against them. Recording those files (KV_UPDATE_GOLDENS=1 in the environment) plays
// the replay twice and stores nothing unless both runs wrote the same bytes, so no stored
// file is one run's chance; KV_REPLAY_TWICE=1 plays every replay twice so.
// checks.txt holds:
//     ticks N / seed N / event N     kvreplay's options
//     state TICK           state-TICK.json holds (at least) the keys of the stored one
//     shot TICK            shot-TICK.png has the pixels of the stored one
//     save SLOT POINT [WEAPON [SKILL]...]  kvreplay's --save SLOT:POINT[:WEAPON[:SKILL]...] (a new
//                          game's save at the save point, the played member holding the weapon
//                          with those of its skills in its slots)
//     learn MEMBER SKILL   kvreplay's --learn MEMBER:SKILL (the saves' member knows the skill)
//     wound MEMBER HP MP   kvreplay's --wound MEMBER:HP:MP (the member of the saves, or of the
//                          event's new game, has only that left)
//     raise MEMBER HP MP   kvreplay's --raise MEMBER:MAXHP:MAXMP (the saves' member has those maxima, filled)
//     give ITEM COUNT      kvreplay's --give ITEM:COUNT (the saves' bag holds that many more of the item)
//     unwritable SLOT      kvreplay's --unwritable SLOT (no save can be written into the slot)
// A run that notes missing data (a sound, a motion or an action code the data lacks) fails: the
// sample game must hold everything its scenes and characters ask for.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screenshot.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(KV_SOURCE_DIR) / "tests" / "e2e" / "replays";

struct Replay {
    std::string name;
    std::vector<std::string> options;
    std::vector<unsigned> states;
    std::vector<unsigned> shots;
};

std::vector<std::string> ReplayNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kReplays, ec))
        if (entry.is_directory() && fs::exists(entry.path() / "checks.txt")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Replay ReadReplay(const std::string& name) {
    Replay r{name, {}, {}, {}};
    std::istringstream lines(kvtest::ReadText((kReplays / name / "checks.txt").string()));
    for (std::string line; std::getline(lines, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string what;
        unsigned value = 0;
        if (!(fields >> what)) continue;
        if (!(fields >> value)) ADD_FAILURE() << name << ": checks.txt: \"" << line << "\" needs a number";
        if (what == "ticks" || what == "seed" || what == "event" || what == "unwritable") r.options.insert(r.options.end(), {"--" + what, std::to_string(value)});
        else if (what == "state") r.states.push_back(value);
        else if (what == "shot") r.shots.push_back(value);
        else if (unsigned point = 0; what == "save" && fields >> point) {
            std::string save = std::to_string(value) + ":" + std::to_string(point);
            for (unsigned weaponOrSkill = 0; fields >> weaponOrSkill;) save += ":" + std::to_string(weaponOrSkill);
            r.options.insert(r.options.end(), {"--save", save});
        }
        else if (unsigned count = 0; what == "give" && fields >> count)
            r.options.insert(r.options.end(), {"--give", std::to_string(value) + ":" + std::to_string(count)});
        else if (unsigned skill = 0; what == "learn" && fields >> skill)
            r.options.insert(r.options.end(), {"--learn", std::to_string(value) + ":" + std::to_string(skill)});
        else if (unsigned hp = 0, mp = 0; (what == "wound" || what == "raise") && fields >> hp >> mp)
            r.options.insert(r.options.end(), {"--" + what, std::to_string(value) + ":" + std::to_string(hp) + ":" + std::to_string(mp)});
        else ADD_FAILURE() << name << ": checks.txt: unknown check \"" << what << "\"";
    }
    return r;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string StateFile(unsigned tick) { return "state-" + std::to_string(tick) + ".json"; }
std::string ShotFile(unsigned tick) { return "shot-" + std::to_string(tick) + ".png"; }

// Runs kvreplay with the arguments; returns its exit code. Its messages go to the file named, or
// are dropped when quiet, or else pass through.
int Kvreplay(const std::string& arguments, bool quiet = false, const std::string& messages = "") {
    const std::string command = Quote(KV_REPLAY_PROGRAM) + " " + arguments +
                                (!messages.empty() ? " 2>" + Quote(messages) : quiet ? " 2>/dev/null" : "");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char kMessages[] = "messages.txt";

// The lines of kvreplay's messages that name a sound, a motion or an action code the game's
// data lacks: the game goes on without them, so only its messages show that a replay plays
// less than its data asks for.
std::vector<std::string> MissingDataNotes(const std::string& messages) {
    static const std::regex missing(R"(^(unknown (sound id|action code) -?[0-9]+|mesh .*: no animation -?[0-9]+)$)");
    std::vector<std::string> notes;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, missing)) notes.push_back(line);
    return notes;
}

// Runs the replay, writing every checked file and its messages into out; returns kvreplay's
// exit code.
int Play(const Replay& r, const fs::path& out) {
    std::string command = Quote(KV_E2E_GAME);
    const fs::path input = kReplays / r.name / "input.txt";
    if (fs::exists(input)) command += " --input " + Quote(input.string());
    for (const auto& o : r.options) command += " " + Quote(o);
    for (unsigned t : r.states) command += " --state " + Quote(std::to_string(t) + ":" + (out / StateFile(t)).string());
    for (unsigned t : r.shots) command += " --shot " + Quote(std::to_string(t) + ":" + (out / ShotFile(t)).string());
    const int code = Kvreplay(command, false, (out / kMessages).string());
    const std::string messages = kvtest::ReadText((out / kMessages).string());
    std::cerr << messages;
    return code;
}

// Every key of the stored document is in the run's with the same value; keys the stored one
// lacks (fields added since) are not checked.
void ExpectContains(const nlohmann::json& actual, const nlohmann::json& expected, const std::string& path) {
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) ADD_FAILURE() << path << key << " is missing";
            else ExpectContains(actual[key], value, path + key + ".");
        }
        return;
    }
    EXPECT_EQ(actual, expected) << "at " << path;
}

class EndToEnd : public ::testing::TestWithParam<std::string> {};

bool EnvironmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

TEST_P(EndToEnd, ReplaysTheSameAndMatchesItsChecks) {
    const Replay r = ReadReplay(GetParam());
    const bool recording = EnvironmentSays("KV_UPDATE_GOLDENS");
    const bool twice = recording || EnvironmentSays("KV_REPLAY_TWICE");
    kvtest::TempDir first;
    kvtest::TempDir second;
    ASSERT_EQ(Play(r, first.Path()), 0) << "kvreplay failed: see its messages above";
    if (twice) {
        ASSERT_EQ(Play(r, second.Path()), 0);
    }
    for (const std::string& note : MissingDataNotes(kvtest::ReadText(first / kMessages)))
        ADD_FAILURE() << "the run played without data it asked for: " << note;

    std::vector<std::string> files;
    for (unsigned t : r.states) files.push_back(StateFile(t));
    for (unsigned t : r.shots) files.push_back(ShotFile(t));
    bool same = true;
    if (twice) {
        for (const auto& f : files) {
            const bool equal = kvtest::ReadBytes(first / f) == kvtest::ReadBytes(second / f);
            EXPECT_TRUE(equal) << f << " differs between two runs";
            same = same && equal;
        }
    }

    const fs::path stored = kReplays / r.name;
    if (recording) {
        if (!same) return;
        for (const auto& f : files) fs::copy_file(first / f, stored / f, fs::copy_options::overwrite_existing);
        return;
    }
    for (unsigned t : r.states) {
        const fs::path want = stored / StateFile(t);
        ASSERT_TRUE(fs::exists(want)) << want << " is missing: KV_UPDATE_GOLDENS=1 writes it";
        ExpectContains(nlohmann::json::parse(kvtest::ReadText(first / StateFile(t))),
                       nlohmann::json::parse(kvtest::ReadText(want.string())), StateFile(t) + ": ");
    }
    for (unsigned t : r.shots) {
        const fs::path want = stored / ShotFile(t);
        platform::Image got, golden;
        ASSERT_TRUE(platform::LoadPng(want.string(), golden)) << want << " is missing: KV_UPDATE_GOLDENS=1 writes it";
        ASSERT_TRUE(platform::LoadPng(first / ShotFile(t), got));
        ASSERT_EQ(got.width, golden.width);
        ASSERT_EQ(got.height, golden.height);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < got.pixels.size(); ++i) differ += got.pixels[i] != golden.pixels[i];
        EXPECT_EQ(differ, 0u) << ShotFile(t) << ": pixels differ from the stored picture";
    }
    // What the run wrote stays for a look when it does not match.
    if (HasFailure()) {
        const fs::path keep = fs::path(KV_E2E_GAME).parent_path() / "e2e-actual" / r.name;
        fs::create_directories(keep);
        for (const auto& f : files) fs::copy_file(first / f, keep / f, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "this run's files are in " << keep;
    }
}

// A picture taken over frames that were left out (the quit prompt over the title) makes the
// run start again with them drawn: the picture is the one of a run drawing every frame.
TEST(Kvreplay, APictureOverFramesLeftOutIsTheOneOfEveryFrameDrawn) {
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "quit.txt", "2 key Escape\n30 0001\n31 0000\n");
    const std::string run = Quote(KV_E2E_GAME) + " --ticks 40 --input " + Quote(dir / "quit.txt");
    ASSERT_EQ(Kvreplay(run + " --shot 40:" + Quote(dir / "unseen.png"), false, dir / "unseen.txt"), 0);
    ASSERT_EQ(Kvreplay(run + " --draw-every-frame --shot 40:" + Quote(dir / "every.png"), false, dir / "every.txt"), 0);
    EXPECT_NE(kvtest::ReadText(dir / "unseen.txt").find("running again"), std::string::npos);
    EXPECT_EQ(kvtest::ReadText(dir / "every.txt").find("running again"), std::string::npos);
    platform::Image unseen, every;
    ASSERT_TRUE(platform::LoadPng(dir / "unseen.png", unseen));
    ASSERT_TRUE(platform::LoadPng(dir / "every.png", every));
    EXPECT_TRUE(unseen.pixels == every.pixels);
}

TEST(Kvreplay, ExitCodesTellAFailedGameFromAFailedReplay) {
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "bad.txt", "1 key Nothing\n");
    // Escape opens the quit prompt; up to yes, A: the game ends after its fade, on tick 86.
    kvtest::WriteText(dir / "quit.txt", "2 key Escape\n30 0001\n31 0000\n35 0010\n");
    const std::string game = Quote(KV_E2E_GAME);
    // The replay cannot be done: 2.
    EXPECT_EQ(Kvreplay("", true), 2);
    EXPECT_EQ(Kvreplay(game + " --ticks ten", true), 2);
    EXPECT_EQ(Kvreplay(game + " --shot 5", true), 2);
    EXPECT_EQ(Kvreplay(game + " --input " + Quote(dir / "bad.txt"), true), 2);
    EXPECT_EQ(Kvreplay(Quote(dir / "nowhere"), true), 2);
    for (const char* save : {"0:32:", "0:32:x", "0:32:1057:2700:", "0:32:1057:2700:2701:2702:2703:2704:2705"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 --save " + save, true), 2) << save;
    // A weapon the game does not have cannot be held, nor a skill slotted that the weapon
    // does not teach.
    for (const char* save : {"0:32:999999", "0:32:1057:2500"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 --save " + save, true), 2) << save;
    EXPECT_EQ(Kvreplay(game + " --ticks 1 --save 0:32:1057:2700:2705", true), 0);
    // --learn, --wound and --raise shape saves (--wound also an event's new game); without one they are a fault.
    for (const char* shaping : {"--learn 8:1110", "--learn 0:0", "--wound 0:1", "--wound 0:x:1", "--wound 0:1:0"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 " + shaping, true), 2) << shaping;
    for (const char* shaping : {"--raise 0:0:500", "--raise 0:500:10000", "--raise 0:500"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 --save 0:32 " + shaping, true), 2) << shaping;
    EXPECT_EQ(Kvreplay(game + " --ticks 1 --raise 0:900:500", true), 2) << "--raise without a save";
    EXPECT_EQ(Kvreplay(game + " --ticks 1 --save 0:32 --raise 0:900:500 --wound 0:100:50", true), 0);
    // --give fills the saves' bag with items the game has, a stack at most.
    for (const char* given : {"--give 1:0", "--give 1:100", "--give 0:1", "--give 1", "--give 999998:1"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 --save 0:32 " + given, true), 2) << given;
    EXPECT_EQ(Kvreplay(game + " --ticks 1 --give 2:1", true), 2) << "--give without a save";
    EXPECT_EQ(Kvreplay(game + " --ticks 1 --save 0:32 --give 2:3 --give 2001:1", true), 0);
    for (const char* slot : {"100", "x", "-1"})
        EXPECT_EQ(Kvreplay(game + " --ticks 1 --unwritable " + slot, true), 2) << slot;
    // No picture is left of the pass the game ended in, nor after it.
    for (const char* tick : {"86", "100"})
        EXPECT_EQ(Kvreplay(game + " --input " + Quote(dir / "quit.txt") + " --shot " + tick + ":" + Quote(dir / "late.png"), true),
                  2) << tick;
    // The game itself fails: without its settings it refuses to start.
    EXPECT_EQ(Kvreplay(Quote(dir.Path()) + " --ticks 5", true), 1);
    // A game that ends by itself before its ticks is a good run.
    EXPECT_EQ(Kvreplay(game + " --input " + Quote(dir / "quit.txt") + " --state 100:" + Quote(dir / "end.json"), true), 0);
    EXPECT_EQ(nlohmann::json::parse(kvtest::ReadText(dir / "end.json"))["tick"], 86);
}

// A note of missing data fails a replay; other messages (an effect id the sample draws nothing
// for, a texture the device refused) do not.
TEST(ReplayMessages, NamesOnlySoundsMotionsAndActionCodesTheDataLacks) {
    const std::string messages =
        "unknown sound id 102\n"
        "unknown effect id 911\n"
        "mesh char06/hero01.tob: no animation 117\n"
        "unknown action code 5500\n"
        "texture face: the device refused 4096x4096\n"
        "  unknown sound id 3 said a script\n"
        "unknown attack id 40100\n";
    EXPECT_EQ(MissingDataNotes(messages),
              (std::vector<std::string>{"unknown sound id 102", "mesh char06/hero01.tob: no animation 117",
                                        "unknown action code 5500"}));
    EXPECT_TRUE(MissingDataNotes("").empty());
}

// The README shows the game through pictures of stored replays; each must be a shot its replay
// checks, so that the pictures stay true as the game changes.
TEST(Readme, ShowsOnlyPicturesTheReplaysCheck) {
    const std::string readme = kvtest::ReadText((fs::path(KV_SOURCE_DIR) / "README.md").string());
    const std::regex picture(R"(tests/e2e/replays/([A-Za-z0-9_-]+)/shot-([0-9]+)\.png)");
    int pictures = 0;
    for (std::sregex_iterator it(readme.begin(), readme.end(), picture), end; it != end; ++it, ++pictures) {
        const std::string name = (*it)[1];
        const unsigned tick = static_cast<unsigned>(std::stoul((*it)[2]));
        ASSERT_TRUE(fs::exists(kReplays / name / "checks.txt")) << "no replay " << name;
        const Replay r = ReadReplay(name);
        EXPECT_NE(std::find(r.shots.begin(), r.shots.end(), tick), r.shots.end()) << name << " checks no shot " << tick;
    }
    EXPECT_GT(pictures, 0) << "the README shows no picture of the game";
}

INSTANTIATE_TEST_SUITE_P(Replays, EndToEnd, ::testing::ValuesIn(ReplayNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
