// Ogg Vorbis music through the streaming sound: the body, and an intro when the input holds
// two parts, decoded by the stream's own thread while it plays looped and then not looped.
#include <cstdio>

#include "fuzz/FuzzSupport.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "tools/OggWriter.h"

namespace {

kvfuzz::Bytes Tone(int channels, long rate, std::size_t frames) {
    kvtools::OggMusic music;
    music.channels = channels;
    music.rate = rate;
    music.samples = kvtools::SineTone(channels, rate, frames, 440.0, 6000.0);
    kvfuzz::Bytes out;
    kvtools::EncodeOggVorbis(music, out);
    return out;
}

}  // namespace

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds;
    seeds.push_back(Tone(2, 44100, 3000));
    seeds.push_back(Tone(1, 22050, 2000));
    seeds.push_back(Join({Tone(2, 44100, 1500), Tone(2, 44100, 2500)}));  // body, intro
    seeds.push_back(Join({Tone(2, 44100, 1500), Tone(1, 44100, 500)}));   // an intro of another format
    for (const Bytes& piece : FilesBelow(SampleGame("music") + "/data/bgm06", ".ogg")) seeds.push_back(piece);
    return seeds;
}

void kvfuzz::Init() { StartSound(); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::vector<Bytes> parts = Split(data, size, 2);
    Put("m.ogg", parts[0]);
    const std::string intro = Scratch() + "/_m.ogg";
    if (parts[1].empty())
        std::remove(intro.c_str());
    else
        Put("_m.ogg", parts[1]);
    TCountedPtr<TSound8> music = TDSound8::GetInstance()->CreateSound("m.ogg", 2);
    if (!music) return;
    music->GetLength();
    music->SetLoop(true);
    music->Play();
    Mix(40000);
    music->SetLoop(false);
    Mix(70000);
    music->Rewind();
    music->Stop(true);
}
