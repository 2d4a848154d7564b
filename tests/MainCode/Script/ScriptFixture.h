// Scripts for the tests are written as script source and compiled into a package in a
// scratch folder that is the script folder; a fresh current manager per test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptObject.h"
#include "MainCode/Script/TScriptPackage.h"
#include "MainCode/Script/TScriptProgram.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/ScriptCompiler.h"

namespace kvtest {

// Token lines of source text, one per non-blank line, without the compiler's statement
// checks: for lines the compiler would refuse.
inline std::vector<TScriptLine> LexLines(const std::string& text) {
    std::vector<TScriptLine> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        TScriptLine line;
        std::string error;
        EXPECT_TRUE(kvtools::LexScriptLine(text.substr(pos, end - pos), line, error)) << error;
        if (!line.texts.empty()) lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

// An object that records its commands and calls, answering every command with `result`.
class RecordingObject : public TScriptObject {
public:
    struct Call {
        int command;
        std::deque<std::string> args;
        std::deque<int> types;
    };

    RecordingObject(const std::string& name, std::vector<std::string>* log = nullptr, int result = kDone)
        : TScriptObject(name), result(result), log_(log) {}
    ~RecordingObject() override {
        if (destroyed) ++*destroyed;
    }

    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override {
        calls.push_back({command, args, argTypes});
        Log("command");
        return result;
    }
    void Update() override {
        Log("update");
        if (resumeOnUpdate) SetStopped(false);
    }
    void Draw() override { Log("draw"); }

    int result;
    bool resumeOnUpdate = false;
    int* destroyed = nullptr;
    std::vector<Call> calls;

private:
    void Log(const char* what) {
        if (log_) log_->push_back(GetName() + ":" + what);
    }
    std::vector<std::string>* log_;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        TScriptManager::CreateInstance();
        TScriptProgram::SetFolder(dir_.Path() + "/");
        SetScriptFaultSink([this](const std::string& line) { faults.push_back(line); });
    }
    void TearDown() override {
        TScriptManager::DeleteInstance();
        SetScriptFaultSink(nullptr);
        TScriptProgram::SetFolder("");
    }

    // Compiles the source into the package of that name in the script folder.
    void WritePackage(const std::string& source, const std::string& package = "t.qksc") {
        std::vector<kvtools::ScriptEntry> entries;
        std::vector<std::string> errors;
        ASSERT_TRUE(kvtools::CompileScriptSource(source, package, entries, errors)) << errors.front();
        WriteBytes(dir_ / package, kvtools::BuildScriptPackage(entries));
    }
    // A package of token lines, written without the compiler's checks.
    void WriteLines(const std::string& entry, const std::vector<TScriptLine>& lines,
                    const std::string& package = "t.qksc") {
        WriteBytes(dir_ / package, kvtools::BuildScriptPackage({{entry, lines}}));
    }

    TScriptManager& M() { return *TScriptManager::GetInstance(); }
    int First(const std::string& name) { return M().GetFirstStore().GetInt(name, 0); }

    // Writes "[Main]" + body as t.qksc, starts it and takes one step.
    int Run(const std::string& body) {
        WritePackage("[Main]\n" + body);
        M().StartScript("t.qksc/Main");
        return M().Step();
    }

    TempDir dir_;
    std::vector<std::string> faults;
};

}  // namespace kvtest
