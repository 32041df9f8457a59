// libFuzzer target: the mission-script host's chunk readers (the rules, the play list of the
// scripted events and the script's saved globals) over any payload. The first byte picks the
// reader; the rest is that member's bytes inside its chunk. Nothing may be read past the chunk,
// and the saved globals run where they reach nothing, for a bounded time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/SagaEventSystem.h"
#include "VRK3/Public/Emu/Win/VRK.WinDef.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }

namespace {

struct World {
    World() : lua("fuzz")
    {
        dbSilentErrors(true);
        lua.RunString("Events = { A = { {{'a = 1', 'b'}}, {{'c = 2', ''}} }, B = { {{'d = 3', ''}} } }", false);
        events.Initialize(&lua);
        rules.Init(&lua);
        Saga::Startup();
        char name[] = "/tmp/sagachunkfuzzXXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        path = name;
    }
    LuaConfig lua;
    SagaEventSystem events;
    LuaRuleSystem rules;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = new World;
    if (size < 1 || size > (1u << 16))
        return 0;
    const uint8_t which = data[0] % 3;
    static const char* const kChunks[3][2] = {
        {"LuaRuleSystem", "m_pimpl"}, {"SagaEventSystem", "m_playList"}, {"Saga", "m_state"}};
    std::string bytes = "[HEADER_Token]:" + std::string(84, '\0');
    bytes += std::string(kChunks[which][0]) + ":" + kChunks[which][1] + ":";
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    bytes += std::string(kChunks[which][0]) + ":";
    FILE* out = std::fopen(world->path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    SaveGameData load(world->path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
    switch (which) {
    case 0:
        world->rules.restore(&load);
        world->rules.RunRules(0.05f);
        world->rules.Shutdown();
        world->rules.Init(&world->lua);
        break;
    case 1:
        world->events.restore(&load);
        world->events.Update();
        while (!world->events.playList().empty())
            world->events.StopEvent(world->events.playList().back()->getName().c_str());
        break;
    default:
        Saga::i()->restore(&load);
        SaveGameData::m_saveables.clear();
        break;
    }
    return 0;
}
