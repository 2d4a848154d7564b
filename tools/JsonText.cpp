#include "tools/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/text.h"

namespace kvtools {

namespace {

template <class T>
Json Shortest(T v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
    // The float's own shortest digits, so that 0.1f prints as 0.1 and not as the double
    // nearest to it.
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text - 1, v).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

Json SjisText(const std::string& sjis) { return platform::SjisToUtf8(sjis); }

Json Number(double v) { return Shortest(v); }
Json Number(float v) { return Shortest(v); }

std::string JsonLine(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace kvtools
