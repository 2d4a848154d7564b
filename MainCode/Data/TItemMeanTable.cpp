/*
 * Keeps item meanings in an id map that loads add to without clearing it first. It turns a record
 * into a counted running state, and a character's TItemEffect copies that state's boosts until its
 * countdown runs out.
 */
#include "MainCode/Data/TItemMeanTable.h"

#include <climits>
#include <cstdint>
#include <map>

namespace {
std::map<std::int32_t, TItemMeanRecord> g_map;
}

bool TItemMeanRecord::Read(TFile& file) { return ReadRecordFields(file, *this); }

void LoadItemMeanTable(const std::string& path) {
    LoadTableIntoMap(path, g_map);
}

TItemMeanRecord& GetItemMean(std::int32_t id) { return g_map[id]; }

// Copies the record into a new state whose countdown starts at duration, so duration 3 makes Tick
// return true, true, true, then false.
TCountedPtr<TItemMeanState> MakeItemMeanState(std::int32_t id) {
    const TItemMeanRecord& r = GetItemMean(id);
    return TCountedPtr<TItemMeanState>(new TItemMeanState{r.id, r.duration, r.hp, r.mp, r.boosts, r.cost});
}

bool TItemMeanState::Tick() {
    // The countdown stops at the smallest value rather than wrapping.
    if (countdown > INT32_MIN) --countdown;
    return countdown >= 0;
}

void TItemEffect::Clear() {
    values_.fill(0);
    state_ = TCountedPtr<TItemMeanState>();
}

void TItemEffect::Tick() {
    // An expired state stays held and keeps ticking; only the values are zeroed.
    if (state_ && !state_->Tick()) values_.fill(0);
}

void TItemEffect::Apply(const TCountedPtr<TItemMeanState>& state) {
    // Passing the state already held refreshes the values from its boosts; a null state zeroes
    // them.
    if (state.Get() != state_.Get()) state_ = state;
    if (state_)
        values_ = state_->boosts;
    else
        values_.fill(0);
}

bool TItemEffect::IsActive() const {
    // A held state whose boosts are all zero still counts as inactive.
    if (!state_) return false;
    for (const std::int32_t v : values_)
        if (v != 0) return true;
    return false;
}

std::uint32_t ColourWordFromFloats(float r, float g, float b, float a) {
    // Each channel is truncated and kept to its low eight bits.
    auto channel = [](float c) -> std::uint32_t {
        const float v = c * 255.0f;
        if (!(v > -1e18f && v < 1e18f)) return 0;  // not a number, or too far out to convert
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(v)) & 0xFFu;
    };
    // Example: r=1, g=0.5, b=0, a=1 gives 0xFFFF7F00.
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

void FreeItemMeanTable() { g_map.clear(); }
