// Builds the little-endian byte images of the game's data files: the writers' common ground.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace kvtools {

class BinaryWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) { Raw(&v, 2); }
    void U32(std::uint32_t v) { Raw(&v, 4); }
    void I32(std::int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Raw(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void Bytes(const std::vector<std::uint8_t>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // An engine file string: the count (terminating zero included), the bytes and the zero.
    void EngineString(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size() + 1));
        Raw(s.data(), s.size());
        U8(0);
    }
    // Overwrites a 32-bit value written earlier (offsets known only later).
    void PatchU32(std::size_t at, std::uint32_t v) { std::memcpy(bytes_.data() + at, &v, 4); }

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t>& Data() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Writes bytes to a file; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace kvtools
