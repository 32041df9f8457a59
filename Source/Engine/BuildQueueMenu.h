// The build queue panel: for the local player, one row per production ship showing what it builds
// now (and, for races that build subsystems, its current subsystem job) with progress, pause and
// cancel buttons and a button that opens the build menu on that ship; a last row shows the current
// research with its own pause and cancel buttons. Orders leave through the order senders with the
// local player's index; the panel only reads the queues. Made by the menu factory for the class
// "BuildQueueMenu". Game thread only.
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
    // What one slot of a ship row shows.
    struct SlotView {
        // The job shown, none when the slot stays empty.
        const UIBuildJob* shown = nullptr;
        // Jobs of the shown job's item in its run, the shown one included.
        uint32_t count = 0;
        // Paid share of the shown job, 0 to 1.
        float progress = 0.0f;
        // The pause button hidden (slots past the first while subsystems are not built apart).
        bool pauseHidden = false;
        bool pauseEnabled = false;
        bool cancelEnabled = false;
        // The pause button flashes (its kind of the queue is paused).
        bool pauseFlashing = false;
    };

    explicit BuildQueueMenu(const char* name);
    ~BuildQueueMenu() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool) override {}
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void Notify_Insertion(Squadron* squadron) override;
    void Notify_Removal(Squadron* squadron) override;

    // The race's "cfg_buildable_subsystems" level of the player (0 without a player or the value).
    static float SubsystemLevel(const Player* player);
    // The number of slots a ship row fills: 2, or at a level of 0.001 or less the type's concurrent
    // ship limit (0 or less: the row is not filled).
    static int32_t SlotCount(float level, int32_t concurrentShipLimit);
    // The view of one slot of a production ship's queue at that subsystem level.
    static SlotView DescribeSlot(const BuildQueue& queue, uint32_t slot, float level);
    // The job a cancel of that build type removes: a queued duplicate of the job under way before
    // the job itself. None when nothing fits.
    static const UIBuildJob* FindJobToCancel(const BuildQueue& queue, uint32_t type, float level);

    // Adds a row for each ship of the selection that is alive and has a build queue.
    void AddSelection(const Selection& ships);

    static BuildQueueMenu* ms_screen;
    // Set by the build menu while it exists: makes the ship its builder (the row's open button
    // calls it before it opens the screen "NewBuildMenu").
    static void (*s_setBuilder)(Ship* ship);

    InterfaceElement* m_buildQueueFrame = nullptr;
    InterfaceElement* m_buildQueueItem = nullptr;
    InterfaceElement* m_researchQueueItem = nullptr;
    std::wstring m_buildFormat;
    bool m_rebuildRows = true;

private:
    void RebuildRows();
    void UpdateResearchRow(InterfaceElement* row);
    void UpdateShipRow(InterfaceElement* row);
    // Whether a row template has every child the panel connects or sets without a check.
    bool TemplateComplete(InterfaceElement* row, const char* const* names, const char* what);

    static void OnPauseBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnPauseSubsystem(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelSubsystem(InterfaceElement* button, int, int, unsigned int);
    static void OnSelectBuild(InterfaceElement* button, int, int, unsigned int);
    static void OnSelectResearch(InterfaceElement* button, int, int, unsigned int);
    static void OnPauseResearch(InterfaceElement* button, int, int, unsigned int);
    static void OnCancelResearch(InterfaceElement* button, int, int, unsigned int);
    static void CancelBuildOfType(InterfaceElement* button, uint32_t type);

    Player* m_observed = nullptr;
    bool m_shipRowComplete = false;
    bool m_researchRowComplete = false;
};

}  // namespace UI
