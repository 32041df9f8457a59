// The legacy research menu: loading with the family icons of the current race, the facility
// buttons, upgrade buttons and entries made after loading, the research list of a family or of
// every family, the research queue, the clicks and the per-frame update.
#include "Source/Engine/NewResearchMenu.h"

#include <algorithm>
#include <cwchar>

#include "Source/Engine/BuildManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/LegacyProductionMenus.h"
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
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/SharedGraphicFactory.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// Builds one button per research item and one list entry per upgraded ship type or display family
// while loading, then only rearranges them: a refresh moves the buttons of the research on offer
// into their entries' frames and puts the entries that got one into the list. OnLoad must run
// before OnPostLoad, which uses the cost format, queue title and icon names it read. Clicks arrive
// in static handlers that reach the menu through ms_researchMenu and send orders or change the
// family shown. Update refreshes when the research manager reports a change or the player's index
// differs.
NewResearchMenu* NewResearchMenu::ms_researchMenu = nullptr;

namespace {

constexpr uint32_t kResearchMenuWarnKey = 0x52534D4Cu;
// The entries' third custom data: a family's entry, a ship type's entry.
constexpr int32_t kFamilyEntry = 1;
constexpr int32_t kShipEntry = 2;

// The player index that goes into the orders sent from here, while what is shown follows
// ResearchCurrentPlayer. Before the game settings are started, or with a negative local index, it
// is 0, so -1 is never turned into a huge unsigned number.
uint32_t ResearchLocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

Player* ResearchCurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// Gives null in three cases: no element to search in, no element of that name below it, or one of
// another class. Callers therefore need a single null check.
template <class T>
T* ResearchFind(InterfaceElement* within, const char* name)
{
    return within != nullptr ? dynamic_cast<T*>(within->FindNamedElement(name)) : nullptr;
}

void SetResearchLabel(InterfaceElement* within, const char* name, const wchar_t* text)
{
    if (auto* label = ResearchFind<NewTextLabel>(within, name))
        label->SetText(text, false);
}

// A ship target (all ships of a type, or one type) names its ship static; a family target is a
// display family index.
bool IsResearchShipTarget(const ResearchData& research)
{
    return research.m_TargetType == ResearchData::AllShips || research.m_TargetType == ResearchData::ShipType;
}

// The display family the research counts for: its ship type's for a ship target, its own for a
// family target; -1 for none.
int32_t ResearchDisplayFamily(const ResearchData& research)
{
    if (IsResearchShipTarget(research)) {
        // An empty target name is not looked up at all. That case and a name that is no ship type
        // both end in -1.
        const auto* type = research.m_Target.empty()
                               ? nullptr
                               : dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, research.m_Target, false));
        return type != nullptr ? type->GetDisplayFamilyIndex() : -1;
    }
    if (research.m_TargetType == ResearchData::DisplayFamily)
        return research.m_targetId;
    // Refresh compares this result with the facility buttons' family indices, which start at 0, so
    // research with -1 enables no button.
    return -1;
}

// Takes an element out of its parent without deleting it. It does nothing for null or for an
// element without a parent, so it can be called on buttons that were never put into an entry.
void ResearchUnparent(InterfaceElement* element)
{
    if (element != nullptr && element->GetParent() != nullptr)
        element->GetParent()->RemoveChildR(element);
}

// Research() returns a reference, so its empty result needs a list that outlives the call.
const std::list<ResearchData*> kNoResearchItems;

}  // namespace

// ---- making and loading -------------------------------------------------------------------------

NewResearchMenu::NewResearchMenu(const char* name) : NewUIScreen(name)
{
    // A second menu is only warned about; the next line still makes the newest one the menu that
    // the static handlers work on.
    dbWarningfAuxExpr(ms_researchMenu == nullptr, kResearchMenuWarnKey, "More then one research menu is being created");
    ms_researchMenu = this;
}

NewResearchMenu::~NewResearchMenu()
{
    DeleteOwnedElements();
    // Cleared only when it still points here: if a newer menu has taken the pointer over,
    // destroying the older one must leave it set.
    if (ms_researchMenu == this)
        ms_researchMenu = nullptr;
}

// Deletes what OnPostLoad made and leaves the containers empty and the queue null, so a second
// call finds nothing to delete. The template elements and facility buttons were only looked up by
// name and are not touched.
void NewResearchMenu::DeleteOwnedElements()
{
    // The entries, upgrade buttons, fillers and the queue are the menu's own: out of the tree first.
    if (m_list != nullptr)
        m_list->EmptyListBox();
    // The upgrade buttons sit in the entries' frames, so they are unhooked before the entries are
    // deleted. That way no entry still has a button as its child when it goes, and the loop
    // further down deletes each button through m_upgradeButtons.
    for (auto& [id, button] : m_upgradeButtons)
        ResearchUnparent(button);
    for (auto& [family, entries] : m_shipItems)
        for (auto& [type, entry] : entries)
            delete entry;
    for (auto& [family, entry] : m_familyItems)
        delete entry;
    for (auto& [id, button] : m_upgradeButtons)
        delete button;
    for (ListBoxItem* item : m_emptyItems)
        delete item;
    ResearchUnparent(m_queue);
    delete m_queue;
    m_shipItems.clear();
    m_familyItems.clear();
    m_upgradeButtons.clear();
    m_emptyItems.clear();
    m_queue = nullptr;
}

// Reads the settings only; no element is looked up here. The family icons are chosen for the race
// of the player who is current at this moment, and without such a player none are kept.
void NewResearchMenu::OnLoad(LuaConfig& config)
{
    // Both are localisation ids (or plain texts), at most 256 wide characters.
    const auto localised = [&config](const char* key) {
        std::string id;
        // A missing key gives an empty text, not an error.
        if (!config.GetString(key, id))
            return std::wstring();
        wchar_t text[256] = {};
        if (Localizer::ConvertLocIDToLocalized(id.c_str(), text, 256))
            return std::wstring(text);
        std::wstring plain = Localizer::String2LocString(id.c_str());
        // Cut so that the text and its terminator fit 256 characters: a plain text of 300
        // characters keeps its first 255.
        return plain.size() < 256 ? plain : plain.substr(0, 255);
    };
    // Without the key the format keeps the value it had before.
    if (config.DoesExist("fStringCost"))
        m_costFormat = LocalisedMenuFormat(config, "fStringCost", L"");
    m_queueTitle = localised("queueTitle");
    LoadColor(config, "menuColor", m_menuColor);
    config.GetInt("queuesFramePos", m_queuesFrameBottom);
    if (config.GetType("FamilyIcons") == LuaConfig::LT_Table) {
        const Player* player = ResearchCurrentPlayer();
        const Race::Info* race = player != nullptr ? Race::GetRaceAt(player->getRace()) : nullptr;
        const FamilyList& display = FamilyListMgr::instance()->displayFamily;
        config.PushTable("FamilyIcons");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            // Entries that are not tables are skipped before PushTable, so each push in the loop
            // is matched by the PopTable at its end. The iterator walks the FamilyIcons table,
            // which has to be the current one again before NextEntry is called.
            if (it.type != LuaConfig::LT_Table)
                continue;
            config.PushTable(it.name.c_str());
            std::string raceName, familyName, icon;
            // The race's name exactly, case and all.
            if (race != nullptr && config.GetString("1", raceName) && raceName == race->name && config.GetString("2", familyName) &&
                config.GetString("3", icon) && display.DoesExist(familyName.c_str()))
                m_familyIcons[static_cast<uint32_t>(display.GetFamilyIndex(familyName))] = icon;
            config.PopTable();
        }
        config.PopTable();
    }
    int priority = 0;
    if (config.GetInt("defaultDisplayPriority", priority))
        m_defaultDisplayPriority = static_cast<uint32_t>(priority);
}

// Finds the elements, then makes fillers, queue, facility buttons, upgrade buttons and entries, in
// that order. The order matters: filling the list needs the fillers, and the first facility can
// only be selected once the buttons and entries exist.
void NewResearchMenu::OnPostLoad()
{
    m_list = dynamic_cast<NewListBox*>(FindNamedElement("m_listResearch"));
    m_queuesFrame = FindNamedElement("frameQueues");
    m_facilityButtonGroup = FindNamedElement("m_frameButtonGroup");
    m_facilityLabel = FindNamedElement("lblCurrentFacility");
    m_showAllButton = FindNamedElement("btnShowAll");
    NewButton* upgradeTemplates[3] = {dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone")),
                                      dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone2")),
                                      dynamic_cast<NewButton*>(FindNamedElement("btnUpgradeToClone3"))};
    auto* entryTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("shipUpgradeItemToClone"));
    m_emptyItemTemplate = FindNamedElement("emptyShipUpgradeItemToClone");
    auto* queueTemplate = dynamic_cast<NewFrame*>(FindNamedElement("collapsableQueue"));
    // The elements the menu cannot work without. The facility label and the show-all button are
    // not among them: their users check for null and carry on.
    const std::pair<const char*, const void*> needed[] = {
        {"m_listResearch", m_list},
        {"frameQueues", m_queuesFrame},
        {"m_frameButtonGroup", m_facilityButtonGroup},
        {"btnUpgradeToClone", upgradeTemplates[0]},
        {"btnUpgradeToClone2", upgradeTemplates[1]},
        {"btnUpgradeToClone3", upgradeTemplates[2]},
        {"shipUpgradeItemToClone", entryTemplate},
        {"emptyShipUpgradeItemToClone", m_emptyItemTemplate},
        {"collapsableQueue", queueTemplate},
    };
    bool complete = true;
    for (const auto& [name, element] : needed)
        if (element == nullptr) {
            dbWarningfAux(kResearchMenuWarnKey, "%s: the research menu \"%s\" has no element \"%s\" of its kind; it shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            complete = false;
        }
    if (!complete) {
        // A null m_list marks the menu as unusable: Refresh, FillResearchList and OnQueueExpand
        // return at once when they see it. The queue has not been made yet at this point, so
        // Update leaves it alone as well.
        m_list = nullptr;
        return;
    }
    if (auto* showAll = dynamic_cast<NewButton*>(m_showAllButton))
        showAll->m_buttonClickedCallbacks.push_back(&OnShowAllClicked);

    // Filler pool: enough empty items to fill the list's height, and one more.
    m_emptyItems = MakeFillerPool(*m_emptyItemTemplate, *m_list);
    KeepCameraStillWhileScrolling(m_list);

    // The queue of the research started.
    m_queue = new CollapsableQueue(nullptr, "m_collapsableQueue", *queueTemplate);
    m_queue->SetTitle(m_queueTitle.c_str());
    m_queuesFrame->AddChildR(m_queue);
    // The handler is added before Expand(true) below, so that an expansion which runs the handlers
    // already places the frame. Everything OnQueueExpand touches, the list, its fillers and the
    // queue frame, is set by now.
    m_queue->m_expandHandlers.push_back(&OnQueueExpand);
    m_queue->ConnectOnPause(&OnPauseResearchQueue);
    m_queue->Expand(true);
    m_queueItemTemplate = m_queue->EntryTemplate();

    // Facility buttons: one per display family with a button of its name, ordered by `numParam`.
    const FamilyList& display = FamilyListMgr::instance()->displayFamily;
    std::vector<NewButton*> buttons;
    for (int32_t index = 0; index < static_cast<int32_t>(display.size()); ++index) {
        const Family* family = display.GetFamily(index);
        auto* button = family != nullptr ? dynamic_cast<NewButton*>(FindNamedElement(family->name.c_str())) : nullptr;
        // A display family without a button of its name gets no facility; its entries can then be
        // seen only through show-all.
        if (button == nullptr)
            continue;
        m_facilityButtons[static_cast<uint32_t>(index)] = button;
        button->m_buttonClickedCallbacks.push_back(&OnFacilityClicked);
        // The family index travels in the button itself: OnFacilityClicked reads it from
        // m_customData to learn which family was clicked.
        button->m_customData = static_cast<uint64_t>(static_cast<int64_t>(index));
        button->m_customData2 = static_cast<uint32_t>(family->numParam);
        buttons.push_back(button);
    }
    // The group holds the facility buttons alone, in their order.
    ArrangeFacilityButtons(buttons, *m_facilityButtonGroup);
    // Rebuilt from the vector as the arranging left it, so map and group agree. The key is the
    // family index stored in the button, not its position: the button of family 5 is found under 5
    // even if it stands first in the group.
    m_facilityButtons.clear();
    for (NewButton* button : buttons)
        m_facilityButtons[static_cast<uint32_t>(button->m_customData)] = button;

    // An upgrade button per research item, an entry per upgraded ship type or family.
    m_researchPlayer = ResearchCurrentPlayer();
    // The research list is taken once, for the player current at loading. Buttons and entries are
    // made from it alone, which is why Research() hands it out only while that same player is
    // current.
    if (m_researchPlayer != nullptr)
        m_research = m_researchPlayer->m_ResearchManager.getMasterResearchList();
    for (ResearchData* research : m_research) {
        if (research == nullptr)
            continue;
        // Modifiers, abilities, and the rest (no upgrade) each from their own template.
        NewButton* templ = research->m_UpgradeType == ResearchData::Multiplier ? upgradeTemplates[0]
                           : research->m_UpgradeType == ResearchData::Ability  ? upgradeTemplates[2]
                                                                                : upgradeTemplates[1];
        // The clone carries its data in the custom fields: m_customData is the display priority
        // used for sorting, m_customData2 the research id used by the click and m_customData3 the
        // target type.
        if (auto* button = dynamic_cast<NewButton*>(templ->clone())) {
            button->SetVisible(true);
            button->SetEnabled(true);
            button->m_customData = static_cast<uint64_t>(static_cast<int64_t>(research->m_nDisplayPriority));
            button->m_customData2 = static_cast<uint32_t>(research->m_researchId);
            button->m_customData3 = research->m_TargetType;
            button->SetName(research->m_Name.c_str());
            button->m_buttonClickedCallbacks.push_back(&OnUpgradeClicked);
            // The info button needs the research id too, because OnUpgradeEnter receives the info
            // button and not the upgrade button around it.
            if (InterfaceElement* info = button->FindNamedElement("btnMoreInfo")) {
                info->m_customData2 = static_cast<uint32_t>(research->m_researchId);
                info->m_customData3 = research->m_TargetType;
                info->m_mouseEnterCallbacks.push_back(&OnUpgradeEnter);
                info->m_mouseExitCallbacks.push_back(&OnUpgradeExit);
            }
            SetResearchLabel(button, "lblUpgrade", research->m_ShortDisplayedName.c_str());
            if (InterfaceElement* icon = button->FindNamedElement("frmIcon"); icon != nullptr && !research->m_icon.empty()) {
                // A graphic of its own, so that loading the icon leaves the template's alone.
                icon->m_backgroundGraphic = SharedGraphicFactory::Instance()->Create(icon->m_backgroundGraphic);
                if (icon->m_backgroundGraphic != nullptr)
                    icon->m_backgroundGraphic->TryLoad(research->m_icon.c_str());
            }
            if (auto* cost = ResearchFind<NewTextLabel>(button, "lblCost")) {
                wchar_t text[256] = {};
                // The cost is written once, while loading; refreshing moves the button but does
                // not format its label again.
                FormatCheckedInto(text, 256, m_costFormat.c_str(), {research->m_nCost}, GetFileName().c_str(), "fStringCost");
                cost->SetText(text, false);
            }
            // Two items of one id: the later one's button is the one kept.
            const auto previous = m_upgradeButtons.find(button->m_customData2);
            // Entries receive their buttons only in a refresh after this loop, so the earlier
            // button is in no entry's frame yet and can be deleted directly. Without the delete,
            // overwriting the map value would lose it.
            if (previous != m_upgradeButtons.end())
                delete previous->second;
            m_upgradeButtons[button->m_customData2] = button;
        }
        if (IsResearchShipTarget(*research) && !research->m_Target.empty()) {
            const auto* type = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, research->m_Target, false));
            // A target naming no ship type makes no entry (the button stays).
            if (type == nullptr)
                continue;
            // If the type has display family -1, this becomes 4294967295. No facility button has
            // that key, so such an entry appears only with show-all.
            const uint32_t family = static_cast<uint32_t>(type->GetDisplayFamilyIndex());
            const uint32_t typeId = Qv2Identify::GetEntStaticId(type->name);
            // One entry serves all research of a ship type. With three upgrades for one type, the
            // first makes the entry and the other two add only their buttons, which
            // InsertItemUpgrades later gathers in its frame.
            if (m_shipItems[family].count(typeId) != 0)
                continue;
            auto* entry = dynamic_cast<ListBoxItem*>(entryTemplate->clone());
            if (entry == nullptr)
                continue;
            entry->SetName(type->name.c_str());
            entry->SetVisible(true);
            entry->SetEnabled(true);
            const BuildData* build = m_researchPlayer->m_BuildManager.GetBuildData(typeId);
            // The sort key of the entry within the list: the type's build priority, or the
            // configured default when the player has no build data for it.
            entry->m_customData = build != nullptr ? static_cast<uint64_t>(static_cast<int64_t>(build->m_nDisplayPriority))
                                                   : static_cast<uint64_t>(m_defaultDisplayPriority);
            // Must equal the m_targetId of the research for this type: AddSingleResearchItemToList
            // passes it on as the target, and InsertItemUpgrades picks upgrades by comparing the
            // two. With another number here the entry would get no upgrades and stay off the list.
            entry->m_customData2 = typeId;
            entry->m_customData3 = kShipEntry;
            SetResearchLabel(entry, "lblShipName", type->displayedName.c_str());
            if (InterfaceElement* icon = entry->FindNamedElement("researchIconFrame"); icon != nullptr && ShipIcons::i() != nullptr)
                icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(typeId);
            m_shipItems[family][typeId] = entry;
        } else if (research->m_TargetType == ResearchData::DisplayFamily) {
            const int32_t index = research->m_targetId;
            const Family* family = display.GetFamily(index);
            // An index that names no family and a family that already has its entry are both
            // passed over; the upgrade button made above stays in either case.
            if (family == nullptr || m_familyItems.count(static_cast<uint32_t>(index)) != 0)
                continue;
            auto* entry = dynamic_cast<ListBoxItem*>(entryTemplate->clone());
            if (entry == nullptr)
                continue;
            entry->SetName("");
            entry->SetVisible(true);
            entry->SetEnabled(true);
            entry->m_customData = 0;
            entry->m_customData2 = static_cast<uint32_t>(index);
            entry->m_customData3 = kFamilyEntry;
            SetResearchLabel(entry, "lblShipName", family->stringParam.c_str());
            const auto icon = m_familyIcons.find(static_cast<uint32_t>(index));
            if (InterfaceElement* frame = entry->FindNamedElement("researchIconFrame");
                frame != nullptr && icon != m_familyIcons.end() && ShipIcons::i() != nullptr)
                frame->m_backgroundGraphic = ShipIcons::i()->GetShipIconByName(icon->second.c_str());
            m_familyItems[static_cast<uint32_t>(index)] = entry;
        }
    }
    // Goes through the click handler, which refreshes already. The Refresh after it covers the
    // case where family 0 has no button and the call does nothing.
    SelectFacility(0);
    Refresh();
}

// The research made into buttons, or an empty list once another player is current. Refresh then
// finds nothing on offer, so all facility buttons are disabled and the list shows only fillers,
// with no buttons of the wrong player.
const std::list<ResearchData*>& NewResearchMenu::Research() const
{
    return m_researchPlayer != nullptr && m_researchPlayer == ResearchCurrentPlayer() ? m_research : kNoResearchItems;
}

// ---- facilities ---------------------------------------------------------------------------------

void NewResearchMenu::Toggle()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (ms_researchMenu == nullptr || screens == nullptr)
        return;
    if (ms_researchMenu->IsActive())
        screens->DeactivateScreen(ms_researchMenu);
    else
        screens->ActivateScreen(ms_researchMenu, ePopup);
}

void NewResearchMenu::SelectFacility(uint32_t family)
{
    // As the player's click: the radio button is selected, then its handler runs.
    const auto button = m_facilityButtons.find(family);
    if (button != m_facilityButtons.end())
        button->second->OnMouseClicked(Vector_2i{0, 0}, MouseButton{});
}

void NewResearchMenu::SelectShowAll()
{
    // As the player's click: the toggle flips, then its handler takes it.
    if (auto* button = dynamic_cast<NewButton*>(m_showAllButton))
        button->OnMouseClicked(Vector_2i{0, 0}, MouseButton{});
}

void NewResearchMenu::OnFacilityClicked(InterfaceElement* button)
{
    NewResearchMenu* menu = ms_researchMenu;
    if (menu == nullptr || button == nullptr)
        return;
    // The family and the show-all flag are set before Refresh, which reads both to decide what to
    // list. The show-all button is released here because it is not one of the facility buttons.
    menu->m_showAll = false;
    menu->m_currentFamily = static_cast<uint32_t>(button->m_customData);
    ShowFacilityName(dynamic_cast<NewTextLabel*>(menu->m_facilityLabel), button);
    menu->Refresh();
    if (auto* showAll = dynamic_cast<NewButton*>(menu->m_showAllButton))
        showAll->SetPressed(false);
}

void NewResearchMenu::OnShowAllClicked(InterfaceElement* element)
{
    NewResearchMenu* menu = ms_researchMenu;
    auto* button = dynamic_cast<NewButton*>(element);
    if (menu == nullptr || button == nullptr)
        return;
    // A click on the pressed button released it: it is pressed again and nothing changes.
    if (!TakeShowAllClick(button, menu->m_facilityButtonGroup))
        return;
    // m_currentFamily is left as it was. It is still passed to the list filling, where show-all
    // makes it irrelevant.
    menu->m_showAll = true;
    ShowFacilityName(dynamic_cast<NewTextLabel*>(menu->m_facilityLabel), button);
    menu->Refresh();
}

// Brings the facility buttons, the list and the queue in line with the research on offer. A
// facility is enabled when at least one offered item counts for its family, so the inner loop
// stops at the first match.
void NewResearchMenu::Refresh()
{
    if (m_list == nullptr)
        return;
    const std::list<ResearchData*>& research = Research();
    bool anyEnabled = false;
    for (auto& [family, button] : m_facilityButtons) {
        button->m_backgroundGraphicVisible = true;
        button->m_backgroundGraphic2Visible = false;
        button->m_backgroundGraphicColor = m_menuColor;
        button->SetEnabled(false);
        for (ResearchData* item : research) {
            if (item != nullptr && ResearchOffered(*item) && ResearchDisplayFamily(*item) == static_cast<int32_t>(family)) {
                button->SetEnabled(true);
                anyEnabled = true;
                break;
            }
        }
    }
    const auto current = m_facilityButtons.find(m_currentFamily);
    // Leaves a family that has nothing on offer. If family 0 is current but only 2 and 5 have
    // research, the first enabled button met is clicked, its handler makes that family current and
    // calls Refresh again. That inner call finds the current button enabled and fills the list, so
    // it goes no deeper. With nothing enabled anywhere, or with show-all, there is no jump.
    if (anyEnabled && !m_showAll && (current == m_facilityButtons.end() || !current->second->GetEnabled())) {
        for (auto& [family, button] : m_facilityButtons)
            if (button->GetEnabled()) {
                // The click refreshes again with that family current.
                SelectFacility(family);
                return;
            }
    }
    FillResearchList(static_cast<int>(m_currentFamily));
    FillResearchQueue();
}

// ---- the research list --------------------------------------------------------------------------

uint32_t NewResearchMenu::InsertItemUpgrades(int32_t target, ListBoxItem* entry)
{
    InterfaceElement* frame = entry != nullptr ? entry->FindNamedElement("upgradesFrame") : nullptr;
    if (frame == nullptr)
        return 0;
    std::vector<NewButton*> taken;
    for (ResearchData* item : Research()) {
        if (item == nullptr || item->m_targetId != target || !ResearchOffered(*item))
            continue;
        const auto button = m_upgradeButtons.find(static_cast<uint32_t>(item->m_researchId));
        if (button != m_upgradeButtons.end())
            taken.push_back(button->second);
    }
    // Equal priorities must end up side by side, because the loop below compares a button only
    // with the last one added. Priorities 3, 1 and 3 give two buttons, and the result is 2.
    SortKeepingOrder(taken, [](const NewButton* b) { return b->m_customData; });
    uint32_t added = 0;
    const NewButton* last = nullptr;
    for (NewButton* button : taken) {
        // Of several upgrades with one display priority only the first is shown.
        if (last != nullptr && last->m_customData == button->m_customData)
            continue;
        ResearchUnparent(button);
        frame->AddChildR(button);
        last = button;
        ++added;
    }
    return added;
}

// Rebuilds the entry's upgrades from nothing, so research no longer on offer disappears. False
// means no upgrade was added, and the caller then leaves the entry out of the list. The buttons
// taken out of the frame still belong to m_upgradeButtons.
bool NewResearchMenu::AddSingleResearchItemToList(ListBoxItem* entry)
{
    InterfaceElement* frame = entry != nullptr ? entry->FindNamedElement("upgradesFrame") : nullptr;
    if (frame == nullptr)
        return false;
    frame->RemoveAllChildren();
    return InsertItemUpgrades(static_cast<int32_t>(entry->m_customData2), entry) > 0;
}

// Collects the entries to show and refills their frames on the way. With show-all it goes through
// all entries; otherwise it takes the ship types of the given family and then the family's own
// entry. A negative family gives nothing.
std::vector<ListBoxItem*> NewResearchMenu::AddResearchItemsToList(int family)
{
    std::vector<ListBoxItem*> taken;
    const auto take = [&](ListBoxItem* entry) {
        if (AddSingleResearchItemToList(entry))
            taken.push_back(entry);
    };
    if (m_showAll) {
        for (auto& [shown, entries] : m_shipItems)
            for (auto& [type, entry] : entries)
                take(entry);
        for (auto& [shown, entry] : m_familyItems)
            take(entry);
    } else if (family >= 0) {
        const auto entries = m_shipItems.find(static_cast<uint32_t>(family));
        if (entries != m_shipItems.end())
            for (auto& [type, entry] : entries->second)
                take(entry);
        const auto entry = m_familyItems.find(static_cast<uint32_t>(family));
        if (entry != m_familyItems.end())
            take(entry->second);
    }
    return taken;
}

void NewResearchMenu::FillResearchList(int family)
{
    if (m_list == nullptr)
        return;
    NewScrollBar* bar = m_list->ScrollBar();
    // Read before the list is emptied and handed to FillUpWithFillers at the end, as the position
    // the player had scrolled to.
    const float position = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    m_list->EmptyListBox();
    std::vector<ListBoxItem*> entries = AddResearchItemsToList(family);
    // Family entries (custom data 0) first, ship entries in build display order.
    SortKeepingOrder(entries, [](const ListBoxItem* entry) { return entry->m_customData; });
    for (ListBoxItem* entry : entries)
        m_list->InsertListBoxItem(entry, false);
    FillUpWithFillers(*m_list, m_emptyItems, position);
}

// ---- the queue ----------------------------------------------------------------------------------

void NewResearchMenu::FillResearchQueue()
{
    if (m_queue == nullptr)
        return;
    NewScrollBar* bar = m_queue->List() != nullptr ? m_queue->List()->ScrollBar() : nullptr;
    const float position = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    // Cleared before the player is checked, so that after a change to another player the queue is
    // left empty and does not keep the former player's research.
    m_queue->ClearQueue();
    const Player* player = m_researchPlayer != nullptr && m_researchPlayer == ResearchCurrentPlayer() ? m_researchPlayer : nullptr;
    if (player == nullptr || m_queueItemTemplate == nullptr)
        return;
    const std::list<ResearchData*>& started = player->m_ResearchManager.getDisplayList();
    if (started.empty())
        return;
    for (const ResearchData* research : started) {
        if (research == nullptr)
            continue;
        auto* item = new QueueListBoxItem(m_queueItemTemplate, QLBIT_Research);
        item->SetEnabled(true);
        item->SetVisible(true);
        item->AddBuildJob(static_cast<uint32_t>(research->m_researchId));
        item->SetShipNameText(research->m_ShortDisplayedName.c_str());
        // The queue item shows the graphic already loaded for the upgrade button. Research without
        // a button, or a button without an icon frame, leaves the item's icon as it is.
        const auto button = m_upgradeButtons.find(static_cast<uint32_t>(research->m_researchId));
        if (InterfaceElement* icon = button != m_upgradeButtons.end() ? button->second->FindNamedElement("frmIcon") : nullptr)
            item->SetIcon(icon->m_backgroundGraphic);
        m_queue->InsertQueueListBoxItem(item);
    }
    // Set only after the items are back in, since an empty queue has nothing to scroll.
    if (bar != nullptr)
        bar->SetScrollPosition(position);
}

void NewResearchMenu::OnQueueExpand(InterfaceElement*)
{
    NewResearchMenu* menu = ms_researchMenu;
    if (menu == nullptr || menu->m_queuesFrame == nullptr || menu->m_list == nullptr)
        return;
    // The frame is placed first and the list filled afterwards, so the list is filled for the
    // layout that results from expanding or collapsing the queue.
    PlaceQueuesFrame(*menu->m_queuesFrame, *menu->m_list, menu->m_queuesFrameBottom);
    menu->FillResearchList(static_cast<int>(menu->m_currentFamily));
}

// Only sends the order. The pause button's flashing comes from Update, which reads the paused
// state from the research manager.
void NewResearchMenu::OnPauseResearchQueue(InterfaceElement*) { sendPauseResearchOrder(ResearchLocalPlayer()); }

// ---- upgrades -----------------------------------------------------------------------------------

void NewResearchMenu::OnUpgradeClicked(InterfaceElement* button)
{
    if (button == nullptr)
        return;
    const Player* player = ResearchCurrentPlayer();
    const ResearchData* research = player != nullptr ? player->m_ResearchManager.GetResearchData(button->m_customData2) : nullptr;
    if (research == nullptr) {
        dbWarningfAux(kResearchMenuWarnKey, "Cannot get research data from upgrade with id %d, sender %s",
                      static_cast<int>(button->m_customData2), button->GetName().c_str());
        return;
    }
    sendResearchOrder(static_cast<uint32_t>(research->m_researchId), ResearchLocalPlayer());
}

void NewResearchMenu::OnUpgradeEnter(InterfaceElement* button, int, int, unsigned int)
{
    if (button == nullptr)
        return;
    // Left of the upgrade's row: the info button's grandparent.
    const InterfaceElement* parent = button->GetParent();
    const InterfaceElement* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
    // Without a grandparent the info button's own x is used. For an info button at x 300, y 120 in
    // a row at x 80, the popup is asked for at x 80, y 120.
    const int x = grandparent != nullptr ? grandparent->GetAbsolutePosition().x : button->GetAbsolutePosition().x;
    ResearchInfoPopup::Popup(x, button->GetAbsolutePosition().y, 0, button->m_customData2);
}

void NewResearchMenu::OnUpgradeExit(InterfaceElement*, int, int, unsigned int) { ResearchInfoPopup::Hide(); }

// ---- the frame ----------------------------------------------------------------------------------

void NewResearchMenu::Update(unsigned int elapsed)
{
    Player* player = ResearchCurrentPlayer();
    if (player != nullptr && !player->isAlive()) {
        // A killed player researches nothing more.
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    } else if (player != nullptr) {
        // Asked in each update with a living player, before the index is compared. The index check
        // adds the refresh needed when the current player changes without any change reported in
        // the research.
        const bool changed = player->m_ResearchManager.UIResearchListChangedSinceLastCheck();
        if (changed || static_cast<uint32_t>(player->getPlayerIndex()) != m_playerIndex) {
            m_playerIndex = static_cast<uint32_t>(player->getPlayerIndex());
            Refresh();
        }
        if (m_queue != nullptr)
            m_queue->FlashPauseButton(player->m_ResearchManager.isUIPaused());
    }
    // Runs in all cases, also without a player or after the screen was told to close.
    NewUIScreen::Update(elapsed);
}

void NewResearchMenu::OnActivate(bool active)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (active && screens != nullptr) {
        screens->ActivateScreen("ResourceMenu", ePopup);
        screens->ActivateScreen("UnitsMenu", ePopup);
    }
    // Keeps the taskbar's research button pressed exactly while the menu is active, also when the
    // menu was opened or closed by something other than that button.
    if (NewTaskbar::ms_taskbar != nullptr)
        if (NewButton* research = NewTaskbar::ms_taskbar->menuButton(NewTaskbar::TB_Research))
            research->SetPressed(active);
    if (active)
        Refresh();
}

// ---- what tests read ----------------------------------------------------------------------------

std::vector<ListBoxItem*> NewResearchMenu::ShownEntries() const
{
    std::vector<ListBoxItem*> entries;
    if (m_list != nullptr)
        for (ListBoxItem* item : m_list->Items())
            if (item->GetName() != "emptyListBoxItem")
                entries.push_back(item);
    return entries;
}

size_t NewResearchMenu::FillersShown() const
{
    size_t count = 0;
    if (m_list != nullptr)
        for (ListBoxItem* item : m_list->Items())
            count += item->GetName() == "emptyListBoxItem" ? 1 : 0;
    return count;
}

// In the order of the group's children; children that are not buttons are left out.
std::vector<NewButton*> NewResearchMenu::FacilityButtons() const
{
    std::vector<NewButton*> buttons;
    if (m_facilityButtonGroup != nullptr)
        for (InterfaceElement* child : m_facilityButtonGroup->GetChildren())
            if (auto* button = dynamic_cast<NewButton*>(child))
                buttons.push_back(button);
    return buttons;
}

NewButton* NewResearchMenu::UpgradeButton(uint32_t researchId) const
{
    const auto found = m_upgradeButtons.find(researchId);
    return found != m_upgradeButtons.end() ? found->second : nullptr;
}

// Looks up the family first and then the type, with find in both steps, so asking for an unknown
// pair gives null and adds nothing to the maps. The entry still belongs to the menu.
ListBoxItem* NewResearchMenu::ShipEntry(uint32_t family, uint32_t shipType) const
{
    const auto entries = m_shipItems.find(family);
    if (entries == m_shipItems.end())
        return nullptr;
    const auto entry = entries->second.find(shipType);
    return entry != entries->second.end() ? entry->second : nullptr;
}

ListBoxItem* NewResearchMenu::FamilyEntry(uint32_t family) const
{
    const auto entry = m_familyItems.find(family);
    return entry != m_familyItems.end() ? entry->second : nullptr;
}

}  // namespace UI
