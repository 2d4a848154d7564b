// The catalogue: every effect id of the game bound to one prototype with fixed arguments.
#include <string>

#include "MainCode/Effect/TArrowEffect.h"
#include "MainCode/Effect/TEarthFangEffect.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/THitShot.h"
#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TParticleEffect.h"
#include "MainCode/Effect/TRayEffect.h"
#include "MainCode/Effect/TSmashEffect.h"
#include "MainCode/Effect/TThunderEffect.h"

namespace {

using V = D3DXVECTOR3;

// Builds a box from its two corners, given as x, y, z of the first corner and then of the second.
TEffectBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    return TEffectBox(V(x0, y0, z0), V(x1, y1, z1));
}

// One particle burst: cells is passed as both cell-count arguments, count is the number of
// particles, start and end are the two boxes, step and a uniform scale follow, and additive picks
// the additive class over the plain one.
struct Particles {
    const char* texture;
    unsigned cells;
    unsigned count;
    TEffectBox start, end;
    float step;
    float scale;
    bool additive;
};

TEffect* MakeParticles(const Particles& p) {
    const V scale(p.scale, p.scale, p.scale);
    // The texture name gets the effect.ptx/ prefix, so "smoke" becomes "effect.ptx/smoke".
    const std::string texture = std::string("effect.ptx/") + p.texture;
    if (p.additive) return new TAddParticleEffect(texture, p.cells, p.cells, p.count, &p.start, &p.end, p.step, &scale);
    return new TParticleEffect(texture, p.cells, p.cells, p.count, &p.start, &p.end, p.step, &scale);
}

// Wraps TMeshEffect with a uniform scale and its fourth constructor argument fixed at 1; offset
// and scale are passed as addresses of the local copies.
TEffect* Mesh(const char* file, int sound, std::uint32_t duration, float speed, float gravity, float fade, int kind,
              bool alpha, std::uint16_t attack, V offset, float scale) {
    const V s(scale, scale, scale);
    return new TMeshEffect(file, sound, duration, 1, speed, gravity, fade, kind, alpha, attack, &offset, &s);
}

template <class Shot>
TEffect* MakeShot(const char* texture, int lifetime, unsigned count, bool hide, V scale) {
    // A texture starting with '#' is used as given without the '#'; any other name gets the
    // effect.ptx/ prefix. For example, "#wind01.msh" gives "wind01.msh" and "dark" gives
    // "effect.ptx/dark".
    return new Shot(texture[0] == '#' ? std::string(texture + 1) : std::string("effect.ptx/") + texture, lifetime,
                    count, hide, &scale);
}

}  // namespace

// Registers every prototype under its id. Ids are grouped roughly by hundreds up to 2001, then
// 10000.
void TEffectManager::RegisterAll() {
    // Named values for the additive field of Particles, so each entry reads as additive or alpha
    // blended.
    const bool add = true, alpha = false;

    // Element bursts: the last digit the look, the tens the particle count.
    static const char* const kLooks[7] = {nullptr, "fire", "ice", "wind", "soil", "shine", "dark"};
    // Shared boxes: bursts start within 0.1 of the origin and spread out to 1 on each axis.
    const TEffectBox small = Box(-0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f);
    const TEffectBox unit = Box(-1, -1, -1, 1, 1, 1);
    for (int tens = 0; tens < 3; ++tens) {
        // The particle count doubles with the tens digit: 3, 6 and 12.
        const unsigned count = 3u << tens;
        for (int look = 0; look < 7; ++look) {
            // For example, tens 2 and look 4 give id 24, which is twelve soil particles.
            const int id = tens * 10 + look;
            // Look 0 has no texture in kLooks, so it uses the other TAddParticleEffect
            // constructor, which takes the particle mesh name and no cell counts.
            if (look == 0) {
                const V scale(0.1f, 0.1f, 0.1f);
                Register(id, new TAddParticleEffect("particle_mesh.msh", count, &small, &unit, 0.04f, &scale));
            } else {
                // Soil and dark bursts (looks 4 and 6) use the plain class rather than the
                // additive one.
                const bool additive = look != 4 && look != 6;
                Register(id, MakeParticles({kLooks[look], 2, count, small, unit, 0.04f, 1, additive}));
            }
        }
    }

    // Smoke and mixed bursts.
    Register(30, MakeParticles({"smoke", 1, 5, Box(0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f), Box(-1, 0.1f, -1, 1, 0.4f, 1), 0.03f, 0.7f, add}));
    // 31 keeps the texture and count of 30, but has a smaller start box, a flatter end box between
    // heights 0.05 and 0.1, step 0.02 and scale 0.5.
    Register(31, MakeParticles({"smoke", 1, 5, Box(0.1f, 0.1f, 0.1f, 0.12f, 0.12f, 0.12f), Box(-0.8f, 0.05f, -0.8f, 0.8f, 0.1f, 0.8f), 0.02f, 0.5f, add}));
    Register(32, MakeParticles({"darksmoke", 1, 5, small, Box(-1.2f, -0.3f, -1.2f, 1.2f, 0.4f, 1.2f), 0.04f, 0.5f, alpha}));
    Register(33, MakeParticles({"darksmoke", 1, 5, small, unit, 0.02f, 0.5f, alpha}));
    Register(34, MakeParticles({"smoke", 1, 5, small, unit, 0.02f, 1, add}));
    Register(35, MakeParticles({"smoke", 1, 4, small, Box(-0.5f, -0.3f, -0.5f, 0.5f, 0.3f, 0.5f), 0.03f, 0.4f, add}));
    // 50 and 51 spread ten particles over the same wide, low box; 50 is additive ice and 51 is
    // alpha-blended dark smoke.
    Register(50, MakeParticles({"ice", 2, 10, small, Box(-2.5f, -0.8f, -2.5f, 2.5f, 0.1f, 2.5f), 0.015f, 0.8f, add}));
    Register(51, MakeParticles({"darksmoke", 1, 10, small, Box(-2.5f, -0.8f, -2.5f, 2.5f, 0.1f, 2.5f), 0.015f, 0.8f, alpha}));
    // 52 is a smoke shot, not a burst: 15 pieces with lifetime 60 and a flattened 0.5, 0.5, 1
    // scale, built through MakeShot.
    Register(52, MakeShot<TAddShot>("smoke", 60, 15, true, V(0.5f, 0.5f, 1)));
    Register(53, MakeParticles({"smoke", 2, 10, small, Box(-1.5f, -0.1f, -1.5f, 1.5f, 2.5f, 1.5f), 0.015f, 0.8f, add}));
    Register(54, MakeParticles({"smoke2", 2, 5, small, Box(-1.8f, -0.3f, -1.8f, 1.8f, -0.2f, 1.8f), 0.015f, 1.5f, alpha}));
    Register(55, MakeParticles({"ice", 2, 3, small, Box(-1.5f, -0.8f, -1.5f, 1.5f, 0.1f, 1.5f), 0.01f, 0.8f, add}));
    // 56 is an alpha animated star shot with lifetime 60 and 20 pieces.
    Register(56, MakeShot<TAlphaAnimShot>("star", 60, 20, true, V(0.4f, 0.4f, 0.4f)));

    // Model effects.
    Register(100, new TAddModelEffect("attack01_anim.frm", 5, 2, 10, 1, 20, 1));
    // Several model ids reuse one frame file with other numbers: 102 and 107 both use
    // impact02_anim.frm, and 108, 110, 111, 113 and 115 all use bomb00.frm.
    Register(101, new TAddModelEffect("impact01_anim.frm", 5, 1, 10, 1, 20, 1));
    Register(102, new TAddModelEffect("impact02_anim.frm", 5, 0.5f, 10, 0.7f, 20, 0.5f));
    Register(103, new TAddModelEffect("ring01_anim.frm", 5, 0.5f, 10, 0.5f, 20, 0.5f));
    Register(104, new TAddModelEffect("flash01.frm", 5, 1, 10, 1, 20, 1));
    Register(105, new TAddModelEffect("flash01_2.frm", 5, 1, 10, 1, 20, 1));
    Register(106, new TAddModelEffect("flash00.frm", 2, 0.3f, 6, 0.3f, 8, 0.3f));
    Register(107, new TAddModelEffect("impact02_anim.frm", 5, 0.4f, 10, 0.4f, 20, 0.4f));
    Register(108, new TAddModelEffect("bomb00.frm", 4, 0.06f, 8, 0.06f, 12, 0.06f));
    // 109 and 114 use a shorter constructor form that ends in false.
    Register(109, new TAddModelEffect("bomb01.frm", 5, 0.2f, false));
    Register(110, new TAddModelEffect("bomb00.frm", 4, 0.12f, 8, 0.12f, 12, 0.12f));
    Register(111, new TAddModelEffect("bomb00.frm", 4, 0.6f, 8, 0.6f, 12, 0.6f));
    Register(112, new TAddModelEffect("impact01_anim.frm", 5, 0.5f, 10, 0.5f, 20, 0.5f));
    Register(113, new TAddModelEffect("bomb00.frm", 4, 0.2f, 8, 0.2f, 12, 0.3f));
    Register(114, new TAddModelEffect("bomb01.frm", 5, 0.1f, false));
    Register(115, new TAddModelEffect("bomb00.frm", 4, 0.3f, 8, 0.3f, 12, 0.1f));
    // 116 to 118 differ only in the fifth number after the file name: 2, 8 and 12.
    Register(116, new TAddModelEffect("shiningring.frm", 0, 0.1f, 4, 0.1f, 2, 4, 0.1f));
    Register(117, new TAddModelEffect("shiningring.frm", 0, 0.1f, 4, 0.1f, 8, 4, 0.1f));
    Register(118, new TAddModelEffect("shiningring.frm", 0, 0.1f, 4, 0.1f, 12, 4, 0.1f));
    Register(119, new TAddModelEffect("shiningring.frm", 0, 0.1f, 2, 0.1f, 4, 0.1f));
    // 120 and 123 use the non-additive model class for the tornado frame.
    Register(120, new TModelEffect("tornado00.frm", 0, 0.1f, 2, 0.1f, 4, 0.1f));
    Register(121, new TThunderEffect("", 3, 4, 0.2f, 8, 0.2f, -1, 12, 0.2f));
    {
        // 122 starts its four particles anywhere in a cube 5 units wide and ends them at the
        // centre, with a jitter of 10000 on each axis.
        const TEffectBox start = Box(-2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 2.5f);
        const TEffectBox end = Box(-0.01f, -0.01f, -0.01f, 0.01f, 0.01f, 0.01f);
        const V jitter(10000, 10000, 10000), scale(1, 1, 1);
        Register(122, new TJitterParticleEffect("effect.ptx/thunder00", 1, 1, 4, &start, &end, 0.02f, &jitter, false,
                                                &scale));
    }
    Register(123, new TModelEffect("tornado00.frm", 0, 0.1f, 4, 0.1f, 4, 4, 0.1f));

    // Follow-up pairs: a model whose end spawns a mesh that can launch its owner's attack.
    const V up(0, 0.5f, 0);
    // Each model N here gets an end id, and that id registers the mesh. The pairs 200/202,
    // 206/208, 216/218 and 220/222 repeat a model whose meshes differ only in attack and scale.
    Register(200, new TAddFollowUpModelEffect("ice01_anim.frm", 201));
    Register(201, Mesh("ice01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 1, false, 2101, up, 0.7f));
    Register(202, new TAddFollowUpModelEffect("ice01_anim.frm", 203));
    Register(203, Mesh("ice01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 1, false, 3101, up, 1));
    Register(204, new TFollowUpModelEffect("edge01_anim.frm", 205));
    Register(205, Mesh("edge01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 0, true, 0, up, 1));
    Register(206, new TAddFollowUpModelEffect("ice01_anim.frm", 207));
    Register(207, Mesh("ice01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 1, false, 2103, up, 0.5f));
    Register(208, new TAddFollowUpModelEffect("ice01_anim.frm", 209));
    Register(209, Mesh("ice01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 1, false, 3103, up, 0.8f));
    // The earth fangs take their end mesh id directly. Their meshes 211 and 215 have duration 40
    // and sound 506, and differ only in attack.
    Register(210, new TEarthFangEffect("earthfang.frm", 211));
    Register(211, Mesh("earthfang.msh", 506, 40, 0.02f, 0.001f, 0.01f, 2, true, 2305, up, 2));
    Register(212, new TFollowUpModelEffect("edge02_anim.frm", 213));
    Register(213, Mesh("edge02_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 0, true, 0, up, 1));
    Register(214, new TEarthFangEffect("earthfang.frm", 215));
    Register(215, Mesh("earthfang.msh", 506, 40, 0.02f, 0.001f, 0.01f, 2, true, 3305, up, 2));
    // The ice fields pass a third argument of 0 to the follow-up model, and their meshes have
    // negative gravity and durations of 80 or 50.
    Register(216, new TAddFollowUpModelEffect("icefield00_f.frm", 217, 0));
    Register(217, Mesh("icefield00_m.msh", 505, 80, 0.05f, -0.002f, 0.04f, 2, false, 2109, up, 0.7f));
    Register(218, new TAddFollowUpModelEffect("icefield00_f.frm", 219, 0));
    Register(219, Mesh("icefield00_m.msh", 505, 80, 0.05f, -0.002f, 0.04f, 2, false, 3109, up, 1));
    Register(220, new TAddFollowUpModelEffect("icefield01_f.frm", 221, 0));
    Register(221, Mesh("icefield01_m.msh", 505, 50, 0.05f, -0.005f, 0.04f, 2, false, 2111, up, 0.7f));
    Register(222, new TAddFollowUpModelEffect("icefield01_f.frm", 223, 0));
    Register(223, Mesh("icefield01_m.msh", 505, 50, 0.05f, -0.005f, 0.04f, 2, false, 3111, up, 1));
    Register(224, new TFollowUpModelEffect("edge01_anim.frm", 205));
    Register(225, Mesh("edge01_mesh.msh", 505, 1, 0.05f, 0.005f, 0.02f, 0, true, 0, up, 1.5f));

    // Element shots: three sizes of the seven looks, then smoke and stars.
    static const char* const kShotLooks[7] = {"ain", "fire", "ice", "wind", "soil", "shine", "dark"};
    // Per size index 0, 1 and 2, the piece counts are 7, 6 and 5 and the scales are 0.9, 0.8 and
    // 0.7.
    static const unsigned kCounts[3] = {7, 6, 5};
    static const float kScales[3] = {0.9f, 0.8f, 0.7f};
    for (int size = 0; size < 3; ++size) {
        const V scale(kScales[size], kScales[size], kScales[size]);
        for (int look = 0; look < 7; ++look) {
            // For example, size 1 and look 2 give id 312, an additive ice shot of six pieces at
            // scale 0.8; soil and dark (looks 4 and 6) use the alpha class.
            const int id = 300 + 10 * size + look;
            if (look == 4 || look == 6) {
                Register(id, MakeShot<TAlphaAnimShot>(kShotLooks[look], 60, kCounts[size], true, scale));
            } else {
                Register(id, MakeShot<TAddAnimShot>(kShotLooks[look], 60, kCounts[size], true, scale));
            }
        }
    }
    // 327 and the star ids 328 to 330 take the numbers after the third row, which ends at 326.
    Register(327, MakeShot<TAddAnimShot>("smoke", 60, 10, true, V(1, 1, 1)));
    for (int size = 0; size < 3; ++size) {
        const V scale(kScales[size], kScales[size], kScales[size]);
        Register(328 + size, MakeShot<TAlphaAnimShot>("star2", 60, kCounts[size], true, scale));
    }

    // Shots that carry an attack.
    Register(400, MakeShot<TAddAnimHitShot>("fire", 40, 10, true, V(0.7f, 0.7f, 0.7f)));
    Register(401, MakeShot<TAddAnimHitShot>("fire", 40, 15, true, V(1, 1, 1)));
    Register(402, MakeShot<TMeshHitShot>("#wind01.msh", 40, 5, true, V(0.8f, 0.8f, 0.8f)));
    Register(403, MakeShot<TMeshHitShot>("#wind01.msh", 40, 10, true, V(1, 1, 1)));
    Register(404, MakeShot<TAddAnimHitShot>("fire", 40, 30, true, V(2, 2, 2)));
    Register(405, MakeShot<TMeshHitShot>("#wind01.msh", 20, 1, true, V(1.5f, 1, 1.2f)));
    // 405 and 406 are single-piece wind mesh shots with lifetime 20 and non-uniform scales.
    Register(406, MakeShot<TMeshHitShot>("#wind01.msh", 20, 1, true, V(2, 1, 1.4f)));
    Register(407, MakeShot<TAddAnimHitShot>("fire", 20, 5, true, V(0.7f, 0.7f, 0.7f)));
    Register(408, MakeShot<TAddAnimHitShot>("fire", 20, 10, true, V(1, 1, 1)));
    Register(409, MakeShot<TAlphaAnimHitShot>("dark", 30, 5, true, V(0.7f, 0.7f, 0.7f)));
    Register(410, MakeShot<TAlphaAnimHitShot>("dark", 40, 10, true, V(1, 1, 1)));
    Register(411, MakeShot<TAlphaAnimHitShot>("dark", 10, 4, true, V(0.4f, 0.4f, 0.4f)));
    Register(412, MakeShot<TAlphaAnimHitShot>("dark", 10, 6, true, V(0.5f, 0.5f, 0.5f)));
    Register(413, MakeShot<TAlphaHitShot>("darksmoke", 10, 4, true, V(1, 1, 1)));
    Register(414, MakeShot<TAlphaHitShot>("darksmoke", 10, 6, true, V(1, 1, 1)));
    // 450 to 456 use the impact03 texture with tall scales, for example 0.5, 6, 1 for 450; 456 has
    // lifetime 120 where the others have 60.
    Register(450, MakeShot<TAddHitShot>("impact03", 60, 20, true, V(0.5f, 6, 1)));
    Register(451, MakeShot<TAddHitShot>("impact03", 60, 4, true, V(1, 3, 1)));
    Register(452, MakeShot<TAddHitShot>("impact03", 60, 6, true, V(1.2f, 4, 1)));
    Register(453, MakeShot<TAddAnimHitShot>("wind", 60, 4, true, V(0.4f, 0.4f, 0.4f)));
    Register(454, MakeShot<TAddAnimHitShot>("wind", 60, 6, true, V(0.6f, 0.6f, 0.6f)));
    Register(455, MakeShot<TAddHitShot>("impact03", 60, 20, true, V(0.8f, 6, 1)));
    Register(456, MakeShot<TAddHitShot>("impact03", 120, 30, true, V(0.8f, 6, 1)));

    // Rock and meteor drops, each with the mesh it leaves.
    const V zero(0, 0, 0);
    // Per drop: the shot file and its uniform scale, the hide flag, then the attack, fade, offset
    // and scale of the mesh it leaves.
    struct Drop {
        const char* shot;
        float shotScale;
        bool hide;
        std::uint16_t attack;
        float fade;
        V offset;
        float meshScale;
    };
    const Drop drops[7] = {
        {"rock01_mesh.msh", 0.3f, true, 2301, 0.02f, up, 0.3f},
        {"rock01_mesh.msh", 0.5f, true, 3301, 0.02f, up, 0.5f},
        {"gareki00.msh", 1, true, 50002, 0.02f, up, 1},
        {"rock01_mesh.msh", 0.3f, true, 2303, 0.02f, up, 0.3f},
        {"rock01_mesh.msh", 0.5f, true, 3303, 0.02f, up, 0.5f},
        {"meteo.msh", 1, false, 5003, 0.01f, zero, 1},
        {"meteo.msh", 1, false, 5006, 0.01f, zero, 1},
    };
    for (int i = 0; i < 7; ++i) {
        const Drop& d = drops[i];
        // For example, i of 5 registers the meteo.msh shot as 510, with 511 as its follow-up, and
        // registers the left mesh as 511.
        const int id = 500 + 2 * i;
        const V scale(d.shotScale, d.shotScale, d.shotScale);
        Register(id, new TDropFollowUpShot(d.shot, id + 1, 60, 1, d.hide, &scale));
        // The left mesh is gareki00.msh for entry 2 and rock01_mesh.msh for every other entry.
        const char* left = i == 2 ? "gareki00.msh" : "rock01_mesh.msh";
        // Every left mesh has sound 506, duration 1, kind 1 and the alpha flag set to true; fade,
        // attack, offset and scale come from the entry.
        Register(id + 1, Mesh(left, 506, 1, 0.05f, 0.005f, d.fade, 1, true, d.attack, d.offset, d.meshScale));
    }

    // Bursting shots.
    {
        const V zeroScale(0, 0, 0), unitScale(1, 1, 1);
        // 550 has a zero scale and passes -1 and 0 where 551 and 552 pass 500 and then 2504 or
        // 3504.
        Register(550, new TAddBurstShot("effect.ptx/smoke", 109, -1, 60, 1, true, -1, 0, &zero, &zeroScale));
        Register(551, new TAlphaAnimBurstShot("effect.ptx/dark", 114, -1, 60, 10, true, 500, 2504, &zero, &unitScale));
        Register(552, new TAlphaAnimBurstShot("effect.ptx/dark", 114, -1, 60, 10, true, 500, 3504, &zero, &unitScale));
    }

    // 600 to 603 are further additive model effects; 603 reuses impact03_anim.frm with other
    // numbers.
    Register(600, new TAddModelEffect("impact03_anim.frm", 10, 1, 20, 1, 30, 1));
    Register(601, new TAddModelEffect("impact04_anim.frm", 10, 1, 15, 1, 30, 1));
    Register(602, new TAddModelEffect("edge01_anim.frm", 5, 1, 15, 1, 20, 1));
    Register(603, new TAddModelEffect("impact03_anim.frm", 10, 2, 20, 1, 30, 0.7f));

    // Standing meshes.
    Register(700, Mesh("ring02_mesh.msh", 504, 200, 0.01f, 0.001f, 0.02f, 0, false, 0, up, 1));
    Register(701, Mesh("ring02_mesh.msh", 504, 300, 0.05f, 0.005f, 0.02f, 0, false, 0, up, 2));
    // 702 to 707 come in pairs that differ in duration, attack and scale, for example 200 against
    // 300, 2103 against 3103, and 0.5 against 0.7.
    Register(702, Mesh("ice01_mesh.msh", 505, 200, 0.04f, 0.002f, 0.02f, 2, false, 2103, up, 0.5f));
    Register(703, Mesh("ice01_mesh.msh", 505, 300, 0.04f, 0.002f, 0.02f, 2, false, 3103, up, 0.7f));
    Register(704, Mesh("ice01_mesh.msh", 505, 200, 0.04f, 0.002f, 0.02f, 2, false, 2106, up, 0.5f));
    Register(705, Mesh("ice01_mesh.msh", 505, 300, 0.04f, 0.002f, 0.02f, 2, false, 3106, up, 0.7f));
    Register(706, Mesh("icefield02_m.msh", 505, 500, 0.04f, 0.002f, 0.02f, 2, false, 2107, up, 0.5f));
    Register(707, Mesh("icefield02_m.msh", 505, 700, 0.04f, 0.002f, 0.02f, 2, false, 3107, up, 0.7f));
    Register(708, Mesh("icefield02_m.msh", 505, 700, 0.04f, 0.002f, 0.02f, 2, false, 50007, up, 0));

    // Plain shots.
    Register(800, MakeShot<TAddAnimShot>("fire", 60, 5, true, V(0.7f, 0.7f, 0.7f)));
    Register(801, MakeShot<TAddAnimShot>("fire", 60, 8, true, V(0.7f, 0.7f, 0.7f)));
    Register(802, MakeShot<TAddAnimShot>("ice", 60, 10, true, V(0.5f, 0.5f, 0.5f)));
    Register(803, MakeShot<TAddAnimShot>("wind", 60, 10, true, V(0.5f, 0.5f, 0.5f)));
    // 804 is the only plain shot on the darksmoke texture, and it uses the non-animated alpha
    // class.
    Register(804, MakeShot<TAlphaShot>("darksmoke", 60, 15, true, V(0.7f, 0.7f, 0.7f)));
    Register(805, MakeShot<TAlphaAnimShot>("dark", 60, 5, true, V(0.7f, 0.7f, 0.7f)));
    Register(806, MakeShot<TAlphaAnimShot>("dark", 60, 8, true, V(0.7f, 0.7f, 0.7f)));
    Register(807, MakeShot<TAlphaAnimShot>("soil", 60, 5, true, V(0.5f, 0.5f, 0.5f)));
    Register(808, MakeShot<TAddAnimShot>("shine", 60, 5, true, V(0.5f, 0.5f, 0.5f)));
    Register(809, MakeShot<TAlphaAnimShot>("star2", 60, 5, true, V(1, 1, 1)));

    // Sparks and stars.
    const TEffectBox ground = Box(-0.6f, 0, -0.6f, 0.6f, 1, 0.6f);
    // ground starts at floor level and reaches height 1, groundLow reaches 0.5, and rise ends
    // particles between heights 1 and 3.
    const TEffectBox groundLow = Box(-0.6f, 0, -0.6f, 0.6f, 0.5f, 0.6f);
    const TEffectBox rise = Box(-0.8f, 1, -0.8f, 0.8f, 3, 0.8f);
    Register(900, MakeParticles({"ain", 2, 10, ground, rise, 0.01f, 1, add}));
    Register(901, MakeParticles({"ain", 2, 15, ground, rise, 0.01f, 1, add}));
    Register(902, MakeParticles({"ain", 2, 20, groundLow, rise, 0.01f, 0.3f, add}));
    Register(903, MakeParticles({"ain", 2, 20, groundLow, rise, 0.01f, 0.5f, add}));
    Register(904, MakeParticles({"ain", 2, 20, Box(-0.3f, 0, -0.3f, 0.3f, 0.5f, 0.3f), Box(-0.5f, 1, -0.5f, 0.5f, 3, 0.5f), 0.05f, 0.3f, add}));
    Register(905, MakeParticles({"ain", 2, 15, groundLow, rise, 0.01f, 0.3f, add}));
    Register(906, MakeParticles({"ain", 2, 25, groundLow, rise, 0.01f, 0.3f, add}));
    Register(907, MakeParticles({"ain", 2, 20, small, unit, 0.015f, 0.3f, add}));
    // 908 runs inward, from a cube 4 units wide into the small box; 909 swaps the boxes and uses a
    // slower step of 0.01.
    Register(908, MakeParticles({"ain", 2, 15, Box(-2, -2, -2, 2, 2, 2), small, 0.03f, 0.4f, add}));
    Register(909, MakeParticles({"ain", 2, 15, small, Box(-2, -2, -2, 2, 2, 2), 0.01f, 0.4f, add}));
    Register(910, MakeParticles({"ain", 2, 15, Box(-1.6f, 0, -1.6f, 1.6f, 0.5f, 1.6f), Box(-1.8f, 1.5f, -1.8f, 1.8f, 1.8f, 1.8f), 0.006f, 0.4f, add}));
    Register(911, MakeParticles({"star", 2, 20, small, unit, 0.05f, 0.4f, alpha}));
    Register(912, MakeParticles({"star", 2, 15, small, Box(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f), 0.05f, 0.8f, alpha}));
    Register(913, MakeParticles({"star", 2, 15, Box(-1.5f, -1.5f, -1.5f, 1.5f, 1.5f, 1.5f), small, 0.05f, 0.8f, alpha}));
    Register(914, MakeParticles({"star", 2, 20, Box(-0.3f, 0, -0.3f, 0.3f, 0.5f, 0.3f), Box(-1, 1, -1.1f, 1, 4, 1), 0.03f, 0.6f, alpha}));
    Register(915, MakeParticles({"star", 2, 10, Box(-0.3f, 0, -0.3f, 0.3f, 0.5f, 0.3f), Box(-0.5f, 1, -0.5f, 0.5f, 4, 0.5f), 0.04f, 0.3f, alpha}));

    // An arrow's lifetime is counted in updates, so 1000 is killed on its tenth update and 1001 on
    // its twenty-seventh.
    Register(1000, new TArrowEffect(10));
    Register(1001, new TArrowEffect(27));
    // 1100 is a single-piece smoke hit shot with a zero scale.
    Register(1100, MakeShot<TAddHitShot>("smoke", 60, 1, true, V(0, 0, 0)));
    {
        const V scale(2, 2, 2);
        // 2000 builds a smash effect directly from the ring mesh with a uniform scale of 2; 2001
        // gives the Mesh helper TSmashEffect::kInverse as its duration.
        Register(2000, new TSmashEffect("ring02_mesh.msh", 1, 1, 0.05f, 0.001f, 0.02f, 0, false, &scale));
    }
    Register(2001, Mesh("board01.msh", 505, TSmashEffect::kInverse, 0.1f, 0, 0.005f, 2, false, 0, zero, 1.6f));
    // 10000 is the ray effect on sword01.msh and is the highest id registered.
    Register(10000, new TRayEffect("sword01.msh"));
}
