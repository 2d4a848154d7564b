#include "support/TestSupport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tools/GameBuild.h"

namespace kvtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Restore write permission so read-only fixtures can be removed too.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

WorkingFolder::WorkingFolder(const std::string& dir) : old_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(dir);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string SampleContentFolder() { return std::string(KV_SOURCE_DIR) + "/content"; }

namespace {

// Holds an exclusive lock on a file for its lifetime (released by the system should the
// process die).
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0) throw std::runtime_error(path + ": cannot be opened");
        while (flock(fd_, LOCK_EX) != 0)
            if (errno != EINTR) throw std::runtime_error(path + ": cannot be locked");
    }
    ~FileLock() { close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

}  // namespace

std::string SampleGameStamp() { return kvtools::RunningToolStamp(); }

const std::string& SampleGameFolder() {
    static TempDir game;
    static const bool built = [] {
        // The build is kept in the build tree, one folder per test program, and only brought up
        // to date (which redoes nothing while content/ and the program are unchanged), one
        // process at a time: the test run starts hundreds of processes of the same program that
        // each want the same game. Each takes a copy of its own, as a test may write into its
        // game folder.
        const std::filesystem::path shared =
            std::filesystem::path(KV_SAMPLE_GAME_CACHE) / std::filesystem::read_symlink("/proc/self/exe").filename();
        std::error_code ec;
        std::filesystem::create_directories(shared, ec);
        FileLock lock(shared.string() + ".lock");
        const auto result = kvtools::BuildGameFolder(SampleContentFolder(), shared.string(), SampleGameStamp());
        for (const auto& e : result.errors) ADD_FAILURE() << e;
        std::filesystem::copy(shared, game.Path(), std::filesystem::copy_options::recursive |
                                                       std::filesystem::copy_options::overwrite_existing);
        return result.Ok();
    }();
    (void)built;
    return game.Path();
}

void CopySampleGame(const std::string& to) {
    std::filesystem::copy(SampleGameFolder() + "/data", to + "/data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kvtest
