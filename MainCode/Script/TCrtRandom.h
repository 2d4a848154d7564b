// The C runtime's random generator as the scripts' "@@Random" knows it: a linear congruential
// generator over a 32-bit state, 1 until seeded, yielding 0 to 32767. One state per process,
// separate from the game's own generator.
#pragma once

#include <cstdint>

class TCrtRandom {
public:
    static void Seed(std::uint32_t seed);
    static int Next();
};
