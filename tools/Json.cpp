/*
 * Writes JSON by appending straight to text_. first_ holds a flag for each open container that
 * stays set until its first value, so Separate puts a comma before every later value; afterKey_
 * keeps the comma out of the value that follows a key. Callers must pair each Begin with its End
 * and put a Key before each value inside an object.
 */
#include "tools/Json.h"

#include <cmath>
#include <cstdio>

#include "platform/text.h"

namespace kvtools {

void Json::Separate() {
    // The value after a key gets no comma; the container's first flag was already cleared when Key
    // wrote the key string.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At the top level first_ is empty, so values written there in a row get no separator between
    // them.
    if (!first_.empty()) {
        if (!first_.back()) text_ += ',';
        first_.back() = false;
    }
}

Json& Json::BeginObject() {
    Separate();
    text_ += '{';
    first_.push_back(true);
    return *this;
}

Json& Json::EndObject() {
    first_.pop_back();
    text_ += '}';
    return *this;
}

Json& Json::BeginArray() {
    Separate();
    text_ += '[';
    first_.push_back(true);
    return *this;
}

Json& Json::EndArray() {
    first_.pop_back();
    text_ += ']';
    return *this;
}

Json& Json::Key(const std::string& key) {
    String(key);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

Json& Json::String(const std::string& s) {
    Separate();
    text_ += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    text_ += buf;
                } else {
                    text_ += static_cast<char>(c);
                }
        }
    }
    text_ += '"';
    return *this;
}

// platform::SjisToUtf8 converts the text before String escapes it.
Json& Json::SjisString(const std::string& sjis) { return String(platform::SjisToUtf8(sjis)); }

Json& Json::Int(std::int64_t v) {
    Separate();
    text_ += std::to_string(v);
    return *this;
}

Json& Json::UInt(std::uint64_t v) {
    Separate();
    text_ += std::to_string(v);
    return *this;
}

Json& Json::Number(double v) {
    Separate();
    // NaN and infinities have no JSON form and are written as null.
    if (!std::isfinite(v)) {
        text_ += "null";
        return *this;
    }
    char buf[32];
    // Nine significant digits are enough to read back any float exactly, so 0.1f is written as
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", v);
    text_ += buf;
    return *this;
}

Json& Json::Bool(bool v) {
    Separate();
    text_ += v ? "true" : "false";
    return *this;
}

Json& Json::Null() {
    Separate();
    text_ += "null";
    return *this;
}

}  // namespace kvtools
