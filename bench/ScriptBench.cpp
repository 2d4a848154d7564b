// Scripts: compile time of a 2,000-line package (source to package, and the game's load of
// the entry), and statements run per second under the manager.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "tools/BinaryWriter.h"
#include "tools/ScriptCompiler.h"

namespace {

// 2,000 lines of the usual forms: blocks, assignments with expressions, calls.
std::string Source2000() {
    // Each pass of the loop adds eight lines and adds 8 to the count, so the loop stops after 250
    // passes at exactly 2,000 lines. The flag name cycles through 50 variables (i % 50) and the
    // compared constant through 0 to 6 (i % 7).
    std::string s = "[Main]\n";
    int lines = 0;
    for (int i = 0; lines < 2000; ++i) {
        s += "IF $_flag" + std::to_string(i % 50) + " == " + std::to_string(i % 7) + " && $_x < 100\n";
        s += "  $_x = ( $_x + " + std::to_string(i) + " ) * 3 - $y % 5\n";
        s += "  CALL @@SendMsg \"Text\" 0 \"message\" " + std::to_string(i) + " $_x\n";
        s += "ELIF $_x >= 0x1F\n";
        s += "  $y = $y + 1\n";
        s += "ELSE\n";
        s += "  CALL @t.qksc/Sub $y 2\n";
        s += "END\n";
        lines += 8;
    }
    // Three more lines follow the 2,000 counted ones: Main's RETURN and a [Sub] that returns the
    // sum of its two arguments, which the CALL above passes as $y and 2.
    return s + "RETURN $_x\n[Sub]\nRETURN $0 + $1\n";
}

// Makes a fresh folder under /tmp and sets it as TScriptProgram's folder, with a trailing slash.
// The destructor deletes the folder and everything in it, so each benchmark gets its own and
// leaves nothing behind.
struct Folder {
    Folder() {
        char name[] = "/tmp/kvbench-XXXXXX";
        path = mkdtemp(name);
        TScriptProgram::SetFolder(path + "/");
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

void BM_CompileScriptSource2000Lines(benchmark::State& state) {
    const std::string source = Source2000();
    for (auto _ : state) {
        std::vector<kvtools::ScriptEntry> entries;
        std::vector<std::string> errors;
        if (!kvtools::CompileScriptSource(source, "bench", entries, errors)) state.SkipWithError("compile failed");
        // Both steps are timed, compiling and building the package; DoNotOptimize keeps the
        // package so its build cannot be dropped.
        benchmark::DoNotOptimize(kvtools::BuildScriptPackage(entries));
    }
    // Counting source lines as items makes the items-per-second figure read as lines compiled per
    // second.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_CompileScriptSource2000Lines)->Unit(benchmark::kMillisecond);

void BM_LoadScriptProgram2000Lines(benchmark::State& state) {
    Folder folder;
    std::vector<kvtools::ScriptEntry> entries;
    std::vector<std::string> errors;
    // The package is compiled and written once, outside the timed loop, under the name "t.qksc"
    // that the program below loads as "t.qksc/Main".
    kvtools::CompileScriptSource(Source2000(), "bench", entries, errors);
    kvtools::WriteFileBytes(folder.path + "/t.qksc", kvtools::BuildScriptPackage(entries));
    // The manager exists for the whole loop and is deleted after it, so only the load of the entry
    // is timed.
    TScriptManager::CreateInstance();
    for (auto _ : state) {
        TScriptProgram program("t.qksc/Main");
        benchmark::DoNotOptimize(program.GetStatementCount());
    }
    TScriptManager::DeleteInstance();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoadScriptProgram2000Lines)->Unit(benchmark::kMillisecond);

void BM_StatementsPerSecond(benchmark::State& state) {
    Folder folder;
    const int rounds = 100000;
    std::vector<kvtools::ScriptEntry> entries;
    std::vector<std::string> errors;
    kvtools::CompileScriptSource("[Loop]\n$_n = 0\nREPEAT\n  IF $_n % 2 == 0\n    $a = $a + $_n * 2\n  END\n"
                                 "  $_n = $_n + 1\nUNTIL $_n == " + std::to_string(rounds) + "\n",
                                 "bench", entries, errors);
    kvtools::WriteFileBytes(folder.path + "/t.qksc", kvtools::BuildScriptPackage(entries));
    TScriptManager::CreateInstance();
    // Per round REPEAT, IF, the assignment in every second round, END, the count, UNTIL.
    const std::int64_t statements = 1 + rounds * 5 + rounds / 2;
    for (auto _ : state) {
        // Starting the script is left out of the timing, so only its stepping is measured.
        state.PauseTiming();
        TScriptManager::GetInstance()->StartScript("t.qksc/Loop");
        state.ResumeTiming();
        // Step is called until it returns anything other than kPaused.
        while (TScriptManager::GetInstance()->Step() == TScriptManager::kPaused) {
        }
    }
    TScriptManager::DeleteInstance();
    state.SetItemsProcessed(state.iterations() * statements);
}
BENCHMARK(BM_StatementsPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
