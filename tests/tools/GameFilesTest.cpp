/*
 * Checks the default game files the tools write, reading each back with the game's own ini and
 * input readers. The input file has to name every binding the built-in tables hold. The settings
 * file has to ask for a 640 by 480 window and carry its expected keys. Writing the files into a
 * folder keeps an input file already there and adds the settings file. Each test works in its own
 * temporary folder.
 */
#include "tools/GameFiles.h"

#include <gtest/gtest.h>

#include "MainCode/TInput.h"
#include "platform/input_testing.h"
#include "pro_common/code/TUtility/TIni.h"
#include "support/TestSupport.h"

namespace {

TEST(GameFiles, InputIniSpellsOutTheBuiltInBindings) {
    platform::FakeInput fake;
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "input.ini", kvtools::DefaultInputIni());
    TIni ini(dir / "input.ini", 4096, 4096, 1024);
    // If Load fails, the default text is not even readable as an ini, and the lookups below would
    // mean nothing.
    ASSERT_TRUE(ini.Load());
    // Every binding is named in the file, and each name reads back as the default.
    const std::int32_t noDefaults[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // With -1 in every default slot, any binding fromFile ends up holding can only have come from
    // the file.
    TInput fromFile(dir / "input.ini", 10, noDefaults, noDefaults);
    // The folder holds no none.ini, so this reader takes all its bindings from the built-in key
    // and pad tables.
    TInput builtIn(dir / "none.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs);
    for (int i = 0; i < 32; ++i) {
        // A null test means the file named nothing for this binding; ASSERT stops at the first
        // such index.
        ASSERT_NE(fromFile.GetBinding(i).test, nullptr) << i;
        EXPECT_EQ(fromFile.GetBinding(i).test, builtIn.GetBinding(i).test) << i;
        EXPECT_EQ(fromFile.GetBinding(i).parameter, builtIn.GetBinding(i).parameter) << i;
    }
}

TEST(GameFiles, SettingIniAsksForA640By480Window) {
    kvtest::TempDir dir;
    kvtest::WriteText(dir / "setting.ini", kvtools::DefaultSettingIni());
    TIni ini(dir / "setting.ini", 4096, 4096, 1024);
    ASSERT_TRUE(ini.Load());
    std::int32_t w = 0, h = 0;
    EXPECT_TRUE(ini.GetInt("CurrentSetting", "ScreenWidth", &w));
    EXPECT_TRUE(ini.GetInt("CurrentSetting", "ScreenHeight", &h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    std::string mode;
    EXPECT_TRUE(ini.GetString("CurrentSetting", "ScreenMode", mode));
    EXPECT_EQ(mode, "window");
    // Only the presence of these keys is checked, not their values.
    for (const char* key : {"BitDepth", "MultiSample", "MinFilter", "MagFilter", "MipFilter", "View", "BackBufferCount",
                            "BackBufferCountLower"})
        EXPECT_TRUE(ini.HasKey("CurrentSetting", key)) << key;
    for (const char* key : {"BackBufferLockEnable", "VertexProcessingMode", "FpuPreserve", "MultiThreaded", "PureDevice"})
        EXPECT_TRUE(ini.HasKey("DeviceBehavior", key)) << key;
    EXPECT_TRUE(ini.HasKey("DepthStencilFormat", "Format00"));
}

TEST(GameFiles, WritingKeepsWhatIsThere) {
    kvtest::TempDir dir;
    // An input file with content of its own, in CRLF lines, that WriteGameFiles has to leave byte
    // for byte.
    kvtest::WriteText(dir / "input.ini", "[Keyboard]\r\nA=SPACE\r\n");
    std::string error;
    ASSERT_TRUE(kvtools::WriteGameFiles(dir.Path(), error)) << error;
    EXPECT_EQ(kvtest::ReadText(dir / "input.ini"), "[Keyboard]\r\nA=SPACE\r\n");
    EXPECT_EQ(kvtest::ReadText(dir / "setting.ini"), kvtools::DefaultSettingIni());
    // A target folder that does not exist makes the write fail instead of creating it.
    EXPECT_FALSE(kvtools::WriteGameFiles(dir / "missing/folder", error));
}

}  // namespace
