// The legacy build menu (class "FinalBuildMenu", screen "NewBuildMenu"): the player's production
// ship building through it (the build ship: chosen in a drop-down, taken from a one-ship selection
// or the first able ship), one facility button per display family and a show-all button, the build
// list of the chosen family (each item with its price and state) or, in the show-all view, a header
// per family holding small buttons, the build ship's ship and subsystem queues, the family's
// unit-cap label and a pointer line to the build ship. Every click on an item becomes a build order
// of the local player; the menu refreshes from the build queue each frame and never writes the
// simulation. Also the popup (`UI::BuildInfoPopup`, class "BuildInfo") with the name and
// description of the item under the mouse.
//
// Members by file: the whole menu and its popup (FinalBuildMenu.cpp); the production menus' shared
// pieces (ProductionMenus.h). Game thread only.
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
class TextListBoxItem;

// Whether the ship can build through the menu: alive with a build queue, and, with a current
// player, the player's own ship of the player's race.
bool CanShipBuild(Ship* ship);

class FinalBuildMenu : public NewUIScreen, public SquadronList::Observer, public Selection::Observer {
public:
    enum BuildItemState : int32_t {
        BIS_Buildable = 0,
        BIS_UnitCapsReached = 1,
        BIS_NotAvailable = 2,
        BIS_AlreadyBuilt = 3,
        BIS_Refit = 4,
    };
    // (text, yes handler, no handler) → the dialog screen; the menus install the yes/no question.
    typedef NewUIScreen* (*YesNoDialogShower)(const wchar_t* text, void (*yes)(InterfaceElement*),
                                              void (*no)(InterfaceElement*));
    // The pointer screen's line (start, stub length, colour, width, ship) and its switch.
    typedef void (*PointerInfoSetter)(const Vector_2i& start, unsigned length, const vector4& colour, unsigned width,
                                      const EntID& target);
    typedef void (*PointerShower)(bool visible);

    explicit FinalBuildMenu(const char* name);
    FinalBuildMenu(const FinalBuildMenu&) = delete;
    FinalBuildMenu& operator=(const FinalBuildMenu&) = delete;
    ~FinalBuildMenu() override;

    void Draw() override;
    void Update(unsigned int elapsed) override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    // The squadron observer: the drop-down and the list follow the player's squadrons.
    void Notify_Insertion(Squadron* squadron) override;
    void Notify_Removal(Squadron* squadron) override;
    // The selection observer: a change lets the next update take a one-ship selection again.
    void Notify_Insertion(Ent*) override { m_pickedFromSelection = false; }
    void Notify_Removal(Ent*) override { m_pickedFromSelection = false; }

    // ---- build ships, facilities and the list ----
    static void Toggle();
    static void ToggleNextShip();
    void NextShip();
    void SetBuildShip(const EntID& id, bool focus);
    Ship* GetCurrentBuildShipPtr() const;
    const EntID& GetBuildShip() const { return m_buildShip; }
    // Whether the build ship's type builds the display family.
    bool CanBuildDisplayFamily(uint32_t family) const;
    void SelectFacility(uint32_t family);
    void SelectShowAll();
    void FillBuildList(int family);
    void FillBuildShipList();
    void AddBuildShipsToDropDownList(const Selection& selection);
    void ValidateFacilityButtons(Ship* ship);
    bool IsBuildFamilyRestricted(uint32_t family) const;
    void SetBuildItemState(ListBoxItem* item, BuildItemState state);
    void InitShipItemText(InterfaceElement* element, const BuildData* data);
    void InitShipItemIcon(ListBoxItem* item, const BuildData* data);
    void FocusOnCurrentShip(bool keepIfSame, bool resetDistance);
    void UpdateUnitCapsLabel(unsigned family, NewTextLabel* label);
    void UpdateSubsystemHardpoints();
    void SetPointerInfo();
    void FillQueues();
    void FillQueueWithType(int32_t buildType, CollapsableQueue* queue, BuildQueue* buildQueue);
    void InitQueueItem(QueueListBoxItem* item, const UIBuildJob* job);

    // ---- handlers ----
    static void OnShipListItemClicked(InterfaceElement* element, int x, int y, unsigned int button);
    static void OnShowShipItemInfo(InterfaceElement* element, int x, int y, unsigned int button);
    static void OnHideShipItemInfo(InterfaceElement* element, int x, int y, unsigned int button);
    static void OnShowAllClicked(InterfaceElement* button);
    static void OnFacilityClicked(InterfaceElement* button);
    static void OnQueueExpand(InterfaceElement* queue);
    static void OnAcceptReplaceSubSystem(InterfaceElement* yesButton);
    static void HotKeySendBuildOrder(uint32_t index);
    static void HotKeySendPauseShipOrder();
    static void HotKeySendPauseSubSystemOrder();
    static void HotKeyCancelBuildShip();
    static void HotKeyCancelBuildSubSystem();

    // ---- what tests and other screens read ----
    int32_t CurrentFamily() const { return m_currentFamily; }
    bool ShowingAll() const { return m_showAll; }
    NewListBox* BuildList() const { return m_buildList; }
    CollapsableQueue* ShipQueue() const { return m_shipQueue; }
    CollapsableQueue* SubsystemQueue() const { return m_subsystemQueue; }
    NewDropDownListBox* BuildShipDropDown() const { return m_dropDown; }
    ListBoxItem* BuildItem(uint32_t family, uint32_t typeId) const;
    NewButton* ShowAllButton(uint32_t family, uint32_t typeId) const;
    ListBoxItem* FamilyHeader(uint32_t family) const;
    NewButton* FacilityButton(uint32_t family) const;
    size_t EmptyBuildItemCount() const { return m_emptyBuildItems.size(); }
    size_t EmptyShowAllItemCount() const { return m_emptyShowAllItems.size(); }
    const std::wstring& PriceFormat() const { return m_fstringRU; }
    const std::wstring& UnitCapsFormat() const { return m_fstringUnitCaps; }

    static FinalBuildMenu* ms_buildMenu;
    static YesNoDialogShower s_showYesNoDialog;
    static PointerInfoSetter s_setPointerInfo;
    static PointerShower s_setPointerVisible;

private:
    static void OnShipListMousePressed(InterfaceElement*, int, int, unsigned int);
    static void OnPauseShipQueue(InterfaceElement*);
    static void OnPauseSubsystemQueue(InterfaceElement*);
    static void OnChooseBuildShipSelect(InterfaceElement* list, int index);
    static void OnChooseBuildShipMouseReleased(InterfaceElement*, int, int, unsigned int);
    static void OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int);
    static void OnNextShipClicked(InterfaceElement*);
    static void OnPrevShipClicked(InterfaceElement*);
    NewTextLabel* FamilyUnitCapsLabel() const { return m_familyUnitCapsLabel; }
    void RefreshForSquadron(const Squadron* squadron);
    void StopObserving();
    void DeleteOwnedItems();

    NewListBox* m_buildList = nullptr;
    CollapsableQueue* m_shipQueue = nullptr;
    CollapsableQueue* m_subsystemQueue = nullptr;
    InterfaceElement* m_queuesFrame = nullptr;
    NewDropDownListBox* m_dropDown = nullptr;
    TextListBoxItem* m_dropDownItemTemplate = nullptr;
    NewButton* m_showAllItemTemplate = nullptr;
    ListBoxItem* m_familyHeaderTemplate = nullptr;
    InterfaceElement* m_buildItemTemplate = nullptr;
    InterfaceElement* m_emptyBuildItemTemplate = nullptr;
    InterfaceElement* m_emptyShowAllItemTemplate = nullptr;
    InterfaceElement* m_queueHeaderFrame = nullptr;
    InterfaceElement* m_shipGraphicFrame = nullptr;
    InterfaceElement* m_facilityButtonGroup = nullptr;
    InterfaceElement* m_facilityLabel = nullptr;
    InterfaceElement* m_countLabels[3] = {nullptr, nullptr, nullptr};
    NewTextLabel* m_familyUnitCapsLabel = nullptr;
    InterfaceElement* m_pointerAnchor = nullptr;
    ProgressBar* m_buildShipHealth = nullptr;
    std::string m_textureFolder;
    bool m_refresh = true;
    bool m_dropDownDirty = true;
    bool m_showAll = false;
    EntID m_buildShip;
    int32_t m_currentFamily = 0;
    std::map<uint32_t, std::map<uint32_t, ListBoxItem*>> m_buildItems;
    std::map<uint32_t, std::map<uint32_t, NewButton*>> m_showAllButtons;
    std::map<uint32_t, ListBoxItem*> m_familyHeaders;
    std::map<std::string, uint32_t> m_familyNames;
    std::map<uint32_t, NewButton*> m_facilityButtons;
    InterfaceElement* m_showAllButton = nullptr;
    std::vector<ListBoxItem*> m_emptyBuildItems;
    std::vector<ListBoxItem*> m_emptyShowAllItems;
    vector4 m_pointerLineColour{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_pointerLineWidth = 1;
    int32_t m_pointerStubLength = 0;
    int32_t m_queuesFrameBottom = 0;
    Color_4b m_menuColour, m_notYetAvailColour, m_unitCapsReachedColour, m_unitCapsReachedTextColour,
        m_itemButtonColour, m_neverAvailColour, m_shipNameColour, m_shipNameDisabledColour, m_subsystemColour;
    std::wstring m_fstringRU, m_fstringQueue, m_shipQueueTitle, m_subsystemQueueTitle, m_fstringHardpoints,
        m_fstringSubsytemsReplace, m_fstringUnitCaps;
    std::map<uint32_t, uint32_t> m_hardPoints;
    bool m_pickedFromSelection = false;
    Selection m_selection;
    std::string m_pointerAnchorName;
    // The player whose lists the menu observes and the selection it observes (null when none).
    Player* m_observedPlayer = nullptr;
    Selection* m_observedSelection = nullptr;
};

// The popup beside the build list: the name (through the format its "lblName" held when loaded)
// and the description of the item under the mouse.
class BuildInfoPopup : public NewUIScreen {
public:
    explicit BuildInfoPopup(const char* name);
    ~BuildInfoPopup() override;
    void OnPostLoad() override;

    // The popup with its right edge at x and its top at y, for the type id.
    static void Popup(int x, int y, int height, unsigned typeId);
    static void Hide();

    static BuildInfoPopup* ms_screen;

    NewTextLabel* m_name = nullptr;
    NewTextLabel* m_description = nullptr;
    std::wstring m_nameFormat;
};

}  // namespace UI
