// Squadrons given to an ally, one by one while the receiver has unit caps left for each lead
// ship's family and ship type (the counts change as squadrons move).
#include "Source/Engine/Alliance.h"

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"

bool Alliance::transferSquadrons(uint32_t a, uint32_t b, const SquadronList* ships)
{
    if (!isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b)) || a == b)
        return false;
    Player* giver = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(a)) : nullptr;
    Player* receiver = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(b)) : nullptr;
    if (giver == nullptr || receiver == nullptr || ships == nullptr)
        return true;
    bool moved = false;
    // A copy: the list may be one of the giver's own.
    const std::vector<Squadron*> list(ships->begin(), ships->end());
    for (Squadron* squadron : list) {
        const Ship* lead = squadron != nullptr ? squadron->getFirstShip() : nullptr;
        // The lead's type record, whatever its kind: the unit caps read only its families.
        const EntStatic* type = lead != nullptr ? static_cast<const Ent*>(lead)->getStatic() : nullptr;
        if (lead == nullptr || squadron->getPlayerOwner() != giver || type == nullptr)
            continue;
        if (receiver->getUnitCapsLeftForShip(type->GetUCFamilyIndex(), type->GetUCShipTypeIndex()) == 0)
            continue;
        giver->transferOneOfOurSquadronsTo(squadron, receiver);
        moved = true;
    }
    if (!moved)
        return true;
    giver->m_ResearchManager.CheckResearchTree();
    receiver->m_ResearchManager.CheckResearchTree();
    if (GameEventSys* events = GameEventSys::Instance()) {
        events->PublishEvent(GameEvent_PlayerAlliance(giver, 4, receiver, 0));
        events->PublishEvent(GameEvent_PlayerAlliance(receiver, 4, giver, 0));
    }
    return true;
}
