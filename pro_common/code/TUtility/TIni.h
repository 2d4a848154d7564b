// An INI file read whole at once: every section with every key and value, then answered from
// memory by section and key. Names compare byte for byte, case-sensitively.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TIni {
public:
    TIni(const std::string& fileName, std::uint32_t sectionListSize, std::uint32_t keyListSize,
         std::uint32_t valueSize);
    virtual ~TIni();

    // (Re)reads the whole file. False for a missing or empty file, a section without keys, or
    // a list or value that fills its buffer; a name listed twice throws my_error.
    bool Load();

    bool HasKey(const std::string& section, const std::string& key) const;
    // Missing: false, out untouched.
    bool GetString(const std::string& section, const std::string& key, std::string& out) const;
    // The value's leading decimal number, as strtol reads it (no digits: 0).
    bool GetInt(const std::string& section, const std::string& key, std::int32_t* out) const;

    // Splits a list of zero-terminated names ending in an empty one. False for an empty list
    // and for one the profile functions cut short (length = buffer size - 2).
    static bool SplitList(const char* list, std::uint32_t length, std::uint32_t bufferSize,
                          std::vector<std::string>& out);

    const std::string& GetPath() const { return path_; }

private:
    std::string fileName_;
    std::string folder_;
    std::string path_;
    std::map<std::string, std::map<std::string, std::string>> sections_;
    std::uint32_t sectionListSize_;
    std::uint32_t keyListSize_;
    std::uint32_t valueSize_;
};
