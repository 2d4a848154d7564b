// One element of a shot's chain: a small textured quad or a small mesh in a frame of its own.
// The head is moved by the shot's mover; every other bullet takes its leader's place.
#pragma once

#include <cstdint>

#include "MainCode/Effect/TEffect.h"

class TShotBullet {
public:
    virtual ~TShotBullet() = 0;
    virtual void Attach(TFrame8* parent, const D3DXVECTOR3* position, const D3DXVECTOR3* direction,
                        const float colour[4]);
    // Shows the next texture cell, for the kinds that animate.
    virtual void Tick() {}
    virtual D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) const;
    virtual void SetPosition(const D3DXVECTOR3* position);
    virtual void Hide();

    TFrame8* GetFrame() const { return frame_.Get(); }
    TMesh8* GetMesh() const { return mesh_; }
    const float* GetColour() const { return colour_; }

protected:
    TShotBullet() = default;
    // The frame deep-cloned, the mesh found again in the clone.
    TShotBullet(const TShotBullet& other);
    TShotBullet& operator=(const TShotBullet&) = delete;

    // A quad of the texture, or the named mesh, in a new frame "BullFrm".
    void BuildTextured(const std::string& texture, const D3DXVECTOR3* scale, std::uint16_t preset);
    void BuildMesh(const std::string& meshFile, const D3DXVECTOR3* scale, std::uint16_t preset);
    // Texture coordinates of the quad: cell (u, v) offsets of a 2 x 2 atlas or the whole texture.
    void SetCell(float u, float v, float size);

    TCountedPtr<TFrame8> frame_;
    TMesh8* mesh_ = nullptr;
    float colour_[4] = {0, 0, 0, 0};
};

// Textured kinds: each bullet takes its cell from a counter of its kind.
class TTexturedBullet : public TShotBullet {
public:
    std::uint32_t GetCellTick() const { return cellTick_; }

protected:
    TTexturedBullet(const std::string& texture, const D3DXVECTOR3* scale, std::uint16_t preset, bool atlas,
                    std::uint32_t& counter);
    TTexturedBullet(const TTexturedBullet& other) = default;
    // The 2 x 2 kinds show the next cell every tick.
    void NextCell();

    std::uint32_t cellTick_ = 0;
};

class TAddBullet : public TTexturedBullet {
public:
    TAddBullet(const std::string& texture, const D3DXVECTOR3* scale);
    TAddBullet(const TAddBullet& other) = default;
    ~TAddBullet() override;
    static std::uint32_t& Counter();
};

class TAlphaBullet : public TTexturedBullet {
public:
    TAlphaBullet(const std::string& texture, const D3DXVECTOR3* scale);
    TAlphaBullet(const TAlphaBullet& other) = default;
    ~TAlphaBullet() override;
    static std::uint32_t& Counter();
};

class TAddAnimBullet : public TTexturedBullet {
public:
    TAddAnimBullet(const std::string& texture, const D3DXVECTOR3* scale);
    TAddAnimBullet(const TAddAnimBullet& other) = default;
    ~TAddAnimBullet() override;
    void Tick() override { NextCell(); }
    static std::uint32_t& Counter();
};

class TAlphaAnimBullet : public TTexturedBullet {
public:
    TAlphaAnimBullet(const std::string& texture, const D3DXVECTOR3* scale);
    TAlphaAnimBullet(const TAlphaAnimBullet& other) = default;
    ~TAlphaAnimBullet() override;
    void Tick() override { NextCell(); }
    static std::uint32_t& Counter();
};

class TMeshBullet : public TShotBullet {
public:
    TMeshBullet(const std::string& meshFile, const D3DXVECTOR3* scale);
    TMeshBullet(const TMeshBullet& other) = default;
    ~TMeshBullet() override;
};

class TDropBullet : public TShotBullet {
public:
    TDropBullet(const std::string& meshFile, const D3DXVECTOR3* scale);
    TDropBullet(const TDropBullet& other) = default;
    ~TDropBullet() override;
};
