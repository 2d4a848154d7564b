/*
 * Shared helpers for the fuzz targets. Start runs once first: it sets up a headless host, silences
 * the engine's fault and log sinks, and then calls the target's Init. The process has one scratch
 * folder, made on first use and deleted at exit; inputs are written into it as files, because the
 * readers take paths. StartDevice and StartSound start the drawing and sound devices on test
 * doubles at most once, and keep the doubles reachable through function-local pointers. AfterRun
 * empties the drawing double's recording after each input. Split and Join pack several files into
 * one input with a separator line.
 */
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Script/TScriptPackage.h"
#include "platform/d3d8_recording.h"
#include "platform/sound_testing.h"
#include "platform/testing.h"
#include "platform/win32_thread.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/FixedDeviceBuilder.h"
#include "tools/GameBuild.h"
#include "tools/MeshWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace kvfuzz {

namespace {

// Split and Join both use this separator, so a joined input splits back into its parts.
constexpr char kSeparator[] = "\n--kvfuzz--\n";

// The pointer stays null until StartSound sets it, and Mix does nothing while it is null.
platform::SoundByHand*& Hand() {
    static platform::SoundByHand* hand = nullptr;
    return hand;
}


// The device factory sets this pointer when the device is created, so AfterRun can reach the
// recording.
platform::RecordingDirect3D*& Direct3D() {
    static platform::RecordingDirect3D* direct3d = nullptr;
    return direct3d;
}

// The error code swallows any failure, because this runs at exit and has nowhere to report it.
void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(Scratch(), ignored);
}

}  // namespace

const std::string& Scratch() {
    // Kept to the very end: the exit handler that removes the folder still needs its name.
    static const std::string* path = [] {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used only when it is set and not empty; otherwise the folder goes under /tmp.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvfuzz.XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        auto* kept = new std::string(pattern);
        // The removal handler is registered only after mkdtemp has succeeded, so it always has a
        // real folder to delete.
        std::atexit(RemoveScratch);
        return kept;
    }();
    return *path;
}

// Missing parent folders are created, so names may contain slashes. The file is truncated, so an
// input replaces whatever the last one left under the same name.
std::string Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = std::filesystem::path(Scratch()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

std::string Put(const std::string& name, const Bytes& bytes) { return Put(name, bytes.data(), bytes.size()); }

// A missing folder sets the error code and ends the iteration, giving an empty result instead of
// an exception. Sorting the paths keeps the seed order the same whatever order the filesystem
// lists them in.
std::vector<Bytes> FilesBelow(const std::string& folder, const std::string& extension) {
    std::vector<std::string> paths;
    std::error_code missing;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, missing))
        if (e.is_regular_file() && e.path().extension() == extension) paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<Bytes> files;
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string SampleGame(const std::string& kind) {
    // A copy of content/ holding only that kind (its sources are small texts), so that nothing
    // else is built.
    const std::string content = Scratch() + "/content-" + kind;
    const std::string game = Scratch() + "/sample-" + kind;
    std::filesystem::create_directories(content);
    std::error_code ignored;
    // skip_existing makes a later call for the same kind keep the earlier copy, but the build
    // below runs again each time. Build errors are printed and are not fatal.
    std::filesystem::copy(std::string(KV_SOURCE_DIR) + "/content/" + kind, content + "/" + kind,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ignored);
    const auto result = kvtools::BuildGameFolder(content, game, "fuzz");
    for (const auto& e : result.errors) std::fprintf(stderr, "sample game: %s\n", e.c_str());
    return game;
}

void Start() {
    // Unlike the benchmarks, these settings overwrite any value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // What readers note about bad data is expected here by the thousand.
    SetDebugLogSink([](const std::string&) {});
    SetTableFaultSink([](const std::string&) {});
    SetScriptFaultSink([](const std::string&) {});
    platform::SetMessageBoxSink([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    // Pointing the module path into the scratch folder is what sends the error log there, as the
    // header says.
    platform::SetModuleFileName(Scratch() + "/kestrovan");
    // The target's Init runs last, after the sinks are silenced, so whatever it reports is
    // swallowed too.
    Init();
}

void StartDevice() {
    static bool started = false;
    if (started) return;
    // The flag is set before the device starts; a failed start aborts the process, so nothing ever
    // sees a half-started device.
    started = true;
    platform::SetDirect3DFactory([](UINT) { return Direct3D() = new platform::RecordingDirect3D; });
    // The device start probes the processor clock over a second of sleep: time stands still.
    static platform::FakeClock clock;
    if (!TD3D8::GetInstance()->Init(TCountedPtr<TD3DDeviceBuilder>(new kvtools::FixedDeviceBuilder(nullptr, 640, 480)),
                                    D3D_SDK_VERSION, "", "InitLog.txt"))
        std::abort();
    TTexture8::SetFolder(Scratch() + "/");
    TMesh8::SetMeshPath(Scratch() + "/");
    // A 4 x 4 opaque image with red = x * 60 and blue = y * 60. For example, pixel (3, 2) is
    // 0xFFB40078.
    const auto image = kvtools::GenerateImage(4, 4, [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (x * 60u) << 16 | (y * 60u);
    });
    Put("t.ptx", kvtools::BuildPtx({{"a", kvtools::MakePtxEntry(image, 1)}}));
}

void AfterRun() {
    // The recording device keeps every call; an input's calls go with the input, so that the
    // leak check sees no growth from one input to the next.
    if (Direct3D() && Direct3D()->device) {
        // shrink_to_fit releases the capacity as well as the calls, so memory returns to where it
        // was before the input.
        Direct3D()->device->calls.clear();
        Direct3D()->device->calls.shrink_to_fit();
    }
}

std::vector<Bytes> MeshSeeds() {
    TMeshFileData box = kvtools::MakeBox("box", 1, 2, 3, {}, "t.ptx/a");
    box.materials.push_back(kvtools::MakeMaterial("glowORDER3", 1, 0.5f, 0, 0.5f, "", 0.25f));
    // The box gets a second material, and every even-numbered face is switched to it, so the seed
    // covers a mesh with several materials.
    for (std::size_t f = 0; f < box.faceMaterials.size(); f += 2) box.faceMaterials[f] = 1;
    TMeshFileData moving = kvtools::MakeBox("moving", 1, 1, 1);
    std::vector<kvtools::MeshVertex> key;
    for (std::uint32_t i = 0; i < moving.vertexCount; ++i) {
        kvtools::MeshVertex v = kvtools::GetVertex(moving, 0, i);
        // The key frame raises every vertex by 1 in y.
        v.y += 1;
        key.push_back(v);
    }
    kvtools::AddKey(moving, key);
    moving.animations.push_back({"rise", {0, 1}, {0.5f, 0.5f}});
    return {kvtools::BuildMesh(box), kvtools::BuildMesh(moving)};
}

void StartSound() {
    // The pointer doubles as the started flag, so later calls return at once.
    if (Hand()) return;
    Hand() = new platform::SoundByHand;  // kept to the end: the device lives as long
    TDSound8* sound = TDSound8::GetInstance();
    sound->SetPseFolder(Scratch() + "/");
    sound->SetOggFolder(Scratch() + "/");
    sound->Init(nullptr);
}

void Mix(std::uint32_t frames) {
    // Waiting first lets refills already asked for finish before the first chunk is mixed.
    platform::WaitThreadsIdle();
    while (frames > 0 && Hand()) {
        // Frames are mixed in chunks of at most 4096; for example, 10000 frames run as 4096, 4096
        // and 1808.
        const std::uint32_t n = std::min<std::uint32_t>(frames, 4096);
        Hand()->Advance(n);
        frames -= n;
        platform::WaitThreadsIdle();
    }
}

std::vector<Bytes> Split(const std::uint8_t* data, std::size_t size, std::size_t parts) {
    std::vector<Bytes> out;
    const std::size_t sep = std::strlen(kSeparator);
    std::size_t start = 0;
    while (out.size() + 1 < parts) {
        const auto* end = data + size;
        const auto* at = std::search(data + start, end, kSeparator, kSeparator + sep);
        if (at == end) break;
        out.emplace_back(data + start, at);
        start = static_cast<std::size_t>(at - data) + sep;
    }
    out.emplace_back(data + start, data + size);
    while (out.size() < parts) out.emplace_back();
    return out;
}

Bytes Join(const std::vector<Bytes>& parts) {
    Bytes out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator goes only between parts. Splitting the result with the same count gives
        // the parts back unless a part itself contains the separator.
        if (i) out.insert(out.end(), kSeparator, kSeparator + std::strlen(kSeparator));
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

}  // namespace kvfuzz
