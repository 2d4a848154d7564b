/*
 * Builds the game folder from the content folder incrementally. Builders are registered for each
 * content kind and plan BuildSteps from that kind's folder. GameBuilder runs each step through a
 * StepContext, which records the sources the step reads and the outputs it writes. A manifest in
 * the game folder keeps, for each step, a hash of those sources with the tool stamp. A step whose
 * outputs all exist and whose hash matches is kept without running; outputs no longer written, and
 * those of vanished steps, are deleted. Faults go into the BuildResult and do not stop the build.
 */
#include "tools/GameBuild.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kvtools {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = ".kvbuild.json";
// Raised when what a step records changes meaning, so that old manifests are not trusted.
constexpr const char* kManifestFormat = "1";

// A function-local static, so BuilderRegistration objects constructed during static initialisation
// find the vector already built, whatever the initialisation order across files.
std::vector<Builder>& Registry() {
    static std::vector<Builder> builders;
    return builders;
}

// Binary mode keeps the bytes exact, so the hash sees the file as stored. Returns false only when
// the file cannot be opened.
bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// FNV-1a, 64 bits: enough to tell an edited source from the one built before.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void Add(const std::string& bytes) {
        for (unsigned char c : bytes) {
            value ^= c;
            value *= 1099511628211ull;
        }
        value ^= 0xFF;  // separates consecutive parts
        value *= 1099511628211ull;
    }
    // Gives sixteen lowercase hex digits, zero padded; the 20-byte buffer holds them and the
    // terminator.
    std::string Text() const {
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

// The manifest format, tool stamp and step name are mixed in first, so a new tool build or format
// change invalidates every step. Each source adds its name, then "+" with its bytes, or "-" when
// unreadable, so a missing source and an empty one hash differently. A std::set gives sorted order
// whatever order the files were read in.
std::string HashSources(const std::string& contentDir, const std::string& stamp, const std::string& step,
                        const std::set<std::string>& sources) {
    Hash h;
    h.Add(kManifestFormat);
    h.Add(stamp);
    h.Add(step);
    for (const auto& s : sources) {
        std::string bytes;
        h.Add(s);
        h.Add(ReadWhole(contentDir + "/" + s, bytes) ? "+" + bytes : "-");
    }
    return h.Text();
}

// A path inside a folder: relative, without "..".
bool IsInside(const std::string& relative) {
    // Rejects empty and absolute paths and any ".." component. "maps/../x" is refused too, even
    // though it would resolve inside.
    if (relative.empty() || relative[0] == '/') return false;
    for (const auto& part : fs::path(relative))
        if (part == "..") return false;
    return true;
}

// Paths in the manifest: bytes outside ASCII (the game's Shift-JIS file names) and '%' as
// %XX, so that any name survives the JSON text exactly.
std::string Escape(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        // Example: '%' becomes "%25" and byte 0x82 becomes "%82". Other ASCII is copied, so plain
        // names stay readable.
        if (c < 0x80 && c != '%') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only '%' followed by two hex digits is decoded; a stray '%' is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct StepRecord {
    std::string hash;
    std::set<std::string> sources;
    std::vector<std::string> outputs;
};

// A missing, unparsable or wrongly shaped manifest yields an empty map, so every step runs as if
// new. Parsing without exceptions gives a discarded value, which fails is_object.
std::map<std::string, StepRecord> ReadManifest(const std::string& path) {
    std::map<std::string, StepRecord> steps;
    std::string text;
    if (!ReadWhole(path, text)) return steps;
    const Json manifest = Json::parse(text, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("steps") || !manifest["steps"].is_object()) return steps;
    try {
        for (const auto& [name, step] : manifest["steps"].items()) {
            StepRecord r;
            r.hash = step.at("hash").get<std::string>();
            for (const auto& s : step.at("sources")) r.sources.insert(Unescape(s.get<std::string>()));
            for (const auto& o : step.at("outputs")) r.outputs.push_back(Unescape(o.get<std::string>()));
            // Names, sources and outputs were escaped by WriteManifest; unescaping restores their
            // original bytes.
            steps[Unescape(name)] = std::move(r);
        }
    } catch (const Json::exception&) {
        steps.clear();  // a damaged manifest: everything is built again
    }
    return steps;
}

// The manifest is rewritten whole from new_, so steps absent from this run drop out of it. Returns
// the stream state after writing.
bool WriteManifest(const std::string& path, const std::map<std::string, StepRecord>& steps) {
    Json manifest = {{"format", kManifestFormat}, {"steps", Json::object()}};
    for (const auto& [name, r] : steps) {
        Json sources = Json::array(), outputs = Json::array();
        for (const auto& s : r.sources) sources.push_back(Escape(s));
        for (const auto& o : r.outputs) outputs.push_back(Escape(o));
        manifest["steps"][Escape(name)] = {{"hash", r.hash}, {"sources", sources}, {"outputs", outputs}};
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << manifest.dump(1, '\t') << "\n";
    return static_cast<bool>(out);
}

}  // namespace

// Keeps the list sorted by kind name, so builders are listed and run in kind order whatever the
// registration order. For equal kinds, lower_bound puts the newcomer first.
BuilderRegistration::BuilderRegistration(const Builder& builder) {
    auto& all = Registry();
    const auto at = std::lower_bound(all.begin(), all.end(), builder,
                                     [](const Builder& a, const Builder& b) { return std::string(a.kind) < b.kind; });
    all.insert(at, builder);
}

const std::vector<Builder>& RegisteredBuilders() { return Registry(); }

// Lists files under contentDir_/kind_ recursively, as forward-slash paths relative to contentDir_,
// e.g. "maps/town/a.json". They are sorted so step order does not depend on directory order. An
// empty extension list accepts every file; an iteration error ends the listing early without a
// fault.
std::vector<std::string> ContentFolder::Files(std::initializer_list<const char*> extensions) const {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root = fs::path(contentDir_) / kind_;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Hidden names and backups ending in '~' are skipped, and such a folder is not entered at
        // all.
        if (name.empty() || name[0] == '.' || name.back() == '~') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        bool wanted = extensions.size() == 0;
        for (const char* ext : extensions) {
            const std::string e = ext;
            // A suffix match; the name must be strictly longer than the extension.
            wanted = wanted || (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0);
        }
        if (wanted) files.push_back(fs::relative(it->path(), contentDir_).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Makes one step per matching file, named by its path and declaring that file as its source.
// Example: kind "maps", extension ".json" and source "maps/a/b.json" give skip 5 and name "a/b",
// which is handed to run in Shift-JIS.
std::vector<BuildStep> OneStepPerFile(
    const ContentFolder& folder, const std::string& extension,
    const std::function<void(StepContext&, const std::string& source, const std::string& name)>& run) {
    std::vector<BuildStep> steps;
    for (const std::string& source : folder.Files({extension.c_str()})) {
        const std::size_t skip = folder.Kind().size() + 1;
        const std::string name = source.substr(skip, source.size() - skip - extension.size());
        steps.push_back({source, {source}, [run, source, name](StepContext& step) {
                             // The game opens its files by Shift-JIS names, byte for byte.
                             std::string sjis;
                             if (!Utf8ToSjisExact(name, sjis))
                                 throw SourceError(step.Shown(source), 0, "", "a file name Shift-JIS cannot hold");
                             run(step, source, sjis);
                         }});
    }
    return steps;
}

// Every read goes through here and is recorded in sources_. Only recorded sources are hashed, so a
// file read any other way would not trigger a rebuild when it changes.
std::string StepContext::SourcePath(const std::string& relative) {
    if (!IsInside(relative)) throw SourceError(Shown(relative), 0, "", "outside the content folder");
    sources_.insert(relative);
    return contentDir_ + "/" + relative;
}

std::string StepContext::ReadSource(const std::string& relative) {
    std::string text;
    if (!ReadWhole(SourcePath(relative), text)) throw SourceError(Shown(relative), 0, "", "cannot be read");
    return text;
}

// Used only for messages; lexically_normal folds "content/./maps/a.json" to "content/maps/a.json".
std::string StepContext::Shown(const std::string& relative) const {
    return (fs::path(contentDir_) / relative).lexically_normal().string();
}

// Goes through ReadSource, so the file is recorded as a source.
SourceFile StepContext::ReadStructured(const std::string& relative) {
    return SourceFile::Parse(ReadSource(relative), Shown(relative));
}

void StepContext::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    Write(relative, std::string(bytes.begin(), bytes.end()));
}

// Errors here are plain runtime_errors, which RunStep prefixes with the step name. Each output is
// recorded once, however often it is written.
void StepContext::Write(const std::string& relative, const std::string& bytes) {
    if (!IsInside(relative)) throw std::runtime_error("output outside the game folder: " + relative);
    const fs::path path = fs::path(gameDir_) / relative;
    std::error_code ec;
    // A failure to create folders is ignored here; it surfaces when the file is opened below.
    fs::create_directories(path.parent_path(), ec);
    // Written beside and renamed, so that a failed write leaves no half file behind.
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    // Replaces any file of the same name left by an earlier build.
    fs::rename(temporary, path, ec);
    if (ec) throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
    if (std::find(outputs_.begin(), outputs_.end(), relative) == outputs_.end()) outputs_.push_back(relative);
}

class GameBuilder {
public:
    GameBuilder(std::string contentDir, std::string gameDir, std::string stamp)
        : contentDir_(std::move(contentDir)), gameDir_(std::move(gameDir)), stamp_(std::move(stamp)) {}

    // The old manifest is read before any step runs, so kept steps can be recognised. RemoveGone
    // runs after every builder, so new_ is complete before anything is deleted.
    BuildResult Run() {
        std::error_code ec;
        if (!fs::is_directory(contentDir_)) {
            result_.errors.push_back(contentDir_ + ": not a folder");
            return result_;
        }
        fs::create_directories(gameDir_, ec);
        const std::string manifestPath = gameDir_ + "/" + kManifest;
        old_ = ReadManifest(manifestPath);
        CheckKinds();
        for (const Builder& builder : RegisteredBuilders()) {
            // A kind whose folder is absent plans no steps. Its old records stay out of new_, so
            // RemoveGone deletes their outputs.
            if (!fs::is_directory(fs::path(contentDir_) / builder.kind)) continue;
            std::vector<BuildStep> steps;
            try {
                steps = builder.plan(ContentFolder(contentDir_, builder.kind));
            } catch (const std::exception& e) {
                result_.errors.push_back(e.what());
                KeepKind(builder.kind);  // nothing is known of its steps: leave their files be
                continue;
            }
            for (const BuildStep& step : steps) RunStep(step);
        }
        RemoveGone();
        CheckOutputsUnique();
        if (!WriteManifest(manifestPath, new_)) result_.errors.push_back(manifestPath + ": cannot be written");
        return result_;
    }

private:
    // A folder no builder knows is a fault rather than content quietly left out of the game.
    void CheckKinds() {
        // Only top-level, non-hidden folders are checked; loose files there are ignored.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(contentDir_, ec)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_directory() || name.empty() || name[0] == '.') continue;
            const auto& all = RegisteredBuilders();
            if (std::any_of(all.begin(), all.end(), [&](const Builder& b) { return name == b.kind; })) continue;
            std::string known;
            for (const auto& b : all) known += (known.empty() ? "" : ", ") + std::string(b.kind);
            result_.errors.push_back((fs::path(contentDir_) / name).lexically_normal().string() +
                                     ": no builder for this kind of content (known: " + known + ")");
        }
    }

    // Copies old records whose name begins with the kind and a slash into new_, so RemoveGone
    // spares their outputs.
    void KeepKind(const std::string& kind) {
        for (const auto& [name, r] : old_)
            if (name.compare(0, kind.size() + 1, kind + "/") == 0) new_[name] = r;
    }

    // A step is kept only if every old output is still on disk, it declares no source beyond those
    // recorded, and the hash over the recorded sources is unchanged. Otherwise it runs in a fresh
    // context seeded with its declared sources. Sources read during the run are added, and hashing
    // after the run includes them.
    void RunStep(const BuildStep& step) {
        // new_ holds the steps already handled this run, so a second step of the same name is
        // refused and the first record stands.
        if (new_.count(step.name)) {
            result_.errors.push_back(step.name + ": two steps of this name");
            return;
        }
        const auto old = old_.find(step.name);
        if (old != old_.end()) {
            std::set<std::string> sources = old->second.sources;
            sources.insert(step.sources.begin(), step.sources.end());
            const bool present = std::all_of(old->second.outputs.begin(), old->second.outputs.end(),
                                             [&](const std::string& o) { return fs::exists(fs::path(gameDir_) / o); });
            if (present && sources == old->second.sources &&
                HashSources(contentDir_, stamp_, step.name, sources) == old->second.hash) {
                new_[step.name] = old->second;
                ++result_.kept;
                return;
            }
        }
        StepContext context;
        context.contentDir_ = contentDir_;
        context.gameDir_ = gameDir_;
        context.sources_.insert(step.sources.begin(), step.sources.end());
        StepRecord record;
        try {
            step.run(context);
            // Faults recorded in the context without a throw still count as failure: the step gets
            // no hash and no build count.
            if (context.faults_.empty()) {
                record.hash = HashSources(contentDir_, stamp_, step.name, context.sources_);
                ++result_.built;
                result_.log.push_back(step.name);
            }
        } catch (const SourceError& e) {
            // A SourceError already names its file, so it gets no step-name prefix.
            result_.errors.push_back(e.what());
        } catch (const std::exception& e) {
            result_.errors.push_back(step.name + ": " + e.what());
        }
        result_.errors.insert(result_.errors.end(), context.faults_.begin(), context.faults_.end());
        // A failed step keeps no hash: it is run again next time.
        record.sources = context.sources_;
        record.outputs = context.outputs_;
        // Handles old outputs not written this time. Example: old {a, b}, new {a}. After success b
        // is deleted; after failure b stays listed, so it is neither deleted nor left unowned.
        if (old != old_.end()) {
            for (const auto& o : old->second.outputs) {
                if (std::find(record.outputs.begin(), record.outputs.end(), o) != record.outputs.end()) continue;
                if (record.hash.empty()) record.outputs.push_back(o);  // still its own until it builds
                else Remove(o);
            }
        }
        new_[step.name] = std::move(record);
    }

    // Old steps neither run nor kept this run have lost their source or their builder, so their
    // outputs are deleted.
    void RemoveGone() {
        for (const auto& [name, r] : old_) {
            if (new_.count(name)) continue;
            for (const auto& o : r.outputs) Remove(o);
        }
    }

    void Remove(const std::string& relative) {
        std::error_code ec;
        // Manifest paths are checked again before deleting, and only a file actually removed is
        // counted.
        if (IsInside(relative) && fs::remove(fs::path(gameDir_) / relative, ec)) ++result_.removed;
    }

    // Runs after all steps, so a clash is reported after both steps have written. new_ is ordered
    // by name, so the earlier name is reported as the first writer.
    void CheckOutputsUnique() {
        std::map<std::string, std::string> writer;
        for (const auto& [name, r] : new_) {
            for (const auto& o : r.outputs) {
                const auto [it, fresh] = writer.emplace(o, name);
                if (!fresh) result_.errors.push_back(o + ": written by both " + it->second + " and " + name);
            }
        }
    }

    std::string contentDir_, gameDir_, stamp_;
    std::map<std::string, StepRecord> old_, new_;
    BuildResult result_;
};

BuildResult BuildGameFolder(const std::string& contentDir, const std::string& gameDir, const std::string& toolStamp) {
    return GameBuilder(contentDir, gameDir, toolStamp).Run();
}

// Uses the size and modification time of the running executable. Rebuilding the tool changes the
// stamp and, through the hash, reruns every step. When stat fails, every run gets "unknown" and
// tool changes go unnoticed.
std::string RunningToolStamp() {
    struct stat s {};
    if (::stat("/proc/self/exe", &s) != 0) return "unknown";
    return std::to_string(s.st_size) + "@" + std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
}

// One path per line; text from '#' on is dropped and the rest trimmed, so "  maps/a.bin  # used"
// gives "maps/a.bin". Blank lines are skipped, and a list that cannot be opened yields nothing.
std::vector<std::string> ReadRequiredFiles(const std::string& listPath) {
    std::vector<std::string> files;
    std::ifstream in(listPath);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        std::size_t start = 0;
        while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
        if (start < line.size()) files.push_back(line.substr(start));
    }
    return files;
}

}  // namespace kvtools
