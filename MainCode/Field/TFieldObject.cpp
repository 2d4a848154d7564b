/*
 * Finds the host and window through the scene and runs event scripts. RunEvent steps a fresh
 * script manager to an end to read the map event's result, then for the run-again result builds a
 * second manager with the message window and shop and gives its map event to the scene.
 */
#include "MainCode/Field/TFieldObject.h"

#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Script/TMapEvent.h"
#include "MainCode/Script/TMessageWindow.h"
#include "MainCode/Script/TQKFlag.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TShop.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"

TFieldLoop* TFieldObject::GetHost() const { return scene_ ? scene_->GetFieldLoop() : nullptr; }

TGameWnd* TFieldObject::GetWindow() const {
    TFieldLoop* host = GetHost();
    return host ? host->GetWindow() : nullptr;
}

int TFieldObject::RunEvent(const std::string& scriptEntry) {
    TFieldLoop* host = GetHost();
    TGameWnd* window = GetWindow();
    TScriptManager::CreateInstance();
    TScriptManager* scripts = TScriptManager::GetInstance();
    TCountedPtr<TMapEvent> mapEvent(new TMapEvent(window, host));
    scripts->SetObject(mapEvent);
    scripts->AddObject(new TQKFlag(window));
    scripts->StartScript(scriptEntry);
    scripts->SetStopped(false);
    scripts->SetBlocked(false);
    // Until the script has finished, waits or is blocked; an abandoned script ends the run too
    // (it would answer the same for ever).
    for (;;) {
        const int step = scripts->Step();
        // Stops when any of the low three bits of the step result is set, or when the script is
        // abandoned.
        if ((step & 7) != 0 || step == TScriptManager::kAbandoned) break;
    }
    const int result = static_cast<int>(mapEvent->GetResult());
    TScriptManager::DeleteInstance();
    TFieldScene* scene = GetScene();
    // Any other result clears the scene's map event and is returned as it is.
    if (result != static_cast<int>(TMapEvent::kRunAgain)) {
        if (scene) scene->SetScriptMapEvent(TCountedPtr<TMapEvent>());
        return result;
    }

    TScriptManager::CreateInstance();
    scripts = TScriptManager::GetInstance();
    scripts->AddObject(new TMessageWindow(window ? window->GetInput() : nullptr));
    scripts->AddObject(new TQKFlag(window));
    TCountedPtr<TMapEvent> again(new TMapEvent(window, host));
    scripts->SetObject(again);
    if (scene) scene->SetScriptMapEvent(again);
    scripts->AddObject(new TShop(window, host));
    scripts->StartScript(scriptEntry);
    scripts->SetStopped(false);
    scripts->SetBlocked(false);
    // The new manager is left running and the run-again result is returned, so the caller learns
    // the script goes on.
    return result;
}
