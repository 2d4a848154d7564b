// Builds a game folder from the sample game's sources (content/). Each kind of content has a
// folder of its own (content/tables, content/sounds, ...) and one builder, registered under
// that folder's name from a file of its own in tools/builders/. A builder splits its folder
// into steps (usually one per source file); a step reads its sources through the step and
// writes its game files through it. The game folder keeps a manifest of the sources each step
// read, their hashes and the files it wrote, so a later build redoes only the steps whose
// sources (or the tool itself) changed, and removes the files of steps that are gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/ContentSource.h"

namespace kvtools {

class StepContext;

struct BuildStep {
    // Unique over the build, and what the manifest knows the step by: the path of its main
    // source, which begins with the kind's folder ("tables/item.jsonl").
    std::string name;
    // Content files the step reads (relative to the content folder). Files it reads through
    // the context are added to these as it runs.
    std::vector<std::string> sources;
    std::function<void(StepContext&)> run;  // throws SourceError (or std::exception) at a fault
};

// One content folder (content/<kind>/) as a builder sees it.
class ContentFolder {
public:
    ContentFolder(std::string contentDir, std::string kind) : contentDir_(std::move(contentDir)), kind_(std::move(kind)) {}
    const std::string& Kind() const { return kind_; }
    const std::string& ContentDir() const { return contentDir_; }
    // The files under the folder, at any depth, whose names end in one of the extensions
    // (all files when none is given), as paths relative to the content folder ("tables/item.jsonl"),
    // sorted.
    std::vector<std::string> Files(std::initializer_list<const char*> extensions = {}) const;

private:
    std::string contentDir_;
    std::string kind_;
};

struct Builder {
    const char* kind;     // the content folder's name
    const char* summary;  // one line for "kvbuildgame --kinds"
    std::vector<BuildStep> (*plan)(const ContentFolder& folder);
};

// The usual plan: one step per source file ending in extension, named by its path; run gets
// the path and the file's name inside the kind's folder without the extension
// ("tables/char/orlo_se.jsonl": "char/orlo_se"), in Shift-JIS as the game's own file names
// are (the game opens its files by those bytes).
std::vector<BuildStep> OneStepPerFile(
    const ContentFolder& folder, const std::string& extension,
    const std::function<void(StepContext&, const std::string& source, const std::string& name)>& run);

// Registers a builder; a builder file holds one as a global.
struct BuilderRegistration {
    explicit BuilderRegistration(const Builder& builder);
};
const std::vector<Builder>& RegisteredBuilders();

class StepContext {
public:
    // Reads a content file (relative to the content folder), noting it as a source.
    std::string ReadSource(const std::string& relative);
    SourceFile ReadStructured(const std::string& relative);
    std::string SourcePath(const std::string& relative);  // its full path, noted as a source
    // How faults name a content file: as the person building sees it ("content/tables/item.jsonl").
    std::string Shown(const std::string& relative) const;
    // Writes a file of the game folder (relative to it), creating its folders.
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    void Write(const std::string& relative, const std::string& text);
    // Notes a fault and goes on (to find more in the same source); the step fails at its end.
    // A single fault may rather be thrown as SourceError.
    void Fault(const std::string& message) { faults_.push_back(message); }

private:
    friend class GameBuilder;
    std::string contentDir_;
    std::string gameDir_;
    std::set<std::string> sources_;
    std::vector<std::string> outputs_;
    std::vector<std::string> faults_;
};

struct BuildResult {
    int built = 0;
    int kept = 0;
    int removed = 0;  // files of steps that are gone
    std::vector<std::string> errors;  // "file:line: field F: message" or "step: message"
    std::vector<std::string> log;     // one line per step built
    bool Ok() const { return errors.empty(); }
};

// Builds (or brings up to date) gameDir from contentDir through every registered builder
// whose folder exists. toolStamp: anything that changes when the tool does (a step is redone
// when it differs from the manifest's).
BuildResult BuildGameFolder(const std::string& contentDir, const std::string& gameDir, const std::string& toolStamp);

// A stamp of the running program (its size and modification time), for BuildGameFolder.
std::string RunningToolStamp();

// The game files the code loads by a fixed name, relative to the game folder, from a list
// of one path a line (# starts a comment).
std::vector<std::string> ReadRequiredFiles(const std::string& listPath);

}  // namespace kvtools
