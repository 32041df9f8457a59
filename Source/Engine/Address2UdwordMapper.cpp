/*
 * Keeps address and value pairs in a vector searched from the front, where a generation counter
 * decides which entries lookup may see.
 */
#include "Source/Engine/Address2UdwordMapper.h"

Address2UdwordMapper::Address2UdwordMapper(int capacity)
{
    // A negative capacity cast to size_t would ask for a huge block.
    if (capacity > 0)
        m_entries.reserve(static_cast<size_t>(capacity));
}

bool Address2UdwordMapper::add(void* address, unsigned value)
{
    // Hidden entries match too, so an address never has two entries.
    for (Entry& entry : m_entries) {
        if (entry.address == address) {
            entry.value = value;
            entry.generation = m_generation;
            return false;
        }
    }
    m_entries.push_back(Entry{address, value, m_generation});
    return true;
}

bool Address2UdwordMapper::lookup(void* address, unsigned* out) const
{
    for (const Entry& entry : m_entries) {
        if (entry.address == address && entry.generation == m_generation) {
            *out = entry.value;
            return true;
        }
    }
    return false;
}

void Address2UdwordMapper::update(int) { ++m_generation; }
