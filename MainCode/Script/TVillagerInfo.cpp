/*
 * Fills the villager record it was given from one description command, reading the script's
 * arguments by position into the record's fields, and stops the script after every command whether
 * or not anything was written.
 */
#include "MainCode/Script/TVillagerInfo.h"

#include "MainCode/Character/TVillagerData.h"
#include "MainCode/Script/TScriptArgs.h"

namespace {

// Any text other than exactly "0" counts as set, so "1", "yes" and an empty argument all give 1;
// an index past the end leaves the field alone.
void ReadFlag(const std::deque<std::string>& args, std::size_t index, std::uint8_t& out) {
    if (index < args.size()) out = args[index] == "0" ? 0 : 1;
}

void ReadFloat(const std::deque<std::string>& args, std::size_t index, float& out) {
    ScanScriptFloat(GetScriptArg(args, index), out);
}

}  // namespace

TVillagerInfo::TVillagerInfo(TVillagerData* record) : TScriptObject("VillagerInfo"), record_(record) {}
TVillagerInfo::~TVillagerInfo() = default;

// A command other than 0, or a null record, writes nothing and still stops the script.
int TVillagerInfo::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    if (command != 0 || !record_) return kStopAndBlock;
    TVillagerData& r = *record_;
    // The model name is copied as given, an empty one included.
    if (!args.empty()) r.modelName = args[0];
    ScanScriptUnsigned(GetScriptArg(args, 1), r.kind);
    ScanScriptUnsigned(GetScriptArg(args, 2), r.spareWord);
    ScanScriptUnsigned(GetScriptArg(args, 3), r.facesTalker);
    ReadFloat(args, 4, r.size);
    ReadFloat(args, 5, r.shadowSize);
    ReadFloat(args, 6, r.spareFloat);
    ReadFloat(args, 7, r.gravity);
    ReadFlag(args, 8, r.shadowShown);
    ReadFlag(args, 9, r.pushable);
    ReadFloat(args, 10, r.position.x);
    ReadFloat(args, 11, r.position.y);
    ReadFloat(args, 12, r.position.z);
    ReadFloat(args, 13, r.direction.x);
    ReadFloat(args, 14, r.direction.y);
    ReadFloat(args, 15, r.direction.z);
    return kStopAndBlock;
}

void TVillagerInfo::Update() {}
void TVillagerInfo::Draw() {}
