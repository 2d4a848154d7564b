/*
 * Exercises TIni, which loads an INI file into memory with fixed buffers for section names, key
 * names and values, the three sizes given after the path. LoadText writes text to a temporary
 * file, loads it with 4096, 4096 and 1024 bytes and checks the result of Load against what the
 * test expects. The tests cover how bare file names become paths, case-sensitive lookups, reading
 * integers with clamping, buffer limits, sections without keys, repeated names that throw
 * my_error, and reloading.
 */
#include "pro_common/code/TUtility/TIni.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "pro_common/code/TCommon/my_error.h"
#include "support/TestSupport.h"

namespace {

class TIniTest : public ::testing::Test {
protected:
    // expectLoaded lets failure cases reuse the helper; the returned object still holds whatever
    // was read before Load failed.
    TIni LoadText(const std::string& text, bool expectLoaded = true) {
        kvtest::WriteText(dir / "t.ini", text);
        TIni ini(dir / "t.ini", 4096, 4096, 1024);
        EXPECT_EQ(ini.Load(), expectLoaded);
        return ini;
    }
    kvtest::TempDir dir;
};

TEST_F(TIniTest, FileNamesWithoutFolderAreReadFromTheWorkingFolder) {
    kvtest::WriteText(dir / "setting.ini", "[CurrentSetting]\nScreenWidth=800\n");
    kvtest::WriteText(dir / "input.ini", "[Keyboard]\nA=X\n");
    kvtest::WorkingFolder in(dir.Path());
    // A bare name and a "./" name both become "./setting.ini", read from the folder that
    // WorkingFolder sets; a ".\\" prefix and a path with a drive are kept as given.
    for (const char* name : {"setting.ini", "./setting.ini"}) {
        TIni ini(name, 4096, 4096, 1024);
        EXPECT_EQ(ini.GetPath(), "./setting.ini");
        ASSERT_TRUE(ini.Load()) << name;
        std::int32_t w = 0;
        EXPECT_TRUE(ini.GetInt("CurrentSetting", "ScreenWidth", &w));
        EXPECT_EQ(w, 800);
    }
    TIni input(".\\input.ini", 4096, 4096, 1024);
    EXPECT_EQ(input.GetPath(), ".\\input.ini");
    ASSERT_TRUE(input.Load());
    EXPECT_TRUE(input.HasKey("Keyboard", "A"));
    EXPECT_EQ(TIni("C:\\Game\\setting.ini", 4096, 4096, 1024).GetPath(), "C:\\Game\\setting.ini");
}

TEST_F(TIniTest, LookupsAreCaseSensitiveAndLeaveTheOutputAloneWhenMissing) {
    const TIni ini = LoadText("[CurrentSetting]\nScreenMode=window\n[DeviceBehavior]\nPureDevice=yes\n");
    std::string out = "unchanged";
    // Failed lookups, whether by section case, key case or a missing section, leave out as it was.
    EXPECT_FALSE(ini.GetString("currentsetting", "ScreenMode", out));
    EXPECT_FALSE(ini.GetString("CurrentSetting", "screenmode", out));
    EXPECT_FALSE(ini.GetString("Nowhere", "ScreenMode", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(ini.GetString("CurrentSetting", "ScreenMode", out));
    EXPECT_EQ(out, "window");
    EXPECT_TRUE(ini.HasKey("DeviceBehavior", "PureDevice"));
    std::int32_t v = 99;
    EXPECT_FALSE(ini.GetInt("DeviceBehavior", "Missing", &v));
    EXPECT_EQ(v, 99);
}

TEST_F(TIniTest, GetIntReadsTheLeadingNumber) {
    const TIni ini = LoadText("[S]\na=12abc\nb=abc\nc=  -7\nd=+15\ne=99999999999\nf=-99999999999\n");
    struct Case {
        const char* key;
        std::int32_t value;
    };
    // e and f overflow 32 bits and clamp to INT32_MAX and INT32_MIN; b has no digits and gives 0
    // yet still returns true; leading spaces and a plus sign are accepted.
    for (const Case& c : {Case{"a", 12}, Case{"b", 0}, Case{"c", -7}, Case{"d", 15}, Case{"e", INT32_MAX},
                          Case{"f", INT32_MIN}}) {
        std::int32_t v = 1234;
        EXPECT_TRUE(ini.GetInt("S", c.key, &v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
}

// With a 1024-byte value buffer, values up to 1022 characters load; 1023 characters, or more, make
// Load fail.
TEST_F(TIniTest, ValueLengthLimit) {
    std::string out;
    const TIni fits = LoadText("[S]\nK=" + std::string(1022, 'v') + "\n");
    EXPECT_TRUE(fits.GetString("S", "K", out));
    EXPECT_EQ(out.size(), 1022u);
    LoadText("[S]\nK=" + std::string(1023, 'v') + "\n", false);
    LoadText("[S]\nK=" + std::string(3000, 'v') + "\n", false);
}

TEST_F(TIniTest, UnreadableFilesAndKeylessSectionsFailToLoad) {
    TIni missing(dir / "none.ini", 4096, 4096, 1024);
    EXPECT_FALSE(missing.Load());
    LoadText("", false);
    LoadText("; only a comment\n", false);
    // Load stops at the first section with no keys and returns false; sections before it stay
    // readable and those after it are never read.
    const TIni partial = LoadText("[First]\nk=v\n[Empty]\n[Later]\nk=v\n", false);
    EXPECT_TRUE(partial.HasKey("First", "k")) << "what was read before the failure stays";
    EXPECT_FALSE(partial.HasKey("Later", "k"));
}

TEST_F(TIniTest, ListsThatFillTheirBufferFailToLoad) {
    kvtest::WriteText(dir / "t.ini", "[Keyboard]\nA=X\n[GamePad]\nA=Y\n");
    EXPECT_TRUE(TIni(dir / "t.ini", 4096, 4096, 1024).Load());
    // The section names "Keyboard" and "GamePad" take 17 bytes with a zero after each, more than
    // 16 can hold.
    EXPECT_FALSE(TIni(dir / "t.ini", 16, 4096, 1024).Load()) << "section names cut short";
    kvtest::WriteText(dir / "t.ini", "[S]\nKEY1=1\nKEY2=2\nKEY3=3\n");
    // The three key names take 15 bytes with a zero after each, which 12 cannot hold and 18 can.
    EXPECT_FALSE(TIni(dir / "t.ini", 4096, 12, 1024).Load()) << "key names cut short";
    EXPECT_TRUE(TIni(dir / "t.ini", 4096, 18, 1024).Load());
}

// The error record of a Load that throws, or "" when it does not.
std::string LoadError(const std::string& path) {
    TIni ini(path, 4096, 4096, 1024);
    try {
        ini.Load();
    } catch (const my_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(TIniTest, RepeatedNamesThrow) {
    kvtest::WriteText(dir / "t.ini", "[S]\nA=1\nB=2\nA=3\n");
    const std::string keys = LoadError(dir / "t.ini");
    // The error text carries the site that threw as line and file fields, each ending in CRLF;
    // repeated keys and repeated sections are thrown from different sites.
    EXPECT_NE(keys.find("line : 124\r\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("file : TIni\r\n"), std::string::npos) << keys;
    kvtest::WriteText(dir / "t.ini", "[S]\nA=1\n[T]\nB=1\n[S]\nC=1\n");
    const std::string sections = LoadError(dir / "t.ini");
    EXPECT_NE(sections.find("line : 76\r\n"), std::string::npos) << sections;
    // Sections that differ in case only are two sections here.
    kvtest::WriteText(dir / "t.ini", "[S]\nA=1\n[s]\nB=1\n");
    TIni cased(dir / "t.ini", 4096, 4096, 1024);
    EXPECT_TRUE(cased.Load());
    EXPECT_TRUE(cased.HasKey("S", "A"));
    EXPECT_TRUE(cased.HasKey("s", "A")) << "the system answers the first section of the name";
}

// A second Load drops everything read before instead of merging, so keys of the old file
// disappear.
TEST_F(TIniTest, LoadRereadsTheWholeFile) {
    kvtest::WriteText(dir / "t.ini", "[S]\nA=1\n");
    TIni ini(dir / "t.ini", 4096, 4096, 1024);
    ASSERT_TRUE(ini.Load());
    kvtest::WriteText(dir / "t.ini", "[T]\nB=2\n");
    ASSERT_TRUE(ini.Load());
    EXPECT_FALSE(ini.HasKey("S", "A"));
    EXPECT_TRUE(ini.HasKey("T", "B"));
}

}  // namespace
