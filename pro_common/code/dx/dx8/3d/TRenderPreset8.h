// A render preset: a fixed combination of device states recorded once in a state block,
// with a queue of what is to be drawn under it. Drawing a frame tree only queues; the flush
// then draws preset after preset, so every opaque thing comes before every blended one with
// one state change per non-empty preset.
#pragma once

#include <cstdint>

#include "platform/d3dx8math.h"

class TCamera8;
class TMesh8;

class TRenderPreset8 {
public:
    static constexpr DWORD kNoBlock = 0xFFFFFFFF;

    virtual void Enqueue(const D3DXMATRIX& world, const TCamera8* camera, std::int32_t materialIndex, TMesh8* mesh);
    virtual void Flush();
    virtual ~TRenderPreset8() = 0;
    virtual void Apply();
    virtual void Clear();
    virtual void DrawAll();
    virtual void RecordStates();

    // Records the builder's default states and then the preset's own into a new block.
    void RecordBlock();
    void ReleaseBlock();
    DWORD GetStateBlock() const { return block_; }

protected:
    DWORD block_ = kNoBlock;
};

// The preset of code 0: it hides what it is given.
class THidePreset8 : public TRenderPreset8 {
public:
    ~THidePreset8() override;
};
