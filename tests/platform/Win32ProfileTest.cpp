/*
 * Tests the INI reader behind GetPrivateProfileStringA and GetPrivateProfileSectionNamesA. Each
 * test writes a file into a temporary directory and reads values or zero-separated name lists
 * back. Value pads its buffer with '#' past the stated size to catch writes beyond it, and keeps
 * the returned length in lastLength. Names splits a list into strings. The cases cover comments,
 * whitespace and quote trimming, case-insensitive lookup that leaves Shift-JIS trail bytes alone,
 * missing files and sections, truncation results, and Windows-style paths.
 */
#include "platform/win32_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

// The names of a list as the profile functions return it.
std::vector<std::string> Names(const char* list) {
    std::vector<std::string> out;
    // Each name ends in one zero, and the loop stops at the first empty string, so the list must
    // end with a second zero.
    for (const char* p = list; *p; p += std::string(p).size() + 1) out.emplace_back(p);
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text) {
        kvtest::WriteText(path, text);
        return path;
    }
    std::string Value(const char* section, const char* key, const char* def = "dflt", DWORD size = 256) {
        // Gives size + 8 bytes of '#', so buf[size] shows whether the call wrote past the size it
        // was given.
        std::vector<char> buf(size + 8, '#');
        lastLength = GetPrivateProfileStringA(section, key, def, buf.data(), size, path.c_str());
        EXPECT_EQ(buf[size], '#') << "wrote past the buffer";
        return buf.data();
    }
    kvtest::TempDir dir;
    // One file per test inside the temporary directory; each Write replaces it.
    std::string path = dir / "t.ini";
    DWORD lastLength = 0;
};

TEST_F(ProfileTest, SectionsKeysSpacesCommentsAndQuotes) {
    Write("; leading comment\r\n"
          "orphan=ignored before any section\r\n"
          "[Keyboard]\r\n"
          "  UP = LEFT  \r\n"
          "A=Z\r\n"
          "\r\n"
          "; B=comment\r\n"
          "C=\"quoted value\"\r\n"
          "D='x'\r\n"
          "E=\"unbalanced'\r\n"
          "F= a ; not a comment\r\n"
          "G=\r\n"
          "bare\r\n"
          "[ GamePad ]\n"
          "A=PAD_INPUT_5\n"
          "[Empty]\n");
    char list[256];
    const DWORD n = GetPrivateProfileSectionNamesA(list, sizeof list, path.c_str());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Keyboard", "GamePad", "Empty"}));
    // Each name with its zero: "Keyboard" 9, "GamePad" 8 (brackets' spaces trimmed), "Empty" 6;
    // the list's final zero is not counted.
    EXPECT_EQ(n, 9u + 8u + 6u);

    std::vector<char> keys(256);
    // A null key lists every key of the section; "bare" has no '=' but is still listed.
    const DWORD k = GetPrivateProfileStringA("Keyboard", nullptr, "failed", keys.data(), 256, path.c_str());
    EXPECT_EQ(Names(keys.data()), (std::vector<std::string>{"UP", "A", "C", "D", "E", "F", "G", "bare"}));
    // 3 for "UP", 2 for each of the six one-letter keys and 5 for "bare": 20.
    EXPECT_EQ(k, 3u + 2 + 2 + 2 + 2 + 2 + 2 + 5);

    EXPECT_EQ(Value("Keyboard", "UP"), "LEFT");
    EXPECT_EQ(lastLength, 4u);
    EXPECT_EQ(Value("Keyboard", "C"), "quoted value");
    EXPECT_EQ(Value("Keyboard", "D"), "x");
    // Quotes are stripped only when both ends carry the same quote character.
    EXPECT_EQ(Value("Keyboard", "E"), "\"unbalanced'");
    // A ';' after '=' belongs to the value; only lines that start with ';' are comments.
    EXPECT_EQ(Value("Keyboard", "F"), "a ; not a comment");
    EXPECT_EQ(Value("Keyboard", "G"), "");
    EXPECT_EQ(Value("Keyboard", "bare"), "dflt");
    EXPECT_EQ(Value("Keyboard", "B"), "dflt") << "commented out";
    EXPECT_EQ(Value("Keyboard", "orphan"), "dflt");
    EXPECT_EQ(Value("GamePad", "A"), "PAD_INPUT_5");
    EXPECT_EQ(Value("Keyboard", "missing", "def  "), "def") << "the default loses its trailing spaces";
    // The length counts the trimmed default: 3.
    EXPECT_EQ(lastLength, 3u);
    // A null default gives an empty string.
    EXPECT_EQ(Value("Keyboard", "missing", nullptr), "");
}

TEST_F(ProfileTest, LookupsIgnoreAsciiCaseAndTheFirstOfDuplicatesAnswers) {
    Write("[Sect]\nKey=1\nkey=2\n[sect]\nKey=3\nOther=4\n[マップ]\nキー=値\n");
    char list[256];
    GetPrivateProfileSectionNamesA(list, sizeof list, path.c_str());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Sect", "sect", "マップ"})) << "repeated headers are all listed";
    std::vector<char> keys(256);
    GetPrivateProfileStringA("SECT", nullptr, "", keys.data(), 256, path.c_str());
    EXPECT_EQ(Names(keys.data()), (std::vector<std::string>{"Key", "key"})) << "the first section of the name";
    // Section and key both match ignoring ASCII case, and the first match, Key=1, wins over key=2.
    EXPECT_EQ(Value("sEcT", "KEY"), "1");
    // Other lies in the second section named sect, which lookups never reach.
    EXPECT_EQ(Value("sect", "Other"), "dflt");
    // Names outside ASCII match byte for byte.
    EXPECT_EQ(Value("マップ", "キー"), "値");
}

TEST_F(ProfileTest, ShiftJisSecondBytesAreNotCaseFolded) {
    // 0x83 0x41 and 0x83 0x61 are two different characters whose second bytes are 'A' and 'a'.
    Write("[S]\n\x83\x41=one\n");
    EXPECT_EQ(Value("S", "\x83\x41"), "one");
    // Folding the trail byte 0x61 to 0x41 would make this lookup match the other character; it
    // must stay unmatched.
    EXPECT_EQ(Value("S", "\x83\x61"), "dflt");
}

TEST_F(ProfileTest, MissingFileAndMissingSection) {
    char list[16] = "xx";
    // A missing file returns 0 and still writes an empty list.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(list, sizeof list, (dir / "none.ini").c_str()), 0u);
    EXPECT_EQ(list[0], 0);
    Write("[A]\nk=v\n[B]\n");
    std::vector<char> keys(64, 'x');
    // An unknown section with a null key returns 0 and an empty list; the default "failed" is not
    // copied.
    EXPECT_EQ(GetPrivateProfileStringA("Z", nullptr, "failed", keys.data(), 64, path.c_str()), 0u);
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(GetPrivateProfileStringA("B", nullptr, "failed", keys.data(), 64, path.c_str()), 0u)
        << "a section without keys lists nothing";
    EXPECT_EQ(Value("Z", "k"), "dflt");
}

TEST_F(ProfileTest, ValueTruncationReturnsSizeMinusOne) {
    struct Case {
        std::size_t valueLength;
        DWORD size;
        DWORD result;
    };
    // Values are cut to size - 1: 1024 characters into 1024 give 1023, and a size of 1 holds only
    // the terminator.
    const Case cases[] = {{1022, 1024, 1022}, {1023, 1024, 1023}, {1024, 1024, 1023}, {5000, 1024, 1023},
                          {0, 1, 0},          {3, 4, 3},          {4, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueLength);
        const std::string value(c.valueLength, 'v');
        Write("[S]\nK=" + value + "\n");
        const std::string got = Value("S", "K", "dflt", c.size);
        EXPECT_EQ(lastLength, c.result);
        EXPECT_EQ(got, value.substr(0, c.result));
    }
}

TEST_F(ProfileTest, ListTruncationReturnsSizeMinusTwo) {
    Write("[abc]\nk=1\n[defg]\nk=1\n");
    struct Case {
        DWORD size;
        DWORD result;
        std::vector<std::string> names;
    };
    // The whole list needs 4 + 5 characters and a final zero.
    // A list that just fits is reported as cut short too, as the system does.
    const Case cases[] = {{11, 9, {"abc", "defg"}}, {10, 8, {"abc", "defg"}}, {7, 5, {"abc", "d"}},
                          {6, 4, {"abc"}},          {5, 3, {"abc"}},          {4, 2, {"ab"}},
                          {2, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<char> buf(c.size + 4, '#');
        EXPECT_EQ(GetPrivateProfileSectionNamesA(buf.data(), c.size, path.c_str()), c.result);
        EXPECT_EQ(Names(buf.data()), c.names);
        // The byte at the stated size must still be '#'.
        EXPECT_EQ(buf[c.size], '#');
    }
}

TEST_F(ProfileTest, WindowsPathsAndCaseOfTheFileName) {
    kvtest::WriteText(dir / "Input.INI", "[Keyboard]\nA=X\n");
    // On disk the file is Input.INI; the backslash path with the lowercase name still finds it,
    // and the call returns the length 1.
    const std::string windowsPath = dir.Path() + "\\input.ini";
    char value[16];
    EXPECT_EQ(GetPrivateProfileStringA("Keyboard", "A", "", value, sizeof value, windowsPath.c_str()), 1u);
    EXPECT_STREQ(value, "X");
}

}  // namespace
