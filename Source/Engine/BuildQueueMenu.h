// The build queue panel: for the local player, one row per production ship showing what it builds
// now (ship and subsystem jobs with progress, pause and cancel buttons) and a button that opens the
// build menu on that ship; a last row shows the current research with its own pause and cancel
// buttons. Orders leave through the order senders with the local player's index; the panel only
// reads the queues. Made by the menu factory for the class "BuildQueueMenu". Game thread only.
//
// Members by file: construction, the squadron observer and the research and open-research handlers
// are shared (BuildQueueMenu_handlers.cpp); each edition's rows, refresh, pause, cancel and open
// handlers are its own (BuildQueueMenu.cpp), with its own members in the seam BuildQueueMenuOwn.h.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/SquadronList.h"
#include "Source/UserInterface/NewUIScreen.h"

class BuildQueue;
class Player;
class Selection;
class Ship;
class UIBuildJob;

namespace UI {

class InterfaceElement;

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
    std::wstring m_buildFormat;
    bool m_rebuildRows = true;

#include "Source/Engine/BuildQueueMenuOwn.h"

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
