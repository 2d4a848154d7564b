// kvreplay GAME_DIR [--ticks N] [--input FILE] [--seed N] [--event N] [--shot TICK:FILE.png]...
//          [--state TICK:FILE.json]... [--save SLOT:SAVEPOINT[:WEAPON[:SKILL]...]]... [--learn MEMBER:SKILL]...
//          [--wound MEMBER:HP:MP]... [--raise MEMBER:MAXHP:MAXMP]... [--give ITEM:COUNT]...
//          [--unwritable SLOT]... [--record FILE] [--stats [--stats-from TICK]] [--window] [--draw-every-frame] [--draw-ticks FROM-TO]...
// Runs the game in GAME_DIR through its own entry, headless, tick for tick on a virtual
// clock, with recorded input; writes pictures and state documents after the ticks asked for.
// A replay keeps its saves in a scratch folder of its own, so that runs neither read nor
// change the game folder's saves; --save puts a new game's save standing at the save point
// into the slot there before the title shows (a replay then starts by loading it); with a
// weapon id the played member holds that weapon, so a replay can fight with any weapon kind,
// and with skill ids after it (up to five of the weapon's own) those skills fill the slots.
// --learn has the members of those saves know the skills (a new game knows none, and learning
// one in play takes many fights), --wound leaves them (or the new game of --event) with only
// that HP and MP (a new game starts unhurt, and the sample's enemies take long to wear a hero
// down), --raise gives the saves' members those maxima, filled (a new game's hero has too little
// MP for the dearer skills, and levels come slowly), --give puts that many of the item into the
// saves' bag (a new game carries one kind of item, and buying many kinds takes long).
// --unwritable leaves the scratch folder unable to take a new save of that slot (a folder stands
// where the save is first written), so that a replay can show a failed save and the slot's
// earlier save surviving it.
// --stats prints, once the run is over, what its ticks cost from tick 0 on (or from the tick of
// --stats-from, to leave out the way to a stretch of play): ticks per second,
// the processor time per tick of all the process's threads (the renderer's included) and what
// the device drew per frame.
// --window shows the replay in a window on the display, at the speed of play: with --stats, the
// load of the game in a window over a stretch of play, shaded pixels not counted (a replay
// otherwise runs unseen and as fast as it can).
// A replay unseen makes the pixels only of the frames whose pictures it writes, from the last
// frame that cleared the whole screen on: the game runs whole, but nobody sees the frames in
// between. Should a picture lack pixels all the same (it was drawn over an older frame or from
// one), the replay starts again with those frames drawn (--draw-ticks FROM-TO: the frames of
// these ticks are drawn too), so that every picture is the one a run drawing every frame
// writes. --draw-every-frame draws them all (to measure with --stats what frames cost), as
// --window does.
// Exit 0 when the run wrote no error record, 1 when it did (or the game failed to start),
// 2 when the replay itself could not be done.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Event/TEventStage.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "MainCode/WinMain.h"
#include "platform/render_stats.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "platform/unseen_frames.h"
#include "platform/win32_mutex.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "tools/replay/ReplayDriver.h"
#include "tools/replay/ReplayInput.h"
#include "tools/replay/StateDocument.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: kvreplay GAME_DIR [--ticks N] [--input FILE] [--seed N] [--event N] [--shot TICK:FILE.png]...\n"
    "                [--state TICK:FILE.json]... [--save SLOT:SAVEPOINT[:WEAPON[:SKILL]...]]... [--learn MEMBER:SKILL]...\n"
    "                [--wound MEMBER:HP:MP]... [--raise MEMBER:MAXHP:MAXMP]... [--give ITEM:COUNT]...\n"
    "                [--unwritable SLOT]... [--record FILE]\n"
    "                [--stats [--stats-from TICK]] [--window] [--draw-every-frame] [--draw-ticks FROM-TO]...\n";

struct Options {
    std::string game;
    unsigned ticks = 600;
    bool ticksGiven = false;
    std::string input;
    std::uint32_t seed = 1;
    unsigned event = 0;  // 0: the game starts at its title
    std::multimap<unsigned, std::string> shots;
    std::multimap<unsigned, std::string> states;
    struct Save {
        unsigned slot = 0, point = 0;
        long long weapon = -1;  // -1: the new game's own
        std::vector<std::int32_t> skills;  // learnt and slotted from the first slot on
    };
    static constexpr std::size_t kSavedSkills = 5;
    std::vector<Save> saves;
    std::vector<std::pair<unsigned, unsigned>> learnt;  // member, skill id, in those saves
    struct Wound {
        unsigned member, hp, mp;
    };
    std::vector<Wound> wounds;  // in those saves, or the new game of --event
    std::vector<Wound> raises;  // the maxima, in those saves; applied before the wounds
    std::vector<std::pair<std::int32_t, unsigned>> given;  // item id, count, into those saves' bags
    std::vector<unsigned> unwritable;  // slots no save can be written into
    std::string record;
    bool stats = false;
    bool window = false;
    unsigned statsFrom = 0;
    std::vector<std::pair<unsigned, unsigned>> drawn;  // ticks whose frames are drawn, besides the pictures'
};

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The process's processor time so far, all threads, in seconds.
double ProcessSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string Fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// What the ticks from the mark on cost.
struct RunCost {
    double wall = 0;
    double cpu = 0;
    platform::RenderStats render;
    void Mark() {
        wall = WallSeconds();
        cpu = ProcessSeconds();
        render = platform::GetRenderStats();
    }
    void Print(unsigned ticks) const {
        const double seconds = WallSeconds() - wall;
        const double used = ProcessSeconds() - cpu;
        const platform::RenderStats now = platform::GetRenderStats();
        const double frames = static_cast<double>(std::max<std::uint64_t>(now.frames - render.frames, 1));
        const double n = std::max(ticks, 1u);
        auto per = [&](std::uint64_t a, std::uint64_t b) { return static_cast<double>(a - b) / frames; };
        std::printf("ticks %u in %.2f s: %.1f ticks/s (%.1f times real time)\n", ticks, seconds,
                    n / std::max(seconds, 1e-9), n / std::max(seconds, 1e-9) / 60.0);
        std::printf("cpu per tick %.2f ms (all threads, %.2f s)\n", used * 1000.0 / n, used);
        std::printf("per frame (%.0f frames, %llu repeating the last, not drawn again): draw calls %.1f, state "
                    "changes %.1f, program changes %.1f, clears %.1f, read-backs %.2f; programs built %llu\n",
                    frames, static_cast<unsigned long long>(now.framesRepeated - render.framesRepeated),
                    per(now.drawCalls, render.drawCalls), per(now.stateApplies, render.stateApplies),
                    per(now.programChanges, render.programChanges), per(now.clears, render.clears),
                    per(now.readBacks, render.readBacks),
                    static_cast<unsigned long long>(now.programsBuilt - render.programsBuilt));
        // In screens of the back buffer's size (640 x 480), so that a figure of 1 is one pass over it.
        const double screen = 640.0 * 480.0;
        std::printf("per frame in screens: pixels shaded %s, cleared %.2f, presented %.2f\n",
                    now.pixelsShadedCounted ? Fixed(per(now.pixelsShaded, render.pixelsShaded) / screen).c_str() : "(not counted)",
                    per(now.pixelsCleared, render.pixelsCleared) / screen,
                    per(now.pixelsPresented, render.pixelsPresented) / screen);
    }
};

bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& out) {
    if (text.empty() || text.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--ticks" || a == "--seed" || a == "--event" || a == "--stats-from") {
            unsigned long long n = 0;
            if (!value(v) || !ParseNumber(v, 0xFFFFFFFFull, n)) {
                if (error.empty()) error = a + " takes a decimal number, not \"" + v + "\"";
                return false;
            }
            if (a == "--ticks") {
                o.ticks = static_cast<unsigned>(n);
                o.ticksGiven = true;
            } else if (a == "--stats-from") {
                o.statsFrom = static_cast<unsigned>(n);
            } else if (a == "--event") {
                if (n < static_cast<unsigned long long>(event::kFirstEvent) ||
                    n > static_cast<unsigned long long>(event::kLastEvent)) {
                    error = "--event takes an event number from 500 to 511, not " + v;
                    return false;
                }
                o.event = static_cast<unsigned>(n);
            } else {
                o.seed = static_cast<std::uint32_t>(n);
            }
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--draw-every-frame") {
            o.drawn.emplace_back(0u, 0xFFFFFFFFu);
        } else if (a == "--draw-ticks") {
            unsigned long long from = 0, to = 0;
            const auto dash = value(v) ? v.find('-') : std::string::npos;
            if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), 0xFFFFFFFFull, from) ||
                !ParseNumber(v.substr(dash + 1), 0xFFFFFFFFull, to) || to < from) {
                if (error.empty()) error = a + " takes FROM-TO, not \"" + v + "\"";
                return false;
            }
            o.drawn.emplace_back(static_cast<unsigned>(from), static_cast<unsigned>(to));
        } else if (a == "--input" || a == "--record") {
            if (!value(v)) return false;
            (a == "--input" ? o.input : o.record) = v;
        } else if (a == "--shot" || a == "--state") {
            unsigned tick = 0;
            std::string file;
            if (!value(v) || !kvreplay::ParseTickArgument(v, tick, file)) {
                if (error.empty()) error = a + " takes TICK:FILE, not \"" + v + "\"";
                return false;
            }
            (a == "--shot" ? o.shots : o.states).emplace(tick, fs::absolute(file).string());
        } else if (a == "--save") {
            // SLOT:SAVEPOINT, then optionally the weapon and up to five of its skills.
            std::vector<std::string> fields;
            if (value(v))
                for (std::size_t from = 0;;) {
                    const auto colon = v.find(':', from);
                    fields.push_back(v.substr(from, colon == std::string::npos ? colon : colon - from));
                    if (colon == std::string::npos) break;
                    from = colon + 1;
                }
            std::vector<unsigned long long> n(fields.size());
            bool ok = fields.size() >= 2 && fields.size() <= 3 + Options::kSavedSkills;
            for (std::size_t f = 0; ok && f < fields.size(); ++f) ok = ParseNumber(fields[f], f == 0 ? 99 : 0x7FFFFFFFull, n[f]);
            if (!ok) {
                if (error.empty()) error = a + " takes SLOT:SAVEPOINT[:WEAPON[:SKILL]...], not \"" + v + "\"";
                return false;
            }
            Options::Save save;
            save.slot = static_cast<unsigned>(n[0]);
            save.point = static_cast<unsigned>(n[1]);
            if (n.size() >= 3) save.weapon = static_cast<long long>(n[2]);
            for (std::size_t f = 3; f < n.size(); ++f) save.skills.push_back(static_cast<std::int32_t>(n[f]));
            o.saves.push_back(save);
        } else if (a == "--learn") {
            unsigned long long member = 0, skill = 0;
            const auto colon = value(v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), TGameData::kMembers - 1, member) ||
                !ParseNumber(v.substr(colon + 1), 0x7FFFFFFFull, skill) || skill == 0) {
                if (error.empty()) error = a + " takes MEMBER:SKILL, not \"" + v + "\"";
                return false;
            }
            o.learnt.emplace_back(static_cast<unsigned>(member), static_cast<unsigned>(skill));
        } else if (a == "--wound" || a == "--raise") {
            // Maxima stay within what the status page shows (four digits) and above 0.
            const bool raise = a == "--raise";
            const unsigned long long most = raise ? 9999 : 0x7FFFFFFFull;
            unsigned long long member = 0, hp = 0, mp = 0;
            const auto first = value(v) ? v.find(':') : std::string::npos;
            const auto second = first == std::string::npos ? first : v.find(':', first + 1);
            if (second == std::string::npos || !ParseNumber(v.substr(0, first), TGameData::kMembers - 1, member) ||
                !ParseNumber(v.substr(first + 1, second - first - 1), most, hp) ||
                !ParseNumber(v.substr(second + 1), most, mp) || (raise && (hp == 0 || mp == 0))) {
                if (error.empty()) error = a + (raise ? " takes MEMBER:MAXHP:MAXMP (1 to 9999), not \"" : " takes MEMBER:HP:MP, not \"") + v + "\"";
                return false;
            }
            (raise ? o.raises : o.wounds)
                .push_back({static_cast<unsigned>(member), static_cast<unsigned>(hp), static_cast<unsigned>(mp)});
        } else if (a == "--give") {
            // A stack holds at most 99.
            unsigned long long item = 0, count = 0;
            const auto colon = value(v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), 0x7FFFFFFFull, item) || item == 0 ||
                !ParseNumber(v.substr(colon + 1), TGameData::kMaxStack, count) || count == 0) {
                if (error.empty()) error = a + " takes ITEM:COUNT (1 to 99), not \"" + v + "\"";
                return false;
            }
            o.given.emplace_back(static_cast<std::int32_t>(item), static_cast<unsigned>(count));
        } else if (a == "--unwritable") {
            unsigned long long slot = 0;
            if (!value(v) || !ParseNumber(v, 99, slot)) {
                if (error.empty()) error = a + " takes a slot from 0 to 99, not \"" + v + "\"";
                return false;
            }
            o.unwritable.push_back(static_cast<unsigned>(slot));
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (o.game.empty()) {
            o.game = a;
        } else {
            error = "one game folder only";
            return false;
        }
    }
    if (o.game.empty()) {
        error = "no game folder";
        return false;
    }
    if ((!o.learnt.empty() || !o.raises.empty() || !o.given.empty()) && o.saves.empty()) {
        error = "--learn, --raise and --give shape the saves of --save: they need one";
        return false;
    }
    if (!o.wounds.empty() && o.saves.empty() && o.event == 0) {
        error = "--wound shapes the saves of --save or the new game of --event: it needs one";
        return false;
    }
    if (!o.record.empty() && (!o.input.empty() || !o.saves.empty() || !o.unwritable.empty())) {
        error = "--record plays from the keyboard on the game's own saves: it takes no --input, --save or --unwritable";
        return false;
    }
    return true;
}

// Leaves the members named with only the HP and MP given (never more than their maximum).
void ApplyWounds(TGameData& data, const std::vector<Options::Wound>& wounds) {
    for (const Options::Wound& w : wounds)
        if (TPartyRecord* record = data.GetMember(static_cast<std::int32_t>(w.member))) {
            record->hp = static_cast<std::int32_t>(std::min<unsigned>(w.hp, record->maxHp));
            record->mp = static_cast<std::int32_t>(std::min<unsigned>(w.mp, record->maxMp));
        }
}

// What this run appended to the error log, as UTF-8 lines.
std::vector<std::string> ErrorLines(const std::string& path, std::uintmax_t from) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    // A log that was cut back to its size limit is new from its start.
    text = from <= text.size() ? text.substr(from) : text;
    std::vector<std::string> lines;
    std::istringstream rows(text);
    for (std::string line; std::getline(rows, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(platform::SjisToUtf8(line));
    }
    return lines;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// Removes a scratch folder when the run ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "%s", kUsage);
        return argc < 2 ? 2 : 0;
    }
    if (!ParseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "kvreplay: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    const bool recording = !o.record.empty();
    if (recording && !o.ticksGiven) o.ticks = 0xFFFFFFFFu;  // until the player closes the window
    kvreplay::ReplayInput input;
    if (!o.input.empty() && !input.Load(o.input, error)) {
        std::fprintf(stderr, "kvreplay: %s\n", error.c_str());
        return 2;
    }
    const std::string record = recording ? fs::absolute(o.record).string() : "";
    std::error_code ec;
    const fs::path game = fs::canonical(o.game, ec);
    if (ec || !fs::is_directory(game)) {
        std::fprintf(stderr, "kvreplay: %s is not a folder\n", o.game.c_str());
        return 2;
    }
    const fs::path started = fs::current_path(ec);  // where a run started again starts

    if (!recording) {
        // Headless and silent, whatever the caller's environment says.
        if (!o.window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Keep Mesa's driver loaded to the end: unloaded (the start-up probe makes and drops a
    // context before the device makes its own), its blocks look leaked to the leak checker.
    for (const char* lib : {"libEGL.so.1", "libGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);

    if (chdir(game.c_str()) != 0) {
        std::fprintf(stderr, "kvreplay: cannot enter %s\n", game.c_str());
        return 2;
    }
    // The single-copy lock of a replay is its own: it neither blocks nor is blocked by a game
    // being played.
    ScratchFolder locks;
    char lockTemplate[] = "/tmp/kvreplay-XXXXXX";
    if (!mkdtemp(lockTemplate)) {
        std::fprintf(stderr, "kvreplay: cannot make a scratch folder\n");
        return 2;
    }
    locks.path = lockTemplate;
    platform::SetMutexFolder(locks.path);

    ScratchFolder saves;
    if (!recording) {
        char savesTemplate[] = "/tmp/kvreplay-saves-XXXXXX";
        if (!mkdtemp(savesTemplate)) {
            std::fprintf(stderr, "kvreplay: cannot make a scratch folder\n");
            return 2;
        }
        saves.path = savesTemplate;
    }
    // The game writes its error log beside itself: a replay's beside its saves, so that replays
    // of one game folder can run side by side, each reading only its own records; a recording's
    // beside the game's data.
    const fs::path logFolder = recording ? game : fs::path(saves.path);
    platform::SetModuleFileName((logFolder / "kestrovan").string());

    const std::string errorLog = (logFolder / "ErrorLog.txt").string();
    const std::uintmax_t logStart = fs::exists(errorLog) ? fs::file_size(errorLog, ec) : 0;

    std::vector<std::string> failures;
    // Documents of ticks after the end of the game carry the tick it ended after.
    const auto writeState = [&](const std::string& file, TGameWnd* window, unsigned last) {
        const kvreplay::StateContext context{window, last, ErrorLines(errorLog, logStart)};
        if (!WriteFile(file, kvreplay::BuildStateDocument(context).dump(2) + "\n"))
            failures.push_back("cannot write " + file);
    };

    platform::FakeClock clock;
    // The calendar starts at 2001-01-01 00:00 UTC and runs with the virtual clock: error
    // records and the scripts' time are the same in every run.
    platform::SetCalendarSource([&clock] { return std::int64_t{978307200} * 1000 + clock.Now(); });
    struct CalendarGuard {
        ~CalendarGuard() { platform::SetCalendarSource({}); }
    } calendarGuard;
    // Silent, also while recording: the sound moves with the virtual clock, as in the replay.
    platform::SoundByHand sound;
    std::unique_ptr<platform::FakeInput> keys;
    if (!recording) keys = std::make_unique<platform::FakeInput>();
    kvreplay::ReplayRecorder recorder("# kvreplay --record, --seed " + std::to_string(o.seed) + "\n");
    kvreplay::ReplayDriver::Settings settings;
    settings.ticks = o.ticks;
    settings.seed = o.seed;
    settings.input = o.input.empty() ? nullptr : &input;
    settings.recorder = recording ? &recorder : nullptr;
    settings.sound = &sound;
    settings.realTime = o.window;
    long long handed = -1;  // the last tick handed on while the game ran
    // Frames nobody reads are left out; the frames of the pictures are drawn, with those of
    // the ticks given.
    const bool leaveOut = !recording && !o.window;
    const auto drawn = [&](unsigned from, unsigned to) {
        if (from == to && o.shots.count(from)) return true;
        return std::any_of(o.drawn.begin(), o.drawn.end(), [&](const auto& r) { return r.first <= from && r.second >= to; });
    };
    std::uint64_t clears = platform::BackBufferWholeClears();
    unsigned clearedAt = 0;  // the last tick whose frame cleared the whole screen
    // A picture lacked pixels left out: the run starts again with the frames from the last
    // whole clear on drawn (or, should those have been drawn already, every frame).
    const auto drawAgain = [&](unsigned tick) {
        unsigned from = drawn(clearedAt, tick) ? 0 : clearedAt;
        if (drawn(from, tick)) {
            failures.push_back("the picture after tick " + std::to_string(tick) + " lacks pixels of frames drawn");
            return;
        }
        // Every frame from there on: a later picture over kept frames (a menu) needs no run more.
        const std::string range = std::to_string(from) + "-4294967295";
        std::fprintf(stderr, "kvreplay: a picture after tick %u was drawn over frames left out: running again "
                     "with every frame from tick %u on drawn\n", tick, from);
        std::fflush(nullptr);
        std::error_code ignored;
        fs::remove_all(saves.path, ignored);
        fs::remove_all(locks.path, ignored);
        fs::current_path(started, ignored);
        std::vector<std::string> args(argv, argv + argc);
        args.insert(args.end(), {"--draw-ticks", range});
        std::vector<char*> pointers;
        for (std::string& a : args) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        execv("/proc/self/exe", pointers.data());
        failures.push_back("cannot start again: " + std::string(std::strerror(errno)));
    };
    RunCost cost;
    // In a window the figure that counts is the game's load as a player runs it: the driver's
    // query for shaded pixels, which the game never makes, would add about a tenth to it.
    platform::CountShadedPixels(o.stats && !o.window);
    settings.afterTick = [&](unsigned tick, TGameWnd* window) {
        handed = tick;
        if (tick == o.statsFrom) cost.Mark();
        if (tick == 0 && !saves.path.empty()) {
            // Start-up has pointed the game at the folder's saves; the replay's own go there.
            SetSaveFolder(saves.path + "/");
            for (const auto& [slot, point, weapon, skills] : o.saves) {
                TGameData* data = GetGameData();
                if (!data) {
                    failures.push_back("no game data to save in slot " + std::to_string(slot));
                    break;
                }
                data->NewGame();
                data->SetSavePoint(static_cast<std::int32_t>(point));
                if (weapon >= 0) {
                    const auto id = static_cast<std::int32_t>(weapon);
                    if (!HasWepon(id)) {
                        failures.push_back("no weapon " + std::to_string(weapon) + " in the game's weapon table");
                        break;
                    }
                    // The hero and the heroine fight with different kinds: the one who can
                    // hold the weapon is played.
                    if (!IsWeponUsableBy(data->GetMemberIndex(), id))
                        for (std::int32_t m = 0; m < TGameData::kMembers; ++m)
                            if (IsWeponUsableBy(m, id)) {
                                data->SetMemberIndex(m);
                                break;
                            }
                    data->GetMember(data->GetMemberIndex())->weapon = id;
                    // The weapon's skills named after it are learnt and slotted in order, so
                    // that the skill button plays them without the points to learn them.
                    const auto& taught = FindWepon(id).skills;
                    for (std::size_t at = 0; at < skills.size(); ++at) {
                        if (std::find(taught.begin(), taught.end(), skills[at]) == taught.end()) {
                            failures.push_back("weapon " + std::to_string(id) + " teaches no skill " + std::to_string(skills[at]));
                            break;
                        }
                        data->LearnSkill(data->GetMemberIndex(), skills[at]);
                        data->SetSkillSlot(data->GetMemberIndex(), static_cast<std::int32_t>(at), skills[at]);
                    }
                }
                for (const auto& [member, skill] : o.learnt)
                    data->LearnSkill(static_cast<std::int32_t>(member), static_cast<std::int32_t>(skill));
                for (const Options::Wound& r : o.raises)
                    if (TPartyRecord* record = data->GetMember(static_cast<std::int32_t>(r.member))) {
                        record->hp = record->maxHp = static_cast<std::int32_t>(r.hp);
                        record->mp = record->maxMp = static_cast<std::int32_t>(r.mp);
                    }
                ApplyWounds(*data, o.wounds);
                for (const auto& [item, count] : o.given) {
                    if (!HasItem(item)) {
                        failures.push_back("no item " + std::to_string(item) + " in the game's item table");
                        break;
                    }
                    data->AddItem(item, static_cast<std::uint8_t>(count));
                }
                if (data->Save(static_cast<std::int32_t>(slot)) != kSaveOk)
                    failures.push_back("cannot save slot " + std::to_string(slot));
            }
            // The game writes a save beside the slot's file first and renames it only once it is
            // whole: a folder of that name makes the writing fail and leaves the slot as it was.
            for (const unsigned slot : o.unwritable) {
                std::error_code failed;
                fs::create_directory(MakeSaveFilePath(static_cast<int>(slot), -1) + ".tmp", failed);
                if (failed) failures.push_back("cannot make slot " + std::to_string(slot) + " unwritable");
            }
        }
        // A replay of one event scene: a new game whose title gives way at once to the scene
        // change into that event, covered in black as between two scenes.
        if (tick == 0 && o.event != 0 && window) {
            GetGameData()->NewGame();
            ApplyWounds(*GetGameData(), o.wounds);
            window->ClearLoops();
            window->QueueLoop(TChangeLoop::CreateEvent(window, 15, 0xF00, static_cast<int>(o.event), -1));
        }
        const auto shots = o.shots.equal_range(tick);
        for (auto it = shots.first; it != shots.second; ++it)
            if (!platform::SaveScreenshot(TD3D8::GetDevice(), it->second))
                failures.push_back("no picture for " + it->second + " after tick " + std::to_string(tick));
        const auto states = o.states.equal_range(tick);
        for (auto it = states.first; it != states.second; ++it) writeState(it->second, window, tick);
        if (leaveOut) {
            if (platform::BackBufferWholeClears() != clears) {
                clears = platform::BackBufferWholeClears();
                clearedAt = tick;
            }
            if (platform::ReadLeftOutPixels()) drawAgain(tick);
            platform::LeaveOutBackBuffer(!drawn(tick + 1, tick + 1));
        }
    };

    int code = 0;
    unsigned ran = 0;
    {
        kvreplay::ReplayDriver driver(settings, clock, keys.get());
        code = WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, 1);
        ran = driver.TicksRun();
    }
    if (o.stats) cost.Print(ran > o.statsFrom ? ran - o.statsFrom : 0);
    // Documents asked for after the game ended (or in the pass it ended in) show what it
    // left; no picture is left to take then.
    for (const auto& [tick, file] : o.states)
        if (static_cast<long long>(tick) > handed) writeState(file, nullptr, ran);
    for (const auto& [tick, file] : o.shots)
        if (static_cast<long long>(tick) > handed)
            failures.push_back("no picture for " + file + ": the game ended after tick " + std::to_string(ran));
    if (recording && !WriteFile(record, recorder.Text())) failures.push_back("cannot write " + record);

    const std::vector<std::string> records = ErrorLines(errorLog, logStart);
    for (const std::string& f : failures) std::fprintf(stderr, "kvreplay: %s\n", f.c_str());
    if (!records.empty()) {
        std::fprintf(stderr, "kvreplay: the game wrote an error record:\n");
        for (const std::string& line : records) std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    if (code != 0) {
        std::fprintf(stderr, "kvreplay: the game ended with code %d\n", code);
        return 1;
    }
    return failures.empty() ? 0 : 2;
}
