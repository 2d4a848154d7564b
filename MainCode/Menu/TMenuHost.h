// What the menus and the shop, inn and game-over screens ask of the field they were opened
// over and of the window: the map's music, the controlled character, the HUD and a still
// picture of the state below.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Menu/TMenuRules.h"

class TFieldLoop;
class TGameWnd;
class TLoop;
class TSkillGauge;
class TSprite8;
class TStatusGauge;

namespace menuhost {

// The music id of the host's current field scene in the music cache; -1 when it has none.
std::int32_t GetMusic(TFieldLoop* host);
// The HUD shows the game data again (after the menu closes).
void RefreshHud(TFieldLoop* host);
// The controlled member becomes the one of that party record, rebuilt for its weapon kind.
void ChangePlayer(TFieldLoop* host, std::int32_t member);
// The controlled character stands at an object it may interact with (a save point).
bool IsPlayerTalking(TFieldLoop* host);
// The object id of that interaction (the save point's id).
std::int32_t GetTalkTarget(TFieldLoop* host);
// The controlled character's live state goes into its party record.
void StorePlayer(TFieldLoop* host);
// The controlled character's weapon id (the temporary one when set).
std::int32_t GetPlayerWeapon(TFieldLoop* host);
// The accessory worn in slot 'A' or 'B'.
std::int32_t GetPlayerAccessory(TFieldLoop* host, char slot);
// The controlled character takes the weapon (its record and meshes) or wears the accessory.
void EquipWeapon(TFieldLoop* host, std::int32_t weaponId);
void EquipAccessory(TFieldLoop* host, std::int32_t accessoryId, char slot);
// The HUD's gauges the equipment and skill pages slide in; null without a host.
TStatusGauge* GetStatusGauge(TFieldLoop* host);
TSkillGauge* GetSkillGauge(TFieldLoop* host);
// The status gauge of the HUD drawn at (x, y) of the screen.
void DrawStatusGauge(TFieldLoop* host, float x, float y);
// The skill gauge of the HUD: its selected slot (0-4; without a host the game data's), and
// drawn at (x, y).
int GetSkillGaugeSlot(TFieldLoop* host);
void SetSkillGaugeSlot(TFieldLoop* host, int slot);
void DrawSkillGauge(TFieldLoop* host, float x, float y);
// What the status page shows of the controlled character (its played record when there is no
// live character).
menu::TStatusValues GetPlayerStatus(TFieldLoop* host);
// Renders the state (null: the one on top) into the capture texture and makes out show it.
void Capture(TGameWnd* window, TSprite8& out, const std::string& key, TLoop* state);
// The same with the host state rendered (the field under the menu).
void CaptureHost(TGameWnd* window, TSprite8& out, const std::string& key, TFieldLoop* host);

// The controlled character gets its HP and MP back and its item-use gauge emptied.
void RestorePlayer(TFieldLoop* host);
// The glyph of the battle display's bitmap font for c ('#' the blank cell), null when the host
// has none.
TSprite8* GetGlyph(TFieldLoop* host, char c);
// The title screen, to follow a state that replaces itself (game over).
TLoop* CreateTitle(TGameWnd* window);
// Ends the menu and the field and loads the slot behind a scene change that fades the music
// (taken once more in the music cache when it is not -1). The caller returns 1 next.
void LeaveToLoad(TGameWnd* window, int slot, std::int32_t music);
}  // namespace menuhost
