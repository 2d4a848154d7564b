/*
 * Keeps four separate maps, so the integer named "5" and the integer numbered 5 are different
 * variables, and an integer and a string with one name never meet. Reads use find and insert
 * nothing; writes use operator[] and insert or overwrite.
 */
#include "MainCode/Script/TScriptVariables.h"

namespace {

// One template serves both key types; the default is returned, never stored.
template <class Map>
int ReadInt(const Map& map, const typename Map::key_type& key, int defaultValue) {
    const auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

// On a miss, out is cleared, so no earlier text remains in it.
template <class Map>
bool ReadString(const Map& map, const typename Map::key_type& key, std::string& out) {
    const auto it = map.find(key);
    if (it == map.end()) {
        out.clear();
        return false;
    }
    out = it->second;
    return true;
}

}  // namespace

TScriptVariables::TScriptVariables() = default;
TScriptVariables::~TScriptVariables() = default;

int TScriptVariables::GetInt(const std::string& name, int defaultValue) { return ReadInt(namedInts_, name, defaultValue); }
int TScriptVariables::GetInt(std::uint32_t number, int defaultValue) {
    return ReadInt(numberedInts_, number, defaultValue);
}
void TScriptVariables::SetInt(const std::string& name, int value) { namedInts_[name] = value; }
void TScriptVariables::SetInt(std::uint32_t number, int value) { numberedInts_[number] = value; }

bool TScriptVariables::GetString(const std::string& name, std::string& out) { return ReadString(namedStrings_, name, out); }
bool TScriptVariables::GetString(std::uint32_t number, std::string& out) {
    return ReadString(numberedStrings_, number, out);
}
void TScriptVariables::SetString(const std::string& name, const std::string& value) { namedStrings_[name] = value; }
void TScriptVariables::SetString(std::uint32_t number, const std::string& value) { numberedStrings_[number] = value; }

// Empties all four maps; nothing is kept by number or by name.
void TScriptVariables::Clear() {
    numberedInts_.clear();
    namedInts_.clear();
    numberedStrings_.clear();
    namedStrings_.clear();
}
