#include "Source/Engine/SalCapDockListener.h"

#include <algorithm>

#include "Source/Engine/GameEvents.h"
#include "Source/Engine/SalCapCommand.h"

SalCapDockListener* SalCapDockListener::s_instance = nullptr;

namespace {

const SaveData kRows[1] = {
    SaveRow::Pointers<std::vector<SalCapCommand*>>("m_listeningCommands",
                                                   QV_SAVE_OFFSET(SalCapDockListener, m_listeningCommands),
                                                   SDT_VectorPtrs, SDF_Determ),
};

}  // namespace

bool SalCapDockListener::Initialize()
{
    if (s_instance == nullptr)
        s_instance = new SalCapDockListener();
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->RegisterClient(s_instance);
    return true;
}

bool SalCapDockListener::Shutdown()
{
    if (s_instance != nullptr) {
        if (GameEventSys* bus = GameEventSys::Instance())
            bus->UnregisterClient(s_instance);
        delete s_instance;
        s_instance = nullptr;
    }
    return true;
}

bool SalCapDockListener::Save(SaveGameData* data, SaveType type)
{
    if (s_instance == nullptr)
        Initialize();
    return s_instance->save(data, type);
}

bool SalCapDockListener::Restore(SaveGameData* data)
{
    Shutdown();
    Initialize();
    return s_instance->restore(data);
}

void SalCapDockListener::OnEvent(const GameEventSys::Event& event)
{
    if (event.m_kind != GameEventKind::ShipDocked)
        return;
    const auto& docked = static_cast<const GameEvent_ShipDocked&>(event);
    // A copy: a command may end while it is told (those gone by their turn are skipped).
    const std::vector<SalCapCommand*> commands = m_listeningCommands;
    for (SalCapCommand* command : commands) {
        if (std::find(m_listeningCommands.begin(), m_listeningCommands.end(), command) != m_listeningCommands.end())
            command->shipHasDocked(docked.m_dockingShip, docked.m_carrier);
    }
}

void SalCapDockListener::add(SalCapCommand* command)
{
    if (command != nullptr && std::find(m_listeningCommands.begin(), m_listeningCommands.end(), command) == m_listeningCommands.end())
        m_listeningCommands.push_back(command);
}

bool SalCapDockListener::remove(SalCapCommand* command)
{
    const auto it = std::find(m_listeningCommands.begin(), m_listeningCommands.end(), command);
    if (it == m_listeningCommands.end())
        return false;
    m_listeningCommands.erase(it);
    return true;
}

bool SalCapDockListener::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "SalCapDockListener", this, kRows, type);
}

bool SalCapDockListener::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "SalCapDockListener", this, kRows);
}
