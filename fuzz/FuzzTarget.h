// What one fuzz target is: a file under fuzz/targets/ that defines these three functions for
// one reader of untrusted bytes. The build makes it a libFuzzer program (fuzz_NAME, with
// -DKV_FUZZ=ON under clang) and, in the ordinary build, a replay program (replay_NAME) that CTest
// runs over the seeds and the kept findings of fuzz/regressions/NAME/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvfuzz {

using Bytes = std::vector<std::uint8_t>;

// Inputs the reader accepts, made by our own writers: the fuzzer starts from them.
std::vector<Bytes> Seeds();
// Once per process, before the first input: folders, devices, whatever the reader needs.
void Init();
// Feeds one input to the reader through the game's own code path. Errors the reader reports
// in its documented way (a false result, a my_error) are fine; a crash, a hang, a leak or an
// allocation the input cannot justify is a finding.
void Run(const std::uint8_t* data, std::size_t size);

}  // namespace kvfuzz
