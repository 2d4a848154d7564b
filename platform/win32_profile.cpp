// INI files read the way the Windows private-profile functions read them.
#include "platform/win32_profile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32_file.h"

namespace {

// One line of a section; hasValue is false for a line without '=', which makes a lookup of that
// key fall back to the default.
struct Entry {
    std::string key;
    std::string value;
    bool hasValue = false;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// True for a Shift-JIS lead byte, whose following byte belongs to the same character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char Fold(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// ASCII case is ignored; the second byte of a Shift-JIS character is compared exactly, so
// two different characters never fold together.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // A lead byte and its trail byte must match exactly; a lead byte at the very end of a
        // counts as a mismatch.
        if (IsLeadByte(x)) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (Fold(x) != Fold(y)) return false;
    }
    return true;
}

// Reads the whole file and splits it into sections in file order, keeping duplicates. A null name
// or an unreadable file gives no sections, so every lookup then falls back to its default.
std::vector<Section> Parse(const char* fileName) {
    std::vector<Section> sections;
    if (!fileName) return sections;
    std::ifstream in(platform::ResolvePath(fileName), std::ios::binary);
    if (!in) return sections;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A three-byte marker at the start is dropped so it does not become part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        // Skips one separator byte; with a CR LF pair the LF then starts an empty line, which is
        // skipped.
        pos = end + 1;
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.rfind(']');
            if (close == std::string::npos) continue;
            // A header with no ']' is skipped, and the lines after it then join the previous
            // section.
            sections.push_back({Trim(line.substr(1, close - 1)), {}});
            continue;
        }
        if (sections.empty()) continue;
        Entry e;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            e.key = line;
        } else {
            e.key = Trim(line.substr(0, eq));
            e.value = Trim(line.substr(eq + 1));
            e.hasValue = true;
        }
        if (!e.key.empty()) sections.back().entries.push_back(std::move(e));
    }
    return sections;
}

const Section* FindSection(const std::vector<Section>& sections, const char* name) {
    for (const auto& s : sections)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

// A list of zero-terminated names ending in an empty one, cut short the way Windows cuts it:
// a name that does not fit whole (with room left for the final zero) is copied in part, the
// list is closed with two zeros and the result is size - 2.
DWORD WriteList(const std::vector<std::string>& names, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    // One byte is held back for the list's final zero.
    DWORD room = size - 1;
    char* p = buffer;
    for (const auto& name : names) {
        if (name.empty()) continue;
        const DWORD need = static_cast<DWORD>(name.size()) + 1;
        // Example: size 8 with names "abc" and "defgh". "abc\0" leaves room 3, then "defgh" needs
        // 6, so "de\0\0" is written and 6 is returned.
        if (need >= room) {
            std::memcpy(p, name.data(), room - 1);
            p += room - 1;
            *p++ = 0;
            *p = 0;
            return size - 2;
        }
        std::memcpy(p, name.data(), need - 1);
        p[need - 1] = 0;
        p += need;
        room -= need;
    }
    *p = 0;
    // When every name fit, a second zero is added if space allows; the result counts up to, but
    // not including, the list's closing zero.
    if (room > 1) p[1] = 0;
    return static_cast<DWORD>(p - buffer);
}

// Copies at most size - 1 bytes and always terminates; both callers ensure size is at least 1.
DWORD WriteText(const std::string& text, char* buffer, DWORD size) {
    const DWORD n = static_cast<DWORD>(text.size()) < size - 1 ? static_cast<DWORD>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

std::vector<std::string> SectionNames(const std::vector<Section>& sections) {
    std::vector<std::string> names;
    for (const auto& s : sections) names.push_back(s.name);
    return names;
}

}  // namespace

DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const char* fileName) {
    return WriteList(SectionNames(Parse(fileName)), buffer, size);
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName) {
    if (!buffer || size == 0) return 0;
    // The file is parsed again on every call; nothing is cached between calls.
    const std::vector<Section> sections = Parse(fileName);
    if (!section) return WriteList(SectionNames(sections), buffer, size);
    const Section* s = FindSection(sections, section);
    if (!key) {
        std::vector<std::string> keys;
        if (s)
            for (const auto& e : s->entries) keys.push_back(e.key);
        return WriteList(keys, buffer, size);
    }
    if (s) {
        for (const auto& e : s->entries) {
            if (!SameName(e.key, key)) continue;
            // A matching key without '=' ends the search, so a later key of that name is not
            // consulted and the default is used.
            if (!e.hasValue) break;
            std::string value = e.value;
            // Only one pair of matching outer quotes is removed, e.g. 'x' reads as x, while 'x"
            // keeps both quotes.
            if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                value = value.substr(1, value.size() - 2);
            return WriteText(value, buffer, size);
        }
    }
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back();
    return WriteText(def, buffer, size);
}
