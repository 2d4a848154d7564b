/*
 * Reads and writes whole files as byte vectors for the tools' writers and tests.
 */
#include "tools/BinaryWriter.h"

#include <fstream>
#include <iterator>

namespace kvtools {

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // trunc replaces any existing file; the stream's final state reports whether the whole write
    // succeeded.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, and the vector comes back empty, just
    // as for an empty file.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kvtools
