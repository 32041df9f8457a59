// The legacy build queue panel (class "BuildQueueMenu"): for the local player, one row per
// production ship showing its current ship job and its current subsystem job (progress, name with
// the run's count, pause and cancel buttons) and a button that opens the build menu on that ship;
// a last row shows the research under way with its own pause and cancel buttons. The rows are made
// again when a production squadron joins or leaves the current player and refreshed every frame.
// Orders leave through the order senders with the local player's index; the panel only reads the
// queues.
//
// Members by file: rows, refresh and cancel (legacy BuildQueueMenu.cpp); construction, the
// squadron observer and the other handlers (BuildQueueMenu_handlers.cpp, both editions). Game
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/SquadronList.h"
#include "Source/UserInterface/NewUIScreen.h"

class Player;
class Selection;
class Ship;

namespace UI {

class InterfaceElement;

// Cancels, on the ship of the button's custom data, the first job of that build type, or the job
// right after it when that one is of the same job type (so the job under way keeps what it paid).
void CancelBuildOfType(InterfaceElement* button, BuildQueue::BuildType type);

class BuildQueueMenu : public NewUIScreen, public SquadronList::Observer {
public:
    explicit BuildQueueMenu(const char* name);
    ~BuildQueueMenu() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool) override {}
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void Notify_Insertion(Squadron* squadron) override;
    void Notify_Removal(Squadron* squadron) override;

    // Adds a row for each ship of the selection that is alive and has a build queue.
    void AddSelection(const Selection& ships);

    static BuildQueueMenu* ms_screen;

    InterfaceElement* m_buildQueueFrame = nullptr;
    InterfaceElement* m_buildQueueItem = nullptr;
    InterfaceElement* m_researchQueueItem = nullptr;
    // Found, never made rows from.
    InterfaceElement* m_subsystemQueueItem = nullptr;
    std::wstring m_buildFormat;
    int32_t m_regionWidth = 0;
    bool m_rebuildRows = true;

private:
    void RebuildRows();
    void UpdateResearchRow(InterfaceElement* row);
    void UpdateShipRow(InterfaceElement* row);

    static void OnPauseBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnPauseSubsystem(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelSubsystem(InterfaceElement* button, int, int, unsigned int);
    static void OnSelectBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnSelectResearch(InterfaceElement* button, int, int, unsigned int);
    static void OnPauseResearch(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelResearch(InterfaceElement* button, int, int, unsigned int);

    Player* m_observed = nullptr;
};

}  // namespace UI
