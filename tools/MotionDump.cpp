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
    FolderScope() : saved_(Reader::GetFolder()) { Reader::SetFolder(""); }
    ~FolderScope() { Reader::SetFolder(saved_); }

private:
    std::string saved_;
};

void PutVector(Json& out, const char* key, const D3DXVECTOR3& v) {
    out.Key(key).BeginArray().Number(v.x).Number(v.y).Number(v.z).EndArray();
}

void PutQuaternion(Json& out, const char* key, const D3DXQUATERNION& q) {
    out.Key(key).BeginArray().Number(q.x).Number(q.y).Number(q.z).Number(q.w).EndArray();
}

// A frame with nothing in it is left out of the dump.
bool IsEmpty(const TPatternRecord& r) {
    return !r.bodyAttackId && !r.actionCode && !r.seId && !r.voiceId && !r.shakeLevel &&
           r.translation == D3DXVECTOR3() && !r.blink && !r.reserved1 && !r.reserved2;
}

// A frame's record with only the fields that start something (and the translation when it
// moves), so that long motions stay readable.
void PutRecord(Json& out, std::uint32_t frame, const TPatternRecord& r) {
    out.BeginObject().Field("frame", frame);
    if (r.bodyAttackId) out.Field("bodyAttack", r.bodyAttackId);
    if (r.actionCode) out.Field("action", r.actionCode);
    if (r.seId) out.Field("se", r.seId);
    if (r.voiceId) out.Field("voice", r.voiceId);
    if (r.shakeLevel) out.Field("shake", r.shakeLevel);
    if (r.translation != D3DXVECTOR3()) PutVector(out, "move", r.translation);
    if (r.blink) out.Field("blink", r.blink);
    if (r.reserved1 || r.reserved2) out.Key("reserved").BeginArray().Int(r.reserved1).Int(r.reserved2).EndArray();
    out.EndObject();
}

}  // namespace

bool DumpPatternFile(const std::string& path, Json& out, std::string& error) {
    try {
        FolderScope<TPatternInfo> scope;
        const TPatternInfo info(path);
        out.BeginObject().Field("file", path).Key("motions").BeginArray();
        for (std::uint32_t m = 0; m < info.GetMotionCount(); ++m) {
            const std::uint32_t frames = info.GetFrameCount(static_cast<int>(m));
            out.BeginObject().Field("frames", frames).Key("events").BeginArray();
            for (std::uint32_t f = 0; f < frames; ++f) {
                const TPatternRecord& r = *info.GetRecord(static_cast<int>(m), static_cast<float>(f));
                if (!IsEmpty(r)) PutRecord(out, f, r);
            }
            out.EndArray().EndObject();
        }
        out.EndArray().EndObject();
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
        out.BeginObject().Field("file", path).Key("poses").BeginArray();
        for (std::uint32_t p = 0; p < state.GetPoseCount(); ++p) {
            out.BeginObject();
            PutVector(out, "leftPosition", state.GetLeftPosition(p));
            PutQuaternion(out, "leftRotation", state.GetLeftRotation(p));
            PutVector(out, "rightPosition", state.GetRightPosition(p));
            PutQuaternion(out, "rightRotation", state.GetRightRotation(p));
            out.EndObject();
        }
        out.EndArray().Key("motions").BeginArray();
        for (std::uint32_t m = 0; m < state.GetMotionCount(); ++m) {
            out.BeginArray();
            for (std::uint32_t f = 0; f < state.GetFrameCount(static_cast<int>(m)); ++f)
                out.UInt(state.GetPoseIndex(static_cast<int>(m), f));
            out.EndArray();
        }
        out.EndArray().EndObject();
        return true;
    } catch (const my_error& e) {
        error = ErrorText(e);
        return false;
    }
}

}  // namespace kvtools
