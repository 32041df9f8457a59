// The legacy animation script state: made at the start-up entry "MadState" with the names the
// types' animation scripts call bound into it (MadsSystem_bind.cpp), unbound last first and
// deleted at its end. The natives behind the names drive animators and effects, which the legacy
// render models do not keep yet: they take their arguments and answer the least values.
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MadState.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace MadsSystem {
// The bound names, kept by the binding (MadsSystem_bind.cpp).
std::vector<std::string>& ExportedNames();
}  // namespace MadsSystem

namespace {

std::unique_ptr<LuaConfig> s_madsLuaState;

}  // namespace

namespace MadsSystem {

bool Startup()
{
    s_madsLuaState = std::make_unique<LuaConfig>("");
    return BindToLua(*s_madsLuaState);
}

bool Shutdown()
{
    std::vector<std::string>& names = ExportedNames();
    if (s_madsLuaState != nullptr) {
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            s_madsLuaState->ClearFunction(it->c_str());
    }
    names.clear();
    s_madsLuaState.reset();
    ClearPairTables();
    return true;
}

LuaConfig* GetLuaState() { return s_madsLuaState.get(); }

}  // namespace MadsSystem
