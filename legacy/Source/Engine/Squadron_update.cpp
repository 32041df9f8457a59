// The legacy squadron's tick (spotting, the staggered world-bounds and hyperspace checks, its
// formations, its command), its hyperspace progress, its retirement and its bounds.
#include "Source/Engine/Squadron.h"

#include <cmath>
#include <cstdint>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PlayerResources.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/QV2_Fixed.h"

namespace {

void PublishFromUpdate(const GameEventSys::Event& event)
{
    if (GameEventSys::Instance() != nullptr)
        GameEventSys::Instance()->PublishEvent(event);
}

}  // namespace

void Squadron::setAsSpotted(uint32_t player)
{
    if (m_everSpottedByPlayer.size() <= player)
        m_everSpottedByPlayer.resize(player + 1, 0.0f);
    m_everSpottedByPlayer[player] = 1.0f;
}

bool Squadron::everSpottedBy(uint32_t player) const
{
    return player < m_everSpottedByPlayer.size() && m_everSpottedByPlayer[player] > 0.0f;
}

void Squadron::update(float dt)
{
    if (m_Ships.count() == 0)
        return;
    if (universe != nullptr) {
        // Each player hears once that it saw the squadron fully, by its first ship.
        Visibility& seen = m_Ships[0]->getVisibility();
        for (uint32_t p = 0; p < universe->getPlayerCount(); ++p) {
            if (seen.getLevel(static_cast<int32_t>(p)) != Visibility::kSeen || everSpottedBy(p))
                continue;
            PublishFromUpdate(GameEvent_SquadronSpotted(universe->getPlayer(static_cast<int32_t>(p)), this));
            setAsSpotted(p);
        }
        // Two periodic checks, staggered by the id: every 16 frames by XOR, every 32 by the sum.
        const uint32_t frame = universe->m_frameCount;
        if (((m_id ^ frame) & 15u) == 0)
            checkAgainstWorldBounds();
        if (((m_id + frame) & 31u) == 0) {
            const bool can = universe->getHyperspaceManager().canHyperspace(*this);
            if (!can && m_canHyperspace)
                PublishFromUpdate(GameEvent_HyperspaceStatus(getPlayerOwner(), 5, this));
            m_canHyperspace = can;
        }
    }
    // The formations: one left without ships goes, a sleeping one waits.
    for (size_t i = 0; i < m_Formations.size();) {
        Formation* formation = m_Formations[i];
        if (formation == nullptr) {
            ++i;
            continue;
        }
        if (formation->getShipSelection().count() == 0) {
            delete formation;
            m_Formations.erase(m_Formations.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!formation->isSleeping()) {
            m_updatingFormation = formation;
            formation->update(dt);
            m_updatingFormation = nullptr;
            deleteRetiredFormations();
        }
        ++i;
    }
    if (!m_Formations.empty())
        updateCommand(dt);
}

void Squadron::updateHyperspace(float dt)
{
    const Ship* first = getFirstShip();
    if (first == nullptr) {
        m_hyperspaceProgress = 1.0f;
        return;
    }
    float time = first->getShipStatic() != nullptr ? first->getShipStatic()->alternativeHyperspaceTime : 0.0f;
    if (time == 0.0f) {
        const Player* owner = first->getPlayerOwner();
        if (const Race::Info* race = owner != nullptr ? Race::GetRaceAt(owner->getRace()) : nullptr)
            time = race->defaultTime;
    }
    if (time == 0.0f)
        time = 1.0f;
    m_hyperspaceProgress += dt / time;
    if (m_hyperspaceProgress > 1.0f)
        m_hyperspaceProgress = 1.0f;
}

void Squadron::retire()
{
    Ship* first = getFirstShip();
    Player* owner = first != nullptr ? first->getPlayerOwner() : nullptr;
    if (owner == nullptr)
        return;
    const ShipStatic* type = first->getShipStatic();
    const float refundRatio = ITweak::i() != nullptr ? ITweak::i()->BuildData.retireRefundRatio : 0.0f;
    // All in tenths of a thousand and twenty-fourth: the ratio, the cost and the share of a full
    // squadron the ships left stand for, each product in 64 bits shifted back by 10.
    const int64_t ratio = static_cast<int64_t>(refundRatio * 1024.0f);
    const int64_t cost = static_cast<int64_t>(type != nullptr ? type->buildCost : 0) * 1024;
    const float size = static_cast<float>(type != nullptr && type->SquadronSize > 0 ? type->SquadronSize : 1u);
    const int64_t share = static_cast<int64_t>(static_cast<float>(m_Ships.count()) / size * 1024.0f);
    const int64_t refund = (((ratio * cost) >> 10) * share) >> 10;
    owner->increaseResourceUnits(QV2_Fixed<10>::FromRaw(static_cast<int32_t>(refund)), PRT_Refund);
    for (Ship* ship : getShips())
        ship->makeDead(Ent::RD_Scuttle, 0);
}

// Where the squadron is drawn: the box round its ships' interpolated centres, and a radius that
// reaches from the box's middle past its corner by one ship's size, so the marker encloses every
// ship as the frame shows it.
void Squadron::computeBounds()
{
    m_Ships.getInterpolatedExtents(&m_boundsMin, &m_boundsMax, &m_boundsCentre);
    m_radius = 0.5f * (m_boundsMax - m_boundsMin).length();
    if (const Ship* first = getFirstShip())
        m_radius += first->getBoundingSphere().Radius;
}
