// INI files: read whole by the INI reader and looked up, and read as "input.ini" by the input,
// which turns its values into key and pad bindings.
#include "MainCode/TInput.h"
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/TUtility/TIni.h"
#include "tools/GameFiles.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    std::vector<Bytes> seeds;
    for (const std::string& text : {kvtools::DefaultSettingIni(), kvtools::DefaultInputIni(),
                                    std::string("[Keyboard]\nUP=NUMPAD8\nA=Z ; a comment\n[GamePad]\nA=BUTTON3\nB=X+\n")})
        seeds.emplace_back(text.begin(), text.end());
    return seeds;
}

void kvfuzz::Init() {}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    const std::string path = Put("input.ini", data, size);
    try {
        TIni ini(path, 4096, 4096, 1024);
        if (ini.Load()) {
            std::string text;
            std::int32_t number = 0;
            ini.GetString("CurrentSetting", "ScreenMode", text);
            ini.GetInt("CurrentSetting", "ScreenWidth", &number);
            ini.HasKey("Keyboard", "UP");
        }
        TInput input(path, 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs);
    } catch (const my_error&) {
        // A name listed twice is an error the reader raises by design.
    }
}
