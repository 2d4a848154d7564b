/*
 * Builds mesh data in the reader's own TMeshFileData form and serialises it. AddKey, AddFace and
 * MakeMaterial fill that structure. BuildMesh takes the magic from IsAnimated, writes the fvf and
 * then BuildMeshBody. Vertices are kept as the raw bytes of MeshVertex values, which the
 * static_assert ties to the reader's vertex size.
 */
#include "tools/MeshWriter.h"

#include <cstring>

#include "tools/BinaryWriter.h"

namespace kvtools {

// Vertices are copied byte for byte in both directions, so MeshVertex must match the file's vertex
// record exactly.
static_assert(sizeof(MeshVertex) == TMeshFile::kVertexSize);

void AddKey(TMeshFileData& mesh, const std::vector<MeshVertex>& vertices) {
    // Only the first key sets the vertex count and fvf. Later keys are assumed to hold the same
    // count, because GetVertex finds a vertex at key * vertexCount + index.
    if (mesh.keyCount == 0) {
        mesh.vertexCount = static_cast<std::uint16_t>(vertices.size());
        mesh.fvf = TMeshFile::kFVF;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(vertices.data());
    mesh.vertices.insert(mesh.vertices.end(), bytes, bytes + vertices.size() * sizeof(MeshVertex));
    ++mesh.keyCount;
}

MeshVertex GetVertex(const TMeshFileData& mesh, std::uint32_t key, std::uint32_t index) {
    MeshVertex v;
    // With vertexCount 100, key 2 and index 5, the vertex read is number 205, at byte 205 *
    // sizeof(MeshVertex).
    std::memcpy(&v, mesh.vertices.data() + (static_cast<std::size_t>(key) * mesh.vertexCount + index) * sizeof v,
                sizeof v);
    return v;
}

void AddFace(TMeshFileData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint32_t material) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
    mesh.faceMaterials.push_back(material);
    ++mesh.faceCount;
}

TMaterialRecord MakeMaterial(const std::string& name, float r, float g, float b, float a, const std::string& texture,
                             float specularR) {
    TMaterialRecord m;
    m.name = name;
    m.textureName = texture;
    // Diffuse, ambient and emissive all take the same colour; specular carries only specularR in
    // its red, and Power is 0.
    m.material.Diffuse = {r, g, b, a};
    m.material.Ambient = {r, g, b, a};
    m.material.Specular = {specularR, 0, 0, 0};
    m.material.Emissive = {r, g, b, a};
    m.material.Power = 0;
    return m;
}

bool IsAnimated(const TMeshFileData& mesh) { return mesh.keyCount > 1 || !mesh.animations.empty(); }

std::vector<std::uint8_t> BuildMeshBody(const TMeshFileData& mesh, bool animated) {
    BinaryWriter w;
    w.EngineString(mesh.name);
    w.U32(static_cast<std::uint32_t>(mesh.materials.size()));
    for (const auto& m : mesh.materials) {
        w.EngineString(m.name);
        w.EngineString(m.textureName);
        w.Raw(&m.material, TMeshFile::kMaterialBlockBytes);
    }
    w.U16(mesh.vertexCount);
    // A static body writes exactly one key and no key count, even when more keys are stored.
    const std::uint32_t keys = animated ? mesh.keyCount : 1;
    if (animated) w.U32(keys);
    w.Raw(mesh.vertices.data(), static_cast<std::size_t>(keys) * mesh.vertexCount * TMeshFile::kVertexSize);
    w.U16(mesh.faceCount);
    // Indices are written at two bytes each and face materials at four; neither list has a count
    // of its own besides faceCount.
    w.Raw(mesh.indices.data(), mesh.indices.size() * 2);
    w.Raw(mesh.faceMaterials.data(), mesh.faceMaterials.size() * 4);
    if (animated) {
        w.U32(static_cast<std::uint32_t>(mesh.animations.size()));
        for (const auto& a : mesh.animations) {
            w.EngineString(a.name);
            w.U32(static_cast<std::uint32_t>(a.keyIndices.size()));
            w.Raw(a.keyIndices.data(), a.keyIndices.size() * 4);
            // The steps follow the key indices with no count of their own.
            w.Raw(a.steps.data(), a.steps.size() * 4);
        }
    }
    return w.Data();
}

std::vector<std::uint8_t> BuildMesh(const TMeshFileData& mesh) {
    const bool animated = IsAnimated(mesh);
    BinaryWriter w;
    // The magic is the only place that tells a static file from an animated one.
    w.U32(animated ? kAnimatedMeshMagic : TMeshFile::kStaticMagic);
    w.U32(mesh.fvf);
    w.Bytes(BuildMeshBody(mesh, animated));
    return w.Data();
}

}  // namespace kvtools
