/*
 * Loads a pattern file into one array of packed 28-byte event records per motion and looks records
 * up by motion and fractional frame. Load reads through TMotionFile a header word it discards, a
 * motion count, then per motion a frame count and that many records decoded by Unpack. GetRecord
 * bounds both indices before it indexes.
 */
#include "MainCode/Character/Subset/TPatternInfo.h"

#include <cmath>
#include <cstring>

#include "MainCode/Character/Subset/TMotionFile.h"

namespace {

const char* const kSource = "MainCode/Character/Subset/TPatternInfo";

// A function-local static shared by every TPatternInfo; it stays empty until SetFolder.
std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

// Fields sit at unaligned offsets (actionCode at 3, translation at 14), so each is copied byte by
// byte rather than read through a cast; Pack mirrors the same layout.
void TPatternRecord::Unpack(const std::uint8_t (&b)[kFileBytes]) {
    std::memcpy(&bodyAttackId, b + 0, 2);
    reserved1 = b[2];
    std::memcpy(&actionCode, b + 3, 2);
    std::memcpy(&seId, b + 5, 4);
    std::memcpy(&voiceId, b + 9, 4);
    shakeLevel = b[13];
    std::memcpy(&translation.x, b + 14, 4);
    std::memcpy(&translation.y, b + 18, 4);
    std::memcpy(&translation.z, b + 22, 4);
    blink = b[26];
    reserved2 = b[27];
}

void TPatternRecord::Pack(std::uint8_t (&b)[kFileBytes]) const {
    std::memcpy(b + 0, &bodyAttackId, 2);
    b[2] = reserved1;
    std::memcpy(b + 3, &actionCode, 2);
    std::memcpy(b + 5, &seId, 4);
    std::memcpy(b + 9, &voiceId, 4);
    b[13] = shakeLevel;
    std::memcpy(b + 14, &translation.x, 4);
    std::memcpy(b + 18, &translation.y, 4);
    std::memcpy(b + 22, &translation.z, 4);
    b[26] = blink;
    b[27] = reserved2;
}

// Example: frame 3.7 with 5 frames gives 3; frame 5.0 gives -1, and so do NaN and -0.5.
std::int64_t MotionFrameIndex(float frame, std::uint32_t frameCount) {
    if (!std::isfinite(frame) || frame < 0) return -1;
    const float i = std::trunc(frame);
    return i < static_cast<float>(frameCount) ? static_cast<std::int64_t>(i) : -1;
}

void TPatternInfo::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& TPatternInfo::GetFolder() { return Folder(); }

TPatternInfo::TPatternInfo(const std::string& fileName) { Load(fileName); }

void TPatternInfo::Load(const std::string& fileName) {
    TMotionFile file(Folder(), fileName, kSource, 28);
    file.ReadU32("header");
    // A motion block holds its frame count at least.
    const std::uint32_t motionCount = file.ReadCount(4, "motion count");
    // The table is built in locals and stored only at the end, so a damaged file that throws
    // leaves the previously loaded table as it was.
    TCountedArray<Motion> motions(motionCount);
    for (std::uint32_t m = 0; m < motionCount; ++m) {
        Motion& motion = motions[m];
        motion.frameCount = file.ReadCount(TPatternRecord::kFileBytes, "frame count");
        motion.records = TCountedArray<TPatternRecord>(motion.frameCount);
        for (std::uint32_t f = 0; f < motion.frameCount; ++f) {
            std::uint8_t bytes[TPatternRecord::kFileBytes];
            file.ReadBytes(bytes, sizeof bytes, "event records");
            motion.records[f].Unpack(bytes);
        }
    }
    motions_ = motions;
    motionCount_ = motionCount;
}

std::uint32_t TPatternInfo::GetFrameCount(int motion) const {
    return motion >= 0 && static_cast<std::uint32_t>(motion) < motionCount_ ? motions_[motion].frameCount : 0;
}

const TPatternRecord* TPatternInfo::GetRecord(int motion, float frame) const {
    const std::int64_t f = MotionFrameIndex(frame, GetFrameCount(motion));
    return f < 0 ? nullptr : &motions_[motion].records[f];
}
