/*
 * Adds ships at the end of a fixed array, removes them by swapping and frees the batch itself once
 * empty, so after delShip a caller may use only the returned pointer.
 */
#include "Source/Engine/ShipBatch.h"

ShipBatch* ShipBatch::createBatch(unsigned long size, Ship* first)
{
    auto* batch = new ShipBatch;
    batch->m_expectedSize = static_cast<uint32_t>(size);
    batch->addShip(first);
    return batch;
}

void ShipBatch::addShip(Ship* ship)
{
    if (ship == nullptr || m_count >= kMaxShips)
        return;
    m_ships[m_count++] = ship;
}

ShipBatch* ShipBatch::delShip(Ship* ship)
{
    for (uint32_t i = 0; i < m_count; ++i) {
        if (m_ships[i] != ship)
            continue;
        // With A, B, C, removing A leaves C, B.
        m_ships[i] = m_ships[m_count - 1];
        m_ships[m_count - 1] = nullptr;
        --m_count;
        break;
    }
    if (m_count == 0) {
        delete this;
        return nullptr;
    }
    return this;
}
