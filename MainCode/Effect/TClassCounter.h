// A running count kept once per class, the class being the tag: how many of their pieces the
// textured effect classes have built so far (the texture cells follow it).
#pragma once

#include <cstdint>

template <class Owner>
class TClassCounter {
public:
    static std::uint32_t& Count() {
        static std::uint32_t count = 0;
        return count;
    }
};
