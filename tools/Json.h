// A small streaming JSON writer for the dump tool and tests. Texts of the game (Shift-JIS)
// are written as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

class Json {
public:
    Json& BeginObject();
    Json& EndObject();
    Json& BeginArray();
    Json& EndArray();
    Json& Key(const std::string& key);
    Json& String(const std::string& utf8);
    Json& SjisString(const std::string& sjis);  // converted to UTF-8
    Json& Int(std::int64_t v);
    Json& UInt(std::uint64_t v);
    Json& Number(double v);
    Json& Bool(bool v);
    Json& Null();
    // Shorthands for a key and its value.
    Json& Field(const std::string& key, std::int64_t v) { return Key(key).Int(v); }
    Json& Field(const std::string& key, const std::string& utf8) { return Key(key).String(utf8); }

    const std::string& Text() const { return text_; }

private:
    void Separate();
    std::string text_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
};

}  // namespace kvtools
