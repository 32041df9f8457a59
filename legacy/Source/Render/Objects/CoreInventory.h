// The render objects the game renderer keeps for the whole application (the default material):
// the inventory owns every core added and releases them newest first.
#pragma once

#include <cstdint>
#include <list>

class Core;

class CoreInventory {
public:
    CoreInventory() = default;
    ~CoreInventory();
    CoreInventory(const CoreInventory&) = delete;
    CoreInventory& operator=(const CoreInventory&) = delete;

    // Takes ownership; the core goes to the front.
    void add(Core* core);
    // Releases every core from the front (so in the reverse order of adding) and empties the list.
    void shutdown();
    uint32_t count() const { return m_count; }

private:
    std::list<Core*> m_cores;
    uint32_t m_count = 0;
};
