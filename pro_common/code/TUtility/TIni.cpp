/*
 * Reads a whole INI file into a map of sections, each a map of keys to values, through the Win32
 * profile functions, then answers lookups from memory. Load asks first for the section names, then
 * for each section's key names, then for each value. Each goes into a buffer of the size given at
 * construction, and Load gives up when a list or value looks cut off.
 */
#include "pro_common/code/TUtility/TIni.h"

#include <cstdint>
#include <cstdlib>

#include "platform/win32_profile.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

// A name with neither a drive nor a folder would make the profile functions look in the
// system folder; such names are read from the working folder instead.
bool HasFolderPart(const std::string& name) {
    return name.find_first_of("/\\:") != std::string::npos;
}

}  // namespace

TIni::TIni(const std::string& fileName, std::uint32_t sectionListSize, std::uint32_t keyListSize,
           std::uint32_t valueSize)
    : fileName_(fileName),
      folder_(HasFolderPart(fileName) ? "" : "./"),
      path_(folder_ + fileName),
      sectionListSize_(sectionListSize),
      keyListSize_(keyListSize),
      valueSize_(valueSize) {}

TIni::~TIni() = default;

bool TIni::SplitList(const char* list, std::uint32_t length, std::uint32_t bufferSize, std::vector<std::string>& out) {
    // The profile functions return the buffer size minus 2 when a list did not fit, so with a
    // buffer of 64 a length of 62 means names were lost. Names are appended to out, which is not
    // cleared first.
    if (length == 0 || length == bufferSize - 2) return false;
    // Example: "a\0bc\0\0" yields "a" and "bc".
    for (const char* p = list; *p; p += std::char_traits<char>::length(p) + 1) out.emplace_back(p);
    return true;
}

bool TIni::Load() {
    // The map is cleared first, so a Load that fails midway leaves only the sections read so far.
    sections_.clear();
    // The two extra zero bytes lie beyond the size given to the system, so the list always ends in
    // two zeros, even when it is cut.
    std::vector<char> sectionList(sectionListSize_ + 2, 0);
    const DWORD sectionLength = GetPrivateProfileSectionNamesA(sectionList.data(), sectionListSize_, path_.c_str());
    std::vector<std::string> sectionNames;
    if (!SplitList(sectionList.data(), sectionLength, sectionListSize_, sectionNames)) return false;

    std::vector<char> keyList(keyListSize_ + 2, 0);
    std::vector<char> value(valueSize_ + 1, 0);
    for (const auto& section : sectionNames) {
        auto inserted = sections_.emplace(section, std::map<std::string, std::string>());
        if (!inserted.second) throw my_error(my_error::GetDefaultMessage(), "pro_common/code/TUtility/TIni", 76);
        auto& keys = inserted.first->second;

        std::fill(keyList.begin(), keyList.end(), 0);
        const DWORD keyLength =
            GetPrivateProfileStringA(section.c_str(), nullptr, "failed", keyList.data(), keyListSize_, path_.c_str());
        std::vector<std::string> keyNames;
        if (!SplitList(keyList.data(), keyLength, keyListSize_, keyNames)) return false;

        for (const auto& key : keyNames) {
            const DWORD valueLength = GetPrivateProfileStringA(section.c_str(), key.c_str(), "failed", value.data(),
                                                               valueSize_, path_.c_str());
            // A value that filled its buffer comes back with a length of the size minus 1 and may
            // have been cut, so the whole load fails.
            if (valueLength == valueSize_ - 1) return false;
            if (!keys.emplace(key, std::string(value.data())).second)
                throw my_error(my_error::GetDefaultMessage(), "pro_common/code/TUtility/TIni", 124);
        }
    }
    return true;
}

bool TIni::HasKey(const std::string& section, const std::string& key) const {
    const auto s = sections_.find(section);
    return s != sections_.end() && s->second.count(key) != 0;
}

bool TIni::GetString(const std::string& section, const std::string& key, std::string& out) const {
    if (!HasKey(section, key)) return false;
    // at cannot throw here, because HasKey has just found both names.
    out = sections_.at(section).at(key);
    return true;
}

bool TIni::GetInt(const std::string& section, const std::string& key, std::int32_t* out) const {
    std::string text;
    // Example: "42abc" gives 42, "abc" gives 0, and "5000000000" gives INT32_MAX.
    if (!GetString(section, key, text)) return false;
    // The system's long is 32 bits wide: out-of-range numbers saturate there.
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    *out = static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    return true;
}
