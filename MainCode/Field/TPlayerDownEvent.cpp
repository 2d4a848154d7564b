/*
 * Waits each tick until the scene's player has finished dying. It then either runs the map's down
 * script, or queues the game-over loop and returns the game-over code.
 */
#include "MainCode/Field/TPlayerDownEvent.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Menu/TDieLoop.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

int TPlayerDownEvent::Update() {
    TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr;
    // Returns 1 while there is no player or the death is still playing.
    if (!player || !player->IsDeathFinished()) return 1;
    if (scriptEntry_ != "non") return RunEvent(scriptEntry_);
    // Game over plays on with the map's music: it is held once more for the screen.
    const int music = HoldMusic(GetScene()->GetMusicId());
    if (TGameWnd* window = GetWindow()) window->QueueLoop(new TDieLoop(window, music));
    // This is reached only after TDieLoop has been queued with the held music id.
    return static_cast<int>(TMapEvent::kGameOver);
}
