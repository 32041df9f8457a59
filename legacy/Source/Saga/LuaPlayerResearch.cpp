// The player library's research and build options: each function takes one whole name, the
// research items' names compare exactly, and a build option that names no loaded type stands for
// a subsystem family.
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/LuaPlayer.h"
#include "Source/Saga/LuaTeamActionsOwn.h"
#include "Source/Saga/Saga.h"

namespace luaplayer {

using PlayerLibrary::FindTraced;
using PlayerLibrary::Text;

namespace {

// The three messages of a research action and the manager's call.
struct ResearchAction {
    // A trace format with one %d for the player index; the two formats after it each take one %s
    // for the item's name.
    const char* missingPlayer;
    const char* missingItem;
    const char* failed;
    // A plain function pointer, so the lambdas given for it cannot capture anything and get all
    // they need through the two arguments. False means the manager refused, which makes
    // ApplyResearch trace the failed message.
    bool (*act)(ResearchManager& manager, uint32_t id);
};

// The common path of the five functions that act on one research item: find the player, turn the
// name into an id, make the call. At most one line is traced, for the first step that fails.
void ApplyResearch(unsigned int index, const char* name, const ResearchAction& action)
{
    Player* player = FindTraced(index, action.missingPlayer);
    if (player == nullptr)
        return;
    const uint32_t id = Qv2Identify::GetResearchId(Text(name));
    // An id of 0 means no such item, so the manager is never called with it.
    if (id == 0) {
        sagaTracef(action.missingItem, Text(name));
        return;
    }
    if (!action.act(player->getResearchManager(), id))
        sagaTracef(action.failed, Text(name));
}

// A plain search by exact name. An unknown item is simply not found, so the queries built on this
// answer false for a misspelt name without tracing it.
bool HoldsName(const std::list<ResearchData*>& items, const char* name)
{
    for (const ResearchData* item : items)
        if (item->m_Name == name)
            return true;
    return false;
}

using ResearchList = const std::list<ResearchData*>& (ResearchManager::*)() const;

// The member pointer chooses which of the manager's lists to search, so one body answers for the
// pending, completed and queued items. A missing player is traced and gives false before the
// manager is touched.
bool ListHolds(unsigned int index, const char* format, ResearchList list, const char* name)
{
    Player* player = FindTraced(index, format);
    return player != nullptr && HoldsName((player->getResearchManager().*list)(), Text(name));
}

// Restricts or unrestricts one loaded type or, failing that, a whole subsystem family. The flag
// picks the manager's call once, in the lambda, and both routes use it.
void ApplyBuildOption(unsigned int index, const char* type, const char* missingPlayer, const char* failed,
                      bool restrict)
{
    Player* player = FindTraced(index, missingPlayer);
    if (player == nullptr)
        return;
    BuildManager& manager = player->getBuildManager();
    const auto apply = [&](uint32_t id) { return restrict ? manager.Restrict(id) : manager.Unrestrict(id); };
    // A non-zero id means the name is a loaded type. That route always returns, even when the
    // manager refuses, so a loaded type's name is never tried as a family as well.
    if (const uint32_t id = TeamActions::LoadedTypeId(type)) {
        if (!apply(id))
            sagaTracef(failed, Text(type));
        return;
    }
    // A family name: whatever each of its types answers, the script is told nothing.
    for (uint32_t part : TeamActions::SubsystemTypesNamed(type, [type](const SubSystemStatic& record) {
             // Letter case is ignored here, unlike in research names. If a family has three types
             // and the manager refuses one, the other two are still handled; a name that matches
             // no type runs the loop zero times and changes nothing.
             return GroupLibrary::SameText(record.typeString.c_str(), Text(type));
         }))
        apply(part);
}

}  // namespace

// Like the other four actions on a single item, this only supplies its messages and the manager's
// call; ApplyResearch does the lookups and the tracing.
void Player_Research(unsigned int index, const char* research)
{
    ApplyResearch(index, research,
                  {"Player_Research: unable to find player %d", "Player_Research: could not find research item (%s)",
                   "Player_Research: unable to start (%s)",
                   [](ResearchManager& m, uint32_t id) { return m.StartResearch(id, 0.0f, false); }});
}

void Player_CancelResearch(unsigned int index, const char* research)
{
    ApplyResearch(index, research,
                  {"Player_CancelResearch: unable to find player %d",
                   "Player_CancelResearch: could not find research item (%s)",
                   "Player_CancelResearch: unable to cancel (%s)",
                   [](ResearchManager& m, uint32_t id) { return m.CancelResearch(id, false); }});
}

void Player_RestrictResearchOption(unsigned int index, const char* research)
{
    ApplyResearch(index, research,
                  {"Player_RestrictResearchOption: unable to find player %d",
                   "Player_RestrictResearchOption: could not find research to restrict (%s)",
                   "Player_RestrictResearchOption: unable to restrict (%s)",
                   [](ResearchManager& m, uint32_t id) { return m.RestrictResearch(id); }});
}

void Player_UnrestrictResearchOption(unsigned int index, const char* research)
{
    ApplyResearch(index, research,
                  {"Player_UnrestrictResearchOption: unable to find player %d",
                   "Player_UnrestrictResearchOption: could not find research to unrestrict (%s)",
                   "Player_UnrestrictResearchOption: unable to unrestrict (%s)",
                   [](ResearchManager& m, uint32_t id) { return m.UnrestrictResearch(id); }});
}

void Player_GrantResearchOption(unsigned int index, const char* research)
{
    ApplyResearch(index, research,
                  {"Player_GrantResearchOption: unable to find player %d",
                   "Player_GrantResearchOption: could not find research item (%s)",
                   "Player_GrantResearchOption: unable to grant (%s)",
                   [](ResearchManager& m, uint32_t id) { return m.GrantResearch(id); }});
}

// Takes no item name, so it skips ApplyResearch, and a missing player is the only thing it can
// trace.
void Player_GrantAllResearch(unsigned int index)
{
    if (Player* player = FindTraced(index, "Player_GrantAllResearch: unable to find player %d"))
        player->getResearchManager().GrantAllResearch();
}

// True while the item is in the manager's pending list. Once it is no longer there the answer is
// false, so a script that wants to know about finished items has to ask Player_HasResearch.
bool Player_CanResearch(unsigned int index, const char* research)
{
    return ListHolds(index, "Player_CanResearch: could not find player %d", &ResearchManager::getPendingResearch,
                     research);
}

bool Player_HasResearch(unsigned int index, const char* research)
{
    return ListHolds(index, "Player_HasResearch: could not find player %d", &ResearchManager::getCompletedResearch,
                     research);
}

bool Player_HasQueuedResearch(unsigned int index, const char* research)
{
    return ListHolds(index, "Player_HasQueuedResearch: could not find player %d", &ResearchManager::getResearchQueue,
                     research);
}

// Research counts as running when the queue is not empty. This is the same list
// Player_HasQueuedResearch searches, so a true answer there means a true answer here.
bool Player_IsResearching(unsigned int index)
{
    Player* player = FindTraced(index, "Player_IsResearching: could not find player %d");
    return player != nullptr && !player->getResearchManager().getResearchQueue().empty();
}

void Player_RestrictBuildOption(unsigned int index, const char* type)
{
    ApplyBuildOption(index, type, "Player_RestrictBuildOption: unable to find player %d",
                     "Player_RestrictBuildOption: unable to restrict (%s)", true);
}

void Player_UnrestrictBuildOption(unsigned int index, const char* type)
{
    ApplyBuildOption(index, type, "Player_UnrestrictBuildOption: unable to find player %d",
                     "Player_UnrestrictBuildOption: unable to unrestrict (%s)", false);
}

bool Player_HasQueuedBuild(unsigned int index, const char* type)
{
    // The type is resolved before the player, so an unknown type is traced even when the index is
    // bad too, and then the player is not looked up at all.
    const uint32_t id = Qv2Identify::GetEntStaticId(Text(type));
    if (id == 0) {
        sagaTracef("Player_HasQueuedBuild: could not identify ship (%s)", Text(type));
        return false;
    }
    const Player* player = FindTraced(index, "Player_HasQueuedBuild: unable to find player %d");
    if (player == nullptr)
        return false;
    for (const Squadron* squadron : player->m_buildQueueSquadrons) {
        // One ship stands for the squadron: only the first ship's queue is read, and a squadron
        // without a ship or a queue is passed over.
        const Ship* lead = TeamActions::FirstShipOf(squadron);
        const BuildQueue* queue = lead != nullptr ? lead->getBuildQueue() : nullptr;
        if (queue == nullptr)
            continue;
        // A job may have no type owner, so that pointer is tested before the id is read from it.
        // The first job for the wanted type ends the search.
        for (const BuildJob* job : queue->getJobs())
            if (job->m_jobTypeOwner != nullptr && job->m_jobTypeOwner->typeIdToBuild == id)
                return true;
    }
    return false;
}

// Asks whether a ship has a build queue at all, not whether something is in it: a ship with an
// empty queue gives true here, while Player_HasQueuedBuild gives false for it.
bool Player_HasShipWithBuildQueue(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_HasShipWithBuildQueue: unable to find player %d");
    if (player == nullptr)
        return false;
    // Sleeping ships count as well, so a player whose only builder is asleep still gets true.
    for (const Selection* ships : {&player->getAwakeShips(), &player->getSleepingShips()})
        for (uint32_t i = 0; i < ships->count(); ++i)
            if (const Ship* ship = (*ships)[i] != nullptr ? (*ships)[i]->getShipPtr() : nullptr;
                ship != nullptr && ship->getBuildQueue() != nullptr)
                return true;
    return false;
}

}  // namespace luaplayer
