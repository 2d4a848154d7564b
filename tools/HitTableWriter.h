// Writes the hit table (basic.bht): the table header with one column per field of a hit
// definition, then the 76-byte records as they are stored, unscrambled.
#pragma once

#include <cstdint>
#include <vector>

#include "MainCode/Field/THitTable.h"

namespace kvtools {

std::vector<std::uint8_t> BuildHitTable(const std::vector<THitDef>& defs, std::uint8_t headerFlag = 1);

}  // namespace kvtools
