// The material of one part of a mesh: a name, the material record, the render preset that
// draws it, a sort key inside that preset's queue, and a texture. The art pipeline carries
// the drawing decisions inside the record: the emissive colour is the colour every drawer
// uses, its alpha chooses hidden, opaque or blended, and the red of the specular colour picks
// a special preset by tenths. A name may carry the draw-order tag "ORDER" and a number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

class TFile;
struct TMaterialRecord;

class TMaterial8 {
public:
    TMaterial8(const std::string& name, const D3DMATERIAL8& material, const TTexture8& texture);

    // Reads one material record from a mesh file and loads its texture.
    static TMaterial8 Read(TFile& file);
    // The material of a record already read (the mesh reader checks the file first).
    static TMaterial8 FromRecord(const TMaterialRecord& record);

    static std::uint16_t ParseOrderTag(const std::string& name);

    void UpdatePreset();
    void PresetFromMaterial();
    bool HasAlphaTexture() const;

    // Stores any code and writes the preset's indicator into Specular.r; a code that no preset
    // has is kept as given and its faces are never queued.
    void SetPresetCode(std::uint16_t code);
    void SetSortKey(std::uint16_t key) { sortKey_ = key; }
    void SetTexture(const TTexture8& texture) { texture_ = texture; }
    void SetEmissive(float r, float g, float b, float a) { material_.Emissive = {r, g, b, a}; }
    void SetEmissiveRGB(float r, float g, float b);
    void SetEmissiveAlpha(float a) { material_.Emissive.a = a; }

    const std::string& GetName() const { return name_; }
    const D3DMATERIAL8& GetMaterial() const { return material_; }
    std::uint16_t GetPresetCode() const { return presetCode_; }
    std::uint16_t GetSortKey() const { return sortKey_; }
    const TTexture8& GetTexture() const { return texture_; }

private:
    std::string name_;
    D3DMATERIAL8 material_;
    std::uint16_t presetCode_ = 0;
    std::uint16_t sortKey_ = 0;
    TTexture8 texture_;
};
