// The kit's levels held in memory.
#include "tests/Support/Sim/SimKitLevels.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace SimKit {

namespace {

// Gives the kit level's script its two native functions, through which a test can make the load
// fail and see which chunk ran.
class KitLevelLibrary : public LuaLibrary {
public:
    // Registers the object's own address, so it must outlive any use of the library; kitLevel
    // holds it as a static.
    KitLevelLibrary() { LuaLibMan::AddLibrary("lualoadlevel", this); }
    bool Register(LuaConfig& state) override
    {
        state.RegisterCFunc("KitLevelLoads", [](lua_State* L) {
            // The default answer is true. On a scripted false the load is recorded here, since the
            // error stops the script before either chunk is defined.
            if (!StandIn::answer("LevelManager::LoadLevel", true)) {
                StandIn::record("LevelManager::LoadLevel");
                lua_error(L, "the kit level fails to load");
            }
            return 0;
        });
        state.RegisterCFunc("KitLevelChunk", [](lua_State* L) {
            const uint32_t deterministic = static_cast<uint32_t>(lua_tonumber(L, 1));
            StandIn::record(deterministic != 0 ? "LevelManager::LoadLevel:Determ" : "LevelManager::LoadLevel", deterministic);
            return 0;
        });
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        state.ClearFunction("KitLevelLoads");
        state.ClearFunction("KitLevelChunk");
    }
};

}  // namespace

// Only the pointer to the bytes is handed on, so the caller's vector must outlive the level.
LevelDesc levelInMemory(const char* name, const char* path, int maxPlayers, const std::vector<char>* bytes)
{
    LevelDesc level;
    level.name = name;
    level.path = path;
    level.maxPlayers = maxPlayers;
    level.cachedBytes = bytes;
    return level;
}

LevelDesc kitLevel(int maxPlayers)
{
    // Built on the first call, so repeated calls register the library once.
    static KitLevelLibrary library;
    // The script's maxPlayers stays 8 whatever the argument: kitLevel(2) puts 2 in the description
    // alone.
    static const std::string kScript = "maxPlayers = 8\nKitLevelLoads()\n"
                                       "function NonDetermChunk() KitLevelChunk(0) end\n"
                                       "function DetermChunk() KitLevelChunk(1) end\n";
    static const std::vector<char> kBytes(kScript.begin(), kScript.end());
    LevelDesc level = levelInMemory("Kit Level", "kit:kit.level", maxPlayers, &kBytes);
    return level;
}

}  // namespace SimKit
