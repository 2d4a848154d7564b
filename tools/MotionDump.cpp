/*
 * Dumps a pattern file or a weapon pose file as JSON by loading it through the game's own reader
 * class and walking its motions and frames. Each dump holds a FolderScope for its reader, so the
 * reader's folder is empty while the path is opened and is set back when the function leaves,
 * including by exception. Pattern dumps keep only frames with some nonzero field, each tagged with
 * its frame number; pose dumps keep every pose and every frame's pose index. A my_error from a
 * reader turns into false with its text in error.
 */
#include "tools/MotionDump.h"

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/ErrorText.h"

namespace kvtools {

namespace {

// The readers look in their start-up folder: a dump reads the path as given and gives the
// folder back afterwards.
template <class Reader>
class FolderScope {
public:
    // The current folder is saved before it is cleared, so the destructor restores exactly the
    // earlier value; with an empty folder the reader opens the path as given.
    FolderScope() : saved_(Reader::GetFolder()) { Reader::SetFolder(""); }
    ~FolderScope() { Reader::SetFolder(saved_); }

private:
    std::string saved_;
};

Json Vector(const D3DXVECTOR3& v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }

Json Quaternion(const D3DXQUATERNION& q) {
    return Json::array({Number(q.x), Number(q.y), Number(q.z), Number(q.w)});
}

// A frame with nothing in it is left out of the dump.
bool IsEmpty(const TPatternRecord& r) {
    // These tests must cover every field Record writes: a field written there but not tested here
    // would be lost on frames where it is the only nonzero one.
    return !r.bodyAttackId && !r.actionCode && !r.seId && !r.voiceId && !r.shakeLevel &&
           r.translation == D3DXVECTOR3() && !r.blink && !r.reserved1 && !r.reserved2;
}

// A frame's record with only the fields that start something (and the translation when it
// moves), so that long motions stay readable.
Json Record(std::uint32_t frame, const TPatternRecord& r) {
    Json out = {{"frame", frame}};
    if (r.bodyAttackId) out["bodyAttack"] = r.bodyAttackId;
    if (r.actionCode) out["action"] = r.actionCode;
    if (r.seId) out["se"] = r.seId;
    if (r.voiceId) out["voice"] = r.voiceId;
    if (r.shakeLevel) out["shake"] = r.shakeLevel;
    if (r.translation != D3DXVECTOR3()) out["move"] = Vector(r.translation);
    if (r.blink) out["blink"] = r.blink;
    // Both reserved words go out together as a pair whenever either is set, e.g. reserved1 = 0 and
    // reserved2 = 3 give [0, 3].
    if (r.reserved1 || r.reserved2) out["reserved"] = {r.reserved1, r.reserved2};
    return out;
}

}  // namespace

bool DumpPatternFile(const std::string& path, Json& out, std::string& error) {
    try {
        // The scope is declared before the reader, so the folder is cleared before the reader
        // loads and is restored only after the reader is destroyed.
        FolderScope<TPatternInfo> scope;
        const TPatternInfo info(path);
        out = {{"file", path}, {"motions", Json::array()}};
        for (std::uint32_t m = 0; m < info.GetMotionCount(); ++m) {
            const std::uint32_t frames = info.GetFrameCount(static_cast<int>(m));
            Json motion = {{"frames", frames}, {"events", Json::array()}};
            for (std::uint32_t f = 0; f < frames; ++f) {
                // Each whole frame number is passed as a float, the type the reader's lookup
                // takes.
                const TPatternRecord& r = *info.GetRecord(static_cast<int>(m), static_cast<float>(f));
                if (!IsEmpty(r)) motion["events"].push_back(Record(f, r));
            }
            out["motions"].push_back(motion);
        }
        return true;
    } catch (const my_error& e) {
        error = ErrorText(e);
        return false;
    }
}

bool DumpWeponPoseFile(const std::string& path, Json& out, std::string& error) {
    try {
        FolderScope<TWeponState> scope;
        const TWeponState state(path);
        out = {{"file", path}, {"poses", Json::array()}, {"motions", Json::array()}};
        // Positions go out as [x, y, z] and rotations as [x, y, z, w].
        for (std::uint32_t p = 0; p < state.GetPoseCount(); ++p)
            out["poses"].push_back({{"leftPosition", Vector(state.GetLeftPosition(p))},
                                    {"leftRotation", Quaternion(state.GetLeftRotation(p))},
                                    {"rightPosition", Vector(state.GetRightPosition(p))},
                                    {"rightRotation", Quaternion(state.GetRightRotation(p))}});
        for (std::uint32_t m = 0; m < state.GetMotionCount(); ++m) {
            // A motion is a plain array of pose indices, one per frame, not an object.
            Json frames = Json::array();
            for (std::uint32_t f = 0; f < state.GetFrameCount(static_cast<int>(m)); ++f)
                frames.push_back(state.GetPoseIndex(static_cast<int>(m), f));
            out["motions"].push_back(frames);
        }
        return true;
    } catch (const my_error& e) {
        error = ErrorText(e);
        return false;
    }
}

}  // namespace kvtools
