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
    }
    LuaConfig lua;
    SagaEventSystem events;
    LuaRuleSystem rules;
};

// The save file each input is written to, gone when the input is done: libFuzzer ends a run that
// finds something with _Exit, where no handler at the process's exit would run.
class ChunkFile {
public:
    ChunkFile()
    {
        const char* folder = std::getenv("TMPDIR");
        m_path = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") + "/sagachunkfuzzXXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            m_path.clear();
        else
            close(fd);
    }
    ~ChunkFile()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    ChunkFile(const ChunkFile&) = delete;
    ChunkFile& operator=(const ChunkFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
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
    std::string bytes = "[HEADER_Token]:" + std::string(SaveGameDataInfo::kSize, '\0');
    bytes += std::string(kChunks[which][0]) + ":" + kChunks[which][1] + ":";
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    bytes += std::string(kChunks[which][0]) + ":";
    const ChunkFile file;
    if (file.path().empty())
        return 0;
    FILE* out = std::fopen(file.path().c_str(), "wb");
    if (out == nullptr)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written)
        return 0;
    SaveGameData load(file.path().c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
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
