// The build menu (class "FinalBuildMenu", screen "NewBuildMenu"): the builder (a production ship of
// the current player) chosen in a drop-down, by the selection or by the first able ship; one button
// per facility (a display family) and a show-all button; the build list of the chosen facility with
// each row's state; the builder's ship and subsystem queues. What a click, a Shift-click or a hot key
// on a build row sends, the refit question, the queue pause and cancel hot keys, the grouping of the
// builder's jobs into queue rows, the unit-cap label's text and the hardpoint counters; and the
// small popup (`UI::BuildInfoPopup`, class "BuildInfo") with the
// name and description of the row under the mouse. Orders leave through the order senders with the
// local player's index; the menu never writes the simulation. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Mathlib/vector4.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class BuildData;
class BuildQueue;
class Player;
class Ship;
class SubSystem;
class UIBuildJob;

namespace UI {

class CollapsableQueue;
class InterfaceElement;
class ListBoxItem;
class NewButton;
class NewDropDownListBox;
class NewListBox;
class NewTextLabel;
class ProgressBar;
class QueueListBoxItem;

// Whether the ship can be a builder: alive (health above 0) with a build queue, and, with a current
// player, the player's own ship of the player's race.
bool CanShipBuild(Ship* ship);

class FinalBuildMenu : public NewUIScreen, public SquadronList::Observer, public Selection::Observer {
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
    // The pointer screen's line (run, colour, anchor, ship) and its switch; installed by the menus.
    typedef void (*PointerInfoSetter)(unsigned int run, const vector4& colour, const std::string& anchor, const EntID& target);
    typedef void (*PointerShower)(bool visible);
    // A scroll track's press and release: the camera's panning off and back on.
    typedef void (*TrackHandler)(InterfaceElement* element, int x, int y, unsigned int buttons);

    explicit FinalBuildMenu(const char* name);
    ~FinalBuildMenu() override;
    void Draw() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnResize(const Size& size) override;
    void Notify_Insertion(Squadron* squadron) override;
    void Notify_Removal(Squadron* squadron) override;
    void Notify_Insertion(Ent*) override { m_builderChosen = false; }
    void Notify_Removal(Ent*) override { m_builderChosen = false; }

    // ---- builders, facilities and the build list ----
    static void Toggle();
    static void ToggleNextShip();
    void NextShip();
    void PreviousShip();
    void SetBuildShip(const EntID& id, bool focus);
    Ship* GetCurrentBuildShipPtr() const;
    const EntID& GetBuilder() const { return m_builder; }
    void SelectFacility(uint32_t family);
    void SelectShowAll();
    void FillBuildList(int family);
    void FillBuildShipList();
    void AddBuildShipsToDropDownList(const Selection& ships);
    void ValidateFacilityButtons(Ship* ship);
    bool IsBuildFamilyRestricted(uint32_t family) const;
    void SetBuildItemState(ListBoxItem* row, BuildItemState state);
    void InitShipItemText(InterfaceElement* element, const BuildData* data);
    void InitShipItemIcon(ListBoxItem* row, const BuildData* data);
    void FocusOnCurrentShip(bool keepIfSame, bool resetDistance);
    uint32_t CurrentFacility() const { return m_facility; }
    bool ShowingAll() const { return m_showAll; }
    bool BuildsSubsystems() const { return m_buildsSubsystems; }
    // The build list's rows in order (filler rows left out).
    std::vector<ListBoxItem*> ShownRows() const;
    // The facility buttons as "frameButtonGroup" holds them.
    std::vector<NewButton*> ShownFacilityButtons() const;
    // Whether the screen file gave every element the menu needs (named by the load's warning when
    // not); an incomplete menu shows nothing.
    bool IsComplete() const { return m_complete; }

    // ---- orders ----
    static void BuildShipOrSubsystem(InterfaceElement* row, uint32_t count);
    static void OnAcceptReplaceSubSystem(InterfaceElement* yesButton);
    static void OnShipListItemClicked(InterfaceElement* row, int, int, unsigned int);
    static void OnShipListItemShiftClicked(InterfaceElement* row, int, int, unsigned int);
    static void OnShowShipItemInfo(InterfaceElement* row, int, int, unsigned int);
    static void OnHideShipItemInfo(InterfaceElement* row, int, int, unsigned int);
    static void HotKeySendBuildOrder(uint32_t index);
    static void HotKeySendPauseShipOrder();
    static void HotKeySendPauseSubSystemOrder();
    static void HotKeyCancelBuildShip();
    static void HotKeyCancelBuildSubSystem();
    // The first of the ship's subsystems that sits on a production hardpoint, none without one.
    static SubSystem* FirstProductionSubSystem(const Ship* ship);

    // ---- queues and counters ----
    static std::vector<QueueRow> GroupQueueJobs(const BuildQueue& queue, int32_t kind);
    void FillQueues();
    void FillQueueWithType(int32_t kind, CollapsableQueue* queue, BuildQueue* buildQueue);
    void InitQueueItem(QueueListBoxItem* row, const UIBuildJob* job);
    void UpdateUnitCapsLabel(uint32_t family, NewTextLabel* label);
    void SetPointerInfo();
    CollapsableQueue* ShipQueue() const { return m_shipQueue; }
    CollapsableQueue* SubsystemQueue() const { return m_subsystemQueue; }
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
    static PointerInfoSetter s_setPointerInfo;
    static PointerShower s_setPointerVisible;
    static TrackHandler s_scrollTrackPressed, s_scrollTrackReleased;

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
    static void OnFacilityClicked(InterfaceElement* button);
    static void OnShowAllClicked(InterfaceElement* button);
    static void OnChooseBuildShipSelect(InterfaceElement* list, int index);
    static void OnChooseBuildShipMouseReleased(InterfaceElement* item, int, int, unsigned int);
    static void OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int);
    static void OnShipListMousePressed(InterfaceElement*, int, int, unsigned int);
    static void OnNextShipClicked(InterfaceElement*);
    static void OnPrevShipClicked(InterfaceElement*);
    static void OnPauseShipQueue(InterfaceElement*);
    static void OnPauseSubsystemQueue(InterfaceElement*);
    static void OnQueueExpand(InterfaceElement*);
    NewButton* FacilityButton(uint32_t family) const;
    NewTextLabel* FacilityUnitCapsLabel() const;
    bool IsTypeAbleToBuild(const Ship* ship, uint32_t family) const;
    void DeleteOwnedRows();
    void RefreshForSquadron(const Squadron* squadron);

    EntID m_builder;
    uint32_t m_facility = 0;
    bool m_showAll = false;
    bool m_refresh = true;
    bool m_builderListDirty = true;
    bool m_builderChosen = false;
    bool m_buildsSubsystems = false;
    bool m_complete = false;
    Player* m_observedPlayer = nullptr;
    int32_t m_observedPlayerIndex = -1;

    // Display family → type id → its build row / its small show-all button.
    std::map<uint32_t, std::map<uint32_t, ListBoxItem*>> m_familyItems;
    std::map<uint32_t, std::map<uint32_t, InterfaceElement*>> m_showAllButtons;
    std::map<uint32_t, ListBoxItem*> m_familyHeaders;
    std::map<std::string, uint32_t> m_familyIndexByName;
    std::map<uint32_t, NewButton*> m_facilityButtons;
    std::vector<ListBoxItem*> m_fillers, m_showAllFillers;

    NewListBox* m_listBuild = nullptr;
    NewDropDownListBox* m_comboBuildShip = nullptr;
    ListBoxItem* m_builderEntryTemplate = nullptr;
    InterfaceElement* m_frameShipGraphic = nullptr;
    ListBoxItem* m_buildItemTemplate = nullptr;
    InterfaceElement* m_showAllItemTemplate = nullptr;
    ListBoxItem* m_showAllFamilyTemplate = nullptr;
    InterfaceElement* m_frameButtonGroup = nullptr;
    NewTextLabel* m_lblCurrentFacility = nullptr;
    ProgressBar* m_buildShipHealth = nullptr;
    InterfaceElement* m_frameQueues = nullptr;
    NewButton* m_btnShowAll = nullptr;
    CollapsableQueue* m_shipQueue = nullptr;
    CollapsableQueue* m_subsystemQueue = nullptr;
    Color_4b m_templateBackground, m_templateNameColour;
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
