/*
 * Checks TFile, a wrapper over the emulated Win32 file calls, against files prepared in a
 * temporary folder. It covers strings stored as a 32-bit little-endian count followed by that many
 * bytes, the open and create dispositions, read-only files and reuse of one TFile for several
 * opens. It also covers short reads and seeks, a closed file, and paths given in another case or
 * with backslashes. Crc32 and SplitPackName from the pack index are checked at the end. The byte
 * helpers build file contents, and the stat and /proc helpers look at the file system from outside
 * TFile.
 */
#include "pro_common/code/TCommon/TFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, so Le32(6) gives 6, 0, 0, 0.
Bytes Le32(std::uint32_t v) { return {Bytes::value_type(v), Bytes::value_type(v >> 8), Bytes::value_type(v >> 16), Bytes::value_type(v >> 24)}; }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Returns false both for a writable file and for a path stat cannot read, and it looks only at the
// owner's write bit.
bool IsReadOnly(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

void MakeReadOnly(const std::string& path) { ::chmod(path.c_str(), 0444); }

// The entries of /proc/self/fd include . and .. and the descriptor of the listing itself, so only
// differences between two counts mean anything; the result is 0 where the folder cannot be opened.
int OpenDescriptors() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d)) ++n;
        ::closedir(d);
    }
    return n;
}

struct StringCase {
    const char* what;
    Bytes file;
    bool ok;
    std::string text;
};

// The count says how many bytes follow, and the text ends at the first zero inside them: count 6
// over a b 0 c d 0 gives "ab", and count 3 over a b c d e 0 gives "abc". A count that needs more
// bytes than the file holds fails. out starts non-empty to show that every case, failures
// included, overwrites it.
TEST(TFileReadString, ReadsTheTextBeforeTheFirstZeroAndFailsCleanlyOnDamage) {
    const StringCase cases[] = {
        {"two letters, zero, two letters, zero", Concat({Le32(6), {'a', 'b', 0, 'c', 'd', 0}}), true, "ab"},
        {"plain text", Concat({Le32(4), {'x', 'y', 'z', 0}}), true, "xyz"},
        {"count of zero", Le32(0), true, ""},
        {"bytes without a zero stay within the count", Concat({Le32(3), {'a', 'b', 'c', 'd', 'e', 0}}), true, "abc"},
        {"count cut short", {6, 0}, false, ""},
        {"empty file", {}, false, ""},
        {"body cut short", Concat({Le32(10), {'a', 'b', 'c'}}), false, ""},
        {"corrupt count far beyond the file", Concat({Le32(0xFFFFFFF0u), {'a', 0}}), false, ""},
        {"count one beyond the file", Concat({Le32(3), {'a', 0}}), false, ""},
    };
    kvtest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::WriteBytes(dir / "s.bin", c.file);
        TFile file;
        ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "s.bin"));
        std::string out = "previous";
        EXPECT_EQ(file.ReadString(out), c.ok);
        EXPECT_EQ(out, c.text);
    }
}

TEST(TFileReadString, ConsecutiveStringsFollowEachOther) {
    kvtest::TempDir dir;
    // Three records sit back to back: count 3 with o n 0, count 1 with a lone zero giving an empty
    // string, and count 4 with t w o 0. A fourth read finds no count and fails.
    kvtest::WriteBytes(dir / "s.bin", Concat({Le32(3), {'o', 'n', 0}, Le32(1), {0}, Le32(4), {'t', 'w', 'o', 0}}));
    TFile file(dir / "s.bin");
    ASSERT_TRUE(file.Open(true, GENERIC_READ));
    std::string a, b, c, d;
    EXPECT_TRUE(file.ReadString(a));
    EXPECT_TRUE(file.ReadString(b));
    EXPECT_TRUE(file.ReadString(c));
    EXPECT_FALSE(file.ReadString(d));
    EXPECT_EQ(a, "on");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "two");
}

TEST(TFileOpen, ReadWriteOpenOfAReadOnlyFileClearsTheMark) {
    kvtest::TempDir dir;
    const std::string path = dir / "ro.dat";
    kvtest::WriteText(path, "data");
    MakeReadOnly(path);
    TFile file;
    // Opening for writing removes the read-only mark, and the write at offset 0 then replaces the
    // first two bytes, giving "DAta".
    ASSERT_TRUE(file.Open(true, GENERIC_READ | GENERIC_WRITE, path));
    EXPECT_FALSE(IsReadOnly(path));
    EXPECT_TRUE(file.Write("DA", 2));
    file.Close();
    EXPECT_EQ(kvtest::ReadText(path), "DAta");
}

TEST(TFileOpen, ReadingLeavesAReadOnlyFileAsItIs) {
    kvtest::TempDir dir;
    const std::string path = dir / "ro.dat";
    kvtest::WriteText(path, "data");
    MakeReadOnly(path);
    {
        TFile file;
        ASSERT_TRUE(file.Open(true, GENERIC_READ, path));
        char buf[4];
        EXPECT_TRUE(file.Read(buf, 4));
        EXPECT_EQ(std::memcmp(buf, "data", 4), 0);
        EXPECT_FALSE(file.Write("x", 1)) << "a file opened to be read takes no writes";
    }
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_EQ(kvtest::ReadText(path), "data");
}

TEST(TFileOpen, DispositionsOfOpenAndCreate) {
    kvtest::TempDir dir;
    const std::string path = dir / "f.dat";
    TFile file;
    // With true, Open requires an existing file and creates nothing; with false it creates a
    // missing file.
    EXPECT_FALSE(file.Open(true, GENERIC_READ, path)) << "must exist";
    EXPECT_FALSE(kvtest::FileExists(path));

    ASSERT_TRUE(file.Open(false, GENERIC_READ | GENERIC_WRITE, path)) << "missing: created";
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_TRUE(file.Write("hello", 5));
    file.Close();

    // Create(true) only makes a new file, while Create(false) makes a file or empties an existing
    // one.
    EXPECT_FALSE(file.Create(true, GENERIC_WRITE, path)) << "new only fails on an existing file";
    EXPECT_EQ(kvtest::ReadText(path), "hello");
    ASSERT_TRUE(file.Create(false, GENERIC_WRITE, path)) << "create always empties it";
    EXPECT_EQ(file.GetSize(), 0u);
    file.Close();
    file.Close();  // closing a closed file does nothing
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.Create(true, GENERIC_WRITE, dir / "new.dat"));
    EXPECT_EQ(file.GetPath(), dir / "new.dat") << "a given path replaces the stored one";
}

TEST(TFileOpen, ASecondOpenReleasesTheFirstHandle) {
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "a", "a");
    kvtest::WriteText(dir / "b", "b");
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "a"));
    // If the first descriptor stayed open, the second Open would raise this count.
    const int before = OpenDescriptors();
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "b"));
    EXPECT_EQ(OpenDescriptors(), before);
    char c = 0;
    EXPECT_TRUE(file.Read(&c, 1));
    EXPECT_EQ(c, 'b');
}

TEST(TFileReadWrite, ShortReadsFailAndSeeksMove) {
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "f", "0123456789");
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "f"));
    EXPECT_EQ(file.GetSize(), 10u);
    char buf[16] = {};
    // From offset 8 of 10 bytes, a 4-byte read returns false yet keeps the two bytes it got.
    EXPECT_TRUE(file.SeekFromBegin(8));
    EXPECT_EQ(file.Remaining(), 2u);
    EXPECT_FALSE(file.Read(buf, 4)) << "fewer bytes than asked for";
    EXPECT_EQ(std::string(buf, 2), "89") << "the buffer holds what was read";
    // Three bytes from the end is offset 7, and two bytes back from there is offset 5.
    EXPECT_TRUE(file.Seek(-3, FILE_END));
    EXPECT_TRUE(file.SeekFromCurrent(-2));
    EXPECT_TRUE(file.Read(buf, 1));
    EXPECT_EQ(buf[0], '5');
    EXPECT_FALSE(file.SeekFromBegin(-1)) << "before the start";
}

// With no open file, Remaining is 0 and ReadString also empties its output.
TEST(TFileReadWrite, AClosedFileFailsEveryOperation) {
    TFile file;
    char c = 0;
    EXPECT_FALSE(file.Read(&c, 1));
    EXPECT_FALSE(file.Write(&c, 1));
    EXPECT_FALSE(file.SeekFromBegin(0));
    EXPECT_EQ(file.Remaining(), 0u);
    std::string s = "x";
    EXPECT_FALSE(file.ReadString(s));
    EXPECT_EQ(s, "");
}

// Each part of the path is matched to an existing entry regardless of case, both when reading and
// when choosing the folder of a created file.
TEST(TFilePaths, DataPathsAreFoundWhateverTheirCase) {
    kvtest::TempDir dir;
    std::filesystem::create_directories(dir / "Data/Tbl06");
    kvtest::WriteText(dir / "Data/Tbl06/Item.TBL", "table");
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "data/tbl06/item.tbl"));
    char buf[5];
    ASSERT_TRUE(file.Read(buf, 5));
    EXPECT_EQ(std::string(buf, 5), "table");
    file.Close();

    // A new file goes into the folder that exists under another case.
    ASSERT_TRUE(file.Create(true, GENERIC_WRITE, dir / "DATA/TBL06/new.tbl"));
    file.Close();
    EXPECT_TRUE(kvtest::FileExists(dir / "Data/Tbl06/new.tbl"));
}

TEST(TFilePaths, WindowsStyleRelativePathsWork) {
    kvtest::TempDir dir;
    std::filesystem::create_directories(dir / "save");
    kvtest::WriteText(dir / "input.ini", "[Keyboard]\r\n");
    kvtest::WorkingFolder in(dir.Path());
    TFile file;
    // Backslashes act as separators and the path is taken from the working folder. 12 is the
    // length of [Keyboard] plus CR LF, and Save is matched to the existing save folder.
    ASSERT_TRUE(file.Open(true, GENERIC_READ, ".\\input.ini"));
    EXPECT_EQ(file.GetSize(), 12u);
    ASSERT_TRUE(file.Create(false, GENERIC_WRITE, ".\\Save\\sav_00.dat"));
    file.Close();
    EXPECT_TRUE(kvtest::FileExists(dir / "save/sav_00.dat"));
}

TEST(Crc32, StandardValues) {
    const std::uint8_t zero = 0;
    EXPECT_EQ(Crc32(&zero, 1), 0xD202EF8Du);
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    // Zero and negative lengths give 0 and read nothing.
    EXPECT_EQ(Crc32("abc", 0), 0u);
    EXPECT_EQ(Crc32("abc", -5), 0u);
    const Bytes ff(4, 0xFF);
    EXPECT_EQ(Crc32(ff.data(), 4), 0xFFFFFFFFu);
}

}  // namespace

namespace {

// Everything before the first slash is the pack, and everything after it, further slashes
// included, is the entry. With no slash, or nothing before the slash, both parts come back empty.
// Starting both as "old" shows they are always overwritten.
TEST(PackName, SplitsAtTheFirstSlashAndANameWithoutAPackPartAddressesNothing) {
    struct Case {
        const char* name;
        const char* pack;
        const char* entry;
    };
    const Case cases[] = {
        {"sprite.ptx/window10", "sprite.ptx", "window10"},
        {"06.qksc/Event06_00/x", "06.qksc", "Event06_00/x"},
        {"sprite.ptx/", "sprite.ptx", ""},
        {"/window10", "", ""},
        {"window10", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string pack = "old", entry = "old";
        SplitPackName(c.name, pack, entry);
        EXPECT_EQ(pack, c.pack) << c.name;
        EXPECT_EQ(entry, c.entry) << c.name;
    }
}

}  // namespace
