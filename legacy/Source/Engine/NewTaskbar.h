// The in-game taskbar of this edition: the screen along the bottom of the view that shows the
// selection as up to 14 ship-group buttons (or, for one object, a unit panel with its figures and
// subsystem slots), the 20 control-group buttons, the order buttons enabled by what the selection
// can do, and the menu buttons that open the other in-game screens; it places the screens around
// it by its phase, which the profile remembers. Made by the menu factory for the class
// "NewTaskbar"; other code reaches the one taskbar through ms_taskbar. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class Ent;
class Ship;

namespace UI {

class InterfaceElement;
class NewButton;
class ProgressBar;

class NewTaskbar : public NewUIScreen, public GameEventSys::Listener {
#include "Source/Engine/NewTaskbarButton.h"

public:
    // One ship group: the ship type id (the subsystem type id for a selected subsystem), whether
    // the group holds controllable objects, and its object ids in selection order.
    struct ShipUISelectionData {
        uint32_t m_typeId = 0xFFFFFFFFu;
        bool m_own = false;
        std::vector<uint32_t> m_ids;
        bool operator==(const ShipUISelectionData& other) const
        {
            return m_typeId == other.m_typeId && m_own == other.m_own && m_ids == other.m_ids;
        }
    };
    typedef std::vector<ShipUISelectionData> Grouping;

    static constexpr int32_t kShipButtons = 14;
    static constexpr int32_t kSubsystemButtons = 12;

    // Whether a key (virtual-key code: 0x10 Shift, 0x11 Ctrl, 0x12 Alt) is held; the platform
    // input's state unless a caller installs another reader.
    static bool (*s_keyHeld)(int32_t key);

#include "Source/Engine/NewTaskbarCommon.h"

public:
    // Next phase (0, 1, 2, 3, 0), stored in the profile.
    static void Toggle();
    void SetPhase(int32_t phase, bool store);
    void SetBlackBgAlpha(float alpha);

    // The groups of a selection (step 3 of the update): ids with the controllable flag.
    static void BuildGroups(const std::vector<Ent*>& selected, bool own, Grouping& out);

    // ---- state the tests and other screens read ----
    const Grouping& currentGrouping() const { return m_groupings[m_current]; }
    const Grouping& previousGrouping() const { return m_groupings[m_previous]; }
    int32_t pagingOffset() const { return m_offset; }
    void setPagingOffset(int32_t offset) { m_offset = offset; }
    const std::vector<uint32_t>& highlighted() const { return m_highlighted; }
    NewButton* menuButton(TaskbarButton which) const { return m_menuButtons[which]; }
    NewButton* controlGroupButton(int32_t group) const { return group >= 1 && group <= 20 ? m_groupButtons[group - 1] : nullptr; }
    NewButton* shipButton(int32_t index) const { return index >= 0 && index < kShipButtons ? m_shipButtons[index] : nullptr; }
    InterfaceElement* unitStats() const { return m_unitStats; }
    const std::wstring& shipCountFormat() const { return m_fstringShipCount; }

private:
    void ShowScreen(const char* name, bool show);
    void FlashOnce(NewButton* button);
    void UpdateUnitPanel(Ent* ent, bool own);
    void UpdateShipButtons(bool own);
    void UpdateOrderButtons(bool own);

    // The ship buttons and their children.
    NewButton* m_shipButtons[kShipButtons] = {};
    ProgressBar* m_shipHealth[kShipButtons] = {};
    InterfaceElement* m_shipName[kShipButtons] = {};
    InterfaceElement* m_shipCount[kShipButtons] = {};
    InterfaceElement* m_shipIcon[kShipButtons] = {};
    NewButton* m_groupButtons[20] = {};
    // The unit panel.
    InterfaceElement* m_unitStats = nullptr;
    ProgressBar* m_unitProgress = nullptr;
    InterfaceElement* m_unitName = nullptr;
    InterfaceElement* m_unitIcon = nullptr;
    NewButton* m_subsystemButtons[kSubsystemButtons] = {};
    NewButton* m_menuButtons[TB_Count] = {};
    InterfaceElement* m_blackBg = nullptr;

    int32_t m_offset = 0;
    float m_minimizedPos[2] = {0.0f, 0.0f};
    float m_normalPos[2] = {0.0f, 0.0f};
    Grouping m_groupings[3];
    int32_t m_current = 0, m_previous = 0, m_building = 1;
};

// Adds the objects of the ids that still exist to the selection (the current player's ships as
// selected, a ship of a squadron with its whole squadron, the rest as the look-only selection).
void AddShipListToSelection(std::vector<uint32_t>& ids);
// A ship of a squadron: the squadron's health over its maximum; otherwise the object's own; 0 to 1.
float GetSquadHealth(Ent* ent);
// Whether alliance requests or news wait for the local player (the diplomacy button flashes).
bool DiplomacyRequestsWaiting();

}  // namespace UI
