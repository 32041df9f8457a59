/*
 * Keeps subtitle entries in one shared object that startSystem makes and endSystem destroys;
 * instance gives null outside that span. add queues an entry, update counts its seconds down and
 * removes it, and isdone turns true once none is left for that actor and region.
 */
#include "Source/Engine/Subtitle.h"

#include <memory>

namespace {
std::unique_ptr<Subtitle>& System()
{
    static std::unique_ptr<Subtitle> system;
    return system;
}
}  // namespace

// stand-in: qv_cinematics_prevel
Subtitle* Subtitle::instance() { return System().get(); }

// stand-in: qv_cinematics_prevel
bool Subtitle::startSystem()
{
    // A second start keeps the running system with its entries and counter.
    if (System() == nullptr)
        System() = std::make_unique<Subtitle>();
    return true;
}

// stand-in: qv_cinematics_prevel
bool Subtitle::endSystem()
{
    System().reset();
    return true;
}

// stand-in: qv_cinematics_prevel
void Subtitle::add(int actor, const char* text, float seconds, int region)
{
    m_entries.push_back({actor, region, text != nullptr ? text : "", seconds});
}

// stand-in: qv_cinematics_prevel
bool Subtitle::isdone(int actor, int region) const
{
    for (const Entry& entry : m_entries)
        if (entry.actor == actor && entry.region == region)
            return false;
    return true;
}

// stand-in: qv_cinematics_prevel
void Subtitle::update(float seconds)
{
    // The index stays put after an erase, because the next entry slides into the freed place. An
    // entry with 0.5 seconds left goes in an update of 0.5.
    for (size_t i = 0; i < m_entries.size();) {
        m_entries[i].seconds -= seconds;
        if (m_entries[i].seconds <= 0.0f)
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// stand-in: qv_cinematics_prevel
void Subtitle::startTimeCounter(int timer, int textId)
{
    m_counterRunning = true;
    m_counterTimer = timer;
    m_counterText = textId;
}

// stand-in: qv_cinematics_prevel
void Subtitle::endTimeCounter() { m_counterRunning = false; }
