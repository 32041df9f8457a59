// libFuzzer target: the state-block language over any bytes as a .st file, loaded once as a
// simple block and once as a compound block (inverse blocks built), with the scanner run alone
// too. It must end and never crash; reports and stray bytes are silenced.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateParser.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        dbSilentErrors(true);
        std::freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)ready;
    if (size > (1u << 18))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string stray;
    stateScan(text, &stray);

    g_searchBlockName = "b";
    g_loadCompound = false;
    g_loadBlock.reset();
    parseStateText(text, "fuzz.st");
    if (g_loadBlock != nullptr)
        g_loadBlock->execute();
    g_loadBlock.reset();

    g_searchBlockName = "c";
    g_loadCompound = true;
    g_loadCompBlock = nullptr;
    parseStateText(text, "fuzz.st");
    std::unique_ptr<CompoundStateBlock> compound(g_loadCompBlock);
    g_loadCompBlock = nullptr;
    g_loadCompound = false;
    g_searchBlockName = nullptr;
    stateParserShutdown();
    return 0;
}
