/*
 * Reads script entries from a package file and converts number texts. ReadEntry opens the file,
 * finds the entry's offset in the pack index and hands it to ReadLines. ReadLines parses the
 * records through a Cursor that buffers the file in 64 KiB chunks and refuses any count larger
 * than the bytes left. Number reading and the fault sink that the loader uses also live here.
 */
#include "MainCode/Script/TScriptPackage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"

namespace {

// Reads an entry's records through a buffer filled in large chunks (an entry's extent is not
// stored); every count is checked against the bytes left in the file.
class Cursor {
public:
    // The file must be positioned before construction, because the bytes left are taken from it
    // here.
    explicit Cursor(TFile& file) : file_(file), fileLeft_(file.Remaining()) {}

    // Bytes not yet taken from the buffer plus bytes still unread in the file.
    std::size_t Left() const { return buffer_.size() - at_ + fileLeft_; }
    // The file offset of the next byte to be taken.
    std::uint32_t Offset() const { return file_.Tell() - static_cast<std::uint32_t>(buffer_.size() - at_); }

    bool U32(std::uint32_t& v) {
        if (!Ensure(4)) return false;
        std::memcpy(&v, buffer_.data() + at_, 4);
        at_ += 4;
        return true;
    }
    // The next n bytes, valid until the next read.
    const char* Take(std::size_t n) {
        if (!Ensure(n)) return nullptr;
        const char* p = buffer_.data() + at_;
        at_ += n;
        return p;
    }

private:
    static constexpr std::size_t kChunk = 64 * 1024;

    bool Ensure(std::size_t n) {
        if (buffer_.size() - at_ >= n) return true;
        // A request beyond everything left fails before any read, so a bad count never causes a
        // large read.
        if (n > Left()) return false;
        // Consumed bytes are dropped first, so the buffer holds only what is still to be taken.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at_));
        at_ = 0;
        // At least the missing bytes and at most what the file holds: with 3 bytes buffered, n of
        // 4 and plenty left, 65536 bytes are read.
        const std::size_t want = std::min(fileLeft_, std::max(n - buffer_.size(), kChunk));
        const std::size_t old = buffer_.size();
        buffer_.resize(old + want);
        if (!file_.Read(buffer_.data() + old, static_cast<std::uint32_t>(want))) return false;
        fileLeft_ -= want;
        return true;
    }

    TFile& file_;
    std::size_t fileLeft_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
};

}  // namespace

bool TScriptPackage::ReadLines(TFile& file, std::uint32_t offset, std::vector<TScriptLine>& lines,
                               std::uint32_t* end) {
    lines.clear();
    if (offset > file.GetSize() || !file.SeekFromBegin(static_cast<std::int32_t>(offset))) return false;
    Cursor in(file);
    std::uint32_t count = 0;
    // Each record takes at least its 4-byte token count, each token its code and byte count.
    if (!in.U32(count) || count > in.Left() / 4) return false;
    lines.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t n = 0;
        // Checked before the two resizes below, for the same reason.
        if (!in.U32(n) || n > in.Left() / 8) return false;
        TScriptLine line;
        line.codes.resize(n);
        for (auto& code : line.codes) {
            std::uint32_t c = 0;
            if (!in.U32(c)) return false;
            code = static_cast<std::int32_t>(c);
        }
        line.texts.resize(n);
        for (auto& text : line.texts) {
            std::uint32_t size = 0;
            if (!in.U32(size) || size > in.Left()) return false;
            const char* p = in.Take(size);
            if (!p) return false;
            for (std::uint32_t k = 0; k < size; ++k) {
                const std::uint8_t b = Unscramble(static_cast<std::uint8_t>(p[k]));
                // The text ends at the first byte that unscrambles to 0, but Take has already
                // moved past all size bytes, so the next token still starts in the right place.
                if (b == 0) break;
                text.push_back(static_cast<char>(b));
            }
        }
        lines.push_back(std::move(line));
    }
    // Offset subtracts the still-buffered bytes from the file position, because the cursor reads
    // ahead.
    if (end) *end = in.Offset();
    return true;
}

bool TScriptPackage::ReadEntry(const std::string& filePath, const std::string& entry, std::vector<TScriptLine>& lines,
                               std::string& error) {
    lines.clear();
    TFile file;
    if (!file.Open(true, GENERIC_READ, filePath)) {
        error = "cannot open " + filePath;
        return false;
    }
    std::uint32_t offset = 0;
    if (!FindPackEntry(file, entry, offset)) {
        error = "no entry " + entry + " in " + filePath;
        return false;
    }
    // A failed read may leave a partial list, so the list is emptied again.
    if (!ReadLines(file, offset, lines)) {
        lines.clear();
        error = "entry " + entry + " of " + filePath + " runs past the end of the file";
        return false;
    }
    return true;
}

namespace {

std::int32_t ReadNumber(const std::string& text, bool hex) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // "0x" is skipped only after the sign, so "-0x10" reads -16.
    if (hex && (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)) i += 2;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else break;
        // Unsigned arithmetic wraps instead of overflowing, so "4294967297" reads 1.
        value = value * (hex ? 16u : 10u) + digit;
    }
    // Negation is done in unsigned form, so "-2147483648" gives the lowest int32 without overflow.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::function<void(const std::string&)>& FaultSink() {
    // Empty until SetScriptFaultSink sets one; ReportScriptFault tests it on each call.
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

std::int32_t ReadScriptDecimal(const std::string& text) { return ReadNumber(text, false); }
std::int32_t ReadScriptHex(const std::string& text) { return ReadNumber(text, true); }

void ReportScriptFault(const std::string& line) {
    if (FaultSink())
        FaultSink()(line);
    else
        std::fprintf(stderr, "script: %s\n", line.c_str());
}

// Passing an empty function restores standard error.
void SetScriptFaultSink(std::function<void(const std::string&)> sink) { FaultSink() = std::move(sink); }
