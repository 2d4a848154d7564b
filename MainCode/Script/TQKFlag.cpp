/*
 * Lets scripts read and write the game data through the object "Flag". Command sends 0 to GetValue
 * and 1 to PutValue. Each checks the value code against its own range, throws my_error for any
 * other code, then acts on the game data if there is any. Values that are read, and the outcome of
 * consuming an item, reach the script through "$_" of the first store.
 */
#include "MainCode/Script/TQKFlag.h"

#include <cstdint>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Script/TScriptArgs.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

// Scripts pass the value codes 0 to 14. Reads accept 0–12; writes accept 0–9, 13 and 14.
enum Code {
    kPlayTime, kMusic, kSe, kVoice, kMiniMap, kMember, kSavePoint, kGold, kFlag, kVariable,
    kItemCount, kItemHeld, kItemStackCount, kAddItem, kConsumeItem
};

// Id 0 names no item, yet empty ring slots carry it: a script must not find, fill or use
// them up as if they held something.
TItemStack* FindHeld(TGameData& data, std::int32_t id) { return id == 0 ? nullptr : data.FindItemStack(id); }

// Without a script manager the value is dropped.
void SetResult(std::int32_t value) {
    if (TScriptManager* manager = TScriptManager::GetInstance()) manager->GetFirstStore().SetInt("$_", value);
}

}  // namespace

TQKFlag::TQKFlag(TGameWnd* window) : TScriptObject("Flag"), window_(window) {}
TQKFlag::~TQKFlag() = default;

int TQKFlag::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    if (command == 0) GetValue(args);
    else if (command == 1) PutValue(args);
    // Command numbers other than 0 and 1 are ignored.
    return kDone;
}

void TQKFlag::Update() {}
void TQKFlag::Draw() {}

void TQKFlag::GetValue(const std::deque<std::string>& args) {
    // The check comes before the game data is fetched, so a bad code throws even when there is no
    // data.
    const std::int32_t code = ScriptArgInt(args, 0);
    if (code < kPlayTime || code > kItemStackCount)
        throw my_error("TQKFlag::GetValue Unknown Arg", "MainCode/Script/TQKFlag", 100);
    TGameData* data = GetGameData();
    // With no game data, "$_" keeps its old value.
    if (!data) return;
    const std::int32_t arg = ScriptArgInt(args, 1);
    std::int32_t value = 0;
    switch (code) {
        case kPlayTime: value = static_cast<std::int32_t>(data->GetPlayTime()); break;
        case kMusic: value = static_cast<std::int32_t>(data->GetMusicVolume()); break;
        case kSe: value = static_cast<std::int32_t>(data->GetSeVolume()); break;
        case kVoice: value = static_cast<std::int32_t>(data->GetVoiceVolume()); break;
        case kMiniMap: value = data->GetMiniMapState() ? 1 : 0; break;
        case kMember: value = data->GetMemberIndex(); break;
        case kSavePoint: value = data->GetSavePoint(); break;
        case kGold: value = static_cast<std::int32_t>(data->GetGold()); break;
        // The second argument is the flag or variable index here, and the item id for the item
        // codes.
        case kFlag: value = data->GetFlag(arg); break;
        case kVariable: value = data->GetVariable(arg); break;
        case kItemCount: value = static_cast<std::int32_t>(data->GetItemCount()); break;
        case kItemHeld: value = FindHeld(*data, arg) ? 1 : 0; break;
        case kItemStackCount: {
            const TItemStack* stack = FindHeld(*data, arg);
            value = stack ? stack->count : 0;
            break;
        }
        default: break;
    }
    SetResult(value);
}

void TQKFlag::PutValue(const std::deque<std::string>& args) {
    const std::int32_t code = ScriptArgInt(args, 0);
    // Codes 10–12 can only be read; 0 passes the check but changes nothing.
    if (code < kPlayTime || (code > kVariable && code != kAddItem && code != kConsumeItem))
        throw my_error("TQKFlag::PutValue Unknown Arg", "MainCode/Script/TQKFlag", 159);
    TGameData* data = GetGameData();
    if (!data) return;
    const std::int32_t a = ScriptArgInt(args, 1);
    const std::int32_t b = ScriptArgInt(args, 2);
    const auto lowByte = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
    switch (code) {
        case kMusic: data->SetMusicVolume(static_cast<std::uint32_t>(a)); break;
        case kSe: data->SetSeVolume(static_cast<std::uint32_t>(a)); break;
        case kVoice: data->SetVoiceVolume(static_cast<std::uint32_t>(a)); break;
        case kMiniMap: data->SetMiniMapState(a != 0); break;
        case kMember: data->SetMemberIndex(a); break;
        case kSavePoint: data->SetSavePoint(a); break;
        case kGold: data->SetGold(static_cast<std::uint32_t>(a)); break;
        // Only the low byte is kept: 0x1FF stores 0xFF.
        case kFlag: data->SetFlag(a, lowByte(b)); break;
        // Any nonzero value stores 1, so 5 becomes 1.
        case kVariable: data->SetVariable(a, b != 0 ? 1 : 0); break;
        case kAddItem:
            // A count whose low byte is 0 would leave an empty stack in the list.
            if (a != 0 && lowByte(b) != 0) data->AddItem(a, lowByte(b));
            break;
        case kConsumeItem:
            // "$_" gets 1 only when the item is held and ConsumeItem succeeds. An item that is not
            // held, or id 0, gives 0 without ConsumeItem being called.
            SetResult(FindHeld(*data, a) && data->ConsumeItem(a, lowByte(b)) ? 1 : 0);
            break;
        default: break;  // code 0: the value is ignored
    }
}
