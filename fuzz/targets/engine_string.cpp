// Engine file strings (a 32-bit count with the terminating zero, then the bytes), read one
// after another to the end of the file as every data file's names are read.
#include "fuzz/FuzzSupport.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "tools/BinaryWriter.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    kvtools::BinaryWriter out;
    out.EngineString("Scene");
    out.EngineString("");
    out.EngineString("オルロ");
    return {out.Data()};
}

void kvfuzz::Init() {}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("strings.bin", data, size);
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) return;
    std::string text;
    for (int i = 0; i < 64 && file.ReadString(text); ++i) {
    }
}
