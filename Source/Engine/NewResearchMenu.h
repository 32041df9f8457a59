// The research menu (class "NewResearchMenu"): one facility button per display family that has
// upgrades and a show-all button; for the chosen facility one row per upgraded ship type or family,
// each with the buttons of the upgrades that can be started now (of upgrades sharing a display
// priority only the first not done); below, a collapsable queue of the research under way. Pointing
// at an upgrade shows the research popup, clicking it sends the research order with the local
// player's index; the menu never writes the simulation. Rows and buttons are made once after the
// screen loads. Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class ResearchData;

namespace UI {

class CollapsableQueue;
class InterfaceElement;
class ListBoxItem;
class NewButton;
class NewListBox;
class NewTextLabel;

class NewResearchMenu : public NewUIScreen {
public:
    explicit NewResearchMenu(const char* name);
    ~NewResearchMenu() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnResize(const Size& size) override;

    static void Toggle();
    void SelectFacility(uint32_t family);
    void SelectShowAll();
    void Refresh();
    void FillResearchList(int family);
    // The rows FillResearchList shows, unsorted: with show all every facility's ship rows then every
    // family row, else the facility's ship rows then its family row; each only when it offers research.
    std::vector<ListBoxItem*> AddResearchItemsToList(int family);
    void FillResearchQueue();
    // The row's upgrades (offered research of the key, one per display priority) into its
    // "upgradesFrame"; the number of offered research of the key.
    uint32_t InsertItemUpgrades(int32_t key, ListBoxItem* row);

    // The list's rows in order (filler rows left out), and the facility buttons as the group holds them.
    std::vector<ListBoxItem*> ShownRows() const;
    std::vector<NewButton*> FacilityButtons() const;
    uint32_t CurrentFacility() const { return m_facility; }
    bool ShowingAll() const { return m_showAll; }
    bool IsComplete() const { return m_complete; }
    CollapsableQueue* Queue() const { return m_queue; }

    static NewResearchMenu* ms_researchMenu;

    std::wstring m_fStringCost = L"%d";
    std::wstring m_queueTitle;
    Color_4b m_menuColor;
    float m_queuesFramePos = 0.0f;
    int32_t m_defaultDisplayPriority = 0;
    std::map<int32_t, std::string> m_familyIcons;

private:
    static void OnFacilityClicked(InterfaceElement* button);
    static void OnShowAllClicked(InterfaceElement* button);
    static void OnUpgradeEnter(InterfaceElement* button, int, int, unsigned int);
    static void OnUpgradeExit(InterfaceElement* button, int, int, unsigned int);
    static void OnUpgradeClicked(InterfaceElement* button);
    static void OnQueueExpand(InterfaceElement*);
    static void OnPauseResearchQueue(InterfaceElement*);
    bool AddSingleResearchItemToList(ListBoxItem* row);

    std::map<uint32_t, NewButton*> m_facilityButtons;
    std::map<uint32_t, NewButton*> m_upgradeButtons;
    std::map<uint32_t, std::map<uint32_t, ListBoxItem*>> m_shipRows;
    std::map<uint32_t, ListBoxItem*> m_familyRows;
    std::vector<ListBoxItem*> m_fillers;
    std::list<ResearchData*> m_research;
    bool m_showAll = false;
    uint32_t m_facility = 0;
    int32_t m_playerIndex = 0;
    bool m_complete = false;

    NewListBox* m_list = nullptr;
    InterfaceElement* m_frameQueues = nullptr;
    InterfaceElement* m_frameButtonGroup = nullptr;
    NewTextLabel* m_lblCurrentFacility = nullptr;
    NewButton* m_btnShowAll = nullptr;
    CollapsableQueue* m_queue = nullptr;
};

}  // namespace UI
