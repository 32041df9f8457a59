#include "Source/Engine/SalCapManagerDockListener.h"

#include <algorithm>
#include <cstdint>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/SalCapManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/savestream.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- The dock listener --------------------------------------------------------------------------

SalCapManagerDockListener* SalCapManagerDockListener::s_instance = nullptr;

namespace {

const SaveData kListenerRows[1] = {
    SaveRow::Custom("m_listeningCommands", QV_SAVE_OFFSET(SalCapManagerDockListener, m_listeningCommands),
                    &SalCapManagerDockListener::SaveShips, &SalCapManagerDockListener::LoadShips, SDF_Determ),
};

uint32_t ShipIdOf(const SalCapManager* manager)
{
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
    auto* listener = reinterpret_cast<SalCapManagerDockListener*>(static_cast<char*>(member) -
                                                                  QV_SAVE_OFFSET(SalCapManagerDockListener, m_listeningCommands));
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    if (!s->Read(count))
        return false;
    listener->m_restoredOrder.clear();
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        listener->m_restoredOrder.push_back(id);
    }
    return !s->overran();
}

bool SalCapManagerDockListener::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new SalCapManagerDockListener();
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->RegisterClient(s_instance);
    return true;
}

bool SalCapManagerDockListener::Shutdown()
{
    if (s_instance != nullptr) {
        if (GameEventSys* bus = GameEventSys::Instance())
            bus->UnregisterClient(s_instance);
        delete s_instance;
        s_instance = nullptr;
    }
    return true;
}

bool SalCapManagerDockListener::Save(SaveGameData* data, SaveType type)
{
    if (s_instance == nullptr)
        Initialize();
    return s_instance->save(data, type);
}

bool SalCapManagerDockListener::Restore(SaveGameData* data)
{
    Shutdown();
    Initialize();
    return s_instance->restore(data);
}

void SalCapManagerDockListener::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::ShipDocked)
        return;
    const auto& docked = static_cast<const GameEvent_ShipDocked&>(event);
    const std::vector<SalCapManager*> managers = m_listeningCommands;
    for (SalCapManager* manager : managers) {
        if (std::find(m_listeningCommands.begin(), m_listeningCommands.end(), manager) != m_listeningCommands.end())
            manager->shipHasDocked(docked.m_dockingShip, docked.m_carrier);
    }
}

void SalCapManagerDockListener::RegisterListener(SalCapManager* manager)
{
    if (manager == nullptr || std::find(m_listeningCommands.begin(), m_listeningCommands.end(), manager) != m_listeningCommands.end())
        return;
    // After a load the managers come back in the saved order; others go last.
    auto rank = [this](const SalCapManager* m) {
        const auto it = std::find(m_restoredOrder.begin(), m_restoredOrder.end(), ShipIdOf(m));
        return static_cast<size_t>(it - m_restoredOrder.begin());
    };
    const size_t mine = rank(manager);
    auto at = m_listeningCommands.end();
    if (mine < m_restoredOrder.size()) {
        at = std::find_if(m_listeningCommands.begin(), m_listeningCommands.end(),
                          [&](const SalCapManager* other) { return rank(other) > mine; });
    }
    m_listeningCommands.insert(at, manager);
}

void SalCapManagerDockListener::UnregisterListener(SalCapManager* manager)
{
    const auto it = std::find(m_listeningCommands.begin(), m_listeningCommands.end(), manager);
    if (it == m_listeningCommands.end()) {
        dbFatalfAux("Couldn't unregister SalCapManager 0x%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(manager)));
        return;
    }
    m_listeningCommands.erase(it);
}

bool SalCapManagerDockListener::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "SalCapManagerDockListener", this, kListenerRows, type);
}

bool SalCapManagerDockListener::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalCapManagerDockListener", this, kListenerRows);
}
