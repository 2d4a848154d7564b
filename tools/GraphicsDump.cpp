/*
 * Turns texture packs and meshes into JSON summaries. DumpPtxFile opens the pack index, reads each
 * listed entry with TPtxEntry::Read and lets DumpEntry summarise it; a failed entry gets an error
 * field and the dump goes on. DumpMeshFile reads the whole mesh at once, then lists its materials
 * with face counts and its animations with their step totals.
 */
#include "tools/GraphicsDump.h"

#include <algorithm>
#include <cstdio>

#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"
#include "tools/PackWriter.h"

namespace kvtools {

namespace {

std::string Hex(std::uint32_t v) {
    char text[16];
    // Six upper-case hex digits, zero padded, so 0x00FF8000 gives "FF8000".
    std::snprintf(text, sizeof text, "%06X", v);
    return text;
}

void DumpEntry(const TPtxEntry& e, Json& out) {
    static const char* const kKinds[] = {"opaque", "graded alpha", "one-bit alpha"};
    out["kind"] = e.kind;
    out["kindName"] = kKinds[e.kind];
    out["width"] = e.width;
    out["height"] = e.height;
    // Marks the palette slots that some pixel index uses; only used slots are shown, in slot
    // order, at most eight.
    bool used[256] = {};
    for (std::uint8_t i : e.indices) used[i] = true;
    Json colours = Json::array();
    for (int i = 0; i < 256 && colours.size() < 8; ++i) {
        if (!used[i]) continue;
        // Each palette slot takes four bytes; byte 2 becomes the two high hex digits and byte 0
        // the two low ones.
        const std::uint8_t* c = e.palette + 4 * i;
        colours.push_back(Hex(static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[0]));
    }
    out["palette"] = {{"usedEntries", std::count(std::begin(used), std::end(used), true)}, {"firstColours", colours}};
    // The alpha range is given only when the entry carries alpha values.
    if (!e.alpha.empty()) {
        const auto [lo, hi] = std::minmax_element(e.alpha.begin(), e.alpha.end());
        out["alpha"] = {{"min", *lo}, {"max", *hi}};
    }
}

Json Colour(const D3DCOLORVALUE& c) { return {Number(c.r), Number(c.g), Number(c.b), Number(c.a)}; }

}  // namespace

bool DumpPtxFile(const std::string& path, const std::string& entry, Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!kvtools::OpenPackIndex(path, file, entries, error)) return false;
    out = {{"file", path}, {"entries", Json::array()}};
    // With no name given, found starts true and every entry is listed. With a name, the loop skips
    // each item before the first match and every item after it, so only that one entry is dumped.
    bool found = entry.empty();
    for (const auto& item : entries) {
        if (!entry.empty() && (found || item.name != entry)) continue;
        found = true;
        Json e = {{"name", SjisText(item.name)}, {"offset", item.offset}};
        TPtxEntry read;
        std::string why;
        if (TPtxEntry::Read(file, item.offset, read, why))
            DumpEntry(read, e);
        else
            e["error"] = why;
        out["entries"].push_back(std::move(e));
    }
    // An unknown name returns false, with out holding the file and an empty entries list.
    if (!found) error = "no entry " + entry;
    return found;
}

bool DumpMeshFile(const std::string& path, const std::string&, Json& out, std::string& error) {
    TMeshFileData d;
    try {
        // TMeshFile::Read reports faults by throwing my_error, and only that type is caught here.
        d = TMeshFile::Read(path);
    } catch (const my_error& e) {
        error = e.what();
        return false;
    }
    out = {{"file", path},
           {"name", SjisText(d.name)},
           {"animated", d.keyCount > 1 || !d.animations.empty() ? "yes" : "no"},
           {"vertices", d.vertexCount},
           {"keys", d.keyCount},
           {"faces", d.faceCount}};
    Json& materials = out["materials"] = Json::array();
    for (std::size_t m = 0; m < d.materials.size(); ++m) {
        const auto& r = d.materials[m];
        std::int64_t faces = 0;
        // Counts the faces whose material index equals m, one pass over all faces for each
        // material.
        for (auto fm : d.faceMaterials) faces += fm == m;
        materials.push_back({{"name", SjisText(r.name)},
                             {"texture", SjisText(r.textureName)},
                             {"emissive", Colour(r.material.Emissive)},
                             {"specularR", Number(r.material.Specular.r)},
                             {"faces", faces}});
    }
    Json& animations = out["animations"] = Json::array();
    for (const auto& a : d.animations) {
        double length = 0;
        // The step values are summed as a double.
        for (float s : a.steps) length += s;
        animations.push_back({{"name", SjisText(a.name)},
                              {"frames", a.keyIndices.size()},
                              {"keys", a.keyIndices},
                              {"stepTotal", Number(length)}});
    }
    return true;
}

}  // namespace kvtools
