// The screens on the recording device, over the sample game in a folder of its own: tables,
// sound sets and texture packs as the game installs them, the sound by hand, the device's fake
// clock and fake keys. The game window is made but not opened; states run through its stack.
#pragma once

#include "MainCode/Character/Subset/TPatternInfo.h"
#include "MainCode/Character/Subset/TWeponState.h"
#include "MainCode/Character/TCharacter.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TEffect.h"
#include "MainCode/Field/TMapData.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "MainCode/TStepLoop.h"
#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/sound_testing.h"
#include "platform/testing.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"


namespace kvtest {

class ScreenWnd : public TGameWnd {
public:
    ScreenWnd() : TGameWnd(0, "KvScreenClass", "screens", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr, 0, 0) {}
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(game / "save");
        kvtest::CopySampleGame(game.Path());
        TTexture8::SetFolder("data/ptx06/");
        SetSaveFolder("save/");
        SetTableFolder("data/tbl06/");
        chapter_ = GetChapterNumber();
        SetChapterNumber(6);
        LoadGameTables();
        // A party to play when a screen leads onto a map.
        GetGameData()->NewGame();
        // What the field reads when a screen leads onto a map.
        TMesh8::SetMeshPath("data/msh06/");
        TCharacter::SetFolder("char06/");
        TPatternInfo::SetFolder("data/chrdata06/");
        TWeponState::SetFolder("data/chrdata06/");
        TMapData::SetFolder("data/scr06/");
        TEffect::SetFolder("effect/");
        LoadWeponTable("data/tbl06/wepon.tbl");
        TDSound8* sound = TDSound8::GetInstance();
        sound->SetPseFolder("data/se06/");
        sound->SetOggFolder("data/bgm06/");
        sound->Init(nullptr);
        sound->CreateCache("data/tbl06/se.tbl", "se.pse/", 0, -10000, 0);
        sound->CreateCache("data/tbl06/voice.tbl", "voice.pse/", 1, -10000, 0);
        sound->CreateCache("data/tbl06/bgm.tbl", "", 2, -10000, 0);
        TTitleLoop::SetLogosShown(false);
    }
    void TearDown() override {
        delete wnd;
        wnd = nullptr;
        TDSound8::GetInstance()->Release();
        TTexture8::Purge(1);
        FreeGameTables();
        TTitleLoop::SetLogosShown(false);
        TTexture8::SetFolder("");
        TMesh8::SetMeshPath(oldMeshes_);
        TCharacter::SetFolder(oldModels_);
        TPatternInfo::SetFolder(oldPatterns_);
        TWeponState::SetFolder(oldPoses_);
        TMapData::SetFolder(oldMaps_);
        TEffect::SetFolder(oldEffects_);
        SetChapterNumber(chapter_);
    }
    std::string oldMeshes_ = TMesh8::GetMeshPath(), oldModels_ = TCharacter::GetFolder();
    std::string oldPatterns_ = TPatternInfo::GetFolder(), oldPoses_ = TWeponState::GetFolder();
    std::string oldMaps_ = TMapData::GetFolder(), oldEffects_ = TEffect::GetFolder();

    // One tick of the top state; a key held for this tick only. The clock moves on until the
    // state has run exactly one tick, whenever its step timer started.
    int Tick(int key = 0) {
        for (int k : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, static_cast<int>('Z'), static_cast<int>('X')})
            keys.SetKey(k, k == key);
        TLoop* top = wnd->GetTop();
        if (!top) return 0;
        auto* stepped = dynamic_cast<TStepLoop*>(top);
        const double before = stepped ? stepped->GetTimer().last : 0.0;
        device.clock.Advance(16);
        int result = top->Update();
        while (stepped && result == TLoop::kContinue && stepped->GetTimer().last == before) {
            device.clock.Advance(1);
            result = top->Update();
        }
        if (result & TLoop::kFinished) wnd->PopTop();
        return result;
    }
    void Press(int key) {
        Tick(key);
        Tick();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (Tick() & TLoop::kQuit) return done();
        }
        return done();
    }
    template <class T>
    T* Top() {
        return dynamic_cast<T*>(wnd->GetTop());
    }
    // Loads of a sound id in a cache (0 when never loaded).
    static int Loads(int cache, unsigned id) {
        const auto& loaded = TDSound8::GetInstance()->GetCache(cache)->GetLoaded();
        const auto it = loaded.find(id);
        return it == loaded.end() ? 0 : it->second.loadCount;
    }

    TempDir game;
    WorkingFolder folder{game.Path()};
    platform::FakeInput keys;
    platform::SoundByHand hand;
    TestDevice device;
    TGameWnd* wnd = MakeWindow();

private:
    std::uint32_t chapter_ = 0;
    static TGameWnd* MakeWindow() {
        auto* w = new ScreenWnd;
        w->SetInput(TCountedPtr<TInput>(new TInput("input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs)));
        return w;
    }
};

}  // namespace kvtest
