// content/motions/: one source per model, NAME.json to the model's event patterns
// "data/chrdata06/NAME.pat" and weapon poses "data/chrdata06/NAME.wpm". Motions are listed in
// the model's motion order; each has its frame count, the weapon pose of its frames (one
// index for all, or one per frame), a move added to every frame and the events of chosen
// frames:
//   {"poses": [{"left": [0, 0.6, 0], "right": [0.3, 0.9, -0.2], "rightTurn": [0, 0, 0, 1]}],
//    "motions": [
//      {"name": "idle", "frames": 30, "pose": 0},
//      {"name": "run", "frames": 16, "poses": [0, 0, 1, 1, ...], "move": [0, 0, -0.06]},
//      {"name": "slash", "frames": 12, "pose": 1,
//       "events": [{"frame": 4, "attack": 60001, "action": 0, "sound": 0, "voice": 0,
//                   "shake": 1, "blink": false, "move": [0, 0, -0.1]}]}]}
// A pose's turns are quaternions [x, y, z, w] (no turn unless given); an event's "move"
// replaces the motion's move on its frame.
#include <array>

#include "tools/GameBuild.h"
#include "tools/MotionWriter.h"

namespace {

using namespace kvtools;

D3DXVECTOR3 Vector(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return D3DXVECTOR3(v.At(0).Float(), v.At(1).Float(), v.At(2).Float());
}

D3DXQUATERNION Turn(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 4) v.Fail("expected a quaternion [x, y, z, w]");
    return D3DXQUATERNION(v.At(0).Float(), v.At(1).Float(), v.At(2).Float(), v.At(3).Float());
}

WeponPose Pose(const SourceValue& pose) {
    pose.AllowOnly({"left", "leftTurn", "right", "rightTurn"});
    WeponPose p;
    if (pose.Has("left")) p.leftPosition = Vector(pose["left"]);
    if (pose.Has("leftTurn")) p.leftRotation = Turn(pose["leftTurn"]);
    if (pose.Has("right")) p.rightPosition = Vector(pose["right"]);
    if (pose.Has("rightTurn")) p.rightRotation = Turn(pose["rightTurn"]);
    return p;
}

void Event(const SourceValue& e, PatternMotion& frames) {
    e.AllowOnly({"frame", "attack", "action", "sound", "voice", "shake", "blink", "move"});
    TPatternRecord& r = frames[static_cast<std::size_t>(e["frame"].Int(0, static_cast<std::int64_t>(frames.size()) - 1))];
    if (e.Has("attack")) r.bodyAttackId = static_cast<std::uint16_t>(e["attack"].Int(0, 0xFFFF));
    if (e.Has("action")) r.actionCode = static_cast<std::uint16_t>(e["action"].Int(0, 0xFFFF));
    if (e.Has("sound")) r.seId = static_cast<std::uint32_t>(e["sound"].Int(0, 0xFFFFFFFF));
    if (e.Has("voice")) r.voiceId = static_cast<std::uint32_t>(e["voice"].Int(0, 0xFFFFFFFF));
    if (e.Has("shake")) r.shakeLevel = static_cast<std::uint8_t>(e["shake"].Int(0, 5));
    if (e.Has("blink")) r.blink = e["blink"].Bool() ? 1 : 0;
    if (e.Has("move")) r.translation = Vector(e["move"]);
}

void BuildMotions(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    if (file.Size() != 1) throw SourceError(file.Name(), 1, "", "expected one motion description");
    const SourceValue model = file.At(0);
    model.AllowOnly({"poses", "motions"});
    const SourceValue poseList = model["poses"];
    if (!poseList.IsArray() || poseList.Size() == 0) poseList.Fail("expected a list of at least one pose");
    std::vector<WeponPose> poses;
    for (std::size_t i = 0; i < poseList.Size(); ++i) poses.push_back(Pose(poseList.At(i)));
    const auto lastPose = static_cast<std::int64_t>(poses.size()) - 1;

    const SourceValue motionList = model["motions"];
    if (!motionList.IsArray() || motionList.Size() == 0) motionList.Fail("expected a list of motions");
    std::vector<PatternMotion> patterns;
    std::vector<PoseMotion> poseMotions;
    for (std::size_t m = 0; m < motionList.Size(); ++m) {
        const SourceValue motion = motionList.At(m);
        motion.AllowOnly({"name", "frames", "pose", "poses", "move", "events"});
        const auto frames = static_cast<std::size_t>(motion["frames"].Int(1, 10000));
        PoseMotion poseOfFrame(frames, 0);
        if (motion.Has("poses")) {
            const SourceValue list = motion["poses"];
            if (!list.IsArray() || list.Size() != frames) list.Fail("expected one pose index per frame");
            for (std::size_t f = 0; f < frames; ++f) poseOfFrame[f] = static_cast<std::uint32_t>(list.At(f).Int(0, lastPose));
        } else if (motion.Has("pose")) {
            poseOfFrame.assign(frames, static_cast<std::uint32_t>(motion["pose"].Int(0, lastPose)));
        }
        PatternMotion records(frames);
        if (motion.Has("move")) {
            const D3DXVECTOR3 move = Vector(motion["move"]);
            for (TPatternRecord& r : records) r.translation = move;
        }
        if (motion.Has("events")) {
            const SourceValue events = motion["events"];
            if (!events.IsArray()) events.Fail("expected a list of events");
            for (std::size_t e = 0; e < events.Size(); ++e) Event(events.At(e), records);
        }
        patterns.push_back(std::move(records));
        poseMotions.push_back(std::move(poseOfFrame));
    }
    step.Write("data/chrdata06/" + name + ".pat", BuildPatternFile(patterns));
    step.Write("data/chrdata06/" + name + ".wpm", BuildWeponPoseFile(poses, poseMotions));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".json", BuildMotions); }

const BuilderRegistration reg({"motions", "characters' event patterns and weapon poses (data/chrdata06/)", Plan});

}  // namespace
