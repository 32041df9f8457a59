// The sound library object "luasound": its four music-type constants, then this edition's names
// (LuaSound_names.cpp); it joins the library manager by name.
#include "Source/Saga/Graphics/LuaSound.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

class LuaSoundLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        const struct {
            const char* name;
            int type;
        } types[] = {{"MUS_Ambient", 0}, {"MUS_Staging", 1}, {"MUS_Battle", 2}, {"MUS_Stinger", 3}};
        for (const auto& t : types)
            state.SetNumber(t.name, t.type);
        LuaScene::BindSoundNames(*this, state);
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

}  // namespace

namespace LuaScene {

void EnsureSoundRegistered()
{
    static LuaSoundLib library;
    if (LuaLibMan::GetLibrary(LUALIB_SOUND) == nullptr)
        LuaLibMan::AddLibrary(LUALIB_SOUND, &library);
}

}  // namespace LuaScene
