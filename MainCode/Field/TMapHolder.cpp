/*
 * Prepares a map change from an exit. The constructor reads the leaving scene's music and clear
 * colour, loads the next map's description, picks the next clear colour and sets up the music
 * fades, and Create wraps all of it in a timed screen transition. A subclass then steps the fades
 * each tick through StepMusicFadeOut and StepMusicFadeIn. ChangeMap hands the held map description
 * to the host.
 */
#include "MainCode/Field/TMapHolder.h"

#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/Field/TMapExit.h"
#include "MainCode/Field/TMapTransition.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {

// Both music fades run over this many steps.
constexpr int kMusicFadeSteps = 50;
// The number of ticks the screen cover takes to grow, and again to shrink.
constexpr int kTransitionTicks = 30;

}  // namespace

void TMapHolder::Create(TCountedPtr<TMapHolder>& out, const TMapExit& exit, int fadeKind) {
    static const float kBlack[3] = {0, 0, 0};
    static const float kWhite[3] = {1, 1, 1};
    // Only fade kind 1 picks white; kind 0 and kind 2 both give black.
    out = TCountedPtr<TMapHolder>(new TMapTransition(exit, fadeKind == 1 ? kWhite : kBlack, kTransitionTicks));
}

TMapHolder::TMapHolder(const TMapExit& exit) {
    TFieldScene* scene = exit.GetScene();
    if (scene) {
        currentMusic_ = scene->GetMusicId();
        leavingClear_ = scene->GetClearColor();
    }
    const D3DXVECTOR3 position = exit.GetDestPosition();
    const D3DXVECTOR3 direction = exit.GetDestDirection();
    const D3DXVECTOR3 eye = exit.GetDestCameraEye();
    map_ = std::make_unique<TMapData>(exit.GetDestination(), &position, &direction, &eye);
    host_ = exit.GetHost();
    if (host_) {
        sceneFrame_ = host_->GetSceneFrame();
        engineCamera_ = host_->GetCamera();
    }
    device_ = TD3D8::GetInstance();
    // A map without fog clears to white; a fogged map clears to its fog colour.
    nextClear_ = map_->Contents().fogOn ? map_->Contents().fogColour : 0xFFFFFFFF;

    TSoundCache* cache = MusicCache();
    // If no music plays in the leaving scene, or there is no music cache, no fade is set up and
    // nextMusic_ stays -1.
    if (currentMusic_ == -1 || !cache) return;
    const unsigned found = cache->FindId(map_->Contents().musicName);
    // A music name the cache does not know gives -1, so only the fade-out below is made.
    nextMusic_ = found == TSoundCache::kNoId ? -1 : static_cast<int>(found);
    TDSound8* sound = TDSound8::GetInstance();
    // When both maps play the same track, neither fade is made.
    if (nextMusic_ == currentMusic_) {
        map_->KeepMusic();
        return;
    }
    // The old track fades over kMusicFadeSteps; the false here and the true in the fade-in pick
    // the two directions.
    fadeOut_ = sound->CreateFade(cache->GetSound(static_cast<unsigned>(currentMusic_)), false, 1.0f, kMusicFadeSteps);
    if (nextMusic_ == -1) return;
    map_->KeepMusic();
    cache->Load(static_cast<unsigned>(nextMusic_));
    // A next music whose sound could not be made has nothing to fade in or play.
    fadeInSound_ = cache->GetSound(static_cast<unsigned>(nextMusic_));
    if (!fadeInSound_) return;
    // The new track starts at the cache's lowest volume, and the fade-in raises it from there.
    fadeInSound_->SetVolume(cache->GetMinVolume());
    fadeIn_ = sound->CreateFade(fadeInSound_, true, 1.0f, kMusicFadeSteps);
}

TMapHolder::~TMapHolder() = default;

void TMapHolder::ChangeMap() {
    if (host_) host_->ChangeScene(map_.get());
}

bool TMapHolder::StepMusicFadeOut() {
    if (!fadeOut_) return true;
    if (fadeOut_->Step()) return false;
    // Step returns true while the fade still runs. At its end the old track stops, the fade is
    // dropped so that later calls return true at once, and its cache slot is unloaded and purged.
    fadeOut_->Stop(true);
    fadeOut_ = TCountedPtr<TSoundFade>();
    if (TSoundCache* cache = MusicCache()) {
        cache->Unload(static_cast<unsigned>(currentMusic_));
        cache->PurgeUnused();
    }
    return true;
}

bool TMapHolder::StepMusicFadeIn() {
    if (!fadeIn_) return true;
    // Unlike the fade-out, this fade is not released at its end; the result is just the negated
    // Step.
    return !fadeIn_->Step();
}
