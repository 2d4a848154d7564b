// The hit table (basic.bht) through its loader, then lookups of what it holds and of an id it
// lacks.
#include <fstream>
#include <iterator>

#include "MainCode/Field/THitTable.h"
#include "fuzz/FuzzSupport.h"
#include "tools/HitTableWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds;
    std::ifstream in(SampleGame("hits") + "/data/chrdata06/basic.bht", std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    THitDef def;
    def.id = 7;
    def.volumeKind = 2;
    seeds.push_back(kvtools::BuildHitTable({def, def}, 0));
    return seeds;
}

void kvfuzz::Init() { THitTable::SetFolder(Scratch() + "/"); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    Put("basic.bht", data, size);
    THitTable::Load("basic.bht");
    (void)GetHitDef(7)->radius;
    (void)GetHitDef(123456)->volumeKind;
    THitTable::Clear();
}
