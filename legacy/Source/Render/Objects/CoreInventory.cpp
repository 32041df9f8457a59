/*
 * Keeps a list of owned render objects and releases them newest first.
 */
#include "Source/Render/Objects/CoreInventory.h"

#include "Source/Render/Objects/Mesh.h"

CoreInventory::~CoreInventory() { shutdown(); }

void CoreInventory::add(Core* core)
{
    m_cores.push_front(core);
    ++m_count;
}

void CoreInventory::shutdown()
{
    for (Core* core : m_cores)
        if (core != nullptr)
            core->release();
    // Emptying the list lets the destructor run after an explicit shutdown without releasing
    // anything twice.
    m_cores.clear();
    m_count = 0;
}
