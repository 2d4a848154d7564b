// The contents of a mesh file (.msh, and the character models .tob, which share the format)
// as plain memory: the reading and checking half of the mesh loader. It needs no device, so
// the tools and the dump read meshes through it too; TMesh8 turns it into device geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d8.h"

class TFile;

// A material as the file stores it: names and the 68-byte material record.
struct TMaterialRecord {
    std::string name;
    std::string textureName;  // pack, slash, entry; empty for no texture
    D3DMATERIAL8 material{};
};

struct TMeshFileAnimation {
    std::string name;  // read and not kept by the engine; the dump shows it
    std::vector<std::uint32_t> keyIndices;
    std::vector<float> steps;
};

struct TMeshFileData {
    std::string name;
    DWORD fvf = 0;
    std::vector<TMaterialRecord> materials;
    std::uint16_t vertexCount = 0;
    std::uint32_t keyCount = 0;
    std::vector<std::uint8_t> vertices;  // keyCount arrays of vertexCount vertices, key 0 first
    std::uint16_t faceCount = 0;
    std::vector<std::uint16_t> indices;       // three per face
    std::vector<std::uint32_t> faceMaterials;  // one per face
    std::vector<TMeshFileAnimation> animations;
};

class TMeshFile {
public:
    static constexpr std::uint32_t kStaticMagic = 0x0068736D;  // "msh" and a zero byte
    static constexpr DWORD kFVF = 0x142;                      // position, colour, one uv pair
    static constexpr std::uint32_t kVertexSize = 24;
    static constexpr std::uint32_t kColourOffset = 12;
    static constexpr std::uint32_t kUVOffset = 16;
    static constexpr std::uint32_t kMaterialBlockBytes = 68;

    // Opens path and reads the header and the body it announces. A missing file throws
    // my_error with the path; every check of the body throws my_error naming the file.
    static TMeshFileData Read(const std::string& path);

    // The bodies, from the file's current position (frame files embed static bodies without
    // the header). Every count is checked against the bytes left, every index against what it
    // indexes, the vertex format must be 0x142, and the mesh needs a vertex, a face, and
    // for every face a material; an animation needs a frame, keys in range and finite,
    // non-negative steps.
    static TMeshFileData ReadStatic(TFile& file, DWORD fvf);
    static TMeshFileData ReadAnimated(TFile& file, DWORD fvf);

    static bool ReadMaterial(TFile& file, TMaterialRecord& out);
};
