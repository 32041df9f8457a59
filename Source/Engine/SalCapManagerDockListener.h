// The dock listener of the salvage-capture abilities.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/SaveGameData.h"

class SalCapManager;

// Tells every live salvage-capture manager when a ship has docked; the game start-up entry
// "SalCapManagerDockListener".
class SalCapManagerDockListener : public GameEventSys::Listener, public Saveable {
public:
    static bool Initialize();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
    static SalCapManagerDockListener* Instance() { return s_instance; }

    void OnEvent(const GameEventSys::Event& event) override;
    void RegisterListener(SalCapManager* manager);
    // A manager that is not listed is a fatal error.
    void UnregisterListener(SalCapManager* manager);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "SalCapManagerDockListener"; }
    bool isDeterministic() const override { return true; }

    std::vector<SalCapManager*> m_listeningCommands;

    // Saved: the managed ships' ids in list order. A restored list takes its managers back in that
    // order as each one's ship is restored.
    static bool SaveShips(void* member, SaveGameData* data, SaveType type);
    static bool LoadShips(void* member, SaveGameData* data);

private:
    std::vector<uint32_t> m_restoredOrder;

    static SalCapManagerDockListener* s_instance;
};
