// The motion pattern table of a model (model name + ".pat"): for every frame of every motion
// one event record, which says what the fighter starts on that frame (a body attack, an action
// event, a sound, a voice, a camera shake, a blink) and how far its frame moves.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

// One frame's events; zero in a field means nothing starts. Stored as 28 bytes in the file.
struct TPatternRecord {
    std::uint16_t bodyAttackId = 0;
    std::uint8_t reserved1 = 0;
    std::uint16_t actionCode = 0;
    std::uint32_t seId = 0;
    std::uint32_t voiceId = 0;
    std::uint8_t shakeLevel = 0;  // 1 to 5
    D3DXVECTOR3 translation;      // added to the character's frame in its own axes
    std::uint8_t blink = 0;       // nonzero: translucent and blinking during this frame
    std::uint8_t reserved2 = 0;

    static constexpr std::uint32_t kFileBytes = 28;
    // Reads the fields from their packed file form.
    void Unpack(const std::uint8_t (&bytes)[kFileBytes]);
    void Pack(std::uint8_t (&bytes)[kFileBytes]) const;
};

class TPatternInfo {
public:
    struct Motion {
        TCountedArray<TPatternRecord> records;
        std::uint32_t frameCount = 0;
    };

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

    // Reads folder + fileName; a missing or damaged file throws my_error.
    explicit TPatternInfo(const std::string& fileName);

    void Load(const std::string& fileName);

    // The record of that motion at frame trunc(frame); null for a motion or frame the table
    // does not hold (the model and its pattern file disagree), so that no event fires.
    const TPatternRecord* GetRecord(int motion, float frame) const;

    std::uint32_t GetMotionCount() const { return motionCount_; }
    std::uint32_t GetFrameCount(int motion) const;

private:
    TCountedArray<Motion> motions_;
    std::uint32_t motionCount_ = 0;
};

// The frame index trunc(frame) when it lies within 0 .. frameCount - 1, else -1 (a negative or
// non-finite time as well).
std::int64_t MotionFrameIndex(float frame, std::uint32_t frameCount);
