// Ships given to an ally: the squadrons the receiver's supply has room for, with their batches.
#include "Source/Engine/Alliance.h"

#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/Universe.h"

// Hands squadrons from a to b in two passes: the first picks the squadrons that may go and tallies
// their supply against b's caps, the second moves them. Ownership, transferability and supply are
// tested per listed squadron, while batch mates need only belong to a. Research checks and the two
// alliance events follow once, and only if something moved. The result tells whether the two are
// distinct allies, so true can also mean that nothing was given.
bool Alliance::transferSquadrons(uint32_t a, uint32_t b, const SquadronList* ships)
{
    // isAllied is true for a player with itself, so that case needs its own test. It also rejects
    // indices that are not players, which the unchecked use of pb below relies on.
    if (!isAllied(static_cast<int32_t>(a), static_cast<int32_t>(b)) || a == b)
        return false;
    Player* pa = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(a)) : nullptr;
    Player* pb = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(b)) : nullptr;
    if (ships == nullptr || universe == nullptr)
        return true;
    const int32_t families = FamilyListMgr::instance()->getList(FamilyListMgr::UnitCaps).size();
    // The extra element keeps the buffer non-empty even with no families.
    std::vector<float> used(static_cast<size_t>(families > 0 ? families : 0) + 1, 0.0f);
    pb->accumUnitCaps(used.data());
    const UnitCaps& caps = universe->getUnitCaps();

    // Nothing changes owner until the selection is complete, so the owner tests and batch walks
    // all see the state before the transfer.
    std::vector<Squadron*> moving;
    const auto taken = [&moving](const Squadron* squadron) {
        for (const Squadron* s : moving) {
            if (s == squadron)
                return true;
        }
        return false;
    };
    for (Squadron* squadron : *ships) {
        const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        // A squadron listed twice, or already brought along by its batch, is skipped here and not
        // charged again.
        if (lead == nullptr || squadron->getPlayerOwner() != pa || taken(squadron))
            continue;
        const ShipStatic* type = lead->getShipStatic();
        if (type == nullptr || !type->isTransferable)
            continue;
        bool fits = true;
        for (int32_t i = 0; i < type->supplyCount && i < 8; ++i) {
            const int32_t family = type->supplyFamilies[i];
            // The test looks at the supply before this ship is added: with a cap of 10 and 9 used,
            // a ship worth 3 passes and brings the tally to 12, and the next one is refused.
            // Refusing families out of range also keeps the additions below inside the buffer.
            if (family < 0 || family >= families || !(used[static_cast<size_t>(family)] < caps.GetPlayerSupply(pb, family)))
                fits = false;
        }
        if (!fits)
            continue;
        moving.push_back(squadron);
        for (int32_t i = 0; i < type->supplyCount && i < 8; ++i)
            used[static_cast<size_t>(type->supplyFamilies[i])] += type->supplyValues[i];
        // The rest of its batch comes along, without a further test; only what a owns can go.
        if (ShipBatch* batch = squadron->m_batch) {
            for (uint32_t k = 0; k < batch->m_count && k < ShipBatch::kMaxShips; ++k) {
                Ship* other = batch->m_ships[k];
                Squadron* relative = other != nullptr ? other->getSquadron() : nullptr;
                if (relative != nullptr && relative != squadron && relative->getPlayerOwner() == pa && !taken(relative))
                    moving.push_back(relative);
            }
        }
    }
    if (moving.empty())
        return true;
    // Squadrons given away leave their strike groups.
    for (Squadron* squadron : moving) {
        if (squadron->m_strikeGroup != nullptr)
            squadron->removeFromStrikeGroup(false);
        pa->transferOneOfOurSquadronsTo(squadron, pb);
    }
    pa->m_ResearchManager.CheckResearchTree();
    pb->m_ResearchManager.CheckResearchTree();
    if (GameEventSys* events = GameEventSys::Instance()) {
        events->PublishEvent(GameEvent_PlayerAlliance(pa, 4, pb, 0));
        events->PublishEvent(GameEvent_PlayerAlliance(pb, 4, pa, 0));
    }
    return true;
}
