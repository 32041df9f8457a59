// The one listener per game that tells a list of live objects (salvage-capture commands, or the
// salvage-capture abilities) each time a ship docks: made by its game start-up entry, unmade at
// the game's end, re-made by a load. Game thread only.
#pragma once

#include <algorithm>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Saveable.h"

template <class Derived, class Item>
class DockListener : public GameEventSys::Listener, public Saveable {
public:
    static bool Initialize()
    {
        if (s_instance == nullptr)
            s_instance = new Derived();
        if (GameEventSys* bus = GameEventSys::Instance())
            bus->RegisterClient(s_instance);
        return true;
    }
    static bool Shutdown()
    {
        if (s_instance != nullptr) {
            if (GameEventSys* bus = GameEventSys::Instance())
                bus->UnregisterClient(s_instance);
            delete s_instance;
            s_instance = nullptr;
        }
        return true;
    }
    static bool Save(SaveGameData* data, SaveType type)
    {
        if (s_instance == nullptr)
            Initialize();
        return s_instance->save(data, type);
    }
    // Any instance goes; a fresh one reads the list.
    static bool Restore(SaveGameData* data)
    {
        Shutdown();
        Initialize();
        return s_instance->restore(data);
    }
    static Derived* Instance() { return s_instance; }

    // A ship has docked: every listed item hears it, in list order (one that leaves the list while
    // an earlier one is told is skipped).
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind != GameEventKind::ShipDocked)
            return;
        const auto& docked = static_cast<const GameEvent_ShipDocked&>(event);
        const std::vector<Item*> items = m_listeningCommands;
        for (Item* item : items) {
            if (isListed(item))
                Derived::tell(item, docked.m_dockingShip, docked.m_carrier);
        }
    }
    bool isListed(const Item* item) const
    {
        return std::find(m_listeningCommands.begin(), m_listeningCommands.end(), item) != m_listeningCommands.end();
    }
    // False when the item is not listed.
    bool remove(Item* item)
    {
        const auto it = std::find(m_listeningCommands.begin(), m_listeningCommands.end(), item);
        if (it == m_listeningCommands.end())
            return false;
        m_listeningCommands.erase(it);
        return true;
    }

    void postRestore(SaveGameData*) override {}
    bool isDeterministic() const override { return true; }

    std::vector<Item*> m_listeningCommands;

private:
    static inline Derived* s_instance = nullptr;
};
