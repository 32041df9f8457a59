// The launch menu (class "NewLaunchMenu"): a carrier of the current player, the squadrons docked in
// its hold as rows (a build batch or, while the interface groups by strike group, a strike group
// docked together shares one row with its count), the occupied and total hold slots, the carrier's
// launch mode, and buttons that launch everything or the chosen rows. Orders leave through the
// order senders with the local player's index; the menu never writes the simulation (the hold's
// launch-mode view is display only). Game thread only.
//
// Members by file: the ship choice's steps, the buttons' thunks, the camera focus and the drawing
// are both editions' (NewLaunchMenu_ships.cpp); the rest is this edition's (NewLaunchMenu.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Source/Engine/EntID.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/Selection.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class Ship;
class Squadron;
class StrikeGroup;

namespace UI {

class NewDropDownListBox;
class InterfaceElement;
class NewListBox;
class ProgressBar;

// Whether the ship can be a carrier of the launch menu: alive, of the current player, with a hold
// that keeps ships inside.
bool CanShipLaunch(const Ship* ship);
// Each ship of the selection, in order, that can launch: an entry copied from the template, named
// "launchShipItem", showing the type's displayed name, its custom data the ship's id.
void AddShipsToLaunchShipList(NewDropDownListBox* list, const InterfaceElement* itemTemplate, const Selection& ships);

class NewLaunchMenu : public NewUIScreen, public GameEventSys::Listener, public Selection::Observer {
public:
    // One row of docked squadrons.
    struct DockedRow {
        uint32_t squadronId = 0;
        // The batch token the row stands for, 0 for none.
        int32_t batchToken = 0;
        // The strike group the row stands for, none when it stands for no group.
        StrikeGroup* group = nullptr;
        // The row shows the strike group's formation icon rather than the ship type's.
        bool formationIcon = false;
        bool countShown = false;
        uint32_t count = 0, total = 0;
    };

    explicit NewLaunchMenu(const char* name);
    ~NewLaunchMenu() override;
    void Update(unsigned int ms) override;
    void Draw() override;
    void OnActivate(bool active) override;
    void OnPostActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;
    void Notify_Insertion(Ent*) override { m_carrierChosen = false; }
    void Notify_Removal(Ent*) override { m_carrierChosen = false; }

    // The rows of a hold's docking list (at most `maxRows`) and its occupied slots.
    static std::vector<DockedRow> DockedRows(const std::vector<Squadron*>& docking, bool groupByStrikeGroup,
                                             size_t maxRows, float& slots);

    static void Toggle();
    static void ToggleNextShip();
    void NextShip();
    void SetLaunchShip(const EntID& id);
    void FillLaunchShipList();
    void FillDockedShipList();
    void AllocateDockedShipUIElements(int count);
    void LaunchAll();
    void LaunchSelected();
    void ToggleStayDocked();
    // The pointer screen's line from the anchor to the carrier (nothing without an anchor name).
    void SetPointerInfo();
    void FocusOnCurrentShip(bool keepIfSame, bool resetDistance);
    Ship* GetLaunchShip() const;

    static NewLaunchMenu* ms_launchMenu;

    std::wstring m_fstringDockedCount;
    int32_t m_drawToShipLineStubLength = 0;
    std::string m_drawToShipLineAnchor;
    float m_drawToShipLineColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Color_4b m_shipHealthColor;

    NewDropDownListBox* m_launchShipList = nullptr;
    InterfaceElement* m_launchShipItem = nullptr;
    NewListBox* m_dockedShipList = nullptr;
    InterfaceElement* m_dockedShipItem = nullptr;
    ProgressBar* m_launchShipHealth = nullptr;
    InterfaceElement* m_stayDockedButton = nullptr;
    InterfaceElement* m_autoLaunchButton = nullptr;
    InterfaceElement* m_dockedCountLabel = nullptr;
    bool m_complete = false;

private:
    std::wstring CountText(uint32_t count, uint32_t total) const;
    static void OnLaunchAllButton(InterfaceElement*);
    static void OnLaunchButton(InterfaceElement*);
    static void OnStayDockedButton(InterfaceElement*);
    static void OnNextShipClicked(InterfaceElement*);
    static void OnPrevShipClicked(InterfaceElement*);
    static void OnChooseLaunchShip(InterfaceElement*, int index);

    EntID m_carrier;
    bool m_carrierChosen = false;
    bool m_refill = true;
    std::map<uint32_t, ProgressBar*> m_healthBars;
};

}  // namespace UI
