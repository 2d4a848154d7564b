// Helpers shared by the tests: scratch folders and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

// A fresh empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes a folder the working folder for its lifetime, as the game runs in its own.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& dir);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::string old_;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);

// The sample game's content folder (content/ of the source tree).
std::string SampleContentFolder();
// The game folder built from content/ (a copy, in a scratch folder removed at exit, of a build
// the test program's processes share and bring up to date): for tests that load the sample
// game's own files. A fault in the build fails the test that first asks.
const std::string& SampleGameFolder();
// The tool stamp the sample game folder is built with (it changes with the test program).
std::string SampleGameStamp();
// Copies the sample game's data ("data/") into a folder of the test's own, where the game may
// write its saves and logs.
void CopySampleGame(const std::string& to);

}  // namespace kvtest
