/*
 * Builds materials and works out, from each material record, the render preset code and the
 * draw-order sort key. The constructor runs UpdatePreset, which sorts the emissive alpha and the
 * specular red through the band table and reads the ORDER tag from the name. SetPresetCode goes
 * the other way: it stores a chosen code and writes that preset's indicator back into the specular
 * red.
 */
#include "pro_common/code/dx/dx8/3d/TMaterial8.h"

#include <cstdio>

#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace {

// The special presets by the tenth of the specular red, and the indicator value each preset
// writes back. ZWNALPHA and ZDISOPAQUE write each other's tenth, as the data expects.
struct Band {
    float lower, upper;
    std::uint16_t code;
    float written;
};
constexpr Band kBands[] = {
    {0.1f, 0.2f, 3000, 0.15f}, {0.2f, 0.3f, 4000, 0.25f}, {0.3f, 0.4f, 4100, 0.35f},
    {0.4f, 0.5f, 1300, 0.45f}, {0.5f, 0.6f, 2100, 0.55f}, {0.6f, 0.7f, 2200, 0.75f},
    {0.7f, 0.8f, 1100, 0.65f}, {0.8f, 0.9f, 2300, 0.85f}, {0.9f, 1.0f, 5000, 0.95f},
};

}  // namespace

// UpdatePreset may rewrite Specular.r, so the stored record can differ from the one passed in.
TMaterial8::TMaterial8(const std::string& name, const D3DMATERIAL8& material, const TTexture8& texture)
    : name_(name), material_(material), texture_(texture) {
    UpdatePreset();
}

TMaterial8 TMaterial8::Read(TFile& file) {
    TMaterialRecord record;
    TMeshFile::ReadMaterial(file, record);
    return FromRecord(record);
}

TMaterial8 TMaterial8::FromRecord(const TMaterialRecord& record) {
    return TMaterial8(record.name, record.material, TTexture8::Load(record.textureName, D3DPOOL_MANAGED, 0));
}

void TMaterial8::UpdatePreset() {
    PresetFromMaterial();
    sortKey_ = ParseOrderTag(name_);
}

void TMaterial8::PresetFromMaterial() {
    // A zero emissive alpha gives code 0 and leaves the specular red untouched.
    if (material_.Emissive.a == 0.0f) {
        presetCode_ = 0;
        return;
    }
    const float indicator = material_.Specular.r;
    // A red below 0.1 never picks a special preset. For example, a red of 0.63 falls in [0.6,
    // 0.7), so the code becomes 2200 and the red is rewritten to 0.75. A red of 1.0 or more
    // matches no band and falls through.
    if (indicator >= 0.1f) {
        for (const Band& b : kBands) {
            if (b.lower <= indicator && indicator < b.upper) {
                presetCode_ = b.code;
                material_.Specular.r = b.written;
                return;
            }
        }
    }
    // A visible material outside every band gets 2000 when its texture has an alpha channel or its
    // emissive alpha is below 1, and 1200 otherwise.
    presetCode_ = HasAlphaTexture() || material_.Emissive.a < 1.0f ? 2000 : 1200;
}

bool TMaterial8::HasAlphaTexture() const {
    switch (texture_.GetFormat()) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8:
        case D3DFMT_A8R3G3B2:
        case D3DFMT_A2B10G10R10:
        case D3DFMT_A8P8:
        case D3DFMT_A8L8:
        case D3DFMT_A4L4:
        case D3DFMT_A2W10V10U10:
            return true;
        default:
            return false;
    }
}

// Reads the number right after the first "ORDER", with "0x" selecting hex: "GlassORDER0x1F" gives
// 31 and "ORDER12" gives 12. No tag, or no number after it, gives 0, and the value is cut to 16
// bits.
std::uint16_t TMaterial8::ParseOrderTag(const std::string& name) {
    const std::size_t at = name.find("ORDER");
    if (at == std::string::npos) return 0;
    const std::string rest = name.substr(at + 5);
    int value = 0;
    const bool hex = rest.compare(0, 2, "0x") == 0;
    unsigned hexValue = 0;
    const int read = hex ? std::sscanf(rest.c_str(), "%x", &hexValue) : std::sscanf(rest.c_str(), "%d", &value);
    if (read != 1) return 0;
    return static_cast<std::uint16_t>(hex ? hexValue : static_cast<unsigned>(value));
}

// Any code is kept, as given: a code that names no preset is never queued (the mesh skips it),
// and the code can still be read back or changed again.
void TMaterial8::SetPresetCode(std::uint16_t code) {
    // 1200 and 2000 clear the specular red and 0 leaves it as it is. A band code writes that
    // band's indicator, and any other code changes only presetCode_.
    presetCode_ = code;
    switch (code) {
        case 1200:
        case 2000:
            material_.Specular.r = 0.0f;
            return;
        case 0:
            return;
        default:
            break;
    }
    for (const Band& b : kBands)
        if (b.code == code) material_.Specular.r = b.written;
}

void TMaterial8::SetEmissiveRGB(float r, float g, float b) {
    material_.Emissive.r = r;
    material_.Emissive.g = g;
    material_.Emissive.b = b;
}
