// The player library's research and build options: lists of research items or types cut at every
// comma (each piece used unchanged, so a space after a comma is part of the next name), the
// research and build managers' answers, and the build queues' pause switches.
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Lets mission scripts start, cancel, grant, restrict and query a player's research and build
// options. Each call finds its player first in nearly all cases, traces on this channel when it is
// missing, and then works directly on that player's research manager, build manager or build
// queues; nothing is kept here between calls. List functions pass their text through one of two
// walkers, which cut it at commas and handle the pieces in order, so earlier pieces keep their
// effect when a later one fails. Single-name queries take the whole text as one name.
constexpr const char* kResearchChannel = "Player";

// The pieces of a list: the text cut at every ",", each piece as it stands (empty ones too).
std::vector<std::string> ResearchPieces(const char* list)
{
    // There is always at least one piece, because the text after the last comma is pushed even
    // when it is empty. "a,,b" gives "a", "" and "b"; "a," gives "a" and "". The list must not be
    // null; both walkers return before this for a null or empty text.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* at = list; *at != '\0'; ++at) {
        if (*at == ',') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *at;
        }
    }
    // The loop pushes a piece only when it meets a comma, so without this line the last name, or
    // the only one in a list without commas, would be lost.
    pieces.push_back(piece);
    return pieces;
}

// How one research list function treats a piece.
struct ResearchListAction {
    // Trace formats: this one receives the player index as %d, the next two receive the piece as
    // %s. The callers fill the struct by position, so the order of the fields must match their
    // braces.
    const char* missingPlayer;
    const char* missingItem;
    const char* failed;
    // An empty piece ends the whole list (grant, start, cancel) or only itself (restrictions).
    bool stopAtMissing;
    // A failed restriction is only worth a line while debugging: restricting what is already
    // restricted or done is the usual case in mission scripts.
    bool failedOnlyWhenDebugging;
    // A plain function pointer, so the callers' lambdas can capture nothing; the manager and the
    // id reach them as arguments. True means the manager did what was asked.
    bool (*act)(ResearchManager& manager, uint32_t id);
};

// Shared body of the five research list functions: find the player, then turn each piece into an
// id and hand it to the action. What differs between them is only the texts, the two flags and the
// manager call in the action.
void WalkResearchList(unsigned int index, const char* list, const ResearchListAction& action)
{
    // Tested before the player lookup, so an empty list is silent even when the index names no
    // player.
    if (list == nullptr || list[0] == '\0')
        return;
    Player* player = PlayerLibrary::FindTraced(index, action.missingPlayer);
    if (player == nullptr)
        return;
    for (const std::string& piece : ResearchPieces(list)) {
        const uint32_t id = Qv2Identify::GetResearchId(piece);
        // With "a,,b" a grant handles "a", traces the empty piece and returns, so "b" is never
        // reached; a restriction traces the same piece and goes on to "b". An id other than 0 does
        // not prove that the item exists: that shows in the result of the action.
        if (id == 0) {
            sagaTraceFrom(__FILE__, __LINE__);
            sagaTracefAux(kResearchChannel, action.missingItem, piece.c_str());
            if (action.stopAtMissing)
                return;
            continue;
        }
        // The action must stay the first operand. It then runs for each piece that has an id, and
        // the debug test decides only whether a failure is traced; with the operands swapped,
        // restrictions would not be carried out at all outside debugging.
        if (!action.act(player->m_ResearchManager, id) && (!action.failedOnlyWhenDebugging || CmdLine::IsDebugSet())) {
            sagaTraceFrom(__FILE__, __LINE__);
            sagaTracefAux(kResearchChannel, action.failed, piece.c_str());
        }
    }
}

// Whether a research list holds an item of exactly that name (letter case counts).
bool ListHoldsName(const std::list<ResearchData*>& items, const char* name)
{
    // A walk from the front that stops at the first match. The name must not be null, which the
    // caller ensures by passing it through Text.
    for (const ResearchData* item : items)
        if (item->m_Name == name)
            return true;
    return false;
}

// Common form of the three queries that ask whether a name is on one of the manager's lists. The
// selector returns a reference, so the list is searched in place and not copied. A missing player
// is traced and answers false; a name that is not on the list answers false without a trace.
bool ResearchListQuery(unsigned int index, const char* format, const std::list<ResearchData*>& (*list)(const Player&),
                       const char* name)
{
    const Player* player = PlayerLibrary::FindTraced(index, format);
    return player != nullptr && ListHoldsName(list(*player), PlayerLibrary::Text(name));
}

// The research id of a whole name for the single-item functions, or 0 (traced) when it is empty.
uint32_t SingleResearchId(const char* caller, const char* name)
{
    // The name is not cut at commas here: "a,b" is looked up as one name. Null is treated like the
    // empty text.
    const uint32_t id = Qv2Identify::GetResearchId(PlayerLibrary::Text(name));
    if (id == 0)
        sagaTracef(kResearchChannel, "%s: could not find research (%s)", caller, PlayerLibrary::Text(name));
    return id;
}

// A name that is a loaded ship or subsystem type: its identifier; else 0.
uint32_t LoadedTypeId(const std::string& name)
{
    const uint32_t id = Qv2Identify::GetEntStaticId(name);
    // An identifier alone is not enough, since a name can have one without a type being loaded
    // under it. The second test lets the build list walker fall back to subsystem type strings for
    // such names.
    return id != 0 && Qv2Identify::GetStatic(id) != nullptr ? id : 0;
}

// Subsystem types whose type string equals the text without regard to case.
class ResearchSubSystemFinder : public StaticFinder {
public:
    explicit ResearchSubSystemFinder(const std::string& text) : m_text(text) {}
    // The kind is tested before the cast, because only a SubSystem record may be read as
    // SubSystemStatic. Null records and other kinds simply do not match.
    bool operator()(const EntStatic* record) const override
    {
        return record != nullptr && record->type == EntType::SubSystem &&
               GroupLibrary::SameText(static_cast<const SubSystemStatic*>(record)->typeString.c_str(), m_text.c_str());
    }

private:
    // A reference, not a copy: the string must outlive the finder. The build list walker meets
    // this by making the finder as a temporary from a piece that lives through the whole loop
    // pass.
    const std::string& m_text;
};

// Shared body of restricting and unrestricting build options. Each piece is first taken as the
// name of a loaded type and, failing that, as a subsystem type string, which may cover several
// types. A piece that matches neither is passed over without a trace, and the walk goes on.
void WalkBuildList(unsigned int index, const char* list, const char* missingPlayer, bool restrict)
{
    if (list == nullptr || list[0] == '\0')
        return;
    Player* player = PlayerLibrary::FindTraced(index, missingPlayer);
    if (player == nullptr)
        return;
    BuildManager& manager = player->m_BuildManager;
    const auto apply = [&](uint32_t id) {
        if (restrict)
            manager.Restrict(id);
        else
            manager.Unrestrict(id);
    };
    for (const std::string& piece : ResearchPieces(list)) {
        if (const uint32_t id = LoadedTypeId(piece)) {
            apply(id);
            // An exact type name wins: the piece is then not tried as a type string, so only that
            // one type changes even if other subsystems carry the same text as their type string.
            continue;
        }
        // Declared inside the loop so that each piece starts with an empty list; otherwise the
        // matches of earlier pieces would be applied again.
        std::list<EntStatic*> matching;
        staticGetMatchingStatics(ResearchSubSystemFinder(piece), matching);
        for (const EntStatic* type : matching)
            if (const uint32_t id = Qv2Identify::GetEntStaticId(type->name))
                apply(id);
    }
}

// Sets the flag on the queues that exist at the moment of the call. Nothing here remembers it for
// squadrons that join the player's list later, so a script that wants those paused has to call
// again.
void SetQueuesPaused(unsigned int index, bool paused)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_PauseAllBuildQueues: unable to find player %d");
    if (player == nullptr)
        return;
    for (Squadron* squadron : player->m_buildQueueSquadrons) {
        const Ship* ship = GroupLibrary::ShipOf(squadron);
        // A squadron on the list may have no ship, and a ship may have no queue; both are skipped.
        if (ship != nullptr && ship->getBuildQueue() != nullptr)
            ship->getBuildQueue()->setQueuePaused(paused);
    }
}

}  // namespace

namespace luaplayer {

// Goes on past an empty piece, and reports a refused restriction only while debugging.
void Player_RestrictResearchOption(unsigned int index, const char* list)
{
    WalkResearchList(index, list,
                     {"Player_RestrictResearchOption: unable to find player %d",
                      "Player_RestrictResearchOption: could not find research to restrict (%s)",
                      "Player_RestrictResearchOption: unable to restrict (%s)", false, true,
                      [](ResearchManager& m, uint32_t id) { return m.RestrictResearch(id); }});
}

// Also goes on past an empty piece, but unlike restricting it traces each refusal whether
// debugging or not.
void Player_UnrestrictResearchOption(unsigned int index, const char* list)
{
    WalkResearchList(index, list,
                     {"Player_UnrestrictResearchOption: unable to find player %d",
                      "Player_UnrestrictResearchOption: could not find research to unrestrict (%s)",
                      "Player_UnrestrictResearchOption: unable to unrestrict (%s)", false, false,
                      [](ResearchManager& m, uint32_t id) { return m.UnrestrictResearch(id); }});
}

// Stops at the first piece without an id; what was granted before it stays granted.
void Player_GrantResearchOption(unsigned int index, const char* list)
{
    WalkResearchList(index, list,
                     {"Player_GrantResearchOption: unable to find player %d",
                      "Player_GrantResearchOption: could not find research item (%s)",
                      "Player_GrantResearchOption: unable to grant (%s)", true, false,
                      [](ResearchManager& m, uint32_t id) { return m.GrantResearch(id); }});
}

// Items are started in the order of the list. One that the manager refuses is traced and the next
// is still tried; only a piece without an id ends the walk.
void Player_Research(unsigned int index, const char* list)
{
    WalkResearchList(index, list,
                     {"Player_Research: unable to find player %d", "Player_Research: could not find research item (%s)",
                      "Player_Research: unable to start (%s)", true, false,
                      [](ResearchManager& m, uint32_t id) { return m.StartResearch(id, 0.0f, false); }});
}

// Cancels piece by piece with the same stopping rule as starting and granting, so one list text
// covers the same pieces in all three.
void Player_CancelResearch(unsigned int index, const char* list)
{
    WalkResearchList(index, list,
                     {"Player_CancelResearch: unable to find player %d",
                      "Player_CancelResearch: could not find research item (%s)",
                      "Player_CancelResearch: unable to cancel (%s)", true, false,
                      [](ResearchManager& m, uint32_t id) { return m.CancelResearch(id, false); }});
}

void Player_GrantAllResearch(unsigned int index)
{
    if (Player* player = PlayerLibrary::FindTraced(index, "Player_GrantAllResearch: unable to find player %d"))
        player->m_ResearchManager.GrantAllResearch();
}

// The flag has no name because it is not read: either value restricts everything on the master
// list.
void Player_RestrictAllResearch(unsigned int index, bool)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_RestrictAllResearch: unable to find player %d");
    if (player == nullptr)
        return;
    ResearchManager& manager = player->m_ResearchManager;
    // Restricting moves items between the state lists, never in or out of the master list.
    std::vector<uint32_t> ids;
    for (const ResearchData* item : manager.getMasterResearchList())
        ids.push_back(static_cast<uint32_t>(item->m_researchId));
    // The result is dropped, so an item that cannot be restricted passes without a trace, even
    // while debugging.
    for (uint32_t id : ids)
        manager.RestrictResearch(id);
}

// False has several meanings: no such player, an empty name, or an item that is not restricted.
// The first two leave a trace, the last does not.
bool Player_ResearchOptionIsRestricted(unsigned int index, const char* name)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_ResearchOptionIsRestricted: unable to find player %d");
    if (player == nullptr)
        return false;
    const uint32_t id = SingleResearchId("Player_ResearchOptionIsRestricted", name);
    return id != 0 && player->m_ResearchManager.ResearchItemIsRestricted(id);
}

// Asks the manager by id, whereas Player_HasResearch compares the exact name with the completed
// list.
bool Player_ResearchOptionIsComplete(unsigned int index, const char* name)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_ResearchOptionIsComplete: unable to find player %d");
    if (player == nullptr)
        return false;
    const uint32_t id = SingleResearchId("Player_ResearchOptionIsComplete", name);
    return id != 0 && player->m_ResearchManager.ResearchItemIsDone(id);
}

// Returns 0 for a missing player, an empty name and an id without an item, each traced; an item
// whose cost is 0 gives the same number without a trace.
int Player_GetResearchCost(unsigned int index, const char* name)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_GetResearchCost: unable to find player %d");
    if (player == nullptr)
        return 0;
    const uint32_t id = SingleResearchId("Player_GetResearchCost", name);
    if (id == 0)
        return 0;
    const ResearchData* item = player->m_ResearchManager.GetResearchData(id);
    if (item == nullptr) {
        sagaTracef(kResearchChannel, "Player_GetResearchCost: bad researchID for (%s)", PlayerLibrary::Text(name));
        return 0;
    }
    return item->m_nCost;
}

void Player_SetResearchCost(unsigned int index, const char* name, int cost)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_SetResearchCost: unable to find player %d");
    if (player == nullptr)
        return;
    const uint32_t id = SingleResearchId("Player_SetResearchCost", name);
    if (id == 0)
        return;
    ResearchData* item = player->m_ResearchManager.GetResearchData(id);
    if (item == nullptr) {
        sagaTracef(kResearchChannel, "Player_SetResearchCost: bad researchID for (%s)", PlayerLibrary::Text(name));
        return;
    }
    // Writes into the item held by this player's manager, the same one that Player_GetResearchCost
    // reads, so the next query returns this value.
    item->m_nCost = cost;
}

// Looks through the completed list. The selector needs its written return type: without it the
// lambda would return a copy of the list and no longer fit the function pointer.
bool Player_HasResearch(unsigned int index, const char* name)
{
    return ResearchListQuery(
        index, "Player_HasResearch: could not find player %d",
        [](const Player& p) -> const std::list<ResearchData*>& { return p.m_ResearchManager.getCompletedResearch(); },
        name);
}

// Being on the pending list is the whole test; neither cost nor resources are looked at here.
bool Player_CanResearch(unsigned int index, const char* name)
{
    return ResearchListQuery(
        index, "Player_CanResearch: could not find player %d",
        [](const Player& p) -> const std::list<ResearchData*>& { return p.m_ResearchManager.getPendingResearch(); },
        name);
}

bool Player_HasQueuedResearch(unsigned int index, const char* name)
{
    return ResearchListQuery(
        index, "Player_HasQueuedResearch: could not find player %d",
        [](const Player& p) -> const std::list<ResearchData*>& { return p.m_ResearchManager.getResearchQueue(); },
        name);
}

// True as soon as the research queue holds anything, whichever item it is.
bool Player_IsResearching(unsigned int index)
{
    const Player* player = PlayerLibrary::FindTraced(index, "Player_IsResearching: could not find player %d");
    return player != nullptr && !player->m_ResearchManager.getResearchQueue().empty();
}

bool Player_HasResearchPrequisitesToBuild(unsigned int index, const char* type)
{
    Player* player = PlayerLibrary::FindTraced(index, "Player_HasResearchPrequisitesToBuild: could not find player %d");
    if (player == nullptr)
        return false;
    const uint32_t id = Qv2Identify::GetEntStaticId(PlayerLibrary::Text(type));
    BuildData* item = player->m_BuildManager.GetBuildData(id);
    // The restricted entries are the second place to look, so a restricted type still gets an
    // answer about its research. True therefore does not mean that the player may build it;
    // Player_BuildOptionIsRestricted answers that part.
    if (item == nullptr)
        item = player->m_BuildManager.GetRestrictedBuildData(id);
    if (item == nullptr) {
        sagaTracef(kResearchChannel, "Player_HasResearchPrequisitesToBuild: could not find build name (%s)",
                   PlayerLibrary::Text(type));
        return false;
    }
    return item->allDependenciesMet(nullptr);
}

void Player_RestrictBuildOption(unsigned int index, const char* list)
{
    WalkBuildList(index, list, "Player_RestrictBuildOption: unable to find player %d", true);
}

void Player_UnrestrictBuildOption(unsigned int index, const char* list)
{
    WalkBuildList(index, list, "Player_UnrestrictBuildOption: unable to find player %d", false);
}

// Takes one exact type name and does not try subsystem type strings as the list functions do.
// After a restriction by type string, each type has to be asked for by its own name. An unknown
// type is traced and answers false, the same as an unrestricted one.
bool Player_BuildOptionIsRestricted(unsigned int index, const char* type)
{
    const Player* player = PlayerLibrary::FindTraced(index, "Player_BuildOptionIsRestricted: unable to find player %d");
    if (player == nullptr)
        return false;
    const uint32_t id = LoadedTypeId(PlayerLibrary::Text(type));
    if (id == 0) {
        sagaTracef(kResearchChannel, "Player_BuildOptionIsRestricted: unable to check build option %s",
                   PlayerLibrary::Text(type));
        return false;
    }
    return player->m_BuildManager.IsRestricted(id);
}

bool Player_HasQueuedBuild(unsigned int index, const char* type)
{
    // The name is checked before the player, the reverse of the other queries here, so a call with
    // both wrong traces only the name.
    const uint32_t id = Qv2Identify::GetEntStaticId(PlayerLibrary::Text(type));
    if (id == 0) {
        sagaTracef(kResearchChannel, "Player_HasQueuedBuild: could not identify ship (%s)", PlayerLibrary::Text(type));
        return false;
    }
    const Player* player = PlayerLibrary::FindTraced(index, "Player_HasQueuedBuild: unable to find player %d");
    if (player == nullptr)
        return false;
    for (Squadron* squadron : player->m_buildQueueSquadrons) {
        const Ship* ship = GroupLibrary::ShipOf(squadron);
        const BuildQueue* queue = ship != nullptr ? ship->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        // Compares the identifier of the thing each job builds. A job without an owner or build
        // data cannot match, and the two null tests must come before the read of the identifier.
        for (const BuildJob* job : queue->getJobs())
            if (job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->buildData != nullptr &&
                job->m_jobTypeOwner->buildData->m_thingId == id)
                return true;
    }
    return false;
}

void Player_PauseBuildQueues(unsigned int index) { SetQueuesPaused(index, true); }

void Player_UnpauseBuildQueues(unsigned int index) { SetQueuesPaused(index, false); }

bool Player_HasShipWithBuildQueue(unsigned int index)
{
    const Player* player = PlayerLibrary::FindTraced(index, "Player_HasShipWithBuildQueue: unable to find player %d");
    if (player == nullptr)
        return false;
    // Goes through the awake and then the sleeping selection by address, so neither is copied. The
    // cast gives null for an entry that is not a Ship, and such entries are passed over.
    for (const Selection* ships : {&player->getAwakeShips(), &player->getSleepingShips()})
        for (uint32_t i = 0; i < ships->count(); ++i)
            if (const auto* ship = dynamic_cast<const Ship*>((*ships)[i]); ship != nullptr && ship->getBuildQueue() != nullptr)
                return true;
    return false;
}

bool Player_HasSubsystem(unsigned int index, const char* type)
{
    const Player* player = PlayerLibrary::FindTraced(index, "Player_HasSubsystem: unable to find player %d");
    if (player == nullptr)
        return false;
    // Only awake ships count, so a subsystem on a sleeping ship is not found, while
    // Player_HasShipWithBuildQueue looks at both selections.
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (const auto* ship = dynamic_cast<const Ship*>(ships[i]);
            ship != nullptr && ship->isSubSystemTypePresentOnShip(std::string(PlayerLibrary::Text(type))))
            return true;
    return false;
}

// Binds each function of this file into the state and hands the binding object to the library to
// store. A new function in this file needs its own line here before a script can call it.
void BindResearch(LuaConfig& state, LuaLibrary& library)
{
    using LuaBinding::Bind;
// The script name is the C++ name turned into text by #fn, so renaming a function also renames it
// for the mission scripts. The usage text is written by hand and has to be kept in step.
#define QV_BIND(fn, usage) library.StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Player_Research, "Player_Research(player, researchList)");
    QV_BIND(Player_CancelResearch, "Player_CancelResearch(player, researchList)");
    QV_BIND(Player_CanResearch, "Player_CanResearch(player, research)");
    QV_BIND(Player_HasResearch, "Player_HasResearch(player, research)");
    QV_BIND(Player_HasResearchPrequisitesToBuild, "Player_HasResearchPrequisitesToBuild(player, type)");
    QV_BIND(Player_IsResearching, "Player_IsResearching(player)");
    QV_BIND(Player_HasSubsystem, "Player_HasSubsystem(player, subsystemType)");
    QV_BIND(Player_RestrictResearchOption, "Player_RestrictResearchOption(player, researchList)");
    QV_BIND(Player_UnrestrictResearchOption, "Player_UnrestrictResearchOption(player, researchList)");
    QV_BIND(Player_ResearchOptionIsRestricted, "Player_ResearchOptionIsRestricted(player, research)");
    QV_BIND(Player_GrantResearchOption, "Player_GrantResearchOption(player, researchList)");
    QV_BIND(Player_ResearchOptionIsComplete, "Player_ResearchOptionIsComplete(player, research)");
    QV_BIND(Player_RestrictBuildOption, "Player_RestrictBuildOption(player, typeList)");
    QV_BIND(Player_UnrestrictBuildOption, "Player_UnrestrictBuildOption(player, typeList)");
    QV_BIND(Player_BuildOptionIsRestricted, "Player_BuildOptionIsRestricted(player, type)");
    QV_BIND(Player_GetResearchCost, "Player_GetResearchCost(player, research)");
    QV_BIND(Player_SetResearchCost, "Player_SetResearchCost(player, research, cost)");
    QV_BIND(Player_GrantAllResearch, "Player_GrantAllResearch(player)");
    // The flag stays in the usage because the function's signature still takes it, though its
    // value changes nothing.
    QV_BIND(Player_RestrictAllResearch, "Player_RestrictAllResearch(player, flag)");
    QV_BIND(Player_HasQueuedResearch, "Player_HasQueuedResearch(player, research)");
    QV_BIND(Player_HasQueuedBuild, "Player_HasQueuedBuild(player, type)");
    QV_BIND(Player_PauseBuildQueues, "Player_PauseBuildQueues(player)");
    QV_BIND(Player_UnpauseBuildQueues, "Player_UnpauseBuildQueues(player)");
    QV_BIND(Player_HasShipWithBuildQueue, "Player_HasShipWithBuildQueue(player)");
#undef QV_BIND
}

}  // namespace luaplayer
