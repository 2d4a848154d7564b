// Helpers of the fuzz targets: a scratch folder the inputs are written into (readers take
// paths, as the game gives them), the engine's devices on their test doubles, and quiet sinks
// for what readers note about bad data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace kvfuzz {

// Headless host, quiet logs (the error log goes into the scratch folder), then the target's
// Init. Called once by the fuzzer's or the replayer's main.
void Start();

// After every input: drops what the test doubles recorded of it.
void AfterRun();

// The process's scratch folder, without a trailing slash; removed at exit.
const std::string& Scratch();
// Writes bytes to Scratch() + "/" + name (folders made as needed); returns the full path.
std::string Put(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string Put(const std::string& name, const Bytes& bytes);
// Every file below a folder, read whole, in name order (seeds written by a writer of whole
// folders).
std::vector<Bytes> FilesBelow(const std::string& folder, const std::string& extension);

// The sample game's files of one kind of content ("tables", "sounds", "music", ...), built from
// content/ by the game's builders into a folder of the scratch folder; returns that game folder.
std::string SampleGame(const std::string& kind);

// The drawing device on the recording double (640 x 480), started once, with the texture and
// mesh folders in the scratch folder and a texture pack "t.ptx" there holding entry "a".
void StartDevice();
// Meshes of our writers: a static box textured from "t.ptx/a" and an animated one of two keys.
std::vector<Bytes> MeshSeeds();
// The sound device on the hand-driven double with its folders in the scratch folder, started
// once; Mix plays frames of output, letting stream threads do the refills they are asked for.
void StartSound();
void Mix(std::uint32_t frames);

// The bytes split at the first occurrence of a separator line: inputs that need two files.
std::vector<Bytes> Split(const std::uint8_t* data, std::size_t size, std::size_t parts);
Bytes Join(const std::vector<Bytes>& parts);

}  // namespace kvfuzz
