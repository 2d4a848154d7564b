/*
 * Converts between the game's Shift-JIS text (as CP932) and Unicode through iconv. Both whole-text
 * functions share one loop that drains iconv through a 256-byte stack buffer and, on input that
 * will not convert, appends a replacement, skips ahead and resets the converter. The one-character
 * function converts one or two bytes to UTF-32LE and builds the code point from them.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace {

// Converts with iconv; undecodable input is replaced and skipped rather than failing.
std::string Convert(const char* to, const char* from, std::string_view in, const std::string& replacement,
                    std::size_t skipOnError) {
    iconv_t cd = iconv_open(to, from);
    // If iconv cannot open this pair of encodings, the input comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[256];
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            // E2BIG only means buf filled; its bytes were already appended, so looping again
            // resumes where iconv stopped.
            if (errno == E2BIG) continue;
            out += replacement;
            // Clamped so the skip never runs past the end: with 1 byte left and skipOnError 3,
            // only 1 byte is skipped.
            const std::size_t skip = std::min(srcLeft, skipOnError);
            src += skip;
            srcLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

namespace platform {

bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", 1); }

std::string Utf8ToSjis(std::string_view utf8) {
    // A UTF-8 character that has no Shift-JIS code is skipped whole.
    std::string out = Convert("CP932", "UTF-8", utf8, "?", 1);
    return out;
}

std::uint32_t SjisCharToCodePoint(unsigned char lead, unsigned char trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    // Only a lead byte pulls in the trail byte; for a single-byte character trail is ignored.
    const std::size_t n = IsSjisLeadByte(lead) ? 2 : 1;
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char* src = in;
    std::size_t srcLeft = n;
    unsigned char out[8];
    char* dst = reinterpret_cast<char*>(out);
    std::size_t dstLeft = sizeof out;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // Exactly one 4-byte unit must come out, else 0; the bytes are little-endian, so out[0] is the
    // lowest.
    if (r == static_cast<std::size_t>(-1) || dstLeft != sizeof out - 4) return 0;
    return static_cast<std::uint32_t>(out[0]) | (static_cast<std::uint32_t>(out[1]) << 8) |
           (static_cast<std::uint32_t>(out[2]) << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
}

}  // namespace platform
