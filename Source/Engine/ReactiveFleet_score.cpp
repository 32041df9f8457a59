// Scoring fleets and choosing the reinforcement that counters one: the same in both editions.
#include "Source/Engine/ReactiveFleetScore.h"

#include <algorithm>

#include "Source/Engine/ReactiveFleetReading.h"
#include "Source/Engine/ShipStatic.h"

namespace {

using ReactiveFleetReading::NextChoice;

// The type a walk of weighted candidates keeps: the first, replaced by a later one when the choice
// so far weighs nothing or by the running-sum draw.
template <typename Accept>
uint32_t ChooseByWeight(const std::vector<ReinforcementShipList::ReinforcementShipType>& types, Accept accept)
{
    // Picks in a single pass, without summing the weights first. The result depends on the order
    // of the list and on the draws taken from the shared stream, so reordering entries changes the
    // outcome for the same stream state.
    const ReinforcementShipList::ReinforcementShipType* chosen = nullptr;
    float sum = 0.0f;
    for (const auto& type : types) {
        if (!accept(type))
            continue;
        if (chosen == nullptr) {
            chosen = &type;
        } else if (chosen->weight <= 0.0f) {
            // A weightless choice gives way without a draw; if all accepted types weigh 0, the
            // last one is kept.
            chosen = &type;
        } else if (type.weight > 0.0f) {
            const float r = randomUnit(NextChoice());
            // The right side runs from 1 to the weights so far plus this one as r goes from 0 to
            // 1. With a sum of 10 and a weight of 30 it is 39r + 1, so the newcomer wins once r
            // passes 9/39, about 0.23.
            if (sum < (type.weight + sum - 1.0f) * r + 1.0f)
                chosen = &type;
        }
        // Rejected types never get here, so the sum covers accepted ones only.
        sum += type.weight;
    }
    return chosen != nullptr ? chosen->typeId : 0u;
}

}  // namespace

// ---- Score ----------------------------------------------------------------------------------------

void ReactiveFleetScore::addShip(const ShipStatic* type)
{
    if (type == nullptr || !type->militaryUnit)
        return;
    fighterValue += type->fighterValue;
    corvetteValue += type->corvetteValue;
    frigateValue += type->frigateValue;
    neutralValue += type->neutralValue;
    antiFighterValue += type->antiFighterValue;
    antiCorvetteValue += type->antiCorvetteValue;
    antiFrigateValue += type->antiFrigateValue;
    // For a batch type this is an integer share: a build cost of 624 with a batch of 5 adds 124.
    cost += costOf(type);
}

ReactiveFleetScore& ReactiveFleetScore::add(const ReactiveFleetScore& other)
{
    fighterValue += other.fighterValue;
    corvetteValue += other.corvetteValue;
    frigateValue += other.frigateValue;
    neutralValue += other.neutralValue;
    antiFighterValue += other.antiFighterValue;
    antiCorvetteValue += other.antiCorvetteValue;
    antiFrigateValue += other.antiFrigateValue;
    cost += other.cost;
    return *this;
}

ReactiveFleetScore ReactiveFleetScore::scaled(float f) const
{
    // The cast truncates each value on its own: 7 scaled by 0.5 gives 3. The cost below keeps its
    // fraction.
    auto scale = [f](int32_t value) { return static_cast<int32_t>(static_cast<float>(value) * f); };
    ReactiveFleetScore out;
    out.fighterValue = scale(fighterValue);
    out.corvetteValue = scale(corvetteValue);
    out.frigateValue = scale(frigateValue);
    out.neutralValue = scale(neutralValue);
    out.antiFighterValue = scale(antiFighterValue);
    out.antiCorvetteValue = scale(antiCorvetteValue);
    out.antiFrigateValue = scale(antiFrigateValue);
    out.cost = cost * f;
    return out;
}

int32_t ReactiveFleetScore::threatTo(const ReactiveFleetScore& opponent) const
{
    // Each class is clamped at 0 so that surplus defence against one cannot hide another: fighters
    // 10 against anti-fighter 30 and corvettes 5 against anti-corvette 2 give 0 + 3, not -17.
    // Nothing counters the neutral value.
    return std::max(fighterValue - opponent.antiFighterValue, 0) + neutralValue +
           std::max(corvetteValue - opponent.antiCorvetteValue, 0) +
           std::max(frigateValue - opponent.antiFrigateValue, 0);
}

// ---- Reinforcement choice -------------------------------------------------------------------------

uint32_t ReinforcementShipList::getShipToCounter(const ReactiveFleetScore& enemy,
                                                 const ReactiveFleetScore& opponent) const
{
    if (m_types.empty())
        return 0;
    const int32_t threat = enemy.threatTo(opponent);
    // Only a candidate's fighter, corvette, frigate and neutral values matter here, since threatTo
    // reads the anti values from the opponent alone. A fighter type that the opponent's
    // anti-fighter value still fully covers does not qualify.
    auto improves = [&](const ReinforcementShipType& type) {
        ReactiveFleetScore with = enemy;
        with.add(type.score);
        return with.threatTo(opponent) > threat;
    };
    // Tested first because ChooseByWeight returns 0 when it accepts nothing; the fallback below
    // lets a non-empty list still yield an entry.
    const bool anyImproves = std::any_of(m_types.begin(), m_types.end(), improves);
    if (anyImproves)
        return ChooseByWeight(m_types, improves);
    return ChooseByWeight(m_types, [](const ReinforcementShipType&) { return true; });
}

const ReinforcementShipList::ReinforcementShipType* ReinforcementShipList::find(uint32_t typeId) const
{
    // With duplicate entries the first match is returned. The 0 that getShipToCounter gives for an
    // empty list finds nothing here, which ends the caller's loop.
    for (const ReinforcementShipType& type : m_types) {
        if (type.typeId == typeId)
            return &type;
    }
    return nullptr;
}
