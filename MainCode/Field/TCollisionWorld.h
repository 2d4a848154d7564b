// The collision of one field scene: the registers of the characters on the map by object id
// (bodies, and the fighters among them) and the per-tick passes that push bodies apart. The
// world points at the characters, never owns them.
#pragma once

#include <cstdint>
#include <map>

class TCharacter;
class TFighter;

class TCollisionWorld {
public:
    TCollisionWorld() = default;
    virtual ~TCollisionWorld();
    TCollisionWorld(const TCollisionWorld&) = delete;
    TCollisionWorld& operator=(const TCollisionWorld&) = delete;

    // An entry with the same id is overwritten.
    void AddBody(TCharacter* body);
    // Called by the fighter's attach after the body's; a fighter is in both registers.
    template <class Fighter = TFighter>
    void AddFighter(Fighter* fighter) {
        fighters_[static_cast<std::uint32_t>(fighter->GetObjectId())] = fighter;
    }
    // Leaves both registers; an unknown id is ignored.
    void RemoveBody(int objectId);
    // Empties both registers.
    void Clear();

    // Overlapping bodies are moved apart along the line of their sphere centres, and each
    // body counts the others within 4 units.
    void PushApart();

    // Ids compare unsigned, so the walks run in that order.
    const std::map<std::uint32_t, TCharacter*>& GetBodies() const { return bodies_; }
    const std::map<std::uint32_t, TFighter*>& GetFighters() const { return fighters_; }

private:
    std::map<std::uint32_t, TCharacter*> bodies_;
    std::map<std::uint32_t, TFighter*> fighters_;
};
