// The installed version of the drawing system, as a DirectX version code and a text: the
// game refuses to start below 8.0.
#pragma once

#include <cstdint>
#include <string>

// 0 (none), 0x100, 0x200, 0x300, 0x500, 0x600, 0x601, 0x700, 0x800 or 0x801.
std::uint32_t GetDXVersion();

class TDXVersion {
public:
    TDXVersion();
    virtual ~TDXVersion();

    std::uint32_t GetVersion() const { return version_; }
    const std::string& GetText() const { return text_; }

    // "DirectX 6.1" and the like; "No DirectX installed" for 0, "Unknown Version" otherwise.
    static std::string TextOf(std::uint32_t version);

private:
    std::uint32_t version_;
    std::string text_;
};
