// A texture by name: a value handle on a device texture. A static cache keyed by the name
// makes every load of one name share one device texture; a purge at each change of game
// state drops what nothing holds any more. Pack textures are named "pack.ptx/entry" and read
// from the texture folder; textures that code draws into are made empty under a name of
// their own through the same cache.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

struct TPtxEntry;

class TTexture8 {
public:
    TTexture8();  // the empty texture
    TTexture8(const std::string& name, IDirect3DTexture8* texture, D3DFORMAT format);

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

    // The texture of "pack/entry", shared through the cache. The empty name, an empty entry
    // part, a missing entry, a damaged entry and a texture the device refuses all give the
    // empty texture (the last two with a log line); a pack that cannot be opened throws.
    static TTexture8 Load(const std::string& name, D3DPOOL pool = D3DPOOL_MANAGED, DWORD usage = 0);
    // The cached texture of that name as it is, or a new empty one of that size and format.
    static TTexture8 CreateNamed(const std::string& name, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                 DWORD usage);
    static TTexture8* Find(const std::string& name);
    // Mode 1 empties the cache (shut-down); any other mode drops what only the cache holds.
    static void Purge(int mode);
    static std::size_t GetCacheSize();

    // Writes level 0 of the texture from an entry; false (logged) for a format without a
    // pixel writer or a texture that cannot be locked.
    static bool FillFromPalette(const TPtxEntry& entry, D3DFORMAT format, IDirect3DTexture8* texture);

    void Bind(DWORD stage) const;
    bool GetLevelDesc(UINT level, D3DSURFACE_DESC* out) const;
    D3DFORMAT GetFormat() const { return format_; }
    IDirect3DTexture8* GetTexture() const { return texture_.Get(); }
    const std::string& GetName() const { return name_; }
    // Holders of the device texture, the cache's element included.
    int GetUseCount() const { return texture_.UseCount(); }

private:
    TCountedPtr<IDirect3DTexture8> texture_;
    std::string name_;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
};
