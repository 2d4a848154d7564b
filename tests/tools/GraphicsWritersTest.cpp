// The texture-pack and mesh writers against the game's readers, the shapes, and the dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TCommon/my_error.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/GraphicsDump.h"
#include "tools/MeshWriter.h"
#include "tools/PackWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

// Looks up the palette entry of the pixel's index and packs it as 0xRRGGBB. Each entry is four
// bytes with blue at c[0] and red at c[2]; entry bytes {0x20, 0x40, 0xFF, x} give 0xFF4020. The
// fourth byte is ignored.
std::uint32_t PaletteColour(const TPtxEntry& e, std::size_t pixel) {
    const std::uint8_t* c = e.palette + 4 * e.indices[pixel];
    return static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[0];
}

// Opens the pack read-only, finds the named entry's offset in its index, then hands that offset to
// the entry reader. When the open or the lookup fails it returns false without touching error, so
// a message in error only ever comes from TPtxEntry::Read.
bool ReadEntry(const std::string& path, const std::string& name, TPtxEntry& out, std::string& error) {
    TFile file;
    std::uint32_t offset = 0;
    if (!file.Open(true, GENERIC_READ, path) || !FindPackEntry(file, name, offset)) return false;
    return TPtxEntry::Read(file, offset, out, error);
}

TEST(PtxWriter, EntriesOfEveryKindRoundTripThroughTheReader) {
    kvtest::TempDir dir;
    // Alpha x*60, red x*40, green y*90 and blue 7 give at most 15 distinct colours. That is under
    // 256, which lets the checks below expect exact colours. Pixel (4, 2), for example, is alpha
    // 240, red 160, green 180, blue 7.
    const auto image = kvtools::GenerateImage(5, 3, [](std::uint32_t x, std::uint32_t y) {
        return (x * 60u) << 24 | (x * 40u) << 16 | (y * 90u) << 8 | 7u;
    });
    std::vector<kvtools::PtxItem> items;
    // One entry per kind 0, 1 and 2, named k0, k1 and k2, all made from the same image.
    for (std::uint32_t kind = 0; kind < 3; ++kind)
        items.push_back({"k" + std::to_string(kind), kvtools::MakePtxEntry(image, kind)});
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "t.ptx", kvtools::BuildPtx(items)));
    for (std::uint32_t kind = 0; kind < 3; ++kind) {
        TPtxEntry e;
        std::string error;
        ASSERT_TRUE(ReadEntry(dir / "t.ptx", "k" + std::to_string(kind), e, error)) << error;
        EXPECT_EQ(e.kind, kind);
        EXPECT_EQ(e.width, 5u);
        EXPECT_EQ(e.height, 3u);
        // palette is a fixed-size array, so sizeof covers the whole table.
        EXPECT_EQ(0, std::memcmp(e.palette, items[kind].entry.palette, sizeof e.palette));
        EXPECT_EQ(e.indices, items[kind].entry.indices);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            // Fewer than 256 colours are kept exactly.
            EXPECT_EQ(PaletteColour(e, i), image.pixels[i] & 0xFFFFFF);
            const std::uint32_t a = image.pixels[i] >> 24;
            // Kind 0 stores no alpha, kind 1 stores it unchanged, and kind 2 keeps one bit: 128 or
            // more becomes 255, anything less becomes 0. Column 2 (alpha 120) gives 0 and column 3
            // (alpha 180) gives 255.
            if (kind == 0) {
                EXPECT_TRUE(e.alpha.empty());
            } else {
                EXPECT_EQ(e.alpha[i], kind == 1 ? a : (a >= 128 ? 255u : 0u));
            }
        }
    }
}

TEST(PtxWriter, MoreThan256ColoursAreReducedToTheNearestOfAPalette) {
    // Red x*4, green y*16 and blue (x+y)*3 over 64 by 16 pixels make 1024 distinct opaque colours,
    // so MakePtxEntry has to reduce them to a 256-entry palette.
    const auto image = kvtools::GenerateImage(64, 16, [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (x * 4) << 16 | (y * 16) << 8 | ((x + y) * 3);
    });
    const TPtxEntry e = kvtools::MakePtxEntry(image, 0);
    // worst is the largest difference in any single channel over all pixels between the original
    // and its palette colour.
    int worst = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t got = PaletteColour(e, i);
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>((got >> (8 * c)) & 0xFF) -
                                             static_cast<int>((image.pixels[i] >> (8 * c)) & 0xFF)));
    }
    EXPECT_LE(worst, 24);
}

TEST(PtxEntryRead, RefusesBadKindsSizesAndOffsets) {
    kvtest::TempDir dir;
    struct Case {
        const char* what;
        std::function<void(kvtools::BinaryWriter&)> body;
    };
    // Builds an entry body of kind, width and height, then 1024 zero bytes (room for 256 four-byte
    // palette entries), then pixelBytes more. Each case gives one byte too few or a value the
    // reader must refuse. A 4 by 4 kind 0 needs 16 index bytes and gets 15. A 4 by 4 kind 1 needs
    // 16 index bytes plus 16 alpha bytes and gets 31.
    const auto entry = [](std::uint32_t kind, std::uint32_t w, std::uint32_t h, std::size_t pixelBytes) {
        return [=](kvtools::BinaryWriter& b) {
            b.U32(kind);
            b.U32(w);
            b.U32(h);
            b.Bytes(std::vector<std::uint8_t>(1024 + pixelBytes));
        };
    };
    const Case cases[] = {
        {"kind 3", entry(3, 2, 2, 8)},
        {"zero width", entry(0, 0, 2, 8)},
        {"indices past the end", entry(0, 4, 4, 15)},
        {"alpha past the end", entry(1, 4, 4, 31)},
        {"huge size", entry(1, 0x10000, 0x10000, 8)},
        {"header cut", [](kvtools::BinaryWriter& b) { b.U32(0); b.U32(1); }},
    };
    for (const auto& c : cases) {
        kvtools::BinaryWriter data;
        c.body(data);
        // Each damaged body is written as the only entry, "e", of a pack, so the reader gets past
        // the index and fails on the body itself.
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "bad.ptx", kvtools::BuildPack({{"e", data.Data()}})));
        TPtxEntry e;
        std::string error;
        EXPECT_FALSE(ReadEntry(dir / "bad.ptx", "e", e, error)) << c.what;
        // A refusal has to come with a message, not only a false result.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // An offset past the end of the file.
    kvtools::BinaryWriter data;
    // A 1 by 1 kind 0 entry: a 12-byte header, 1024 palette bytes and 1 index byte, 1037 bytes in
    // all.
    entry(0, 1, 1, 1)(data);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "ok.ptx", kvtools::BuildPack({{"e", data.Data()}})));
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "ok.ptx"));
    TPtxEntry e;
    std::string error;
    // Ten bytes before the end cannot hold even the header and palette.
    EXPECT_FALSE(TPtxEntry::Read(file, file.GetSize() - 10, e, error));
    // The entry is the last thing in the file, so starting 1037 bytes before the end lands exactly
    // on its header and reads.
    EXPECT_TRUE(TPtxEntry::Read(file, file.GetSize() - 1037, e, error)) << error;
}

// Two materials, four vertices in three keys and two faces, one face per material. The second
// material has an empty texture name. Two animations: walk steps through keys 0, 1, 2, 1 with a
// step for each frame, and stand holds key 2 alone.
TMeshFileData AnimatedQuad() {
    TMeshFileData m;
    m.name = "quad";
    m.materials.push_back(kvtools::MakeMaterial("front", 1, 0.5f, 0, 1, "a.ptx/t"));
    m.materials.push_back(kvtools::MakeMaterial("backORDER3", 0, 0, 1, 0.5f, "", 0.25f));
    for (int k = 0; k < 3; ++k) {
        const float d = static_cast<float>(k);
        // Every vertex of key k has k as its third value, and only the first vertex's colour also
        // changes with k, so the keys differ from one another.
        kvtools::AddKey(m, {{0, 0, d, 0xFF000000u | static_cast<std::uint32_t>(k), 0, 0},
                            {1, 0, d, 0xFFFFFFFF, 1, 0},
                            {1, 1, d, 0x80FF4020, 1, 1},
                            {0, 1, d, 0xFF00FF00, 0, 1}});
    }
    // The last argument is the face's material, so each material is used by exactly one face.
    kvtools::AddFace(m, 0, 3, 2, 0);
    kvtools::AddFace(m, 0, 2, 1, 1);
    m.animations.push_back({"walk", {0, 1, 2, 1}, {0.5f, 0.5f, 1.0f, 0.25f}});
    m.animations.push_back({"stand", {2}, {0.0f}});
    return m;
}

// Compares two meshes field by field. Materials are compared as the raw bytes of D3DMATERIAL8, so
// their floats must match bit for bit.
void ExpectSameMesh(const TMeshFileData& a, const TMeshFileData& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.fvf, b.fvf);
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (std::size_t i = 0; i < a.materials.size(); ++i) {
        EXPECT_EQ(a.materials[i].name, b.materials[i].name);
        EXPECT_EQ(a.materials[i].textureName, b.materials[i].textureName);
        EXPECT_EQ(0, std::memcmp(&a.materials[i].material, &b.materials[i].material, sizeof(D3DMATERIAL8)));
    }
    EXPECT_EQ(a.vertexCount, b.vertexCount);
    EXPECT_EQ(a.keyCount, b.keyCount);
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.faceCount, b.faceCount);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.faceMaterials, b.faceMaterials);
    ASSERT_EQ(a.animations.size(), b.animations.size());
    for (std::size_t i = 0; i < a.animations.size(); ++i) {
        EXPECT_EQ(a.animations[i].name, b.animations[i].name);
        EXPECT_EQ(a.animations[i].keyIndices, b.animations[i].keyIndices);
        EXPECT_EQ(a.animations[i].steps, b.animations[i].steps);
    }
}

TEST(MeshWriter, StaticAndAnimatedMeshesRoundTripThroughTheReader) {
    kvtest::TempDir dir;
    // One mesh without animation (the box) and one with, to cover both file forms.
    const TMeshFileData shapes[] = {kvtools::MakeBox("box", 1, 2, 3), AnimatedQuad()};
    for (const auto& mesh : shapes) {
        const auto bytes = kvtools::BuildMesh(mesh);
        std::uint32_t magic = 0;
        // The first four bytes are the magic word, which is the static one exactly when the mesh
        // has no animation.
        std::memcpy(&magic, bytes.data(), 4);
        EXPECT_EQ(magic == TMeshFile::kStaticMagic, !kvtools::IsAnimated(mesh)) << mesh.name;
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "m.tob", bytes));
        ExpectSameMesh(TMeshFile::Read(dir / "m.tob"), mesh);
    }
}

TEST(MeshWriter, StaticBodyReadsBackFromTheMiddleOfAFile) {
    kvtest::TempDir dir;
    const auto box = kvtools::MakeBox("box", 1, 1, 1);
    kvtools::BinaryWriter w;
    // A marker word before the body and another after it check that the reader starts and stops at
    // the body's edges.
    w.U32(0xDEADBEEF);
    w.Bytes(kvtools::BuildMeshBody(box, false));
    w.U32(0xCAFE);
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "f.frm", w.Data()));
    TFile file;
    ASSERT_TRUE(file.Open(true, GENERIC_READ, dir / "f.frm"));
    ASSERT_TRUE(file.SeekFromBegin(4));
    // 0x142 is D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, the only vertex format the reader
    // accepts, as the first damaged case below shows.
    ExpectSameMesh(TMeshFile::ReadStatic(file, 0x142), box);
    // Exactly the trailing marker is left, so ReadStatic consumed the whole body and nothing past
    // it.
    EXPECT_EQ(file.Remaining(), 4u);
}

// Offsets into the file of AnimatedQuad, by field.
struct QuadLayout {
    // The fvf word sits right after a 4-byte word at the start of the file; the other offsets are
    // filled in by the constructor.
    std::vector<std::uint8_t> bytes;
    std::size_t fvf = 4, vertexCount, keyCount, faceCount, indices, faceMaterials, animationCount, frameCount,
                keyIndices, steps;
    QuadLayout() {
        bytes = kvtools::BuildMesh(AnimatedQuad());
        // Strings are stored as a 4-byte length followed by their characters and a terminating
        // zero, so "quad" takes 4 + 5 bytes.
        std::size_t at = 8 + 4 + 5 + 4;  // header, name, material count
        // Each material is its name, its texture name, and a 68-byte D3DMATERIAL8 (17 floats).
        at += 4 + 6 + 4 + 8 + 68;         // "front", "a.ptx/t"
        at += 4 + 11 + 4 + 1 + 68;        // "backORDER3", ""
        vertexCount = at;
        // The vertex count is 16-bit and the key count after it is 32-bit, which is why keyCount
        // is only two bytes further on.
        keyCount = at + 2;
        // The three keys of four vertices are 24 bytes each: position 12, colour 4 and texture
        // coordinates 8, as the 0x142 format lays them out.
        faceCount = keyCount + 4 + 3 * 4 * 24;
        indices = faceCount + 2;
        // Two faces of three 16-bit indices are 12 bytes, followed by one 4-byte material per
        // face.
        faceMaterials = indices + 12;
        animationCount = faceMaterials + 8;
        // After the animation count comes the first animation's name "walk" (4 + 5 bytes), then
        // its frame count.
        frameCount = animationCount + 4 + 4 + 5;
        keyIndices = frameCount + 4;
        // Walk's four 4-byte key indices come before its steps.
        steps = keyIndices + 16;
    }
    template <class T>
    std::vector<std::uint8_t> With(std::size_t at, T value) const {
        auto b = bytes;
        std::memcpy(b.data() + at, &value, sizeof value);
        return b;
    }
};

TEST(MeshReader, RefusesDamagedFilesWithAnErrorNamingTheFile) {
    kvtest::TempDir dir;
    const QuadLayout q;
    {
        // The layout above is right: the unchanged file reads.
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "ok.msh", q.bytes));
        // The untouched file has to read, and its last walk step has to be 0.25, for the offsets
        // above to be trusted.
        EXPECT_EQ(TMeshFile::Read(dir / "ok.msh").animations[0].steps[3], 0.25f);
    }
    auto cut = q.bytes;
    // Cutting the file 8 bytes into walk's steps leaves room for only two of the four 4-byte
    // steps.
    cut.resize(q.steps + 8);
    struct Case {
        const char* what;  // also a part of the message
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"is not 0x142", q.With<std::uint32_t>(q.fvf, 0x152)},
        {"no vertices", q.With<std::uint16_t>(q.vertexCount, 0)},
        {"no keys", q.With<std::uint32_t>(q.keyCount, 0)},
        {"vertices 16 exceeds", q.With<std::uint32_t>(q.keyCount, 4)},
        {"exceeds the file", q.With<std::uint32_t>(q.keyCount, 0x7FFFFFFF)},
        {"no faces", q.With<std::uint16_t>(q.faceCount, 0)},
        {"face 1 names vertex 4 of 4", q.With<std::uint16_t>(q.indices + 10, 4)},
        {"face 1 names material 2 of 2", q.With<std::uint32_t>(q.faceMaterials + 4, 2)},
        {"animation count 1073741824", q.With<std::uint32_t>(q.animationCount, 0x40000000)},
        {"animation 0 has no frames", q.With<std::uint32_t>(q.frameCount, 0)},
        {"frame 1 names key 3 of 3", q.With<std::uint32_t>(q.keyIndices + 4, 3)},
        {"frame 0 has a bad step", q.With<float>(q.steps, -0.5f)},
        {"frame 1 has a bad step", q.With<float>(q.steps + 4, std::nanf(""))},
        {"material count 268435456", q.With<std::uint32_t>(8 + 9, 0x10000000)},
        {"frame count 4 exceeds the file", cut},
        {"material record truncated", std::vector<std::uint8_t>(q.bytes.begin(), q.bytes.begin() + q.vertexCount - 10)},
    };
    // Every case has to throw my_error, with the file's name followed by ": " and the case's own
    // text in its message.
    for (const auto& c : cases) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "bad.msh", c.bytes));
        try {
            TMeshFile::Read(dir / "bad.msh");
            ADD_FAILURE() << c.what << " was read";
        } catch (const my_error& e) {
            EXPECT_NE(std::string(e.what()).find("bad.msh: "), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
}

TEST(MeshReader, MissingFileThrowsWithItsPath) {
    try {
        TMeshFile::Read("no/such/mesh.msh");
        FAIL();
    } catch (const my_error& e) {
        const std::string record = e.what();
        EXPECT_NE(record.find("error : no/such/mesh.msh"), std::string::npos) << record;
        EXPECT_NE(record.find("file : TMesh8"), std::string::npos) << record;
        EXPECT_NE(record.find("line : 40"), std::string::npos) << record;
    }
}

// Every face of a shape looks outward from the given centre line: the arithmetic cross product
// of its edges (the front of a clockwise triangle) points away from it.
void ExpectOutwardFaces(const TMeshFileData& m, const std::function<D3DVECTOR(D3DVECTOR)>& outward) {
    for (std::uint16_t f = 0; f < m.faceCount; ++f) {
        const auto p = kvtools::GetVertex(m, 0, m.indices[3 * f]);
        const auto q = kvtools::GetVertex(m, 0, m.indices[3 * f + 1]);
        const auto r = kvtools::GetVertex(m, 0, m.indices[3 * f + 2]);
        const float ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z, vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        // n is the cross product of the edges p to q and p to r.
        const D3DVECTOR n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        // The outward direction is taken at the face's centroid. Only key 0's vertices are used.
        const D3DVECTOR o = outward({(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3, (p.z + q.z + r.z) / 3});
        EXPECT_GT(n.x * o.x + n.y * o.y + n.z * o.z, 0) << m.name << " face " << f;
    }
}

TEST(ShapeGenerators, ShapesHaveTheirCountsAndFaceOutward) {
    // Box and sphere are centred on the origin, so a face's centroid already points away from the
    // centre.
    const auto fromCentre = [](D3DVECTOR c) { return c; };
    const auto box = kvtools::MakeBox("box", 2, 2, 2);
    // Each of the box's 6 sides has its own 4 corners and 2 triangles.
    EXPECT_EQ(box.vertexCount, 24);
    EXPECT_EQ(box.faceCount, 12);
    ExpectOutwardFaces(box, fromCentre);
    const auto sphere = kvtools::MakeSphere("ball", 1, 8, 6);
    // 8 slices and 6 stacks give a 9 by 7 lattice of vertices. The cells of the two pole rows hold
    // one triangle each instead of two, so 2 × 8 triangles are dropped from 96, leaving 80.
    EXPECT_EQ(sphere.vertexCount, 9 * 7);
    EXPECT_EQ(sphere.faceCount, 8 * 6 * 2 - 2 * 8);
    ExpectOutwardFaces(sphere, fromCentre);
    const auto grid = kvtools::MakePlaneGrid("floor", 4, 2, 4, 2);
    // A 4 by 2 grid of cells gives 5 × 3 = 15 vertices and 4 × 2 × 2 = 16 triangles, all facing
    // +y.
    EXPECT_EQ(grid.vertexCount, 15);
    EXPECT_EQ(grid.faceCount, 16);
    ExpectOutwardFaces(grid, [](D3DVECTOR) { return D3DVECTOR{0, 1, 0}; });
    for (const auto* m : {&box, &sphere, &grid}) {
        // Generated shapes have no animation: one key and one material each.
        EXPECT_EQ(m->keyCount, 1u);
        EXPECT_EQ(m->materials.size(), 1u);
    }
}

TEST(GraphicsDump, PrintsPtxEntriesAndMeshes) {
    kvtest::TempDir dir;
    // Column 0 is opaque blue and column 1 is red at alpha 0x80. That makes two colours, 0000FF
    // before FF0000, and an alpha range of 128 to 255 for the kind 1 entry.
    const auto image = kvtools::GenerateImage(2, 2, [](std::uint32_t x, std::uint32_t) { return x ? 0x80FF0000u : 0xFF0000FFu; });
    ASSERT_TRUE(kvtools::WriteFileBytes(
        dir / "s.ptx", kvtools::BuildPtx({{"a", kvtools::MakePtxEntry(image, 0)}, {"b", kvtools::MakePtxEntry(image, 1)}})));
    kvtools::Json out;
    std::string error;
    // Only entry "b" is asked for, so entry "a" must not show up in the dump.
    ASSERT_TRUE(kvtools::DumpPtxFile(dir / "s.ptx", "b", out, error)) << error;
    EXPECT_NE(out.dump().find("\"name\":\"b\""), std::string::npos) << out.dump();
    EXPECT_EQ(out.dump().find("\"name\":\"a\""), std::string::npos) << out.dump();
    EXPECT_NE(out.dump().find("\"kind\":1,\"kindName\":\"graded alpha\",\"width\":2,\"height\":2"), std::string::npos)
        << out.dump();
    EXPECT_NE(out.dump().find("\"usedEntries\":2,\"firstColours\":[\"0000FF\",\"FF0000\"]"), std::string::npos)
        << out.dump();
    EXPECT_NE(out.dump().find("\"alpha\":{\"min\":128,\"max\":255}"), std::string::npos) << out.dump();
    kvtools::Json missing;
    // A name the pack does not hold makes the dump fail.
    EXPECT_FALSE(kvtools::DumpPtxFile(dir / "s.ptx", "zz", missing, error));

    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "q.tob", kvtools::BuildMesh(AnimatedQuad())));
    kvtools::Json mesh;
    ASSERT_TRUE(kvtools::DumpMeshFile(dir / "q.tob", "", mesh, error)) << error;
    for (const char* part : {"\"name\":\"quad\"", "\"vertices\":4,\"keys\":3,\"faces\":2", "\"name\":\"backORDER3\"",
                             "\"faces\":1", "\"name\":\"walk\",\"frames\":4,\"keys\":[0,1,2,1]"})
        EXPECT_NE(mesh.dump().find(part), std::string::npos) << part << " in " << mesh.dump();
}

}  // namespace
