// The legacy launch menu (class "NewLaunchMenu"): the current player's ships whose hold keeps ships
// inside in a drop-down (the launch ship: chosen there, taken from a one-ship selection or the first
// able ship), the launch ship's icon and health, one item per squadron docked in its hold with the
// squadron's icon, name and health bar (several can be chosen), the docked-count label and the
// launch, launch-all, stay-docked and auto-launch buttons. Every click becomes an order of the local
// player; game events, launches and toggles only mark the lists, the next update fills them again.
// The menu never writes the simulation: the stay-docked view it flips at once is its own.
//
// Members by file: the ship choice's steps, the buttons' thunks, the camera focus and the drawing
// are both editions' (NewLaunchMenu_ships.cpp); the rest is this edition's (NewLaunchMenu.cpp).
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/EntID.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/vector4.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class Player;
class Ship;

namespace UI {

class InterfaceElement;
class NewDropDownListBox;
class NewListBox;
class ProgressBar;
class TextListBoxItem;

// Whether the ship can be the launch ship: it exists, has a hold, belongs to the current player,
// its hold can keep ships inside and its health is above 0.
bool CanShipLaunch(const Ship* ship);
// Each ship of the selection, in order, that can launch: an item copied from the template, named
// "launchShipItem", showing the type's displayed name, its element name the type's name, its
// custom data the ship's id.
void AddShipsToLaunchShipList(NewDropDownListBox* dropDown, const TextListBoxItem* itemTemplate, const Selection& ships);

class NewLaunchMenu : public NewUIScreen, public GameEventSys::Listener, public Selection::Observer {
public:
    explicit NewLaunchMenu(const char* name);
    NewLaunchMenu(const NewLaunchMenu&) = delete;
    NewLaunchMenu& operator=(const NewLaunchMenu&) = delete;
    ~NewLaunchMenu() override;

    void Update(unsigned int ms) override;
    void Draw() override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    // Refills for the current player's builds, deaths, removals, squadrons joining and leaving,
    // captures, dockings and launches.
    void OnEvent(const GameEventSys::Event& event) override;
    // A change of the selection lets the next update take a one-ship selection again.
    void Notify_Insertion(Ent*) override { m_carrierChosen = false; }
    void Notify_Removal(Ent*) override { m_carrierChosen = false; }

    static void Toggle();
    static void ToggleNextShip();
    void NextShip();
    void SetLaunchShip(const EntID& id);
    Ship* GetLaunchShip() const;
    void FillLaunchShipList();
    void FillDockedShipList();
    void LaunchAll();
    void LaunchSelected();
    void ToggleStayDocked();
    void SetPointerInfo();
    void FocusOnCurrentShip(bool keepIfSame, bool resetDistance);

    // ---- what tests and other screens read ----
    NewListBox* DockedList() const { return m_dockedShipList; }
    NewDropDownListBox* LaunchShipDropDown() const { return m_launchShipList; }
    InterfaceElement* DockedCountLabel() const { return m_dockedCountLabel; }
    ProgressBar* LaunchShipHealth() const { return m_launchShipHealth; }
    // The health bar of the docked squadron's item, null when it has none or is not listed.
    ProgressBar* HealthBarOf(uint32_t squadronId) const;
    size_t HealthBarCount() const { return m_healthBars.size(); }
    bool RefillPending() const { return m_refill; }
    bool PickedFromSelection() const { return m_carrierChosen; }
    const std::wstring& DockedCountFormat() const { return m_fstringDockedCount; }
    // The stay-docked setting the menu shows for the launch ship (a toggle sent shows at once).
    bool ShownStayDocked() const;

    static NewLaunchMenu* ms_launchMenu;

private:
    static void OnLaunchAllButton(InterfaceElement*);
    static void OnLaunchButton(InterfaceElement*);
    static void OnStayDockedButton(InterfaceElement* button);
    static void OnNextShipClicked(InterfaceElement*);
    static void OnPrevShipClicked(InterfaceElement*);
    static void OnChooseLaunchShip(InterfaceElement* list, int index);
    static void OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int);
    void StopObserving();

    NewDropDownListBox* m_launchShipList = nullptr;
    TextListBoxItem* m_launchShipItem = nullptr;
    NewListBox* m_dockedShipList = nullptr;
    InterfaceElement* m_dockedShipItem = nullptr;
    InterfaceElement* m_dockedCountLabel = nullptr;
    InterfaceElement* m_shipGraphicFrame = nullptr;
    InterfaceElement* m_pointerAnchor = nullptr;
    ProgressBar* m_launchShipHealth = nullptr;
    EntID m_carrier;
    std::wstring m_fstringDockedCount;
    vector4 m_drawToShipLineColor{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_drawToShipLineWidth = 1;
    int32_t m_drawToShipLineStubLength = 0;
    Color_4b m_shipHealthColor;
    // Set when the launch ship came from a one-ship selection (or a choice of the player); every
    // change of the selection clears it.
    bool m_carrierChosen = true;
    bool m_refill = true;
    // The docked items' health bars by squadron id; only looked up, never walked.
    stdext::MSVC2012::hash_map<uint32_t, ProgressBar*> m_healthBars;
    std::string m_pointerAnchorName;
    // A stay-docked toggle sent and not yet carried out: the carrier, the hold's setting when it was
    // sent and the setting shown meanwhile.
    EntID m_toggledCarrier;
    bool m_toggledFrom = false;
    bool m_toggledTo = false;
    // The selection observed (null when none): taken off the selection it was registered with.
    Selection* m_observedSelection = nullptr;
};

}  // namespace UI
