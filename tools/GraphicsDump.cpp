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
    std::snprintf(text, sizeof text, "%06X", v);
    return text;
}

void DumpEntry(const TPtxEntry& e, Json& out) {
    static const char* const kKinds[] = {"opaque", "graded alpha", "one-bit alpha"};
    out.Field("kind", e.kind).Field("kindName", kKinds[e.kind]).Field("width", e.width).Field("height", e.height);
    bool used[256] = {};
    for (std::uint8_t i : e.indices) used[i] = true;
    const auto usedCount = std::count(std::begin(used), std::end(used), true);
    out.Key("palette").BeginObject().Field("usedEntries", usedCount).Key("firstColours").BeginArray();
    int shown = 0;
    for (int i = 0; i < 256 && shown < 8; ++i) {
        if (!used[i]) continue;
        const std::uint8_t* c = e.palette + 4 * i;
        out.String(Hex(static_cast<std::uint32_t>(c[2]) << 16 | static_cast<std::uint32_t>(c[1]) << 8 | c[0]));
        ++shown;
    }
    out.EndArray().EndObject();
    if (!e.alpha.empty()) {
        const auto [lo, hi] = std::minmax_element(e.alpha.begin(), e.alpha.end());
        out.Key("alpha").BeginObject().Field("min", *lo).Field("max", *hi).EndObject();
    }
}

void Colour(Json& out, const char* key, const D3DCOLORVALUE& c) {
    out.Key(key).BeginArray().Number(c.r).Number(c.g).Number(c.b).Number(c.a).EndArray();
}

}  // namespace

bool DumpPtxFile(const std::string& path, const std::string& entry, Json& out, std::string& error) {
    TFile file;
    std::vector<TPackEntry> entries;
    if (!kvtools::OpenPackIndex(path, file, entries, error)) return false;
    out.BeginObject().Field("file", path).Key("entries").BeginArray();
    bool found = entry.empty();
    for (const auto& item : entries) {
        if (!entry.empty() && (found || item.name != entry)) continue;
        found = true;
        out.BeginObject().Key("name").SjisString(item.name).Field("offset", item.offset);
        TPtxEntry e;
        std::string why;
        if (TPtxEntry::Read(file, item.offset, e, why))
            DumpEntry(e, out);
        else
            out.Field("error", why);
        out.EndObject();
    }
    out.EndArray().EndObject();
    if (!found) error = "no entry " + entry;
    return found;
}

bool DumpMeshFile(const std::string& path, const std::string&, Json& out, std::string& error) {
    TMeshFileData d;
    try {
        d = TMeshFile::Read(path);
    } catch (const my_error& e) {
        error = e.what();
        return false;
    }
    out.BeginObject().Field("file", path).Key("name").SjisString(d.name);
    out.Field("animated", d.keyCount > 1 || !d.animations.empty() ? "yes" : "no");
    out.Field("vertices", d.vertexCount).Field("keys", d.keyCount).Field("faces", d.faceCount);
    out.Key("materials").BeginArray();
    for (std::size_t m = 0; m < d.materials.size(); ++m) {
        const auto& r = d.materials[m];
        std::int64_t faces = 0;
        for (auto fm : d.faceMaterials) faces += fm == m;
        out.BeginObject().Key("name").SjisString(r.name).Key("texture").SjisString(r.textureName);
        Colour(out, "emissive", r.material.Emissive);
        out.Key("specularR").Number(r.material.Specular.r).Field("faces", faces).EndObject();
    }
    out.EndArray().Key("animations").BeginArray();
    for (const auto& a : d.animations) {
        double length = 0;
        for (float s : a.steps) length += s;
        out.BeginObject().Key("name").SjisString(a.name).Field("frames", static_cast<std::int64_t>(a.keyIndices.size()));
        out.Key("keys").BeginArray();
        for (auto k : a.keyIndices) out.UInt(k);
        out.EndArray().Key("stepTotal").Number(length).EndObject();
    }
    out.EndArray().EndObject();
    return true;
}

}  // namespace kvtools
