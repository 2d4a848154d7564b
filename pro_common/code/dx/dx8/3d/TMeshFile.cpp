/*
 * Reads mesh files into plain memory. Read opens the file, takes a magic and a vertex format, and
 * hands the rest to the static or animated body reader. A body is read as a head (format, name,
 * materials, vertex count), then the vertices of every key, then the faces with their indices and
 * materials; animated bodies also carry a key count and animations. BodyReader turns each short
 * read or bad string into my_error naming the file, and counts are checked against the bytes left
 * before anything is allocated.
 */
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

#include <cmath>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

class BodyReader {
public:
    explicit BodyReader(TFile& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& what) const { THROW_MY_ERROR(file_.GetPath() + ": " + what); }

    // n is compared with the bytes left before the 32-bit cast, so an oversized request fails
    // instead of wrapping.
    void Bytes(void* out, std::uint64_t n, const char* what) {
        if (n > file_.Remaining() || !file_.Read(out, static_cast<std::uint32_t>(n)))
            Fail(std::string("file ends inside ") + what);
    }
    template <class T>
    T Value(const char* what) {
        T v{};
        Bytes(&v, sizeof v, what);
        return v;
    }
    std::string String(const char* what) {
        std::string s;
        if (!file_.ReadString(s)) Fail(std::string("bad string: ") + what);
        return s;
    }
    // A count of items of at least itemBytes each that must fit the bytes left.
    void CheckFits(std::uint64_t count, std::uint64_t itemBytes, const char* what) const {
        // The product is taken in 64 bits; for example, 1000 materials need at least 76000 bytes
        // left.
        if (count * itemBytes > file_.Remaining()) Fail(std::string(what) + " " + std::to_string(count) + " exceeds the file");
    }

    TFile& file_;
};

void ReadHead(BodyReader& r, DWORD fvf, TMeshFileData& d) {
    if (fvf != TMeshFile::kFVF) r.Fail("vertex format " + std::to_string(fvf) + " is not 0x142");
    d.fvf = fvf;
    d.name = r.String("mesh name");
    const auto materialCount = r.Value<std::uint32_t>("material count");
    // A record holds two string counts and the material block at least.
    r.CheckFits(materialCount, 8 + TMeshFile::kMaterialBlockBytes, "material count");
    // The count is checked for fit first, then zero is rejected, because a mesh needs a material
    // for its faces.
    if (materialCount == 0) r.Fail("no materials");
    d.materials.resize(materialCount);
    for (auto& m : d.materials)
        if (!TMeshFile::ReadMaterial(r.file_, m)) r.Fail("material record truncated");
    d.vertexCount = r.Value<std::uint16_t>("vertex count");
    if (d.vertexCount == 0) r.Fail("no vertices");
}

void ReadKeys(BodyReader& r, TMeshFileData& d) {
    // Keys are stored one after another: 3 keys of 100 vertices take 300 × 24 = 7200 bytes.
    r.CheckFits(static_cast<std::uint64_t>(d.keyCount) * d.vertexCount, TMeshFile::kVertexSize, "vertices");
    d.vertices.resize(static_cast<std::size_t>(d.keyCount) * d.vertexCount * TMeshFile::kVertexSize);
    r.Bytes(d.vertices.data(), d.vertices.size(), "vertices");
}

void ReadFaces(BodyReader& r, TMeshFileData& d) {
    d.faceCount = r.Value<std::uint16_t>("face count");
    if (d.faceCount == 0) r.Fail("no faces");
    // Each face takes 10 bytes: three 16-bit indices and one 32-bit material.
    r.CheckFits(d.faceCount, 10, "face count");
    d.indices.resize(static_cast<std::size_t>(d.faceCount) * 3);
    r.Bytes(d.indices.data(), d.indices.size() * 2, "indices");
    // Every index must name an existing vertex; the error gives the face as i / 3.
    for (std::size_t i = 0; i < d.indices.size(); ++i)
        if (d.indices[i] >= d.vertexCount)
            r.Fail("face " + std::to_string(i / 3) + " names vertex " + std::to_string(d.indices[i]) + " of " +
                   std::to_string(d.vertexCount));
    d.faceMaterials.resize(d.faceCount);
    r.Bytes(d.faceMaterials.data(), d.faceMaterials.size() * 4, "face materials");
    for (std::size_t f = 0; f < d.faceMaterials.size(); ++f)
        if (d.faceMaterials[f] >= d.materials.size())
            r.Fail("face " + std::to_string(f) + " names material " + std::to_string(d.faceMaterials[f]) + " of " +
                   std::to_string(d.materials.size()));
}

}  // namespace

// The static_assert lets the 68-byte block be read straight into D3DMATERIAL8; reading stops at
// the first failing field.
bool TMeshFile::ReadMaterial(TFile& file, TMaterialRecord& out) {
    static_assert(sizeof(D3DMATERIAL8) == kMaterialBlockBytes);
    return file.ReadString(out.name) && file.ReadString(out.textureName) &&
           file.Read(&out.material, kMaterialBlockBytes);
}

TMeshFileData TMeshFile::ReadStatic(TFile& file, DWORD fvf) {
    BodyReader r(file);
    TMeshFileData d;
    ReadHead(r, fvf, d);
    d.keyCount = 1;
    ReadKeys(r, d);
    ReadFaces(r, d);
    return d;
}

TMeshFileData TMeshFile::ReadAnimated(TFile& file, DWORD fvf) {
    BodyReader r(file);
    TMeshFileData d;
    ReadHead(r, fvf, d);
    // In animated bodies, the key count sits between the vertex count and the vertices.
    d.keyCount = r.Value<std::uint32_t>("key count");
    if (d.keyCount == 0) r.Fail("no keys");
    ReadKeys(r, d);
    ReadFaces(r, d);
    const auto animationCount = r.Value<std::uint32_t>("animation count");
    r.CheckFits(animationCount, 8, "animation count");
    d.animations.resize(animationCount);
    for (std::size_t a = 0; a < d.animations.size(); ++a) {
        auto& anim = d.animations[a];
        const std::string which = "animation " + std::to_string(a);
        anim.name = r.String("animation name");
        const auto frames = r.Value<std::uint32_t>("frame count");
        if (frames == 0) r.Fail(which + " has no frames");
        // Each frame takes a 4-byte key index and a 4-byte step, read as two whole arrays.
        r.CheckFits(frames, 8, "frame count");
        anim.keyIndices.resize(frames);
        anim.steps.resize(frames);
        r.Bytes(anim.keyIndices.data(), frames * 4ull, "key indices");
        r.Bytes(anim.steps.data(), frames * 4ull, "steps");
        for (std::uint32_t f = 0; f < frames; ++f) {
            if (anim.keyIndices[f] >= d.keyCount)
                r.Fail(which + " frame " + std::to_string(f) + " names key " + std::to_string(anim.keyIndices[f]) +
                       " of " + std::to_string(d.keyCount));
            // isfinite rejects NaN and infinities.
            if (!std::isfinite(anim.steps[f]) || anim.steps[f] < 0)
                r.Fail(which + " frame " + std::to_string(f) + " has a bad step");
        }
    }
    return d;
}

// Any magic other than kStaticMagic is read as an animated body.
TMeshFileData TMeshFile::Read(const std::string& path) {
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) throw my_error(path, "pro_common/code/dx/dx8/3d/TMesh8", 40);
    // This reader takes only the header; the body reader makes its own reader on the same file.
    BodyReader r(file);
    const auto magic = r.Value<std::uint32_t>("header");
    const auto fvf = r.Value<DWORD>("header");
    return magic == kStaticMagic ? ReadStatic(file, fvf) : ReadAnimated(file, fvf);
}
