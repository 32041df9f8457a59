/*
 * Builds and runs the research screen: a list of ship types and families with their upgrade
 * buttons, facility buttons that filter it, and a queue of active research. Loading creates one
 * button per research and one row per target, which later fills reuse and the destructor frees.
 * Facility clicks, activation and changes seen in Update lead to Refresh, which enables the
 * facility buttons and refills list and queue. Clicks on upgrades and on pause only send orders;
 * the screen follows once the player's research manager reports a change. Static handlers reach
 * the menu through ms_researchMenu.
 */
#include "Source/Engine/NewResearchMenu.h"

#include <algorithm>
#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchInfoPopup.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "Source/UserInterface/UIRead.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

NewResearchMenu* NewResearchMenu::ms_researchMenu = nullptr;

namespace {

constexpr uint32_t kResearchMenuWarnKey = 0x52534D4Eu;

// The index sent along with orders. Before the game settings have started it is 0, and the
// settings instance is not touched.
uint32_t ResearchLocalPlayer()
{
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

// The player whose research is displayed. Null without a universe or a current player, so callers
// test it.
Player* ResearchPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// The display family a research counts for: its ship type's for ship targets, its own key for a
// family target; -1 for none.
int32_t FacilityOfResearch(const ResearchData& research)
{
    if (research.m_TargetType == 0 || research.m_TargetType == 2) {
        if (research.m_targetId == 0)
            return -1;
        const EntStatic* type = Qv2Identify::GetStatic(static_cast<uint32_t>(research.m_targetId));
        // The cast also covers a null type, so the type is dereferenced only when it is a ship's.
        return dynamic_cast<const ShipStatic*>(type) != nullptr ? type->GetDisplayFamilyIndex() : -1;
    }
    if (research.m_TargetType == 1)
        return research.m_targetId;
    // Facility buttons are keyed by indices from 0 up, so -1 matches none of them.
    return -1;
}

}  // namespace

NewResearchMenu::NewResearchMenu(const char* name) : NewUIScreen(name)
{
    // A second menu only warns and then takes over the pointer, so the static handlers act on the
    // newest one.
    dbWarningfAuxExpr(ms_researchMenu == nullptr, kResearchMenuWarnKey, "More then one research menu is being created");
    ms_researchMenu = this;
}

NewResearchMenu::~NewResearchMenu()
{
    // Cleared only when it points here, so that destroying an older menu leaves a newer one
    // reachable.
    if (ms_researchMenu == this)
        ms_researchMenu = nullptr;
    // The list goes first so that it no longer holds rows about to be deleted. The rows belong to
    // this menu, not to the list box, which is emptied and refilled with the same rows at each
    // fill.
    if (m_list != nullptr)
        m_list->EmptyListBox();
    // Upgrade buttons sit inside rows as children. They are detached before the rows are deleted
    // and deleted after them, so neither side is left pointing at a freed element.
    for (auto& [id, button] : m_upgradeButtons)
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
    for (auto& [family, rows] : m_shipRows)
        for (auto& [type, row] : rows)
            delete row;
    for (auto& [family, row] : m_familyRows)
        delete row;
    for (auto& [id, button] : m_upgradeButtons)
        delete button;
    for (ListBoxItem* filler : m_fillers)
        delete filler;
}

void NewResearchMenu::OnLoad(LuaConfig& config)
{
    m_fStringCost = LocalisedMenuFormat(config, "fStringCost", L"%d");
    m_queueTitle = LocalisedMenuFormat(config, "queueTitle", L"");
    LoadColor(config, "menuColor", m_menuColor);
    float framePos = 0.0f;
    // Kept as a fraction of 600 so that it can be applied at any window size: a configured 450
    // becomes 0.75. Without the key the member keeps its value.
    if (config.GetFloat("queuesFramePos", framePos))
        m_queuesFramePos = framePos / 600.0f;
    config.GetInt("defaultDisplayPriority", m_defaultDisplayPriority);
    if (!IsTable(config, "FamilyIcons"))
        return;
    const Player* player = ResearchPlayer();
    // Only the icons of this race are kept, and they are read once at load. Without a player, race
    // 0 is used.
    const std::string race = Race::GetRaceName(player != nullptr ? static_cast<int>(player->m_raceID) : 0, "");
    const FamilyList& display = FamilyListMgr::instance()->displayFamily;
    config.PushTable("FamilyIcons");
    // Entries are keyed "1", "2" and so on, and each holds a race, a family name and a graphic, in
    // that order.
    for (int n = 1;; ++n) {
        const std::string key = std::to_string(n);
        if (!IsTable(config, key.c_str())) {
            // Entries that are not tables are passed over; the list ends at the first missing one.
            std::string probe;
            if (config.GetString(key.c_str(), probe))
                continue;
            break;
        }
        config.PushTable(key.c_str());
        std::string entryRace, family, graphic;
        if (config.GetString("1", entryRace) && config.GetString("2", family) && config.GetString("3", graphic) &&
            entryRace == race) {
            // A family name that gives a negative index is dropped. If a family is listed twice
            // for the race, the later graphic wins.
            const int index = display.GetFamilyIndex(family, false, true);
            if (index >= 0)
                m_familyIcons[index] = graphic;
        }
        // Must run on every pass that pushed an entry, matching or not; otherwise the next number
        // would be looked up inside this entry.
        config.PopTable();
    }
    config.PopTable();
}

void NewResearchMenu::OnPostLoad()
{
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("m_listResearch"));
    m_frameQueues = FindNamedElement("frameQueues");
    m_frameButtonGroup = FindNamedElement("m_frameButtonGroup");
    m_lblCurrentFacility = dynamic_cast<NewTextLabel*>(FindNamedElement("lblCurrentFacility"));
    m_btnShowAll = dynamic_cast<NewButton*>(FindNamedElement("btnShowAll"));
    auto* emptyRow = dynamic_cast<ListBoxItem*>(FindNamedElement("emptyShipUpgradeItemToClone"));
    auto* rowTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("shipUpgradeItemToClone"));
    auto* queueTemplate = dynamic_cast<NewFrame*>(FindNamedElement("collapsableQueue"));
    // The order matters: the array is indexed by upgrade kind further down, and slot 1 holds the
    // element whose name ends in 3, slot 2 the one ending in 2.
    NewButton* upgradeTemplates[3] = {dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone")),
                                      dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone3")),
                                      dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone2"))};
    // Pairs each element with its name for the warning. A failed cast leaves null, so an element
    // of the wrong kind is reported just like an absent one.
    const std::pair<const char*, const void*> needed[] = {
        {"m_listResearch", m_list},
        {"frameQueues", m_frameQueues},
        {"m_frameButtonGroup", m_frameButtonGroup},
        {"lblCurrentFacility", m_lblCurrentFacility},
        {"btnShowAll", m_btnShowAll},
        {"emptyShipUpgradeItemToClone", emptyRow},
        {"shipUpgradeItemToClone", rowTemplate},
        {"collapsableQueue", queueTemplate},
        {"btnUpgradeToClone", upgradeTemplates[0]},
        {"btnUpgradeToClone3", upgradeTemplates[1]},
        {"btnUpgradeToClone2", upgradeTemplates[2]},
    };
    m_complete = true;
    // The loop runs to its end rather than stopping at the first gap, so one load reports
    // everything the screen lacks.
    for (const auto& [name, element] : needed) {
        if (element == nullptr) {
            dbWarningfAux(kResearchMenuWarnKey, "%s: the research screen \"%s\" has no element \"%s\" of its kind; the menu shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            m_complete = false;
        }
    }
    // From here on the elements above are used without null tests. An incomplete menu stays inert:
    // Refresh and FillResearchList return on the same flag, and m_queue is not created.
    if (!m_complete)
        return;
    // The templates serve only as sources for clones, which are therefore made visible again one
    // by one.
    for (InterfaceElement* templ : std::initializer_list<InterfaceElement*>{emptyRow, rowTemplate, queueTemplate, upgradeTemplates[0],
                                                                           upgradeTemplates[1], upgradeTemplates[2]})
        templ->SetVisible(false);
    m_btnShowAll->m_clickSignal.Connect(&OnShowAllClicked);

    // At least 1, so that an empty row without height cannot cause a division by zero.
    const int rowHeight = std::max(1, emptyRow->CalcSizePixels().y);
    // Enough empty rows to cover the whole list even when no research is shown: a list 400 high
    // with rows of 60 gives 6 whole rows, plus 1 for the remainder, so 7.
    const int fillers = static_cast<int>(float(m_list->CalcSizePixels().y) / float(rowHeight)) + 1;
    for (int i = 0; i < fillers; ++i) {
        auto* filler = dynamic_cast<ListBoxItem*>(emptyRow->clone());
        if (filler == nullptr)
            break;
        filler->SetName("emptyListBoxItem");
        filler->SetVisible(true);
        filler->SetEnabled(true);
        m_fillers.push_back(filler);
    }
    KeepCameraStillWhileScrolling(m_list);

    m_queue = new CollapsableQueue(nullptr, "m_collapsableQueue", *queueTemplate);
    m_queue->SetTitle(m_queueTitle.c_str());
    m_frameQueues->AddChildR(m_queue);
    // Connected ahead of Expand, so that a resize signalled by the expansion already reaches
    // OnQueueExpand.
    m_queue->m_resizeSignal.Connect(&OnQueueExpand);
    m_queue->ConnectOnPause(&OnPauseResearchQueue);
    m_queue->Expand(true);

    // Facility buttons in the order of their families' `numParam`.
    const FamilyList& display = FamilyListMgr::instance()->displayFamily;
    std::vector<NewButton*> buttons;
    for (int index = 0; index < display.size(); ++index) {
        const Family* family = display.GetFamily(index);
        // A facility button is found by its family's name, and families without one are passed
        // over. The show-all button is excluded so that it keeps only its own handler.
        auto* button = dynamic_cast<NewButton*>(FindNamedElement(family->name.c_str()));
        if (button == nullptr || button == m_btnShowAll)
            continue;
        button->m_clickSignal.Connect(&OnFacilityClicked);
        // The family index is what OnFacilityClicked reads back and what m_facilityButtons is
        // keyed by; the second value is the sort key.
        button->m_customData = static_cast<uint64_t>(index);
        // The cast makes the order unsigned, so a negative parameter sorts last: -1 becomes
        // 4294967295.
        button->m_customData2 = static_cast<uint32_t>(family->numParam);
        buttons.push_back(button);
    }
    SortKeepingOrder(buttons, [](const NewButton* b) { return b->m_customData2; });
    // All buttons leave their parents before any is added again, so that the group's child order
    // follows the sorted order.
    for (NewButton* button : buttons)
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
    for (NewButton* button : buttons) {
        m_frameButtonGroup->AddChildR(button);
        m_facilityButtons[static_cast<uint32_t>(button->m_customData)] = button;
    }

    // An upgrade button per research, a row per upgraded ship type or family.
    Player* player = ResearchPlayer();
    // Taken once at load. Without a player there is nothing to read here, and the loop below makes
    // rows and buttons only for what m_research holds.
    if (player != nullptr)
        m_research = player->m_ResearchManager.getMasterResearchList();
    for (ResearchData* research : m_research) {
        // Picks the template: types 0 and 1 have their own, and every other value shares the
        // third.
        const int which = research->m_UpgradeType == 0 ? 0 : research->m_UpgradeType == 1 ? 1 : 2;
        if (auto* button = dynamic_cast<NewButton*>(upgradeTemplates[which]->clone())) {
            button->SetVisible(true);
            button->SetEnabled(true);
            button->SetName(research->m_Name.c_str());
            button->m_customData = static_cast<uint64_t>(static_cast<uint32_t>(research->m_nDisplayPriority));
            // The research id is what hovering and clicking on the button use to find the
            // research.
            button->m_customData2 = static_cast<uint32_t>(research->m_researchId);
            button->m_customData3 = research->m_TargetType;
            button->MouseSignalOf(MS_Enter).Connect(&OnUpgradeEnter);
            button->MouseSignalOf(MS_Exit).Connect(&OnUpgradeExit);
            button->m_clickSignal.Connect(&OnUpgradeClicked);
            if (auto* label = dynamic_cast<NewTextLabel*>(button->FindNamedElement("lblUpgrade")))
                label->SetText(research->m_ShortDisplayedName.c_str(), false);
            if (InterfaceElement* icon = button->FindNamedElement("frmIcon"); icon != nullptr && !research->m_icon.empty()) {
                icon->m_backgroundGraphic = SharedGraphicFactory::Create(icon->m_backgroundGraphic);
                if (icon->m_backgroundGraphic != nullptr)
                    icon->m_backgroundGraphic->TryLoad(research->m_icon.c_str());
            }
            if (auto* cost = dynamic_cast<NewTextLabel*>(button->FindNamedElement("lblCost"))) {
                wchar_t text[256] = {};
                FormatCheckedInto(text, 256, m_fStringCost.c_str(), {research->m_nCost}, GetFileName().c_str(), "fStringCost");
                cost->SetText(text, false);
            }
            const auto previous = m_upgradeButtons.find(static_cast<uint32_t>(research->m_researchId));
            // When an id occurs twice the later clone replaces the earlier one. Deleting it here
            // leaves no dangling child, because buttons are put into rows only by the fill at the
            // end of this method.
            if (previous != m_upgradeButtons.end())
                delete previous->second;
            m_upgradeButtons[static_cast<uint32_t>(research->m_researchId)] = button;
        }
        // Research costing less than 2 makes no row of its own but has already got its button
        // above. With researches costing 1 and 500 for the same ship type, the second one creates
        // the row.
        if ((research->m_TargetType == 0 || research->m_TargetType == 2) && !research->m_Target.empty() && research->m_nCost >= 2) {
            const auto* type = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, research->m_Target, false));
            if (type == nullptr)
                continue;
            // A negative family index becomes a huge key that no facility asks for, so such a row
            // could appear only under show all.
            const uint32_t family = static_cast<uint32_t>(type->GetDisplayFamilyIndex());
            const uint32_t key = static_cast<uint32_t>(research->m_targetId);
            // Several researches can target one ship type; the first creates the row and the rest
            // share it.
            if (m_shipRows[family].count(key) != 0)
                continue;
            auto* row = dynamic_cast<ListBoxItem*>(rowTemplate->clone());
            if (row == nullptr)
                continue;
            row->SetName(type->name.c_str());
            row->SetVisible(true);
            row->SetEnabled(true);
            const BuildData* build = player != nullptr ? player->m_BuildManager.GetBuildData(key) : nullptr;
            // The sort key of the list. A type the player has no build data for takes the
            // configured default priority.
            row->m_customData = static_cast<uint64_t>(static_cast<uint32_t>(build != nullptr ? build->m_nDisplayPriority : m_defaultDisplayPriority));
            // InsertItemUpgrades looks up the row's research by this key. The third value tells
            // the kinds of row apart: 2 for a ship type, 1 for a family.
            row->m_customData2 = key;
            row->m_customData3 = 2;
            if (auto* name = dynamic_cast<NewTextLabel*>(row->FindNamedElement("lblShipName")))
                name->SetText(type->displayedName.c_str(), false);
            if (InterfaceElement* icon = row->FindNamedElement("researchIconFrame"); icon != nullptr && ShipIcons::i() != nullptr)
                icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(key);
            m_shipRows[family][key] = row;
        } else if (research->m_TargetType == 1) {
            const int32_t g = research->m_targetId;
            const Family* family = display.GetFamily(g);
            // The same rules as for ship rows: a known target, one row per family, and a cost of
            // at least 2.
            if (family == nullptr || m_familyRows.count(static_cast<uint32_t>(g)) != 0 || research->m_nCost < 2)
                continue;
            auto* row = dynamic_cast<ListBoxItem*>(rowTemplate->clone());
            if (row == nullptr)
                continue;
            row->SetName("");
            row->SetVisible(true);
            row->SetEnabled(true);
            // Sort key 0 puts family rows ahead of ship rows with a higher priority value. A ship
            // row that also has 0 stays in front, since ship rows are gathered first and the sort
            // keeps the order of equals.
            row->m_customData = 0;
            row->m_customData2 = static_cast<uint32_t>(g);
            row->m_customData3 = 1;
            // The localised fallback is a temporary string that lives until the whole call ends,
            // so its pointer may be passed here but must not be stored.
            if (auto* name = dynamic_cast<NewTextLabel*>(row->FindNamedElement("lblShipName")))
                name->SetText(!family->displayString.empty() ? family->displayString.c_str()
                                                             : Localizer::String2LocString(family->stringParam.c_str()).c_str(),
                              false);
            // A family without an icon for the player's race keeps the template's graphic.
            const auto icon = m_familyIcons.find(g);
            if (InterfaceElement* frame = row->FindNamedElement("researchIconFrame");
                frame != nullptr && icon != m_familyIcons.end() && ShipIcons::i() != nullptr)
                frame->m_backgroundGraphic = ShipIcons::i()->GetShipIconByName(icon->second.c_str());
            m_familyRows[static_cast<uint32_t>(g)] = row;
        }
    }
    // Selects family 0 by clicking its button, which refreshes as well. The explicit Refresh
    // covers the case where that family has no button and the click never happens.
    SelectFacility(0);
    Refresh();
}

void NewResearchMenu::Toggle()
{
    ToggleScreenNamed("NewResearchMenu");
}

// Goes through the button's click, so that a choice made in code takes the same path as one made
// by the player. A family without a button changes nothing.
void NewResearchMenu::SelectFacility(uint32_t family)
{
    const auto button = m_facilityButtons.find(family);
    if (button != m_facilityButtons.end())
        button->second->Click(Vector_2i{0, 0}, MouseButton{});
}

void NewResearchMenu::SelectShowAll()
{
    if (m_btnShowAll != nullptr)
        m_btnShowAll->Click(Vector_2i{0, 0}, MouseButton{});
}

void NewResearchMenu::OnFacilityClicked(InterfaceElement* button)
{
    NewResearchMenu* menu = ms_researchMenu;
    if (menu == nullptr || button == nullptr)
        return;
    // The mode and the facility must be set before Refresh, which chooses the rows from them.
    menu->m_showAll = false;
    menu->m_facility = static_cast<uint32_t>(button->m_customData);
    ShowFacilityName(menu->m_lblCurrentFacility, button);
    menu->Refresh();
    if (menu->m_btnShowAll != nullptr)
        menu->m_btnShowAll->SetPressed(false);
}

void NewResearchMenu::OnShowAllClicked(InterfaceElement* element)
{
    NewResearchMenu* menu = ms_researchMenu;
    auto* button = dynamic_cast<NewButton*>(element);
    // A refused click returns before any state changes. An accepted one leaves m_facility as it
    // was and only switches the mode.
    if (menu == nullptr || !TakeShowAllClick(button, menu->m_frameButtonGroup))
        return;
    menu->m_showAll = true;
    ShowFacilityName(menu->m_lblCurrentFacility, button);
    menu->Refresh();
}

void NewResearchMenu::Refresh()
{
    if (!m_complete)
        return;
    bool anyEnabled = false;
    for (auto& [family, button] : m_facilityButtons) {
        button->m_backgroundGraphicVisible = true;
        button->m_backgroundGraphic2Visible = false;
        if (button->m_iconGraphic != nullptr)
            button->m_iconGraphic->SetColor(m_menuColor);
        // Each button starts disabled and is enabled by the first offered research of its family,
        // so a facility with nothing left to offer turns off at the next refresh.
        button->SetEnabled(false);
        for (ResearchData* research : m_research) {
            if (research != nullptr && ResearchOffered(*research) && FacilityOfResearch(*research) == static_cast<int32_t>(family)) {
                button->SetEnabled(true);
                anyEnabled = true;
                break;
            }
        }
    }
    const auto current = m_facilityButtons.find(m_facility);
    // When the current facility has nothing to offer but another has, the first enabled one is
    // selected instead. The nested refresh finds that button enabled and goes on to fill the list,
    // so this does not repeat. With no button enabled the choice stays.
    if (anyEnabled && current != m_facilityButtons.end() && !current->second->GetEnabled()) {
        for (auto& [family, button] : m_facilityButtons) {
            if (button->GetEnabled()) {
                // The click refreshes again with the facility chosen.
                SelectFacility(family);
                return;
            }
        }
    }
    // Always passes the chosen facility; under show all the fill ignores it.
    FillResearchList(static_cast<int>(m_facility));
    FillResearchQueue();
}

// Moves the buttons of the research shown for this key into the row and returns the number found.
// That number comes from ShownUpgrades, so it is returned even when the row has no frame, and it
// also counts research whose button could not be made.
uint32_t NewResearchMenu::InsertItemUpgrades(int32_t key, ListBoxItem* row)
{
    InterfaceElement* frame = row != nullptr ? row->FindNamedElement("upgradesFrame") : nullptr;
    uint32_t found = 0;
    const std::vector<const ResearchData*> shown = ShownUpgrades(m_research, key, &found);
    if (frame == nullptr)
        return found;
    for (const ResearchData* research : shown) {
        const auto button = m_upgradeButtons.find(static_cast<uint32_t>(research->m_researchId));
        if (button == m_upgradeButtons.end())
            continue;
        // There is a single button per research, so it has to leave the row it was in before it
        // can join this one.
        if (button->second->GetParent() != nullptr)
            button->second->GetParent()->RemoveChildR(button->second);
        frame->AddChildR(button->second);
    }
    return found;
}

bool NewResearchMenu::AddSingleResearchItemToList(ListBoxItem* row)
{
    InterfaceElement* frame = row->FindNamedElement("upgradesFrame");
    // Clears out the buttons of the previous fill, which would otherwise stay beside the new ones.
    // They are not lost, since m_upgradeButtons still holds them.
    if (frame != nullptr)
        frame->RemoveAllChildren();
    // A row is worth showing only if research was found for its key.
    return InsertItemUpgrades(static_cast<int32_t>(row->m_customData2), row) > 0;
}

std::vector<ListBoxItem*> NewResearchMenu::AddResearchItemsToList(int family)
{
    std::vector<ListBoxItem*> kept;
    const auto gather = [&](ListBoxItem* row) {
        // Rows without research are left out of the list but stay in their maps, so a later fill
        // can bring them back.
        if (AddSingleResearchItemToList(row))
            kept.push_back(row);
    };
    if (m_showAll) {
        for (auto& [shownFamily, rows] : m_shipRows)
            for (auto& [type, row] : rows)
                gather(row);
        for (auto& [shownFamily, row] : m_familyRows)
            gather(row);
    } else if (family >= 0) {
        const auto rows = m_shipRows.find(static_cast<uint32_t>(family));
        if (rows != m_shipRows.end())
            for (auto& [type, row] : rows->second)
                gather(row);
        const auto familyRow = m_familyRows.find(static_cast<uint32_t>(family));
        if (familyRow != m_familyRows.end())
            gather(familyRow->second);
    }
    return kept;
}

void NewResearchMenu::FillResearchList(int family)
{
    if (!m_complete)
        return;
    NewScrollBar* bar = m_list->ScrollBar();
    // Read before the list is emptied, so that a refill while the player is scrolled down can
    // return to the same place.
    const float scroll = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    m_list->EmptyListBox();
    std::vector<ListBoxItem*> kept = AddResearchItemsToList(family);
    // Lower values come first, and rows with equal values keep the order in which they were
    // gathered.
    SortKeepingOrder(kept, [](const ListBoxItem* row) { return static_cast<uint32_t>(row->m_customData); });
    for (ListBoxItem* row : kept)
        m_list->InsertListBoxItem(row, false);
    // The contents' height is up to date only after a layout, so one runs before the first
    // measurement and another after each filler.
    m_list->RunListBoxLayout();
    size_t inserted = 0;
    // Pads a short list with empty rows until it is covered: contents of 250 in a list of 400 take
    // three fillers of 60, reaching 430. The size test keeps the index within the fillers made at
    // load.
    while (inserted < m_fillers.size() && m_list->GetContentsSize().y < m_list->CalcSizePixels().y) {
        m_list->InsertListBoxItem(m_fillers[inserted++], false);
        m_list->RunListBoxLayout();
    }
    if (bar != nullptr) {
        // Any filler means the real rows did not fill the list, so there is nothing to scroll to
        // and the bar is reset and disabled.
        if (inserted > 0) {
            bar->SetScrollPosition(0.0f);
            bar->SetScrollBarEnabled(false);
        } else {
            bar->SetScrollPosition(scroll);
        }
    }
}

void NewResearchMenu::FillResearchQueue()
{
    if (m_queue == nullptr)
        return;
    NewListBox* list = m_queue->List();
    NewScrollBar* bar = list != nullptr ? list->ScrollBar() : nullptr;
    const float scroll = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    // Clearing comes before the early returns, so the old entries disappear even when there is no
    // player or no active research.
    m_queue->ClearQueue();
    const Player* player = ResearchPlayer();
    auto* entryTemplate = dynamic_cast<ListBoxItem*>(m_queue->EntryTemplate());
    if (player == nullptr || entryTemplate == nullptr)
        return;
    const std::list<ResearchData*>& active = player->m_ResearchManager.getDisplayList();
    if (active.empty())
        return;
    for (const ResearchData* research : active) {
        // Unlike the rows of the research list, queue rows are created anew at every fill.
        auto* row = new QueueListBoxItem(entryTemplate, QLBIT_Research);
        row->SetEnabled(true);
        row->SetVisible(true);
        row->AddBuildJob(static_cast<uint32_t>(research->m_researchId));
        row->SetShipNameText(research->m_ShortDisplayedName.c_str());
        const auto button = m_upgradeButtons.find(static_cast<uint32_t>(research->m_researchId));
        // Reuses the graphic already loaded for the research's upgrade button; without a button
        // the row keeps the icon it was created with.
        if (button != m_upgradeButtons.end())
            if (InterfaceElement* icon = button->second->FindNamedElement("frmIcon"))
                row->SetIcon(icon->m_backgroundGraphic);
        m_queue->InsertQueueListBoxItem(row);
    }
    if (bar != nullptr)
        bar->SetScrollPosition(scroll);
}

void NewResearchMenu::Update(unsigned int ms)
{
    Player* player = ResearchPlayer();
    // A defeated player's screen is closed, but the rest of the update still runs for this tick.
    if (player != nullptr && !player->m_playerAlive) {
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    }
    // A change of the viewed player refreshes even when the research list itself reports none. The
    // list is asked first, so it is polled on every update with a player.
    if (player != nullptr && (player->m_ResearchManager.UIResearchListChangedSinceLastCheck() || player->m_playerIndex != m_playerIndex)) {
        m_playerIndex = player->m_playerIndex;
        Refresh();
    }
    // Passed on every update, so the button follows the pause state without needing a refresh.
    if (m_queue != nullptr && player != nullptr)
        m_queue->FlashPauseButton(player->m_ResearchManager.isUIPaused());
    NewUIScreen::Update(ms);
}

void NewResearchMenu::OnActivate(bool active)
{
    // The taskbar button is kept in step on both opening and closing, hence before the early
    // return.
    if (NewTaskbar::ms_taskbar != nullptr)
        NewTaskbar::ms_taskbar->SetMenuButtonPressed(NewTaskbar::TB_Research, active);
    if (!active)
        return;
    if (NewUIScreenManager* screens = NewUIScreenManager::i()) {
        // The companion screens are added on opening only; closing this menu does not deactivate
        // them here.
        screens->ActivateScreen("ResourceMenu", ST_Add);
        screens->ActivateScreen("UnitsMenu", ST_Add);
    }
    Refresh();
}

void NewResearchMenu::OnUpgradeEnter(InterfaceElement* button, int, int, unsigned int)
{
    if (button == nullptr)
        return;
    const Rect_i rect = button->CalcAbsoluteRectPixels();
    // Anchored at the button's left edge and half its height, with the fraction cut: a top of 100
    // and a height of 41 give 120.
    ResearchInfoPopup::Popup(rect.x, static_cast<int>(float(rect.y) + float(rect.height) * 0.5f), 0, button->m_customData2);
}

void NewResearchMenu::OnUpgradeExit(InterfaceElement*, int, int, unsigned int) { ResearchInfoPopup::Hide(); }

void NewResearchMenu::OnUpgradeClicked(InterfaceElement* button)
{
    if (button == nullptr)
        return;
    const Player* player = ResearchPlayer();
    // The id comes from a button made at load, so it is checked against the current player's
    // research before an order goes out.
    if (player == nullptr || player->m_ResearchManager.GetResearchData(button->m_customData2) == nullptr) {
        dbWarningfAux(kResearchMenuWarnKey, "Cannot get research data from upgrade with id %d, sender %s",
                      static_cast<int>(button->m_customData2), button->GetName().c_str());
        return;
    }
    // Nothing is changed on the screen here; the list and queue follow when Update sees the
    // research list change.
    sendResearchOrder(button->m_customData2, ResearchLocalPlayer());
}

// Sends only the order. The button's flashing comes from the research manager's own pause state,
// read in Update.
void NewResearchMenu::OnPauseResearchQueue(InterfaceElement*) { sendPauseResearchOrder(ResearchLocalPlayer()); }

void NewResearchMenu::OnResize(const Size&)
{
    // The queues' place was set in the last window's pixels; scaled from them to the new window it
    // would be a pixel off wherever either window truncated.
    if (m_complete)
        PlaceQueuesAboveList(*this, m_frameQueues, m_list, m_queuesFramePos);
}

void NewResearchMenu::OnQueueExpand(InterfaceElement*)
{
    NewResearchMenu* menu = ms_researchMenu;
    if (menu == nullptr)
        return;
    // Placement comes first, then the refill, because the list's height decides how many empty
    // rows are needed. Only the list is refilled, as the queue's entries have not changed.
    PlaceQueuesAboveList(*menu, menu->m_frameQueues, menu->m_list, menu->m_queuesFramePos);
    menu->FillResearchList(static_cast<int>(menu->m_facility));
}

std::vector<ListBoxItem*> NewResearchMenu::ShownRows() const
{
    std::vector<ListBoxItem*> rows;
    if (m_list != nullptr)
        for (ListBoxItem* row : m_list->Items())
            if (row->GetName() != "emptyListBoxItem")
                rows.push_back(row);
    return rows;
}

// Follows the order of the container keyed by family index, not the sorted order in which the
// buttons were added to their group.
std::vector<NewButton*> NewResearchMenu::FacilityButtons() const
{
    std::vector<NewButton*> buttons;
    for (const auto& [family, button] : m_facilityButtons)
        buttons.push_back(button);
    return buttons;
}

}  // namespace UI
