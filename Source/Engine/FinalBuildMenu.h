// The build menu's orders and counters: the builder (a production ship of the current player),
// what a click, a Shift-click or a hot key on a build row sends, the refit question, the queue
// pause hot keys, the grouping of the builder's jobs into queue rows, the unit-cap label's text and
// the hardpoint counters; and the small popup (`UI::BuildInfoPopup`, class "BuildInfo") with the
// name and description of the row under the mouse. Orders leave through the order senders with the
// local player's index; the menu never writes the simulation. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class BuildQueue;
class Ship;
class SubSystem;

namespace UI {

class InterfaceElement;
class NewTextLabel;

// Whether the ship can be a builder: alive (health above 0) with a build queue, and, with a current
// player, the player's own ship of the player's race.
bool CanShipBuild(Ship* ship);

class FinalBuildMenu : public NewUIScreen {
public:
    // A build row's state, kept in the row's `m_customData3`.
    enum BuildItemState : int32_t {
        BIS_Buildable = 0,
        BIS_UnitCapsReached = 1,
        BIS_NotAvailable = 2,
        BIS_AlreadyBuilt = 3,
        BIS_Refit = 4,
    };
    // One queue row: consecutive jobs of one item (jobs of the other kind in between do not part
    // them).
    struct QueueRow {
        uint32_t typeId = 0;
        int32_t kind = 0;
        std::vector<uint32_t> jobIds;
    };
    // (text, yes handler, no handler) → the dialog screen; installed by the front end.
    typedef NewUIScreen* (*YesNoDialogShower)(const wchar_t* text, void (*yes)(InterfaceElement*),
                                              void (*no)(InterfaceElement*));

    explicit FinalBuildMenu(const char* name);
    ~FinalBuildMenu() override;
    void OnLoad(LuaConfig& config) override;

    void SetBuildShip(const EntID& id, bool focus);
    Ship* GetCurrentBuildShipPtr() const;
    const EntID& GetBuilder() const { return m_builder; }

    // ---- orders ----
    static void BuildShipOrSubsystem(InterfaceElement* row, uint32_t count);
    static void OnAcceptReplaceSubSystem(InterfaceElement* yesButton);
    static void OnShipListItemClicked(InterfaceElement* row, int, int, unsigned int);
    static void OnShipListItemShiftClicked(InterfaceElement* row, int, int, unsigned int);
    static void HotKeySendPauseShipOrder();
    static void HotKeySendPauseSubSystemOrder();
    // The first of the ship's subsystems that sits on a production hardpoint, none without one.
    static SubSystem* FirstProductionSubSystem(const Ship* ship);

    // ---- queues and counters ----
    static std::vector<QueueRow> GroupQueueJobs(const BuildQueue& queue, int32_t kind);
    // The unit-cap label's text: "fstringUnitCaps" with the colour value (the label's own while
    // used < supply, "unitCapsReachedTextColor" otherwise, as red × 65536 + green × 256 + blue),
    // used and supply; at most 64 characters.
    std::wstring UnitCapsText(const Color_4b& labelColour, uint32_t used, uint32_t supply) const;
    // A hardpoint counter: "fstringHardpoints" with (used, total); at most 128 characters.
    std::wstring HardpointText(uint32_t used, uint32_t total) const;
    // The module counter's (used, total) with the restricted hardpoints taken off both counts.
    static void ModuleCounts(uint32_t total, uint32_t free, int32_t restricted, uint32_t& used, uint32_t& shownTotal);
    // The builder's hardpoint counters into "lblProductionCount", "lblSensorsCount" and
    // "lblModuleCount" (each when present).
    void UpdateSubsystemHardpoints();

    static FinalBuildMenu* ms_buildMenu;
    static YesNoDialogShower s_showYesNoDialog;

    // Values of the screen's section.
    std::wstring m_fstringRU, m_fstringQueue, m_fstringHardpoints, m_fstringUnitCaps, m_fstringSubsytemsReplace;
    std::wstring m_shipQueueTitle, m_subsystemQueueTitle;
    std::string m_textureFolder, m_drawToShipLineAnchor;
    int32_t m_drawToShipLineStubLength = 0;
    float m_drawToShipLineColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Color_4b m_notYetAvailBorderColor, m_neverAvailBordedColor, m_unitCapsReachedColor, m_unitCapsReachedTextColor,
        m_buildItemUnavailableColor, m_shipNameDisabledColor, m_subsysColor, m_menuColor;
    float m_queuesFramePos = 0.0f;

private:
    EntID m_builder;
};

// Shows an information popup (build, research) with its right edge at x and centred on y, in
// pixels, over the screens shown; and takes it away.
void ShowPopupBeside(NewUIScreen* popup, int x, int y);
void HidePopup(NewUIScreen* popup);

// The popup beside the build list: the name (through the format "lblName" holds when loaded) and
// the description of the build row under the mouse.
class BuildInfoPopup : public NewUIScreen {
public:
    explicit BuildInfoPopup(const char* name);
    ~BuildInfoPopup() override;
    void OnPostLoad() override;

    // Shows the popup with its right edge at x, centred on y, for the type; the third argument is
    // not used.
    static void Popup(int x, int y, int, uint32_t typeId);
    static void Hide();

    static BuildInfoPopup* ms_screen;

    NewTextLabel* m_name = nullptr;
    NewTextLabel* m_description = nullptr;
    std::wstring m_nameFormat;
};

}  // namespace UI
