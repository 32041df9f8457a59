// libFuzzer target: effect files over any text. The input is run as an effect file; when it reads,
// a type of its style takes its properties and, entered in the manager, one object of it lives a
// second in tenths (sprays emit, rings age and spawn, combos and conditionals start their
// children). It may fail in any way, but must not crash. Inputs with Lua's loops or functions are
// skipped: the reader is the target, not the virtual machine (LuaFuzz covers that), and a loop
// without end would be taken for a hang.
#include <cstdint>
#include <cstring>
#include <string>

#include "Source/Render/FxGL/FXLoad.h"
#include "Source/Render/FxGL/FXManager.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = (dbSilentErrors(true), true);
    (void)silenced;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* word : {"while", "repeat", "for", "function", "dostring", "dofile", "call"})
        if (text.find(word) != std::string::npos)
            return 0;
    FXManager::Style style = FXManager::STYLE_None;
    FXPropertyPairs properties;
    if (!FXLoadText(text.data(), text.size(), "fuzz", style, properties))
        return 0;
    FXManager::Type* type = FXCreateType(style, "fuzz");
    if (type == nullptr)
        return 0;
    for (const auto& pair : properties)
        type->PropertySet(pair.first.c_str(), pair.second);
    FXManager* manager = FXManager::Instance();
    manager->TypeAdd(type);
    type->GetMaximumDuration();
    const FXManager::Handle h = manager->ObjectCreate("fuzz", nullptr, 2);
    for (int step = 0; step < 10 && !manager->ObjectIsDead(h); ++step)
        manager->Update(0, 0.1f);
    manager->TypeDestroyAll();
    return 0;
}
