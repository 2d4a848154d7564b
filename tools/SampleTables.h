// The tables of the sample game: two party members, a few items, weapons, accessories, skills,
// one save point and one enemy, enough for the game to start and play without the original
// data.
#pragma once

#include <string>

namespace kvtools {

// Writes every table into the game folder's table folder ("data/tbl06/"), creating the
// folders; false with a message when a file cannot be written.
bool WriteSampleTables(const std::string& gameFolder, std::string& error);

}  // namespace kvtools
