/*
 * Produces the text of the two configuration files a game folder needs beside its data, and writes
 * whichever of them is missing. DefaultInputIni takes its bindings from TInput's default key and
 * pad tables, turning each code back into a name the game's reader accepts. WriteGameFiles builds
 * both texts and never overwrites a file that is already there.
 */
#include "tools/GameFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "MainCode/TInput.h"

namespace kvtools {

namespace {

// The name "input.ini" gives a key code; the built-in keys are all among these.
std::string KeyName(std::int32_t code) {
    // Each candidate name is passed through TInput::KeyCodeFromName, so a written name is always
    // one the game parses back to the same code. A code that matches no candidate gives an empty
    // string, which becomes an empty value.
    std::vector<std::string> candidates = {"UP", "DOWN", "LEFT", "RIGHT", "ENTER", "SPACE", "SHIFT", "CTRL", "ALT"};
    for (char c = 'A'; c <= 'Z'; ++c) candidates.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) candidates.emplace_back(1, c);
    for (const auto& name : candidates)
        if (TInput::KeyCodeFromName(name) == code) return name;
    return std::string();
}

// Ten characters the reader skips, then the number: 1-4 the stick, 5-36 the buttons.
std::string PadName(std::int32_t code) { return "PAD_INPUT_" + std::to_string(code - TInput::kStickUp + 1); }

}  // namespace

// Every line ends in CRLF, and the file is written byte for byte as given here.
std::string DefaultSettingIni() {
    return "[CurrentSetting]\r\n"
           "ScreenWidth=640\r\n"
           "ScreenHeight=480\r\n"
           "BitDepth=32\r\n"
           "ScreenMode=window\r\n"
           "MultiSample=no\r\n"
           "MinFilter=D3DTEXF_LINEAR\r\n"
           "MagFilter=D3DTEXF_LINEAR\r\n"
           "MipFilter=D3DTEXF_NONE\r\n"
           "View=100\r\n"
           "BackBufferCount=1\r\n"
           "BackBufferCountLower=1\r\n"
           "[DeviceBehavior]\r\n"
           "BackBufferLockEnable=no\r\n"
           "VertexProcessingMode=D3DCREATE_HARDWARE_VERTEXPROCESSING\r\n"
           "FpuPreserve=no\r\n"
           "MultiThreaded=no\r\n"
           "PureDevice=no\r\n"
           "[MultiSampleType]\r\n"
           "Type00=D3DMULTISAMPLE_2_SAMPLES\r\n"
           "[DepthStencilFormat]\r\n"
           "Format00=D3DFMT_D24S8\r\n"
           "Format01=D3DFMT_D16\r\n";
}

std::string DefaultInputIni() {
    // One line per button, in TInput's button order, as "Name=KEY".
    std::string text = "[Keyboard]\r\n";
    for (int i = 0; i < TInput::kButtonCount; ++i)
        text += std::string(TInput::kButtonNames[i]) + "=" + KeyName(TInput::kDefaultKeys[i]) + "\r\n";
    text += "[GamePad]\r\n";
    // PadName counts from kStickUp, so kStickUp gives PAD_INPUT_1 and the code after it gives
    // PAD_INPUT_2.
    for (int i = 0; i < TInput::kButtonCount; ++i)
        text += std::string(TInput::kButtonNames[i]) + "=" + PadName(TInput::kDefaultPadInputs[i]) + "\r\n";
    return text;
}

bool WriteGameFiles(const std::string& folder, std::string& error) {
    const std::pair<const char*, std::string> files[] = {{"setting.ini", DefaultSettingIni()},
                                                         {"input.ini", DefaultInputIni()}};
    for (const auto& [name, text] : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        // An existing file is skipped, so running this again keeps a player's edits; error is set
        // only when writing fails.
        if (std::filesystem::exists(path)) continue;
        // Binary mode keeps the CRLF line ends as they are, so no further conversion is applied to
        // the line ends on write.
        std::ofstream out(path, std::ios::binary);
        out << text;
        // The stream state after the write covers both a failed open and a failed write. The first
        // failure stops the loop, and any file written before it stays.
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace kvtools
