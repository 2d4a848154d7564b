// kvdump FILE[/ENTRY]: prints a data file of the game as JSON, read by the game's own readers.
// kvdump --index PACK: prints the index of any pack file.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/dump/Dumper.h"

namespace kvdump {

std::vector<Dumper>& Registry() {
    static std::vector<Dumper> dumpers;
    return dumpers;
}

Registration::Registration(const Dumper& dumper) { Registry().push_back(dumper); }

bool HasExtension(const std::string& path, const char* extension) {
    const std::string ext = extension;
    if (path.size() < ext.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char a = path[path.size() - ext.size() + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != ext[i]) return false;
    }
    return true;
}

}  // namespace kvdump

namespace {

// Prints what a dumper made of the file, or why it could not; the exit code says which.
int Print(const std::string& arg, bool (*dump)(const std::string&, const std::string&, kvtools::Json&, std::string&),
          const std::string& path, const std::string& entry) {
    kvtools::Json out;
    std::string error;
    if (!dump(path, entry, out, error)) {
        std::fprintf(stderr, "kvdump: %s: %s\n", arg.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", kvtools::JsonLine(out).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kvdump;
    const bool index = argc == 3 && std::string(argv[1]) == "--index";
    if ((argc != 2 && !index) || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: kvdump FILE | PACK/ENTRY | --index PACK | --formats\n");
        return 2;
    }
    const std::string arg = argv[index ? 2 : 1];
    if (index) return Print(arg, DumpPackIndex, arg, "");
    if (arg == "--formats") {
        for (const auto& d : Registry()) std::printf("%s\n", d.format);
        std::printf("pack index (--index PACK)\n");
        return 0;
    }
    // A pack entry is named by the pack file, a slash and the entry: try the whole argument as
    // a file first, then split at each slash from the right.
    std::vector<std::pair<std::string, std::string>> candidates{{arg, ""}};
    for (std::size_t slash = arg.rfind('/'); slash != std::string::npos && slash > 0; slash = arg.rfind('/', slash - 1))
        candidates.emplace_back(arg.substr(0, slash), arg.substr(slash + 1));
    for (const auto& [path, entry] : candidates)
        for (const auto& d : Registry())
            if (d.matches(path)) return Print(arg, d.dump, path, entry);
    std::fprintf(stderr, "kvdump: %s: no reader knows this file\n", arg.c_str());
    return 1;
}
