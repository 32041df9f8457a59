/*
 * Binds script functions to the computer players of the running session and turns their plain
 * arguments (player index, group or volume name, target id) into engine objects. Cpu, Group and
 * Fleet do the look-ups and give null for what is missing, which the CPU_ functions then treat as
 * nothing to do. From there a call goes on to the player itself, its script state, its fleet
 * command or its resource manager. Register ties the functions to one Lua state and stores the
 * binding objects under that state until DeRegister clears them.
 */
#include "Source/Engine/CPUPlayer/LuaCPULib.h"

#include <cmath>
#include <string>
#include <strings.h>

#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/QV2CpuPlayer.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "src/Foreign/Lua/lualib.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Valid debug modes run from 0 to 7; Register gives scripts the same bound under this name.
constexpr int32_t kNumModes = 8;
// The type TargetList gives when no class fits, used here for points and group squadrons alike.
constexpr int32_t kDefendTargetType = 3;
constexpr float kPointRemovalRadius = 1000.0f;

QV2CpuPlayer* Cpu(int32_t player)
{
    // The sign is tested before the cast: -1 would otherwise become 4294967295 and be looked up as
    // a player index. The hook itself may be unset, which counts as no computer player.
    const auto find = SimHooks::session().cpuPlayer;
    return find != nullptr && player >= 0 ? find(static_cast<uint32_t>(player)) : nullptr;
}

ENTGroup* Group(const char* name)
{
    return universe != nullptr && name != nullptr ? universe->getENTGroupManager().getENTGroup(name) : nullptr;
}

bool CPU_Exist(int32_t player) { return Cpu(player) != nullptr; }

void CPU_SetDebug(int32_t player, bool on)
{
    if (QV2CpuPlayer* cpu = Cpu(player))
        cpu->setDebug(on);
}

void CPU_SetDebugPlayer(int32_t player, int32_t debugPlayer)
{
    if (QV2CpuPlayer* cpu = Cpu(player))
        cpu->setDebugPlayer(debugPlayer);
}

void CPU_SetDebugMode(int32_t player, int32_t mode)
{
    if (mode < 0 || mode >= kNumModes)
        return;
    if (QV2CpuPlayer* cpu = Cpu(player))
        cpu->setDebugMode(mode);
}

int32_t CPU_GetDebugFlag(int32_t player)
{
    QV2CpuPlayer* cpu = Cpu(player);
    return cpu != nullptr ? cpu->getDebugFlag() : 0;
}

void CPU_SetDebugFlag(int32_t player, int32_t flags)
{
    if (QV2CpuPlayer* cpu = Cpu(player))
        cpu->setDebugFlag(flags);
}

bool CPU_IsDebugFlagSet(int32_t player, int32_t mask)
{
    QV2CpuPlayer* cpu = Cpu(player);
    return cpu != nullptr && cpu->isDebugFlagSet(mask);
}

float CPU_GetVar(int32_t player, const char* name)
{
    QV2CpuPlayer* cpu = Cpu(player);
    LuaConfig* L = cpu != nullptr ? cpu->getLuaConfig() : nullptr;
    if (L == nullptr) {
        lua_print("aigetvar: error AI has no state");
        return 0.0f;
    }
    double value = 0.0;
    // The type is tested first, so a string such as "5" gives 0 and is not converted. The result
    // alone does not tell a missing variable from one that holds 0.
    if (name == nullptr || L->GetType(name) != LuaConfig::LT_Number || !L->GetDouble(name, value))
        return 0.0f;
    return static_cast<float>(value);
}

const char* CPU_GetVarString(int32_t player, const char* name)
{
    // Valid until the next call.
    static std::string s_result;
    // The buffer is one for all players, so a result read for one is overwritten by reading a
    // string from another.
    QV2CpuPlayer* cpu = Cpu(player);
    LuaConfig* L = cpu != nullptr ? cpu->getLuaConfig() : nullptr;
    if (L == nullptr) {
        lua_print("aigetvarstring: error AI has no state");
        return nullptr;
    }
    if (name == nullptr || L->GetType(name) != LuaConfig::LT_String || !L->GetString(name, s_result))
        return nullptr;
    return s_result.c_str();
}

void CPU_Enable(int32_t player, bool on)
{
    if (QV2CpuPlayer* cpu = Cpu(player))
        cpu->Enable(on);
}

void CPU_EnableAll(bool on)
{
    // The universe is part of the loop condition, so without one the body never runs. Indices
    // without a computer player are skipped.
    for (uint32_t p = 0; universe != nullptr && p < universe->getPlayerCount(); ++p) {
        if (QV2CpuPlayer* cpu = Cpu(static_cast<int32_t>(p)))
            cpu->Enable(on);
    }
}

void CPU_DoString(int32_t player, const char* code)
{
    QV2CpuPlayer* cpu = Cpu(player);
    LuaConfig* L = cpu != nullptr ? cpu->getLuaConfig() : nullptr;
    // The code runs in the computer player's own state, not in that of the calling script, so it
    // works on that player's globals.
    if (L == nullptr || code == nullptr)
        return;
    if (!L->RunString(code, false))
        dbTracefAux("CPU_DoString: player %d could not run the code (%s)", static_cast<int>(player), code);
}

void CPU_DoFile(int32_t player, const char* path)
{
    QV2CpuPlayer* cpu = Cpu(player);
    LuaConfig* L = cpu != nullptr ? cpu->getLuaConfig() : nullptr;
    if (L == nullptr || path == nullptr)
        return;
    if (!L->LoadFile(path))
        dbTracefAux("CPU_DoFile: player %d could not run the file (%s)", static_cast<int>(player), path);
}

// Every squadron of the group that the player owns, in group order.
template <class F>
void ForOwnSquadrons(int32_t player, const char* name, const char* caller, F&& apply)
{
    ENTGroup* group = Group(name);
    // The group is looked up before the player, so a misspelt name is traced even when the index
    // has no computer player.
    if (group == nullptr) {
        dbTracefAux("%s: could not find entgroup (%s)", caller, name != nullptr ? name : "");
        return;
    }
    QV2CpuPlayer* cpu = Cpu(player);
    if (cpu == nullptr)
        return;
    // A copy: handing a squadron over may change the group's list.
    const SquadronList squadrons(group->getSquadrons());
    for (Squadron* squadron : squadrons) {
        // Squadrons of other players in a mixed group are passed over, as are those without an
        // owner. With player 1 and squadrons owned by 0, 1 and 1, apply runs twice.
        const Player* owner = squadron->getPlayerOwner();
        if (owner != nullptr && owner->m_playerIndex == player)
            apply(*cpu, squadron);
    }
}

void CPU_AddEntGroup(int32_t player, const char* name)
{
    ForOwnSquadrons(player, name, "CPU_AddEntGroup", [](QV2CpuPlayer& cpu, Squadron* s) { cpu.AddSquadron(s); });
}

void CPU_RemoveEntGroup(int32_t player, const char* name)
{
    ForOwnSquadrons(player, name, "CPU_RemoveEntGroup", [](QV2CpuPlayer& cpu, Squadron* s) { cpu.RemoveSquadron(s); });
}

CpuFleetCommand* Fleet(int32_t player)
{
    QV2CpuPlayer* cpu = Cpu(player);
    return cpu != nullptr ? cpu->getFleetCommand() : nullptr;
}

// Defends the position of the first awake volume whose name matches, upper and lower case being
// alike. Only the position is handed over, not the volume's size; CPU_SetDefendTargetRadius can
// set a radius later by the id returned here. TargetList numbers its targets from 1, which leaves
// 0 free to mean that no target was made.
uint32_t CPU_AddDefendTarget(int32_t player, const char* volume, int32_t priority)
{
    CpuFleetCommand* fleet = Fleet(player);
    if (fleet == nullptr || universe == nullptr || volume == nullptr)
        return 0;
    for (Ent* ent : universe->getAwakeEntsOfType(EntType::Volume)) {
        const auto* found = dynamic_cast<const Volume*>(ent);
        if (found != nullptr && strcasecmp(found->getVolName().c_str(), volume) == 0)
            return fleet->AddDefendTarget(found->getPosition(), priority, kDefendTargetType);
    }
    return 0;
}

void CPU_RemoveDefendTarget(int32_t player, uint32_t id)
{
    if (CpuFleetCommand* fleet = Fleet(player))
        fleet->RemoveDefendTarget(id);
}

uint32_t CPU_AddDefendEntGroup(int32_t player, const char* name, int32_t priority)
{
    // Here the player comes first: without a fleet command the group name is not looked up and
    // nothing is traced.
    CpuFleetCommand* fleet = Fleet(player);
    if (fleet == nullptr)
        return 0;
    ENTGroup* group = Group(name);
    if (group == nullptr) {
        dbTracefAux("CPU_AddDefendEntGroup: could not find entgroup (%s)", name != nullptr ? name : "");
        return 0;
    }
    // An empty group has nothing to defend: no target.
    if (group->getSquadrons().empty())
        return 0;
    // Only the first squadron of the group becomes a target; the others get none from this call,
    // however many there are.
    return fleet->AddDefendTarget(group->getSquadrons()[0], priority, kDefendTargetType);
}

void CPU_SetAttackTargetPriority(int32_t player, int32_t type, int32_t priority)
{
    if (CpuFleetCommand* fleet = Fleet(player))
        fleet->ChangeAttackTargetPriority(type, priority);
}

void CPU_SetDefendTargetPriority(int32_t player, int32_t type, int32_t priority)
{
    if (CpuFleetCommand* fleet = Fleet(player))
        fleet->ChangeDefendTargetPriority(type, priority);
}

void CPU_SetDefendTargetRadius(int32_t player, uint32_t id, float radius)
{
    if (CpuFleetCommand* fleet = Fleet(player))
        fleet->SetDefendTargetRadius(id, radius);
}

void CPU_SetDefendTargetCapturePriority(int32_t player, uint32_t id)
{
    if (CpuFleetCommand* fleet = Fleet(player))
        fleet->SetMarineDefendTarget(id);
}

void CPU_RemoveResourceBlob(int32_t player, const char* name)
{
    QV2CpuPlayer* cpu = Cpu(player);
    // The search is made only when both the player and the name exist, so a volume found also
    // proves that cpu is not null for the test that follows.
    Volume* volume = cpu != nullptr && name != nullptr ? GameQuery::FindVolumeByName(name, GameQuery::kAnyVolumeKind) : nullptr;
    if (volume == nullptr || cpu->common().resourceManager == nullptr)
        return;
    cpu->common().resourceManager->removeBlobsInSphere(volume->getPosition(), LuaCPULib::RemovalRadius(*volume));
}

}  // namespace

float LuaCPULib::RemovalRadius(const Volume& volume)
{
    // The type tag alone decides the cast, so tag and class must agree. A kind that is neither
    // sphere nor box gets the fixed radius.
    switch (volume.getVolumeType()) {
    case QV2_VT_Sphere:
        return static_cast<const Sphere&>(volume).m_radius;
    case QV2_VT_AxisAlignBox: {
        const auto& box = static_cast<const AxisAlignBox&>(volume);
        // A box of 300 by 400 by 1200 gives the root of 90000 + 160000 + 1440000, which is 1300.
        // Half of that would do from the centre, but from the minimum corner it would miss the far
        // one.
        const float dx = box.m_x1 - box.m_x0, dy = box.m_y1 - box.m_y0, dz = box.m_z1 - box.m_z0;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    default:
        return kPointRemovalRadius;
    }
}

// The destructor takes out the same name and pointer, so that the library manager is not left with
// an entry for a destroyed object.
LuaCPULib::LuaCPULib() { LuaLibMan::AddLibrary(kName, this); }

LuaCPULib::~LuaCPULib() { LuaLibMan::RemLibrary(kName, this); }

// Built on the first call, such as the one that initialises gCpuScriptLibrary in QV2CpuPlayer.cpp.
// Going through the function means the object exists before its first use, whatever order the
// globals start in.
LuaCPULib& LuaCPULib::instance()
{
    static LuaCPULib library;
    return library;
}

bool LuaCPULib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Each binding is stored under the state it was made for, which is what DeRegister later
    // clears by.
    const auto keep = [&](const LuaBinding::Obj& obj) { StoreLuaBindingObj(state, obj); };
    keep(Bind(&state, "CPU_Exist", "CPU_Exist(player)", CPU_Exist));
    keep(Bind(&state, "CPU_SetDebug", "CPU_SetDebug(player, on)", CPU_SetDebug));
    keep(Bind(&state, "CPU_SetDebugPlayer", "CPU_SetDebugPlayer(player, debugPlayer)", CPU_SetDebugPlayer));
    keep(Bind(&state, "CPU_SetDebugMode", "CPU_SetDebugMode(player, mode)", CPU_SetDebugMode));
    keep(Bind(&state, "CPU_GetDebugFlag", "CPU_GetDebugFlag(player)", CPU_GetDebugFlag));
    keep(Bind(&state, "CPU_SetDebugFlag", "CPU_SetDebugFlag(player, flags)", CPU_SetDebugFlag));
    keep(Bind(&state, "CPU_IsDebugFlagSet", "CPU_IsDebugFlagSet(player, mask)", CPU_IsDebugFlagSet));
    keep(Bind(&state, "CPU_GetVar", "CPU_GetVar(player, name)", CPU_GetVar));
    keep(Bind(&state, "CPU_GetVarString", "CPU_GetVarString(player, name)", CPU_GetVarString));
    keep(Bind(&state, "CPU_Enable", "CPU_Enable(player, on)", CPU_Enable));
    keep(Bind(&state, "CPU_EnableAll", "CPU_EnableAll(on)", CPU_EnableAll));
    keep(Bind(&state, "CPU_DoString", "CPU_DoString(player, code)", CPU_DoString));
    keep(Bind(&state, "CPU_DoFile", "CPU_DoFile(player, path)", CPU_DoFile));
    keep(Bind(&state, "CPU_AddEntGroup", "CPU_AddEntGroup(player, group)", CPU_AddEntGroup));
    keep(Bind(&state, "CPU_RemoveEntGroup", "CPU_RemoveEntGroup(player, group)", CPU_RemoveEntGroup));
    keep(Bind(&state, "CPU_AddDefendTarget", "CPU_AddDefendTarget(player, volume, priority)", CPU_AddDefendTarget));
    keep(Bind(&state, "CPU_RemoveDefendTarget", "CPU_RemoveDefendTarget(player, id)", CPU_RemoveDefendTarget));
    keep(Bind(&state, "CPU_AddDefendEntGroup", "CPU_AddDefendEntGroup(player, group, priority)",
              CPU_AddDefendEntGroup));
    keep(Bind(&state, "CPU_SetAttackTargetPriority", "CPU_SetAttackTargetPriority(player, type, priority)",
              CPU_SetAttackTargetPriority));
    keep(Bind(&state, "CPU_SetDefendTargetPriority", "CPU_SetDefendTargetPriority(player, type, priority)",
              CPU_SetDefendTargetPriority));
    keep(Bind(&state, "CPU_SetDefendTargetRadius", "CPU_SetDefendTargetRadius(player, id, radius)",
              CPU_SetDefendTargetRadius));
    keep(Bind(&state, "CPU_SetDefendTargetCapturePriority", "CPU_SetDefendTargetCapturePriority(player, id)",
              CPU_SetDefendTargetCapturePriority));
    keep(Bind(&state, "CPU_RemoveResourceBlob", "CPU_RemoveResourceBlob(player, volume)", CPU_RemoveResourceBlob));
    state.SetNumber("TT_MotherShip", 0);
    state.SetNumber("TT_Builder", 1);
    state.SetNumber("TT_Refinery", 2);
    state.SetNumber("kNumModes", kNumModes);
    return true;
}

void LuaCPULib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
