/*
 * Keeps a process-wide list of named textures, so that each name is made on the device once and
 * handed out as copies of one counted handle. Load reads an entry of a pack file under the texture
 * folder, makes a device texture in the format the device gives for the entry's kind, and writes
 * its pixels through FillFromPalette. CreateNamed makes an empty one of a given size. Both look in
 * the cache first and add what they make, so a handle's use count includes the cache's element,
 * which is what Purge tests.
 */
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

#include <cstring>
#include <list>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TPtxEntry.h"

namespace {

// A list, so that Find's pointers stay valid while textures are added. It is never destroyed:
// the device's own shut-down, run from an object destroyed at exit, still purges it.
std::list<TTexture8>& Cache() {
    static auto* cache = new std::list<TTexture8>;
    return *cache;
}

std::string& Folder() {
    static std::string folder;
    return folder;
}

IDirect3DDevice8* Device() { return TD3D8::GetDevice(); }

}  // namespace

TTexture8::TTexture8() = default;

TTexture8::TTexture8(const std::string& name, IDirect3DTexture8* texture, D3DFORMAT format)
    : texture_(texture), name_(name), format_(format) {}

void TTexture8::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& TTexture8::GetFolder() { return Folder(); }

TTexture8* TTexture8::Find(const std::string& name) {
    // This is a linear search by exact name. Each name appears at most once, since Load and
    // CreateNamed add a name only after Find misses.
    for (auto& t : Cache())
        if (t.name_ == name) return &t;
    return nullptr;
}

std::size_t TTexture8::GetCacheSize() { return Cache().size(); }

TTexture8 TTexture8::Load(const std::string& name, D3DPOOL pool, DWORD usage) {
    if (name.empty()) return TTexture8();
    // A cached texture is returned whatever pool and usage are asked for now.
    if (TTexture8* cached = Find(name)) return *cached;
    std::string pack, entryName;
    // The name splits into a pack part, opened under the texture folder, and an entry part looked
    // up in that pack.
    SplitPackName(name, pack, entryName);
    TFile file;
    if (!file.Open(true, GENERIC_READ, Folder() + pack))
        throw my_error(Folder() + pack, "pro_common/code/dx/dx8/3d/TTexture8", 150);
    std::uint32_t offset = 0;
    if (entryName.empty() || !FindPackEntry(file, entryName, offset)) return TTexture8();
    TPtxEntry entry;
    std::string error;
    if (!TPtxEntry::Read(file, offset, entry, error)) {
        DebugLog("texture " + name + ": " + error);
        return TTexture8();
    }
    // The entry's kind selects the device format the texture is created in.
    const D3DFORMAT format = TD3D8::GetInstance()->GetTextureFormat(entry.kind);
    IDirect3DTexture8* texture = TD3D8::GetInstance()->CreateTexture(entry.width, entry.height, format, pool, usage);
    if (!texture) {
        DebugLog("texture " + name + ": the device refused " + std::to_string(entry.width) + "x" +
                 std::to_string(entry.height) + " in format " + std::to_string(format));
        return TTexture8();
    }
    FillFromPalette(entry, format, texture);
    // The new element holds the first reference and the returned copy shares it, so a texture just
    // loaded and held by one caller has a use count of 2.
    Cache().emplace_back(name, texture, format);
    return Cache().back();
}

TTexture8 TTexture8::CreateNamed(const std::string& name, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                 DWORD usage) {
    // The cache keeps textures by name: without one there is nothing to make or share.
    if (name.empty()) return TTexture8();
    if (TTexture8* cached = Find(name)) return *cached;
    IDirect3DTexture8* texture = TD3D8::GetInstance()->CreateTexture(width, height, format, pool, usage);
    if (!texture) {
        DebugLog("texture " + name + ": the device refused " + std::to_string(width) + "x" + std::to_string(height) +
                 " in format " + std::to_string(format));
        return TTexture8();
    }
    Cache().emplace_back(name, texture, format);
    return Cache().back();
}

bool TTexture8::FillFromPalette(const TPtxEntry& entry, D3DFORMAT format, IDirect3DTexture8* texture) {
    if (PalettedPixelBytes(format) == 0) {
        DebugLog("texture format " + std::to_string(format) + " has no pixel writer");
        return false;
    }
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits) {
        DebugLog("texture level 0 cannot be locked");
        return false;
    }
    auto* bits = static_cast<std::uint8_t*>(locked.pBits);
    // Rows are cleared whole, pitch included, so texels past the entry's width and any row padding
    // are zero before the writer fills the entry's pixels.
    std::memset(bits, 0, static_cast<std::size_t>(entry.height) * static_cast<std::size_t>(locked.Pitch));
    WritePalettedPixels(format, entry.palette, entry.width, entry.height, entry.indices.data(),
                        entry.alpha.empty() ? nullptr : entry.alpha.data(), bits, locked.Pitch);
    texture->UnlockRect(0);
    return true;
}

void TTexture8::Purge(int mode) {
    // Stage 0 is unbound first, because Direct3D 8 keeps a reference on a bound texture, which
    // would keep a dropped one alive.
    if (IDirect3DDevice8* device = Device()) device->SetTexture(0, nullptr);
    auto& cache = Cache();
    if (mode == 1) {
        for (auto& t : cache) t.texture_.Destroy();
        cache.clear();
        return;
    }
    for (auto it = cache.begin(); it != cache.end();) {
        // A use count of 1 means only the cache's element holds the texture. A texture still held
        // by one sprite has a count of 2 and stays.
        if (it->texture_.UseCount() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

void TTexture8::Bind(DWORD stage) const {
    IDirect3DDevice8* device = Device();
    if (!device) return;
    // An empty handle binds no texture and takes colour and alpha from the vertex diffuse, so the
    // quad shows its vertex colours.
    const DWORD source = texture_ ? D3DTA_TEXTURE : D3DTA_DIFFUSE;
    device->SetTexture(stage, texture_.Get());
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, source);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, source);
}

bool TTexture8::GetLevelDesc(UINT level, D3DSURFACE_DESC* out) const {
    return texture_ && SUCCEEDED(texture_->GetLevelDesc(level, out));
}
