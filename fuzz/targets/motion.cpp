// The per-model motion files: event patterns (.pat) and weapon poses (.wpm), read as a model is
// assembled and then asked for every frame. The first byte picks the kind; the rest is the file.
#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/MotionWriter.h"

// The first seed starts with byte 0 (patterns) and the second with byte 1 (poses), matching the
// data[0] % 2 choice in Run.
std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    TPatternRecord step;
    step.translation = D3DXVECTOR3(0, 0, 0.5f);
    step.blink = 1;
    Bytes patterns{0};
    // Two motions: the first holds a default record and two steps, the second one step.
    const Bytes pat = kvtools::BuildPatternFile({{TPatternRecord(), step, step}, {step}});
    patterns.insert(patterns.end(), pat.begin(), pat.end());
    kvtools::WeponPose raised;
    raised.leftPosition = D3DXVECTOR3(0, 1, 0);
    // 0.7071 is about √½, so (0, 0.7071, 0, 0.7071) is close to a unit quaternion: a quarter turn
    // about y.
    raised.rightRotation = D3DXQUATERNION(0, 0.7071f, 0, 0.7071f);
    Bytes poses{1};
    const Bytes wpm = kvtools::BuildWeponPoseFile({kvtools::WeponPose(), raised}, {{0, 1, 1, 0}, {1}});
    poses.insert(poses.end(), wpm.begin(), wpm.end());
    return {patterns, poses};
}

void kvfuzz::Init() {
    // Both readers get the scratch folder because Run writes either file there.
    TPatternInfo::SetFolder(Scratch() + "/");
    TWeponState::SetFolder(Scratch() + "/");
}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    // An empty input has no kind byte.
    if (size == 0) return;
    try {
        // An even first byte selects the pattern file and an odd one the weapon poses; for
        // example, 7 selects poses.
        if (data[0] % 2 == 0) {
            Put("m.pat", data + 1, size - 1);
            TPatternInfo patterns("m.pat");
            // At most 8 motions are probed. Frames run from -1 to 5.5 in steps of 0.5, which is 14
            // values, so they include a negative time and times past short motions.
            for (std::uint32_t m = 0; m < patterns.GetMotionCount() && m < 8; ++m)
                for (float f = -1; f < 6; f += 0.5f) patterns.GetRecord(static_cast<int>(m), f);
            // Motion -1 is never a valid index, so this probes the reader's handling of an
            // out-of-range motion.
            patterns.GetRecord(-1, 0);
        } else {
            Put("m.wpm", data + 1, size - 1);
            TWeponState poses("m.wpm");
            // One matrix is reused as the output of every call; only the reads are exercised.
            D3DXMATRIX m;
            // Motions -1 to 3 include a negative index and, for files with fewer motions, indices
            // past the end.
            for (int motion = -1; motion < 4; ++motion)
                for (float f = -1; f < 6; f += 0.5f) {
                    poses.GetLeftMatrix(&m, motion, f);
                    poses.GetRightMatrix(&m, motion, f);
                }
        }
    } catch (const my_error&) {
    }
}
