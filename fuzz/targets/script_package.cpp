// Script packages (.qksc): an entry compiled and run by the script manager for a few ticks, as
// a scene starts and steps a script; what it calls of other entries is loaded the same way.
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptProgram.h"
#include "fuzz/FuzzSupport.h"
#include "tools/ScriptCompiler.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    const char* source = R"([main]
$count = 0
#total = 0x10
WHILE $count < 3
  CALL @@SendMsg "Text" 0 "\x82\xB1\x82\xF1"
  $count = $count + 1
  #total = #total * 2 - ($count % 2) << 1
END
SWITCH $count
CASE 3
  $_r = 1
ELSE
  $_r = 2
END
REPEAT
  $count = $count - 1
UNTIL $count <= 0
IF $_ == 7 && !($count != 0) || ~$count
  GOTO :done
ELIF $count > 9
  RETURN 1
END
CALL @f.qksc/sub 5 -3 "text"
CALL @@Random 10
CALL @@Wait 2
:done
RETURN $count * 2
[sub]
$_ = $0 + $1
RETURN $2
)";
    std::vector<kvtools::ScriptEntry> entries;
    std::vector<std::string> errors;
    if (!kvtools::CompileScriptSource(source, "seed", entries, errors)) return {};
    return {kvtools::BuildScriptPackage(entries)};
}

void kvfuzz::Init() { TScriptProgram::SetFolder(Scratch() + "/"); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    Put("f.qksc", data, size);
    TScriptManager::CreateInstance();
    TScriptManager::GetInstance()->StartScript("f.qksc/main");
    for (int tick = 0; tick < 4; ++tick) {
        const int result = TScriptManager::GetInstance()->Step();
        if (result == TScriptManager::kFinished || result == TScriptManager::kAbandoned) break;
    }
    TScriptManager::DeleteInstance();
}
