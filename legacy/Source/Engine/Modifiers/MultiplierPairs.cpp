/*
 * Keeps a permanent and a temporary factor per type, and links each container into a doubly linked
 * list when it is built and out of it when it is destroyed. The sweep over that list sets
 * temporary factors back to 1, so they have to be added again after it, while permanent ones stay
 * until set or restored. Saving writes the pairs as one block, so their order and size are the
 * saved layout.
 */
#include "Source/Engine/Modifiers/MultiplierContainer.h"

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"

namespace {

// The living containers, oldest first.
MultiplierContainer* gFirst = nullptr;
MultiplierContainer* gLast = nullptr;
uint32_t gCount = 0;

}  // namespace

// One plain row of 2 x 29 floats: the pairs in type order, permanent before temporary.
struct MultiplierContainerRows {
    static_assert(sizeof(MultiplierContainer::Pair) == 8, "a pair is two floats without padding");
    static constexpr SaveData rows[1] = {
        SaveRow::Plain("m_multipliers", QV_SAVE_OFFSET(MultiplierContainer, m_multipliers), 4, 2 * MT_Count, SDF_Determ),
    };
};

MultiplierContainer::MultiplierContainer()
{
    for (Pair& pair : m_multipliers)
        pair = {1.0f, 1.0f};
    m_prevLiving = gLast;
    (gLast != nullptr ? gLast->m_nextLiving : gFirst) = this;
    gLast = this;
    ++gCount;
}

MultiplierContainer::~MultiplierContainer()
{
    (m_prevLiving != nullptr ? m_prevLiving->m_nextLiving : gFirst) = m_nextLiving;
    (m_nextLiving != nullptr ? m_nextLiving->m_prevLiving : gLast) = m_prevLiving;
    --gCount;
}

void MultiplierContainer::addTemporaryMultiplier(MultiplierType type, float factor)
{
    if (!Valid(type))
        return;
    float& temporary = m_multipliers[type].temporary;
    temporary *= factor;
    const float cap = getCap(type);
    // The cap limits the running product, not the single factor, so the order of calls matters. At
    // a cap of 1.5, factors 1.5, 1.2 and 0.5 end at 0.75, but with 0.5 first they end at 0.9.
    if (temporary > cap)
        temporary = cap;
}

void MultiplierContainer::setResearchMultiplier(MultiplierType type, float factor)
{
    if (Valid(type))
        m_multipliers[type].permanent = factor;
}

void MultiplierContainer::cleanAllTemporaryMultipliers()
{
    for (MultiplierContainer* c = gFirst; c != nullptr; c = c->m_nextLiving) {
        for (Pair& pair : c->m_multipliers)
            pair.temporary = 1.0f;
    }
}

uint32_t MultiplierContainer::livingCount() { return gCount; }

bool MultiplierContainer::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<MultiplierContainerRows::rows>(data, "MultiplierContainer", this, type);
}

bool MultiplierContainer::restore(SaveGameData* data)
{
    return data->readChunks("MultiplierContainer", this, MultiplierContainerRows::rows);
}
