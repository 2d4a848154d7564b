// content/motions/: the per-model motion files, written as kvdump prints them (so a dump of a
// game file is a source): motions/NAME.pat.json becomes "data/chrdata06/NAME.pat",
// motions/NAME.wpm.json "data/chrdata06/NAME.wpm".
//   NAME.pat.json: {"motions": [{"frames": 12, "events": [
//       {"frame": 3, "bodyAttack": 1, "action": 5001, "se": 102, "voice": 7, "shake": 2,
//        "move": [0, 0, -0.1], "blink": 1}]}]}
//     one entry per motion, in the model's motion order; a frame not listed starts nothing.
//   NAME.wpm.json: {"poses": [{"leftPosition": [x, y, z], "leftRotation": [x, y, z, w],
//       "rightPosition": [...], "rightRotation": [...]}], "motions": [[0, 0, 1, 1], ...]}
//     the pose list, then per motion the pose of every frame.
#include "tools/GameBuild.h"
#include "tools/MotionWriter.h"

namespace {

using namespace kvtools;

// Fails unless the value is an array of exactly three elements, then reads each element as a
// Float. It serves both an event's "move" and a pose's positions.
D3DXVECTOR3 Vector(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return D3DXVECTOR3(v.At(0).Float(), v.At(1).Float(), v.At(2).Float());
}

// Rejects an array that is not four numbers, and any quaternion shorter than 0.5. For example, [0,
// 0, 0, 0] fails, while [0, 0, 0, 0.9] passes and is kept as given, without normalising.
D3DXQUATERNION Rotation(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 4) v.Fail("expected a quaternion [x, y, z, w]");
    const D3DXQUATERNION q(v.At(0).Float(), v.At(1).Float(), v.At(2).Float(), v.At(3).Float());
    if (D3DXQuaternionLength(&q) < 0.5f) v.Fail("expected a rotation (a quaternion of length 1)");
    return q;
}

// The one value of a motion source, with the members it may have.
SourceValue Document(const SourceFile& file, std::initializer_list<const char*> keys) {
    // A source holding zero values, or two or more, is refused before any member is read.
    if (file.Size() != 1) throw SourceError(file.Name(), 1, "", "expected one description");
    const SourceValue doc = file.At(0);
    // Keys outside the list are refused. "file" is accepted here but never read.
    doc.AllowOnly(keys);
    return doc;
}

// Each motion becomes a vector of records, one per frame, sized from "frames". Each event then
// sets only the fields it names on its frame's record. The motions and the header go to
// BuildPatternFile in source order.
void BuildPattern(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    const SourceValue doc = Document(file, {"file", "header", "motions"});
    const SourceValue motions = doc["motions"];
    if (!motions.IsArray()) motions.Fail("expected a list of motions");
    std::vector<PatternMotion> out;
    for (std::size_t m = 0; m < motions.Size(); ++m) {
        const SourceValue motion = motions.At(m);
        motion.AllowOnly({"frames", "events"});
        // Accepts 0 to 100000 frames. A motion of 0 frames is allowed only while it lists no
        // events.
        PatternMotion records(static_cast<std::size_t>(motion["frames"].Int(0, 100000)));
        const std::size_t eventCount = motion.Has("events") ? motion["events"].Size() : 0;
        for (std::size_t e = 0; e < eventCount; ++e) {
            const SourceValue event = motion["events"].At(e);
            event.AllowOnly({"frame", "bodyAttack", "action", "se", "voice", "shake", "move", "blink", "reserved"});
            // This check must come before the frame lookup below: with no records, size() - 1
            // would wrap to the largest size_t and the range check would pass.
            if (records.empty()) event.Fail("the motion has no frames");
            // The frame must lie in 0 to frames - 1; with 12 frames, frame 12 fails. Two events on
            // the same frame write into one record, so a field named in both takes the later
            // event's value.
            TPatternRecord& r = records[static_cast<std::size_t>(event["frame"].Int(0, records.size() - 1))];
            if (event.Has("bodyAttack")) r.bodyAttackId = static_cast<std::uint16_t>(event["bodyAttack"].Int(0, 0xFFFF));
            if (event.Has("action")) r.actionCode = static_cast<std::uint16_t>(event["action"].Int(0, 0xFFFF));
            if (event.Has("se")) r.seId = static_cast<std::uint32_t>(event["se"].Int(0, 0xFFFFFFFF));
            if (event.Has("voice")) r.voiceId = static_cast<std::uint32_t>(event["voice"].Int(0, 0xFFFFFFFF));
            // Shake is capped at 5, though the field holds a byte.
            if (event.Has("shake")) r.shakeLevel = static_cast<std::uint8_t>(event["shake"].Int(0, 5));
            if (event.Has("move")) r.translation = Vector(event["move"]);
            if (event.Has("blink")) r.blink = static_cast<std::uint8_t>(event["blink"].Int(0, 255));
            // Both bytes must be given together, each from 0 to 255.
            if (event.Has("reserved")) {
                const SourceValue reserved = event["reserved"];
                if (!reserved.IsArray() || reserved.Size() != 2) reserved.Fail("expected [byte, byte]");
                r.reserved1 = static_cast<std::uint8_t>(reserved.At(0).Int(0, 255));
                r.reserved2 = static_cast<std::uint8_t>(reserved.At(1).Int(0, 255));
            }
        }
        out.push_back(std::move(records));
    }
    // A missing header is written as 0.
    const auto header = doc.Has("header") ? static_cast<std::uint32_t>(doc["header"].Int(0, 0xFFFFFFFF)) : 0u;
    step.Write("data/chrdata06/" + name + ".pat", BuildPatternFile(out, header));
}

// Poses are read first, because each motion frame is an index into the finished pose list.
void BuildPoses(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    const SourceValue doc = Document(file, {"file", "header", "poses", "motions"});
    const SourceValue poses = doc["poses"];
    if (!poses.IsArray()) poses.Fail("expected a list of poses");
    std::vector<WeponPose> outPoses;
    for (std::size_t p = 0; p < poses.Size(); ++p) {
        const SourceValue pose = poses.At(p);
        pose.AllowOnly({"leftPosition", "leftRotation", "rightPosition", "rightRotation"});
        // A side left out keeps whatever a default-constructed WeponPose holds.
        WeponPose w;
        if (pose.Has("leftPosition")) w.leftPosition = Vector(pose["leftPosition"]);
        if (pose.Has("leftRotation")) w.leftRotation = Rotation(pose["leftRotation"]);
        if (pose.Has("rightPosition")) w.rightPosition = Vector(pose["rightPosition"]);
        if (pose.Has("rightRotation")) w.rightRotation = Rotation(pose["rightRotation"]);
        outPoses.push_back(w);
    }
    const SourceValue motions = doc["motions"];
    if (!motions.IsArray()) motions.Fail("expected a list of motions, each a list of pose numbers");
    std::vector<PoseMotion> outMotions;
    for (std::size_t m = 0; m < motions.Size(); ++m) {
        const SourceValue frames = motions.At(m);
        if (!frames.IsArray()) frames.Fail("expected a list of pose numbers, one per frame");
        PoseMotion motion;
        for (std::size_t f = 0; f < frames.Size(); ++f) {
            // Checked per frame, so that motions with no frames need no poses. Without this check,
            // an empty pose list would make the bound below wrap.
            if (outPoses.empty()) frames.At(f).Fail("there are no poses");
            // With 3 poses, each frame must name 0, 1 or 2.
            motion.push_back(static_cast<std::uint32_t>(frames.At(f).Int(0, outPoses.size() - 1)));
        }
        outMotions.push_back(std::move(motion));
    }
    // As for patterns, a missing header is written as 0.
    const auto header = doc.Has("header") ? static_cast<std::uint32_t>(doc["header"].Int(0, 0xFFFFFFFF)) : 0u;
    step.Write("data/chrdata06/" + name + ".wpm", BuildWeponPoseFile(outPoses, outMotions, header));
}

// Every .pat.json gets a step, followed by every .wpm.json, in one list.
std::vector<BuildStep> Plan(const ContentFolder& folder) {
    std::vector<BuildStep> steps = OneStepPerFile(folder, ".pat.json", BuildPattern);
    std::vector<BuildStep> poses = OneStepPerFile(folder, ".wpm.json", BuildPoses);
    steps.insert(steps.end(), poses.begin(), poses.end());
    return steps;
}

// Registers the builder under "motions" during static initialisation, with Plan supplying its
// steps.
const BuilderRegistration reg({"motions", "motion patterns and weapon poses of the models (data/chrdata06/)", Plan});

}  // namespace
