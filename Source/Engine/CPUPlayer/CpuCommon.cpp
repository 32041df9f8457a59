/*
 * Holds together the managers of one computer player: creates and deletes them, feeds them
 * squadrons, runs their think phases in order and saves their state. RegisterSquadrons gives the
 * managers the squadrons that already exist, and OnEvent keeps them current from then on. Each
 * Think gathers data first, then lets the script's rules run, then runs the native phases that the
 * flags allow. For saves, ScriptStateText turns the Lua globals into source text, while
 * CpuPlayerChunk stores that text, the switches and the nested components, and runs the text again
 * on loading. The counter-value functions and the random draw are free helpers.
 */
#include "Source/Engine/CPUPlayer/CpuCommon.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/CPUPlayer/CpuBlob.h"
#include "Source/Engine/CPUPlayer/CpuBuildManager.h"
#include "Source/Engine/CPUPlayer/CpuClassifier.h"
#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuPlayerQuery.h"
#include "Source/Engine/CPUPlayer/CpuResearchManager.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/RamStream.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {
constexpr int32_t kAIStream = 12;
}

// Fighters, corvettes and frigates of a count only as far as they exceed b's matching anti value,
// and a's anti values count only as far as they fall short of b's ships. With a.fighter 10 against
// b.antiFighter 4, and a.antiFighter 3 against b.fighter 8, the sum is 6 - 5 = 1. Swapping a and b
// gives 5 - 6 = -1.
int32_t CounterAdvantage(const CounterValue& a, const CounterValue& b)
{
    // Unsigned arithmetic wraps as the 32-bit sums of the rules do, without undefined overflow.
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    // The part of mine that theirs does not cover; 0 when it is fully covered, so strong enemy
    // defence never turns into a penalty here.
    const auto over = [&](int32_t mine, int32_t theirs) {
        const int32_t d = static_cast<int32_t>(u(mine) - u(theirs));
        return d > 0 ? d : 0;
    };
    // The shortfall of mine as a negative number; 0 when mine suffices, so surplus defence earns
    // nothing: 9 against 8 gives 0, 3 against 8 gives -5.
    const auto under = [&](int32_t mine, int32_t theirs) {
        const int32_t d = static_cast<int32_t>(u(mine) - u(theirs));
        return d < 0 ? d : 0;
    };
    uint32_t sum = u(a.neutral) - u(b.neutral);
    sum += u(over(a.fighter, b.antiFighter)) + u(under(a.antiFighter, b.fighter));
    sum += u(over(a.corvette, b.antiCorvette)) + u(under(a.antiCorvette, b.corvette));
    sum += u(over(a.frigate, b.antiFrigate)) + u(under(a.antiFrigate, b.frigate));
    return static_cast<int32_t>(sum);
}

// The anti values are left out, since they weigh only against a given opponent, in
// CounterAdvantage.
int32_t CounterThreat(const CounterValue& v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v.fighter) + static_cast<uint32_t>(v.corvette) +
                                static_cast<uint32_t>(v.frigate) + static_cast<uint32_t>(v.neutral));
}

// Adds into sum in place. The additions wrap as in CounterAdvantage, so the order in which values
// are added does not change the total.
void CounterAdd(CounterValue& sum, const CounterValue& v)
{
    const auto add = [](int32_t& to, int32_t from) {
        to = static_cast<int32_t>(static_cast<uint32_t>(to) + static_cast<uint32_t>(from));
    };
    add(sum.fighter, v.fighter);
    add(sum.corvette, v.corvette);
    add(sum.frigate, v.frigate);
    add(sum.neutral, v.neutral);
    add(sum.antiFighter, v.antiFighter);
    add(sum.antiCorvette, v.antiCorvette);
    add(sum.antiFrigate, v.antiFrigate);
}

uint32_t CpuRandom()
{
    // Without streams the draw is 0, which makes DemandSys::findhighest take the first of its
    // sorted candidates.
    if (randomStreams == nullptr)
        return 0;
    return randomStreams->stream(kAIStream).hashRandom();
}

// The -1 for a missing player is a value that CpuClassifier::numActiveOfClass answers with 0.
int32_t CpuCommon::playerIndex() const { return player != nullptr ? player->m_playerIndex : -1; }

// The player, proxy and Lua state must be set before this runs: the classifier copies the first
// two and binds its functions on the third. A manager's constructor finds only the pointers
// assigned above it filled in. The old pointers are overwritten without a delete, so
// DeleteManagers has to come between two calls.
void CpuCommon::CreateManagers()
{
    classifier = new CpuClassifier(*this);
    playerQuery = new CpuPlayerQuery(*this);
    resourceManager = new CpuResourceManager(*this);
    buildManager = new CpuBuildManager(*this);
    researchManager = new CpuResearchManager(*this);
    fleetCommand = new CpuFleetCommand(*this);
    blobManager = new CpuBlobManager(*this);
    resourceBlobManager = new ResourceBlobManager(*this);
}

void CpuCommon::DeleteManagers()
{
    // Takes the pointer by reference so that the member itself becomes null. A second
    // DeleteManagers then does nothing, and OnEvent can tell from fleetCommand that the managers
    // are gone.
    const auto release = [](auto*& manager) {
        delete manager;
        manager = nullptr;
    };
    release(classifier);
    release(resourceManager);
    release(buildManager);
    release(researchManager);
    release(fleetCommand);
    release(blobManager);
    release(playerQuery);
    release(resourceBlobManager);
    // The proxy is owned here although CreateManagers does not make it. It goes last because
    // managers can hold its address, as the classifier does.
    release(simProxy);
}

// Needs the resource manager and fleet command to exist. Squadrons are handed over before PostInit
// and Initialize, so both of those start with the full lists.
void CpuCommon::RegisterSquadrons()
{
    if (Player* self = player) {
        // The player's sleeping squadrons are registered along with the active ones; for enemies
        // below, only the owned list is read.
        for (SquadronList* list : {&self->m_ownedSquadrons, &self->m_sleepingSquadrons}) {
            for (Squadron* squadron : *list) {
                resourceManager->newSquadron(squadron);
                fleetCommand->AddSquadron(squadron);
            }
        }
        // The universe test sits in the loop condition, so without a universe no enemies are added
        // but the two closing calls still run.
        for (uint32_t p = 0; universe != nullptr && p < universe->getPlayerCount(); ++p) {
            if (Alliance::isAllied(self->m_playerIndex, static_cast<int32_t>(p)))
                continue;
            Player* other = universe->getPlayer(static_cast<int32_t>(p));
            if (other == nullptr)
                continue;
            for (Squadron* squadron : other->m_ownedSquadrons)
                fleetCommand->AddEnemySquadron(squadron);
        }
    }
    resourceManager->PostInit();
    fleetCommand->Initialize();
}

// The flags come by reference because RunRules may change them: copies would be fixed before the
// rules ran, and a switch thrown by the script would take effect one think late.
void CpuCommon::Think(LuaRuleSystem& rules, float thinkTime, const bool& resource, const bool& military,
                      const bool& passive)
{
    // These steps up to the rules run whatever the flags say, so the script sees data gathered in
    // the same think even when the native phases are off.
    blobManager->Update();
    fleetCommand->CleanupAndDataCollectionPhase();
    resourceManager->HouseKeeping();
    rules.RunRules(thinkTime);
    if (resource)
        resourceManager->Update();
    if (military)
        fleetCommand->Update();
    if (passive)
        fleetCommand->UpdatePassiveAbilities();
}

void CpuCommon::OnEvent(const GameEventSys::Event& event)
{
    Player* owner = event.m_player;
    Player* self = player;
    // The fleetCommand test also covers resourceManager, which CreateManagers makes earlier;
    // events that arrive before the managers exist or after their deletion are dropped.
    if (owner == nullptr || self == nullptr || fleetCommand == nullptr)
        return;
    const bool own = owner == self;
    // An ally's squadron is neither own nor hostile, so its events fall through every case without
    // effect.
    const bool hostile = !own && !Alliance::isAllied(self->m_playerIndex, owner->m_playerIndex);
    switch (event.m_kind) {
    case GameEventKind::AddSquadronToPlayer: {
        // The downcast is valid only because m_kind names the event's type; a new case must cast
        // to the struct that belongs to its kind.
        Squadron* squadron = static_cast<const GameEvent_AddSquadronToPlayer&>(event).m_squadron;
        if (own) {
            resourceManager->newSquadron(squadron);
            fleetCommand->AddSquadron(squadron);
        } else if (hostile) {
            fleetCommand->AddEnemySquadron(squadron);
        }
        break;
    }
    case GameEventKind::RemoveSquadronFromPlayer: {
        Squadron* squadron = static_cast<const GameEvent_RemoveSquadronFromPlayer&>(event).m_squadron;
        if (own) {
            resourceManager->removeSquadron(squadron);
            fleetCommand->RemoveSquadron(squadron);
        } else if (hostile) {
            // An enemy squadron is known only to the fleet command, so the resource manager is not
            // told.
            fleetCommand->RemoveAttackTarget(squadron);
        }
        break;
    }
    case GameEventKind::HyperspaceStatus: {
        const auto& status = static_cast<const GameEvent_HyperspaceStatus&>(event);
        if (own) {
            // Own squadrons report each status, reduced to whether it is 0.
            fleetCommand->HyperspaceSquadron(status.m_squadron, status.m_status == 0);
        } else if (hostile) {
            // For enemies, status 2 adds the squadron as RegisterSquadrons does and status 0
            // removes it as a target; other values change nothing.
            if (status.m_status == 2)
                fleetCommand->AddEnemySquadron(status.m_squadron);
            else if (status.m_status == 0)
                fleetCommand->RemoveAttackTarget(status.m_squadron);
        }
        break;
    }
    default:
        break;
    }
}

// Makes the same two calls as OnEvent does for an own squadron, but without its checks, so the
// managers must exist.
void CpuCommon::AddSquadron(Squadron* squadron)
{
    resourceManager->newSquadron(squadron);
    fleetCommand->AddSquadron(squadron);
}

// Looks only at the front of the research queue and cancels at most one item per call; a caller
// wanting more gone has to call again.
bool CpuCommon::CancelUnwantedResearch()
{
    if (player == nullptr || simProxy == nullptr)
        return false;
    const std::list<ResearchData*>& queue = player->m_ResearchManager.getResearchQueue();
    if (simProxy->IsResearchBusy() && !queue.empty()) {
        const ResearchData* item = queue.front();
        const int32_t cost = item->m_nCost;
        const int32_t paid = item->m_nMoneySpent.Whole();
        // Whole percent, rounded down: 699 of 1000 paid gives 69 and misses the limit. An item
        // without cost counts as fully paid, which also avoids dividing by zero.
        const int32_t share = cost > 0 ? 100 * paid / cost : 100;
        const int32_t unpaid = cost - paid;
        // All three conditions must fail for the item to stay. An ability costing 1000 with 700
        // paid has share 70 and 300 unpaid, so it is kept; one costing 2000 with 1400 paid also
        // has share 70, but its 600 unpaid get it cancelled.
        if (item->m_UpgradeType != ResearchData::Ability || share < 70 || unpaid >= 301) {
            researchManager->CancelResearch(static_cast<uint32_t>(item->m_researchId));
            return true;
        }
    }
    return false;
}

void CpuCommon::RemoveSquadron(Squadron* squadron)
{
    resourceManager->removeSquadron(squadron);
    fleetCommand->RemoveSquadron(squadron);
}

// Offset 0 makes the row's member pointer the CpuCommon itself, which is what SaveComponents and
// LoadComponents cast it back to.
constexpr SaveData CpuCommon::s_rows[1] = {
    SaveRow::Custom("cpuComponents", 0, &CpuCommon::SaveComponents, &CpuCommon::LoadComponents, SDF_None),
};

bool CpuCommon::SaveComponents(void* member, SaveGameData* data, SaveType type)
{
    auto* common = static_cast<CpuCommon*>(member);
    if (common->fleetCommand == nullptr || common->resourceManager == nullptr)
        return false;
    // LoadComponents must use the same names in the same order. The && stops at the first failure,
    // so the resource manager is not written after a failed fleet command.
    return data->writeSaveable("fleetCommand", common->fleetCommand, type) &&
           data->writeSaveable("resourceManager", common->resourceManager, type);
}

bool CpuCommon::LoadComponents(void* member, SaveGameData* data)
{
    auto* common = static_cast<CpuCommon*>(member);
    // Loading fills existing managers and creates none, so CreateManagers has to run before a
    // restore.
    if (common->fleetCommand == nullptr || common->resourceManager == nullptr)
        return false;
    return data->readSaveable("fleetCommand", common->fleetCommand) &&
           data->readSaveable("resourceManager", common->resourceManager);
}

bool CpuCommon::save(SaveGameData* data, SaveType type) { return SaveTable::saveOf<CpuCommon::s_rows>(data, *this, "CpuCommon", this, type); }

bool CpuCommon::restore(SaveGameData* data) { return data->readChunksOf(*this, "CpuCommon", this, s_rows); }

// Works in four steps: collect the names of the globals, drop the identifier constants, sort the
// rest, then have Lua write each one into a memory stream. Without a Lua state the text is empty,
// which CpuPlayerChunk::read accepts as nothing to run.
std::string CpuCommon::ScriptStateText() const
{
    std::string text;
    if (lua == nullptr)
        return text;
    RamStream memory;
    memory.Open(4096);
    // The globals are written in name order: the state's own walk follows its hash table's
    // history, which running the saved text on a load does not repeat, so a walk-ordered text
    // would change with every save and load. The identifier constants (a ship, subsystem or
    // research name bound to its own name hash) are left out: every start binds them afresh for
    // the types known then, and a loaded game knows the types of every ship it restored.
    std::vector<std::string> names;
    lua->PushGlobalTable();
    const int entries = lua->CountEntry();
    char name[256] = "";
    while (static_cast<int>(names.size()) < entries && lua->NextEntry(name, sizeof(name), nullptr))
        names.emplace_back(name);
    lua->PopTable();
    std::vector<std::string> kept;
    kept.reserve(names.size());
    for (const std::string& global : names) {
        double value = 0;
        // A global is dropped only when it is a number equal to the hash of its own name. If a
        // script has given such a name another value, the comparison fails and the global is
        // saved.
        const bool constant = lua->GetType(global.c_str()) == LuaConfig::LT_Number &&
                              lua->GetDouble(global.c_str(), value) &&
                              value == static_cast<double>(Qv2Identify::GetHash(global.c_str()));
        if (!constant)
            kept.push_back(global);
    }
    names.swap(kept);
    // strcmp compares bytes and ignores the locale, so the same globals come out in the same order
    // on every machine.
    VRK::StdLib::Sort::sort(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    lua->StartSave(&memory);
    for (const std::string& global : names)
        lua->SaveVar(global.c_str(), 0, false, true);
    lua->EndSave();
    const char* bytes = reinterpret_cast<const char*>(memory.GetBuffer());
    // The text ends at the first zero byte or at the stream's length, whichever comes first, so a
    // terminator is not saved as part of it.
    text.assign(bytes != nullptr ? bytes : "", bytes != nullptr ? strnlen(bytes, memory.GetLen()) : 0);
    return text;
}

bool CpuCommon::SaveText(void* member, SaveGameData* data, SaveType)
{
    const std::string& text = *static_cast<const std::string*>(member);
    SaveStream* stream = data->getStream();
    stream->Write(static_cast<uint32_t>(text.size()));
    // An empty text is its length alone; LoadText likewise skips the byte read when the length is
    // 0.
    return text.empty() || stream->writeEntry(text.data(), static_cast<uint32_t>(text.size()));
}

bool CpuCommon::LoadText(void* member, SaveGameData* data)
{
    SaveStream* stream = data->getStream();
    uint32_t length = 0;
    if (!stream->Read(length))
        return false;
    // Reads into a local string and moves it over only once all bytes have arrived, so a short
    // read leaves the member as it was.
    std::string text(length, '\0');
    if (length != 0 && !stream->readEntry(text.data(), length))
        return false;
    *static_cast<std::string*>(member) = std::move(text);
    return true;
}


namespace {

// The row points at the chunk's common field, which is itself a pointer, hence the double
// indirection. The field must be set before saving or loading.
bool SaveCommonOf(void* member, SaveGameData* data, SaveType type)
{
    return (*static_cast<CpuCommon**>(member))->save(data, type);
}

// Restores into the CpuCommon that the field already points to; the pointer itself is neither
// saved nor replaced.
bool LoadCommonOf(void* member, SaveGameData* data) { return (*static_cast<CpuCommon**>(member))->restore(data); }

}  // namespace

// The rows pair the chunk's fields with their saved names, which differ from the field names in
// places, so renaming a field does not require changing its saved name. The array size must agree
// with the header's declaration.
const SaveData CpuPlayerChunk::rows[6] = {
    SaveRow::Custom("m_state", QV_SAVE_OFFSET(CpuPlayerChunk, lua), &CpuCommon::SaveText, &CpuCommon::LoadText, SDF_None),
    SaveRow::Plain("m_enabled", QV_SAVE_OFFSET(CpuPlayerChunk, enabled), 1, 1, SDF_None),
    SaveRow::Plain("cp_processResource", QV_SAVE_OFFSET(CpuPlayerChunk, processResource), 1, 1, SDF_None),
    SaveRow::Plain("cp_processMilitary", QV_SAVE_OFFSET(CpuPlayerChunk, processMilitary), 1, 1, SDF_None),
    SaveRow::Plain("cp_processPassiveAbilities", QV_SAVE_OFFSET(CpuPlayerChunk, processPassiveAbilities), 1, 1,
                   SDF_None),
    SaveRow::Custom("m_common", QV_SAVE_OFFSET(CpuPlayerChunk, common), &SaveCommonOf, &LoadCommonOf, SDF_None),
};

// The caller sets common beforehand, with its managers created and its Lua state open. The rows
// are read first and the script text runs afterwards, so the text runs once the components have
// been restored.
bool CpuPlayerChunk::read(SaveGameData* data, int32_t player)
{
    if (!data->readChunks("QV2CpuPlayer", this, rows)) {
        dbWarningfAux(0, "CPUPLAYER -- player %d not restored from '%s': its chunk is damaged; the load is refused",
                      static_cast<int>(player), data->getPath().c_str());
        return false;
    }
    // Empty text is skipped before common->lua is touched, so a chunk saved without script state
    // needs no run.
    if (!lua.empty() && !common->lua->RunBuffer(lua.data(), static_cast<uint32_t>(lua.size()))) {
        dbWarningfAux(0, "CPUPLAYER -- player %d not restored from '%s': its script state does not run; the load is refused",
                      static_cast<int>(player), data->getPath().c_str());
        return false;
    }
    return true;
}
