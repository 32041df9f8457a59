// The dock listener of the salvage-capture commands.
#pragma once

#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/SaveGameData.h"

class SalCapCommand;

// Tells every live salvage-capture command when a ship has docked; the game start-up entry
// "SalCapDockListener".
class SalCapDockListener : public GameEventSys::Listener, public Saveable {
public:
    static bool Initialize();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    static bool Restore(SaveGameData* data);
    static SalCapDockListener* Instance() { return s_instance; }

    void OnEvent(const GameEventSys::Event& event) override;
    void add(SalCapCommand* command);
    // False when the command is not listed.
    bool remove(SalCapCommand* command);

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(SaveGameData*) override {}
    const char* saveToken() const override { return "SalCapDockListener"; }
    bool isDeterministic() const override { return true; }

    std::vector<SalCapCommand*> m_listeningCommands;

private:
    static SalCapDockListener* s_instance;
};
