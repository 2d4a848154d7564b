// Map packs (.qkms): a map entry read by the map reader, as a map change reads it before the
// scene is built from it.
#include "MainCode/Field/TMapData.h"
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TCommon/my_error.h"
#include "tools/MapPackWriter.h"
#include "tools/PackWriter.h"

// Builds one pack with two map entries that use different camera setups and record kinds. Between
// them they cover the sections the writer can emit.
std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    using kvtools::MapWriter;
    const D3DXVECTOR3 o(0, 0, 0), x(1, 0, 0), z(0, 0, 1);
    kvtools::MapPiece piece;
    piece.mesh = "map06/floor.msh";
    piece.preset = 2;
    piece.mirror = 1;
    kvtools::MapExit exit;
    // The exit points at entry "b" of this same pack, the town below.
    exit.destination = "m.qkms/b";
    // The field map uses a follow camera and carries spawn points, an item, a save point, an event
    // spot, an exit and a map name.
    const auto battle = MapWriter()
                            .Header(1, "field", "草原", "field.ogg", 10, 10, 20, 20)
                            .Projection(1, 500, 45)
                            .Fog(50, 400, 0xFF8090A0)
                            .Sky("sky01", 0.001f, 0, 2)
                            .Start(o, z, D3DXVECTOR3(0, 5, -10))
                            .FollowCamera(12, 4)
                            .MeshPiece(piece)
                            .EnemyLimits(8, 60)
                            .SpawnPoint(1, x, z, 600, 15)
                            .Item(3, 700, 2, x)
                            .SavePoint(33, o)
                            .EventSpot(x, 2, "06.qksc/Ev")
                            .ExitArea(o, x, z, exit)
                            .MapName("森")
                            .Build();
    // The town map has empty name and music strings and uses a path camera with one fixed and one
    // offset point, plus a villager.
    const auto town = MapWriter()
                          .Header(0, "town", "", "", 10, 10, 10, 10)
                          .Projection(1, 200, 60)
                          .PathCamera()
                          .FixedCameraPoint(o, D3DXVECTOR3(0, 3, -6), 5)
                          .OffsetCameraPoint(x, 0, 1, 8, 3, 4)
                          .Villager("06.qksc/V1")
                          .Build();
    // The entry names "a" and "b" must stay equal to the suffixes Run reads ("m.qkms/a",
    // "m.qkms/b"). Otherwise the seed's maps are never read.
    return {kvtools::BuildPack({{"a", battle}, {"b", town}})};
}

// Run writes "m.qkms" into Scratch(), so this is where the map reader must look for the pack.
void kvfuzz::Init() { TMapData::SetFolder(Scratch() + "/"); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    Put("m.qkms", data, size);
    // The try is inside the loop, so entry "b" is still read when entry "a" throws.
    for (const char* entry : {"m.qkms/a", "m.qkms/b"}) {
        try {
            // The three other arguments are null, so only the reading of the entry is exercised.
            TMapData map(entry, nullptr, nullptr, nullptr);
            // Reads back the decoded name, so a name left half-read by a short entry is touched.
            map.GetMapName();
        } catch (const my_error&) {
        }
    }
}
