// The shadow library: one function that sets the level's shadow colour (LuaShadow_colour.cpp).
#include "Source/Saga/Graphics/LuaShadow.h"

#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

// Holds no data of its own; the state passed to each call is where the binding goes.
class LuaShadowLib : public LuaLibrary {
public:
    bool Register(LuaConfig& state) override
    {
        // The script name is written out as a literal, so renaming the C++ function would not
        // change what scripts call.
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "setLevelShadowColour", "setLevelShadowColour(r, g, b, a)",
                                                   &LuaShadow::setLevelShadowColour));
        return true;
    }
    void DeRegister(LuaConfig& state) override { ClearLuaBindingObj(state); }
};

}  // namespace

namespace LuaShadow {

// Adds nothing when the name is taken. The static object lasts until the program ends, as the
// manager keeps its address.
void EnsureRegistered()
{
    static LuaShadowLib library;
    if (LuaLibMan::GetLibrary("luashadow") == nullptr)
        LuaLibMan::AddLibrary("luashadow", &library);
}

}  // namespace LuaShadow
