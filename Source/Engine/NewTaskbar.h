// The in-game taskbar: the screen along the bottom of the view with the menu buttons, twenty
// control-group buttons, the ship buttons that show the selection grouped by type, batch and strike
// group, the single-ship and subsystem panels, the tactics and formation buttons, and the hide
// buttons that cycle it through its four phases. Made by the menu factory for the class
// "NewTaskbar"; other code reaches the one taskbar through ms_taskbar. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class Ent;
class Selection;
class Ship;
class ShipBatch;
class ShipUIInfoList;
class Squadron;
class StrikeGroup;
class StrikeGroupFormation;
class SubSystem;

namespace UI {

class InterfaceElement;
class NewButton;
class NewFrame;
class NewTextLabel;
class ProgressBar;
class TextButton;

class NewTaskbar : public NewUIScreen, public GameEventSys::Listener {
#include "Source/Engine/NewTaskbarButton.h"

public:

    // One group of the selection as one ship button shows it.
    struct ShipUISelectionData {
        uint32_t m_typeId = 0xFFFFFFFFu;
        bool m_own = false;
        bool m_allied = false;
        std::vector<uint32_t> m_ids;
        std::list<ShipUISelectionData> m_children;
        StrikeGroup* m_strikeGroup = nullptr;
        bool m_batched = false;
        int32_t m_buildBatch = 0;
        Squadron* m_squadron = nullptr;
        int32_t m_kind = 0;
        bool m_merged = false;
        int32_t m_groupCount = 1;
        // Read from the squadron when the entry is made, so that grouping reads no world: the build
        // batch the squadron belongs to (none outside one) and the batch's total health.
        ShipBatch* m_batch = nullptr;
        float m_batchHealth = 0.0f;
    };
    typedef std::list<ShipUISelectionData> Grouping;

    // Group kinds.
    enum { KIND_Single = 1, KIND_SameType = 2, KIND_Batch = 3, KIND_Batches = 4, KIND_StrikeGroup = 5 };

    // Whether a key (virtual-key code: 0x10 Shift, 0x11 Ctrl, 0x12 Alt) is held; core input's
    // state unless a caller installs another reader.
    static bool (*s_keyHeld)(int32_t key);

#include "Source/Engine/NewTaskbarCommon.h"

public:
    // Next phase (0, 1, 2, 3, 0), stored in the profile; the sensors legend is told whether the
    // taskbar still shows anything.
    static void Toggle();
    void SetPhase(int32_t phase, bool save);
    Vector_2i GetMaximizedPos() const;
    Vector_2i GetMinimizedPos() const;
    void SetBlackBgAlpha(float) {}
    void SwitchToSkirmish();
    void FillSGFs(int32_t race);
    static void OnStrikeGeneric(InterfaceElement* button, int x, int y, unsigned int buttons);

    // ---- grouping of the selection ----
    // Groups the entries in place; the grouping mode (2 or 5) is written when the grouping sets it.
    // The number of groups.
    static int32_t BuildGroupingFromSelection(Grouping& list, bool mergeBatches, bool byStrikeGroup, bool byType,
                                              int32_t level, int32_t& mode);
    // Whether two groupings differ as the ship buttons show them.
    static bool GroupingsDiffer(const Grouping& a, const Grouping& b);
    // Paging arithmetic: the offset clamped so that the last page is full; next and previous page.
    static int32_t ClampOffset(int32_t offset, int32_t buttons, int32_t groups);
    static int32_t NextOffset(int32_t offset, int32_t buttons, int32_t groups);
    static int32_t PrevOffset(int32_t offset, int32_t buttons, int32_t groups);
    // The ship-button scale and arrangement for a number of groups.
    static void ButtonScaleFor(int32_t buttons, int32_t groups, float& scale, int32_t& arrange);

    // The entries of the selection (own when `own`), with the tactics, stance, split and formation
    // flags and the dead count gathered.
    void TakeSnapshot(const Selection& selection, bool own, bool allied, Grouping& out);

    void UpdateSelectionUI(bool changed);
    void UpdateSingleShipSelectionUI(Ship* ship, bool changed);
    void UpdateSubsystemSelectionUI(SubSystem* subsystem, bool changed);
    void UpdateMultiShipSelectionUI(bool changed);

    // ---- state the tests and other screens read ----
    const Grouping& currentGrouping() const { return m_groupings[m_current]; }
    const Grouping& previousGrouping() const { return m_groupings[m_previous]; }
    int32_t groupingMode() const { return m_groupingMode; }
    int32_t shipButtonCount() const { return static_cast<int32_t>(m_shipButtons.size()); }
    int32_t pagingOffset() const { return m_offset; }
    void setPagingOffset(int32_t offset) { m_offset = offset; }
    const std::vector<uint32_t>& highlighted() const { return m_highlighted; }
    uint32_t deadCount() const { return m_deadCount; }
    bool tacticsFlag(int32_t t) const { return m_tactics[t]; }
    bool stanceFlag(int32_t s) const { return m_stances[s]; }
    // The elements the screen file lacked although the taskbar needs them.
    const std::vector<std::string>& missingElements() const { return m_missing; }
    NewButton* menuButton(TaskbarButton which) const { return m_menuButtons[which]; }
    NewButton* controlGroupButton(int32_t group) const { return group >= 1 && group <= 20 ? m_groupButtons[group - 1] : nullptr; }
    NewButton* shipButton(int32_t index) const { return m_shipButtons[index]; }
    InterfaceElement* frame(const char* name) const;

private:
    // The element of that name (any kind); a required one that is missing is reported once.
    InterfaceElement* Find(const char* name, bool required);
    template <class T>
    T* FindAs(const char* name, bool required)
    {
        return dynamic_cast<T*>(Find(name, required));
    }
    void ShowScreen(const char* name, bool show);
    void SetButtonVisible(TaskbarButton which, bool visible);
    void UpdateTacticsAndFormations();
    void UpdateControlGroups();
    void PanelsOnChange();
    void FlashOnce(NewButton* button);
    int32_t NextBuildingIndex();

    std::vector<NewButton*> m_shipButtons;
    std::vector<NewButton*> m_subsystemButtons;
    NewButton* m_menuButtons[TB_Count] = {};
    NewButton* m_groupButtons[20] = {};
    NewButton* m_tacticsButtons[6] = {};
    NewButton* m_leaveButton = nullptr;
    NewButton* m_cloneSGF = nullptr;
    InterfaceElement* m_selectionMaster = nullptr;
    InterfaceElement* m_unitSingle = nullptr;
    InterfaceElement* m_unitMulti = nullptr;
    InterfaceElement* m_unitSubsystem = nullptr;
    InterfaceElement* m_tacticsPanel = nullptr;
    InterfaceElement* m_formationPanel = nullptr;
    InterfaceElement* m_commandButtons = nullptr;
    ProgressBar* m_unitHealth = nullptr;
    TextButton* m_unitName = nullptr;

    int32_t m_offset = 0;
    Grouping m_groupings[3];
    int32_t m_current = 0, m_building = 1, m_previous = 2;
    int32_t m_groupingMode = 0;
    int32_t m_sgfRace = -1;
    float m_minimizedPos[2] = {0.0f, 0.0f};
    float m_maximizedPos[2] = {0.0f, 0.0f};
    ShipUIInfoList* m_shipUIInfoList = nullptr;


    // Gathered by the snapshot.
    bool m_tactics[3] = {};
    bool m_stances[3] = {};
    bool m_canSplit = false;
    std::vector<int32_t> m_formationIndices;
    uint32_t m_deadCount = 0;
    uint32_t m_ownCount = 0;
    bool m_own = false;

    std::vector<std::string> m_missing;
};

// Adds the objects of the ids that still exist to the selection (own ships as selected, the rest
// as the look-only selection).
void AddShipListToSelection(std::vector<uint32_t>& ids);
float GetSquadMaxHealthValue(Ent* ent);
float GetSquadHealth(Ent* ent);
float GetShipListMaxHealth(std::vector<uint32_t>& ids);
void HELP_FormationsEnable(InterfaceElement* frame, bool enable, InterfaceElement* except);
// Whether the race's formation filter admits the formation; none for a race that does not exist.
bool RaceAllowsFormation(int32_t race, const StrikeGroupFormation* formation);
// Gives the menu button's icon the badge of the local player's team colour, the fallback badge
// when that does not load; the icon is tinted cyan for the bordered badges, white otherwise. A
// button without an icon graphic is left as it is.
inline constexpr const char* kFallbackBadge = "DATA:badges/Aldessan.tga";
void SetMenuBadge(NewButton* button);
// Whether alliance requests wait for the local player's answer.
bool DiplomacyRequestsWaiting();

}  // namespace UI
