/*
 * Moves the game from one state to the next. The factories pick the mode and the fade. The
 * constructor captures the screen, starts fading the old music and installs StepFade and DrawFade.
 * Each tick StepFade advances both fades. Once neither runs, it stops and unloads the music and
 * two menu sound effects, queues the next loop for the mode and finishes. QueueOrTitle and
 * StartEvent build loops with a fall-back to the title.
 */
#include "MainCode/Menu/TChangeLoop.h"

#include "MainCode/Event/TEndingLoop.h"
#include "MainCode/Event/TEvent00Loop.h"
#include "MainCode/Event/TEvent01Loop.h"
#include "MainCode/Event/TEvent02Loop.h"
#include "MainCode/Event/TEvent03Loop.h"
#include "MainCode/Event/TEvent05Loop.h"
#include "MainCode/Event/TEvent06Loop.h"
#include "MainCode/Event/TEvent07Loop.h"
#include "MainCode/Event/TEvent08Loop.h"
#include "MainCode/Event/TEvent10Loop.h"
#include "MainCode/Event/TEvent11Loop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

TLoop* TChangeLoop::CreateToTitle(TGameWnd* window, int musicId) {
    // Title, load and save changes all fade to black; only events choose their colour and
    // direction.
    return new TChangeLoop(window, kToTitle, 0, TScreenFade::kBlack, TScreenFade::kToColour, 0, musicId);
}

TLoop* TChangeLoop::CreateLoad(TGameWnd* window, int saveSlot, int musicId) {
    return new TChangeLoop(window, kLoad, saveSlot, TScreenFade::kBlack, TScreenFade::kToColour, 0, musicId);
}

TLoop* TChangeLoop::CreateEvent(TGameWnd* window, int colourCode, int fadeMode, int eventNumber, int musicId) {
    return new TChangeLoop(window, kEvent, 0, colourCode, fadeMode, eventNumber, musicId);
}

TLoop* TChangeLoop::CreateToSave(TGameWnd* window, int musicId) {
    return new TChangeLoop(window, kToSave, 0, TScreenFade::kBlack, TScreenFade::kToColour, 0, musicId);
}

TChangeLoop::TChangeLoop(TGameWnd* window, int mode, int saveSlot, int colourCode, int fadeMode, int eventNumber,
                         int musicId)
    : TStepLoop(window),
      fade_(100, colourCode, fadeMode),
      mode_(mode),
      musicId_(musicId),
      saveSlot_(saveSlot),
      eventNumber_(eventNumber) {
    // The captured picture of the old state is drawn under the fade on every frame.
    if (window_) window_->MakeCaptureSprite(capture_, "sTChangeLoop", nullptr);
    // A music id of -1 means no music fade, so the change waits on the screen fade alone.
    if (musicId_ != -1) {
        if (TSoundCache* music = MusicCache())
            musicFade_ = TDSound8::GetInstance()->CreateFade(music->GetSound(static_cast<unsigned>(musicId_)), false,
                                                             1.0f, 100);
    }
    SetUpdateHandler(&TChangeLoop::StepFade);
    SetDrawHandler(&TChangeLoop::DrawFade);
}

TChangeLoop::~TChangeLoop() = default;

void TChangeLoop::QueueOrTitle(TGameWnd* window, const std::function<TLoop*()>& make) {
    TLoop* next = nullptr;
    try {
        // An exception from make is logged, and a null result is treated the same way: both queue
        // the title.
        next = make();
    } catch (const std::exception& e) {
        my_error::LogOnly(e);
    }
    window->QueueLoop(next ? next : new TTitleLoop(window));
}

void TChangeLoop::StartEvent(TGameWnd* window, unsigned eventNumber) {
    // No event has a number outside these: back to the title rather than an empty stack.
    QueueOrTitle(window, [window, eventNumber]() -> TLoop* {
        switch (eventNumber) {
            case 500: return new TEvent00Loop(window);
            case 501: return new TEvent01Loop(window);
            case 502: return new TEvent02Loop(window);
            // Numbers 503 and 504 build the same event class, with 0 or 1 passed in; 509 is the
            // ending.
            case 503: return new TEvent03Loop(window, 0);
            case 504: return new TEvent03Loop(window, 1);
            case 505: return new TEvent05Loop(window);
            case 506: return new TEvent06Loop(window);
            case 507: return new TEvent07Loop(window);
            case 508: return new TEvent08Loop(window);
            case 509: return new TEndingLoop(window);
            case 510: return new TEvent10Loop(window);
            case 511: return new TEvent11Loop(window);
            default: return nullptr;
        }
    });
}

int TChangeLoop::StepFade() {
    // Both fades are stepped before the two results are combined, so the screen keeps fading while
    // the music still runs.
    const bool musicRuns = musicFade_ && musicFade_->Step();
    const bool screenRuns = fade_.StepForward();
    if (musicRuns || screenRuns) return kContinue;
    TDSound8* sound = TDSound8::GetInstance();
    if (musicFade_) {
        musicFade_->Stop(true);
        musicFade_ = TCountedPtr<TSoundFade>();
        // The faded piece is unloaded from sound cache 2 once its fade is stopped.
        if (TSoundCache* music = sound->GetCache(2)) music->Unload(static_cast<unsigned>(musicId_));
    }
    if (TSoundCache* effects = sound->GetCache(0)) {
        effects->Unload(menu::kSeDecide);
        effects->Unload(menu::kSeStart);
    }
    switch (mode_) {
        case kToTitle: window_->QueueLoop(new TTitleLoop(window_)); break;
        case kLoad: {
            TGameData* data = GetGameData();
            // Only a successful load restarts the play clock and builds the field at the saved
            // point. The lambda runs inside QueueOrTitle, while this loop is still alive.
            const int code = data->Load(saveSlot_, -1);
            if (code == kSaveOk) {
                data->RestartPlayClock();
                const int savePoint = data->GetSavePoint();
                QueueOrTitle(window_, [this, savePoint] { return TFieldLoop::CreateFromSave(window_, savePoint); });
            } else {
                // The player is back at the title; the log tells why.
                my_error::LogOnly(my_error("セーブデータ " + MakeSaveFilePath(saveSlot_, -1) +
                                               " を読み込めませんでした: " + GetSaveErrorText(code),
                                           "MainCode/Menu/TChangeLoop", __LINE__));
                window_->QueueLoop(new TTitleLoop(window_));
            }
            break;
        }
        // A negative event number becomes a large unsigned one, matches no case and falls back to
        // the title.
        case kEvent: StartEvent(window_, static_cast<unsigned>(eventNumber_)); break;
        case kToSave: window_->QueueLoop(TSaveLoadLoop::CreateSave(window_)); break;
        default: window_->QueueLoop(new TTitleLoop(window_)); break;
    }
    return kFinished;
}

void TChangeLoop::DrawFade() {
    // On a lost device the frame is skipped, and nothing is drawn until it returns.
    if (!device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(0);
    capture_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    fade_.Draw(0, 0, 640, 480);
    device_->EndScene();
    device_->Present();
}
