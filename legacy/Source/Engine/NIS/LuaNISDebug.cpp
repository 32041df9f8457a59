// This edition's "luanisdebug": the display switches under the debug class's own names and the
// author's controls over the test cinematic that "luanis" names ("NISDebug").
#include "Source/Engine/NIS/LuaNIS.h"

#include "Source/Engine/NIS/NISDebug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// A constant expression, so it is ready before the start-up registration below uses it.
constexpr const char* kNISDebugLibraryName = "luanisdebug";

// Bind is given these free functions instead of NISDebug's own members, so the arguments that
// scripts pass are fixed here: an int bit and a bool.
void DebugEnable2D(int bit, bool on) { NISDebug::enable2D(bit, on); }
void DebugEnable3D(int bit, bool on) { NISDebug::enable3D(bit, on); }
void DebugPlay() { NISDebug::play(); }
void DebugPlayRelative() { NISDebug::playRelative(); }
void DebugRewind() { NISDebug::rewind(); }
void DebugRewindLots() { NISDebug::rewindLots(); }
void DebugCameraRelease() { NISDebug::cameraRelease(); }
void DebugPauseToggle() { NISDebug::pauseToggle(); }
void DebugShowInfo() { NISDebug::showInfo(); }

// The library joins the list when the program starts.
const bool s_debugLibraryListed = (LuaNISDebugLib::EnsureRegistered(), true);

}  // namespace

// The object is built on the first call, not in file order, so start-up code that runs early still
// gets a constructed library.
LuaNISDebugLib& LuaNISDebugLib::instance()
{
    static LuaNISDebugLib library;
    return library;
}

void LuaNISDebugLib::EnsureRegistered()
{
    // A second call finds the name listed and does nothing. The list is given the address of the
    // static instance, which must not be deleted.
    if (LuaLibMan::GetLibrary(kNISDebugLibraryName) == nullptr)
        LuaLibMan::AddLibrary(kNISDebugLibraryName, &instance());
}

bool LuaNISDebugLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Values for the bit argument: the V2D names go with enable2D, the V3D names with enable3D.
    // They are read from NISDebug's constants, so a changed value there reaches scripts without an
    // edit here.
    state.SetNumber("NISDebug::V2D_Followers", NISDebug::V2D_Followers);
    state.SetNumber("NISDebug::V2D_Leaders", NISDebug::V2D_Leaders);
    state.SetNumber("NISDebug::V2D_Cameras", NISDebug::V2D_Cameras);
    state.SetNumber("NISDebug::V2D_Paths", NISDebug::V2D_Paths);
    state.SetNumber("NISDebug::V2D_MotionNode", NISDebug::V2D_MotionNode);
    state.SetNumber("NISDebug::V3D_Paths", NISDebug::V3D_Paths);
    state.SetNumber("NISDebug::V3D_Leaders", NISDebug::V3D_Leaders);
    state.SetNumber("NISDebug::V3D_Cameras", NISDebug::V3D_Cameras);
    StoreLuaBindingObj(state, Bind(&state, "NISDebug::enable2D", "NISDebug::enable2D(bit, on)", &DebugEnable2D));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug::enable3D", "NISDebug::enable3D(bit, on)", &DebugEnable3D));
    // From here on the script names join with an underscore, unlike the two switches above:
    // NISDebug_Play, but NISDebug::enable2D.
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_Play", "NISDebug_Play()", &DebugPlay));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_PlayRelative", "NISDebug_PlayRelative()", &DebugPlayRelative));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_Rewind", "NISDebug_Rewind()", &DebugRewind));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_RewindLots", "NISDebug_RewindLots()", &DebugRewindLots));
    StoreLuaBindingObj(state,
                       Bind(&state, "NISDebug_CameraRelease", "NISDebug_CameraRelease()", &DebugCameraRelease));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_PauseToggle", "NISDebug_PauseToggle()", &DebugPauseToggle));
    StoreLuaBindingObj(state, Bind(&state, "NISDebug_ShowInfo", "NISDebug_ShowInfo()", &DebugShowInfo));
    return true;
}

// One call covers what Register stored through StoreLuaBindingObj, so a function added there needs
// no matching line here.
void LuaNISDebugLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
