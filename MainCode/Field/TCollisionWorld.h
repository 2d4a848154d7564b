// The collision of one field scene: the map's collision mesh, the placed collision pieces,
// and the registers of the characters on the map by object id (bodies, and the fighters
// among them). Once per tick it lets attacks meet their targets, pushes bodies apart and
// settles every body on the ground and out of walls and ceilings. The world points at the
// characters, never owns them.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "MainCode/Field/TCollisionMesh.h"
#include "MainCode/Field/TCollisionPiece.h"

class TCharacter;
class TFighter;
class TMesh8;

class TCollisionWorld {
public:
    TCollisionWorld() = default;
    virtual ~TCollisionWorld();
    TCollisionWorld(const TCollisionWorld&) = delete;
    TCollisionWorld& operator=(const TCollisionWorld&) = delete;

    // Loads the map's collision mesh and files it in cells; the registers are emptied, the
    // pieces kept. A mesh that cannot be read throws my_error.
    void Build(const std::string& meshName, float cellWidth, float cellDepth);
    // A placed collision mesh, already in world coordinates.
    void AddMesh(const TMesh8& mesh);

    // An entry with the same id is overwritten.
    void AddBody(TCharacter* body);
    // Called by the fighter's attach after the body's; a fighter is in both registers.
    void AddFighter(TFighter* fighter);
    // Leaves both registers; an unknown id is ignored.
    void RemoveBody(int objectId);
    // Empties both registers; the mesh and the pieces stay.
    void Clear();

    // The player's live hit volumes test every fighter, then every fighter's test the
    // player (the party member is the player; a fighter skips itself). Enemies never test
    // each other.
    void NotifyFighters(TFighter* player);
    // Overlapping bodies are moved apart along the line of their sphere centres, and each
    // body counts the others within 4 units.
    void PushApart();
    // Every body against the map mesh, then against the pieces.
    void CollideGround();
    void CollideMeshes();
    // The ground under a point: the map mesh, then the pieces adding to it.
    void FindGround(const D3DXVECTOR3* point, bool* groundFound, float* groundHeight,
                    D3DXVECTOR3* groundNormal) const;

    // Ids compare unsigned, so the walks run in that order.
    const std::map<std::uint32_t, TCharacter*>& GetBodies() const { return bodies_; }
    const std::map<std::uint32_t, TFighter*>& GetFighters() const { return fighters_; }
    const TCollisionMesh& GetMesh() const { return mesh_; }
    const std::list<TCollisionPiece>& GetPieces() const { return pieces_; }

private:
    TCollisionMesh mesh_;
    std::list<TCollisionPiece> pieces_;
    std::map<std::uint32_t, TCharacter*> bodies_;
    std::map<std::uint32_t, TFighter*> fighters_;
};
