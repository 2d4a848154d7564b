// The game's process-wide data settings as a test found them: the data folders, the three caps,
// the table maps and the game-state object. A fixture that holds one changes them freely; they
// are back as they were (the maps empty, no game-state object) when it goes, so the next test
// of the same program does not inherit them.
#pragma once

#include <cstdint>
#include <string>

namespace kvtest {

class GameGlobals {
public:
    GameGlobals();
    ~GameGlobals();
    GameGlobals(const GameGlobals&) = delete;
    GameGlobals& operator=(const GameGlobals&) = delete;

private:
    std::string tableFolder_;
    std::string saveFolder_;
    std::uint32_t chapter_;
    std::uint32_t levelCap_;
    std::uint32_t goldCap_;
};

}  // namespace kvtest
