// kvscript compile OUT.qksc SOURCE...   compiles script sources (syntax: tools/ScriptSyntax.md)
// kvscript disasm PACKAGE [ENTRY]        prints a package (or one entry) as script source
#include <cstdio>
#include <string>
#include <vector>

#include "tools/BinaryWriter.h"
#include "tools/ScriptCompiler.h"

namespace {

// Prints both command forms to stderr and returns 2, the exit code main gives for any unknown
// command or wrong argument count.
int Usage() {
    std::fprintf(stderr,
                 "usage: kvscript compile OUT.qksc SOURCE...\n"
                 "       kvscript disasm PACKAGE [ENTRY]\n");
    return 2;
}

// Every source is compiled before anything is reported, so the errors of all files are printed
// together; it returns 1 on any compile error or when the package cannot be written.
int Compile(const std::string& out, const std::vector<std::string>& sources) {
    std::vector<kvtools::ScriptEntry> entries;
    std::vector<std::string> errors;
    for (const auto& path : sources) {
        const auto bytes = kvtools::ReadFileBytes(path);
        // The same entries and errors vectors are passed for every source, so one package is built
        // from all the files given.
        kvtools::CompileScriptSource(std::string(bytes.begin(), bytes.end()), path, entries, errors);
    }
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    // Nothing is written to OUT when any source had an error.
    if (!errors.empty()) return 1;
    if (!kvtools::WriteFileBytes(out, kvtools::BuildScriptPackage(entries))) {
        std::fprintf(stderr, "kvscript: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// With entry null the whole package is printed; otherwise only the first entry with that exact
// name is printed, and it returns 1 when no entry has that name.
int Disassemble(const std::string& path, const char* entry) {
    std::vector<kvtools::ScriptEntry> entries;
    std::string error;
    if (!kvtools::ReadScriptPackageFile(path, entries, error)) {
        std::fprintf(stderr, "kvscript: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    if (entry) {
        std::vector<kvtools::ScriptEntry> one;
        for (const auto& e : entries)
            if (e.name == entry) {
                one.push_back(e);
                break;  // the first of a name is the one the game runs
            }
        if (one.empty()) {
            std::fprintf(stderr, "kvscript: %s: no entry %s\n", path.c_str(), entry);
            return 1;
        }
        entries = one;
    }
    std::fputs(kvtools::DisassembleScript(entries).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // compile needs OUT and at least one source (argc of 4 or more); disasm takes PACKAGE and an
    // optional ENTRY (argc of 3 or 4).
    if (command == "compile" && argc >= 4) return Compile(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (command == "disasm" && (argc == 3 || argc == 4)) return Disassemble(argv[2], argc == 4 ? argv[3] : nullptr);
    return Usage();
}
