// content/scripts/: script sources (syntax in tools/ScriptSyntax.md), one package each:
// scripts/NAME.qks becomes "data/scr06/NAME.qksc", its scripts the package's entries.
#include "tools/GameBuild.h"
#include "tools/ScriptCompiler.h"

namespace {

using namespace kvtools;

void BuildPackage(StepContext& step, const std::string& source, const std::string& name) {
    std::vector<ScriptEntry> entries;
    std::vector<std::string> errors;
    const std::string shown = step.Shown(source);
    if (!CompileScriptSource(step.ReadSource(source), shown, entries, errors)) {
        for (const auto& e : errors) step.Fault(e);
        return;
    }
    step.Write("data/scr06/" + name + ".qksc", BuildScriptPackage(entries));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".qks", BuildPackage); }

const BuilderRegistration reg({"scripts", "script sources, a package each (data/scr06/)", Plan});

}  // namespace
