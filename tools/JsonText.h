// JSON in the tools: the library's value type, keys kept in the order they were set, and the
// conversions of the game's own values into it.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kvtools {

using Json = nlohmann::ordered_json;

// A text of the game (Shift-JIS bytes) as a JSON string (UTF-8).
Json SjisText(const std::string& sjis);
// A number in as few digits as read back the same value, a whole one without a fraction
// ("1", not "1.0"); not-a-number and infinities become null.
Json Number(double v);
Json Number(float v);
// The value as one line of text. Bytes that are not UTF-8 (a file name of the host) are
// replaced rather than refused.
std::string JsonLine(const Json& value);

}  // namespace kvtools
