/*
 * Keeps the list of managers that are told about dockings, and carries the order of that list
 * through a save. Pointers can't be saved, so saving writes the id of each manager's ship, and
 * loading reads those ids into a separate order without touching the live list. Managers then
 * register one by one, and registration uses the loaded order to put each in its old place,
 * whatever order they arrive in.
 */
#include "Source/Engine/SalCapManagerDockListener.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- The dock listener --------------------------------------------------------------------------

namespace {

constexpr SaveData kListenerRows[1] = {
    SaveRow::Custom("m_listeningCommands", QV_SAVE_OFFSET(SalCapManagerDockListener, m_listeningCommands),
                    &SalCapManagerDockListener::SaveShips, &SalCapManagerDockListener::LoadShips, SDF_Determ),
};

uint32_t ShipIdOf(const SalCapManager* manager)
{
    // 0 stands for a null manager or one without a ship, so the ids written still match the count.
    return manager != nullptr && manager->m_managedShip != nullptr ? manager->m_managedShip->getID() : 0;
}

}  // namespace

bool SalCapManagerDockListener::SaveShips(void* member, SaveGameData* data, SaveType)
{
    const auto& managers = *static_cast<const std::vector<SalCapManager*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(managers.size()));
    for (const SalCapManager* manager : managers)
        s->Write(ShipIdOf(manager));
    return true;
}

bool SalCapManagerDockListener::LoadShips(void* member, SaveGameData* data)
{
    // The row hands over only the member's address; stepping back by its offset gives the
    // listener, whose m_restoredOrder is needed here.
    auto* listener = reinterpret_cast<SalCapManagerDockListener*>(static_cast<char*>(member) -
                                                                  QV_SAVE_OFFSET(SalCapManagerDockListener, m_listeningCommands));
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    listener->m_restoredOrder.clear();
    // Stopping on overrun keeps a bad count from running the loop far past the data.
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        listener->m_restoredOrder.push_back(id);
    }
    return !s->overran();
}

void SalCapManagerDockListener::tell(SalCapManager* manager, const EntID& docked, const EntID& carrier)
{
    manager->shipHasDocked(docked, carrier);
}

void SalCapManagerDockListener::RegisterListener(SalCapManager* manager)
{
    // Registering twice is harmless: the second call changes nothing.
    if (manager == nullptr || isListed(manager))
        return;
    // After a load the managers come back in the saved order; others go last.
    auto rank = [this](const SalCapManager* m) {
        // An id that was not loaded ranks as m_restoredOrder.size(), behind every loaded one.
        const auto it = std::find(m_restoredOrder.begin(), m_restoredOrder.end(), ShipIdOf(m));
        return static_cast<size_t>(it - m_restoredOrder.begin());
    };
    const size_t mine = rank(manager);
    auto at = m_listeningCommands.end();
    if (mine < m_restoredOrder.size()) {
        // With loaded ids 7, 3, 9 and ships 7 and 9 listed, ship 3 has rank 1 and goes before 9,
        // which has rank 2.
        at = std::find_if(m_listeningCommands.begin(), m_listeningCommands.end(),
                          [&](const SalCapManager* other) { return rank(other) > mine; });
    }
    m_listeningCommands.insert(at, manager);
}

void SalCapManagerDockListener::UnregisterListener(SalCapManager* manager)
{
    if (!remove(manager))
        dbFatalfAux("Couldn't unregister SalCapManager 0x%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(manager)));
}

bool SalCapManagerDockListener::save(SaveGameData* data, SaveType type)
{
    return SaveTable::saveOf<kListenerRows>(data, *this, "SalCapManagerDockListener", this, type);
}

bool SalCapManagerDockListener::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalCapManagerDockListener", this, kListenerRows);
}
