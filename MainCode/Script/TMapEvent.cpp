/*
 * Binds the script object "MapEvent" to the world it acts on. Each command reads its arguments
 * from the script's texts, calls one TMapEventWorld method and leaves a result word for the owner.
 * TFieldWorld is the world built from the window and field host; the unique_ptr constructor lets
 * any other world take its place. result_ is reset by every command, so it only reflects the
 * latest one.
 */
#include "MainCode/Script/TMapEvent.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Script/TScriptArgs.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapExitDoor.h"
#include "MainCode/Field/TMapHolder.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TDieLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TInput.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

// A missing or non-numeric argument reads as 0, because a failed scan leaves v at its starting
// value.
std::uint32_t ArgUnsigned(const std::deque<std::string>& args, std::size_t index) {
    std::uint32_t v = 0;
    ScanScriptUnsigned(GetScriptArg(args, index), v);
    return v;
}

float ArgFloat(const std::deque<std::string>& args, std::size_t index) {
    float v = 0.0f;
    ScanScriptFloat(GetScriptArg(args, index), v);
    return v;
}

// Takes three consecutive arguments from first as x, y and z; any missing one is 0.0, so a short
// list gives a partly zero vector.
D3DXVECTOR3 ArgVector(const std::deque<std::string>& args, std::size_t first) {
    return D3DXVECTOR3(ArgFloat(args, first), ArgFloat(args, first + 1), ArgFloat(args, first + 2));
}

}  // namespace

namespace {

// The field as the game runs it. Without a host nothing reaches the field; without a scene
// neither its music nor the player; without a window no state is queued.
class TFieldWorld : public TMapEventWorld {
public:
    // The scene is looked up once here, so a later change of the host's scene is not seen.
    TFieldWorld(TGameWnd* window, TFieldLoop* host)
        : window_(window), host_(host), scene_(host ? host->GetFieldScene() : nullptr) {}

    std::int32_t GetSceneMusic() override { return scene_ ? scene_->GetMusicId() : -1; }

    // An exit that is never walked into, handed to the transition, which the host then runs
    // in the scene's place. Any fade other than white goes through black: the field host must
    // never be left without the transition it was promised.
    void ChangeMap(const TMapChange& change) override {
        if (!host_) return;
        const D3DXVECTOR3 nowhere(0, 0, 0);
        TMapExitDoor exit(scene_, &nowhere, 0.0f, &change.position, &change.direction, &change.eye,
                          static_cast<int>(change.fadeKind), change.destination);
        TCountedPtr<TMapHolder> holder;
        TMapHolder::Create(holder, exit, static_cast<int>(change.fadeKind));
        host_->SetChild(TCountedPtr<TFieldChild>(holder));
    }

    void QueueGameOver(std::int32_t music) override {
        if (window_) window_->QueueLoop(new TDieLoop(window_, music));
    }

    void QueueEvent(std::int32_t colour, std::int32_t mode, std::uint32_t event, std::int32_t music) override {
        if (window_) window_->QueueLoop(TChangeLoop::CreateEvent(window_, colour, mode, static_cast<int>(event), music));
    }

    void SetPlayerSkin(std::uint32_t variant) override {
        if (TPartyMember* player = scene_ ? scene_->GetPlayer() : nullptr)
            player->SetSkinVariant(static_cast<int>(variant));
    }

private:
    TGameWnd* window_;
    TFieldLoop* host_;
    TFieldScene* scene_;
};

}  // namespace

TMapEvent::TMapEvent(TGameWnd* window, TFieldLoop* host)
    : TMapEvent(std::make_unique<TFieldWorld>(window, host)) {}

TMapEvent::TMapEvent(std::unique_ptr<TMapEventWorld> world) : TScriptObject("MapEvent"), world_(std::move(world)) {}

TMapEvent::~TMapEvent() = default;

int TMapEvent::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    result_ = kNothing;
    switch (command) {
        // Arguments 0–2 are the position, 3–5 the direction, 6–8 the eye, 9 the fade kind and 10
        // the destination text; the script stops and stays blocked afterwards.
        case 0: {
            TMapChange change;
            change.position = ArgVector(args, 0);
            change.direction = ArgVector(args, 3);
            change.eye = ArgVector(args, 6);
            change.fadeKind = ArgUnsigned(args, 9);
            change.destination = GetScriptArg(args, 10);
            world_->ChangeMap(change);
            result_ = kMapChange;
            return kStopAndBlock;
        }
        case 1:
            // The music is held before game over is queued, so the state that follows can keep it
            // playing.
            world_->QueueGameOver(HoldSceneMusic());
            result_ = kGameOver;
            return kStopAndBlock;
        case 2: {
            const std::uint32_t event = ArgUnsigned(args, 0);
            const std::uint32_t white = ArgUnsigned(args, 1);
            const std::int32_t music = HoldSceneMusic();
            // Any nonzero second argument picks colour 240 and zero picks 15. Unlike game over,
            // the script goes on with kDone, and the field ends once the script is over.
            world_->QueueEvent(white != 0 ? 240 : 15, 0xF000, event, music);
            result_ = kEventScene;
            return kDone;
        }
        // Nothing is queued: the owner reads kRunAgain and runs the map's event again while this
        // script stays blocked.
        case 3:
            result_ = kRunAgain;
            return kStopAndBlock;
        case 4:
            // result_ stays kNothing, so a costume change never ends the field.
            world_->SetPlayerSkin(ArgUnsigned(args, 0));
            return kDone;
        // An unknown command blocks the script and leaves the result at kNothing.
        default:
            return kStopAndBlock;
    }
}

void TMapEvent::Update() {}
void TMapEvent::Draw() {}

// Asks the world for the scene's music and hands that id to HoldMusic; with no scene the id is -1.
std::int32_t TMapEvent::HoldSceneMusic() { return HoldMusic(world_->GetSceneMusic()); }
