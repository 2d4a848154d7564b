// The game-wide random generator: MT19937 with its reference seeding and drawing, one state for
// the whole program. Every caller shares the state, so the order of draws decides the results.
// It is all inline so that the game data (which draws once per save) and every later area can
// use it whatever the order of the libraries.
#pragma once

#include <array>
#include <cstdint>

class TRandom {
public:
    static constexpr int kWords = 624;

    static void Seed(std::uint32_t seed) {
        State& s = Get();
        s.words[0] = seed;
        for (int i = 1; i < kWords; ++i)
            s.words[i] = 1812433253u * (s.words[i - 1] ^ (s.words[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
        s.index = kWords;
    }

    static std::uint32_t Next() {
        State& s = Get();
        if (s.index >= kWords) {
            if (s.index == kNeverSeeded) Seed(5489u);
            Twist(s);
        }
        std::uint32_t y = s.words[s.index++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    // The same draw shifted right by one bit: a value below 2^31.
    static std::uint32_t Next31() { return Next() >> 1; }

    // The shapes scattering takes from draws. Spread: a draw's low seven bits as -64 to 63,
    // times the scale. Sign: its lowest bit as +1 or -1.
    static float Spread(std::uint32_t r, float scale) { return static_cast<float>(static_cast<int>(r & 127) - 64) * scale; }
    static float Sign(std::uint32_t r) { return (r & 1) ? 1.0f : -1.0f; }
    // A fresh draw as an offset of -64 to 63 steps of 1 / divisor (divided, not scaled).
    static float JitterStep(float divisor) {
        return static_cast<float>(static_cast<int>(Next31() & 127) - 64) / divisor;
    }

    struct State {
        std::array<std::uint32_t, kWords> words{};
        int index = kWords + 1;  // never seeded
    };
    // The whole generator, to be put back as it was (replays and tests that seed it).
    static State Save() { return Get(); }
    static void Restore(const State& state) { Get() = state; }

private:
    static constexpr int kNeverSeeded = kWords + 1;

    static State& Get() {
        static State state;
        return state;
    }

    static void Twist(State& s) {
        constexpr int kShift = 397;
        const auto mix = [](std::uint32_t upper, std::uint32_t lower) {
            const std::uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
            return (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        };
        for (int i = 0; i < kWords; ++i)
            s.words[i] = s.words[(i + kShift) % kWords] ^ mix(s.words[i], s.words[(i + 1) % kWords]);
        s.index = 0;
    }
};
