// The legacy research menu (class "NewResearchMenu"): one facility button per display family
// (ordered by the family's `numParam`) and a show-all button; the research list of one entry per
// upgraded ship type or family, each holding the upgrade buttons that can be started now (of
// several with one display priority only the first); below, a collapsable queue of the research
// started. Pointing at an upgrade's info button shows the research popup (ResearchInfoPopup.h),
// clicking an upgrade sends the research order with the local player's index; the menu never
// writes the simulation. Buttons and entries are made once after the screen loads, from the
// current player's research list.
//
// Members by file: the whole menu (NewResearchMenu.cpp). Game thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/UITypes.h"

class LuaConfig;
class Player;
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
    NewResearchMenu(const NewResearchMenu&) = delete;
    NewResearchMenu& operator=(const NewResearchMenu&) = delete;
    ~NewResearchMenu() override;

    void Update(unsigned int elapsed) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;

    static void Toggle();
    void SelectFacility(uint32_t family);
    void SelectShowAll();
    void Refresh();
    void FillResearchList(int family);
    void FillResearchQueue();
    // The entries of the view, unsorted: with show all every family's ship entries then every
    // family entry, else the family's ship entries then its family entry; each only when it
    // offers research now.
    std::vector<ListBoxItem*> AddResearchItemsToList(int family);
    bool AddSingleResearchItemToList(ListBoxItem* entry);
    // The upgrade buttons of the target's research that can be started now into the entry's
    // "upgradesFrame", by display priority, of equal priorities only the first; the number added.
    uint32_t InsertItemUpgrades(int32_t target, ListBoxItem* entry);

    static void OnQueueExpand(InterfaceElement* queue);
    static void OnUpgradeEnter(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnUpgradeExit(InterfaceElement* button, int x, int y, unsigned int buttons);
    static void OnUpgradeClicked(InterfaceElement* button);
    static void OnFacilityClicked(InterfaceElement* button);
    static void OnShowAllClicked(InterfaceElement* button);
    static void OnPauseResearchQueue(InterfaceElement* button);

    // ---- what tests and other screens read ----
    // The list's entries in order (fillers left out), and the facility buttons in group order.
    std::vector<ListBoxItem*> ShownEntries() const;
    size_t FillersShown() const;
    std::vector<NewButton*> FacilityButtons() const;
    NewButton* UpgradeButton(uint32_t researchId) const;
    ListBoxItem* ShipEntry(uint32_t family, uint32_t shipType) const;
    ListBoxItem* FamilyEntry(uint32_t family) const;
    NewListBox* ResearchList() const { return m_list; }
    CollapsableQueue* Queue() const { return m_queue; }
    size_t FillerPoolSize() const { return m_emptyItems.size(); }
    uint32_t CurrentFamily() const { return m_currentFamily; }
    bool ShowingAll() const { return m_showAll; }
    const std::map<uint32_t, std::string>& FamilyIcons() const { return m_familyIcons; }
    const std::wstring& CostFormat() const { return m_costFormat; }
    uint32_t DefaultDisplayPriority() const { return m_defaultDisplayPriority; }

    static NewResearchMenu* ms_researchMenu;

private:
    // The research list copied from the player it was taken from, while that player is still the
    // current one; empty otherwise (a list of a game that ended is not read).
    const std::list<ResearchData*>& Research() const;
    void DeleteOwnedElements();

    std::map<uint32_t, NewButton*> m_facilityButtons;
    std::map<uint32_t, NewButton*> m_upgradeButtons;
    std::map<uint32_t, std::map<uint32_t, ListBoxItem*>> m_shipItems;
    std::map<uint32_t, ListBoxItem*> m_familyItems;
    bool m_showAll = false;
    uint32_t m_currentFamily = 0;
    uint32_t m_playerIndex = 0;
    Color_4b m_menuColor;
    NewListBox* m_list = nullptr;
    InterfaceElement* m_queuesFrame = nullptr;
    InterfaceElement* m_facilityButtonGroup = nullptr;
    CollapsableQueue* m_queue = nullptr;
    InterfaceElement* m_facilityLabel = nullptr;
    InterfaceElement* m_showAllButton = nullptr;
    ListBoxItem* m_queueItemTemplate = nullptr;
    InterfaceElement* m_emptyItemTemplate = nullptr;
    std::vector<ListBoxItem*> m_emptyItems;
    std::list<ResearchData*> m_research;
    std::wstring m_costFormat;
    std::wstring m_queueTitle;
    int32_t m_queuesFrameBottom = 0;
    std::map<uint32_t, std::string> m_familyIcons;
    uint32_t m_defaultDisplayPriority = 0;
    // The player whose research list was copied (null before loading or without a player).
    Player* m_researchPlayer = nullptr;
};

}  // namespace UI
