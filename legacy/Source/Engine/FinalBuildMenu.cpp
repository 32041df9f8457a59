// The legacy build menu and its information popup: loading, the facility buttons, items, headers
// and small buttons made after loading, the build list of a family or of every family, the items'
// states, the unit-cap label, the build clicks and the refit question, the queues, the drop-down of
// build ships, the per-frame update and the pointer line.
#include "Source/Engine/FinalBuildMenu.h"

#include <algorithm>
#include <cwchar>
#include <list>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/LegacyProductionMenus.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipAbilityStatics.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UnitCaps/UnitCaps.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/StringTable.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The input callbacks are static functions without a user pointer, so they reach the menu through
// this. The constructor sets it and the destructor clears it; each callback tests it for null
// before use.
FinalBuildMenu* FinalBuildMenu::ms_buildMenu = nullptr;
// The three hooks start as null and are filled from outside. The code tests them before each call:
// without the dialog hook a refit click sends nothing, without the pointer hooks no line is drawn
// to the build ship.
FinalBuildMenu::YesNoDialogShower FinalBuildMenu::s_showYesNoDialog = nullptr;
FinalBuildMenu::PointerInfoSetter FinalBuildMenu::s_setPointerInfo = nullptr;
FinalBuildMenu::PointerShower FinalBuildMenu::s_setPointerVisible = nullptr;
// Set by the popup's constructor and cleared by its destructor. The static Popup and Hide do
// nothing while it is null.
BuildInfoPopup* BuildInfoPopup::ms_screen = nullptr;

namespace {

constexpr uint32_t kBuildMenuWarnKey = 0x46424D4Cu;
// The build queue's kinds of jobs as its pause flags number them: ships, then subsystems.
constexpr uint32_t kShipJobs = 1;
// Each pause order carries one of these two flags, and Update asks the queue with the same flags
// which pause button has to flash.
constexpr uint32_t kSubsystemJobs = 2;
// The hard-point family whose single hard point makes a refit possible.
constexpr int32_t kRefitHardPointFamily = 1;

// The index goes into orders as an unsigned number, so it may not be negative: before a game has
// started, and for a local index below 0, the result is 0. An index of 3 stays 3.
uint32_t LocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

// Null before a universe exists as well as when the universe has no current player. The menu can
// be loaded or torn down in either state, so callers have to reckon with null.
Player* CurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// Looks the type up in the current player's build manager, so the answer depends on who the
// current player is. Null without a player.
const BuildData* BuildDataOf(uint32_t typeId)
{
    const Player* player = CurrentPlayer();
    return player != nullptr ? player->m_BuildManager.GetBuildData(typeId) : nullptr;
}

// A null container, a missing name and an element of another class give the same null, so one test
// at the caller covers the three cases.
template <class T>
T* Find(InterfaceElement* within, const char* name)
{
    return within != nullptr ? dynamic_cast<T*>(within->FindNamedElement(name)) : nullptr;
}

// Red lands in bits 16 to 23, green in 8 to 15, blue in 0 to 7; alpha is dropped. Red 255, green
// 128, blue 0 becomes 0xFF8000. UpdateUnitCapsLabel passes the number into the label's format
// string.
uint32_t Packed(const Color_4b& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// Whether the build queue has a job type of a display family, of ships or of subsystems.
bool QueueBuildsDisplayFamily(const BuildQueue* queue, uint32_t family)
{
    // This asks the live queue, whose job types can change during play. CanBuildDisplayFamily asks
    // the ship type's fixed data instead, and the two can differ for the same ship and family.
    if (queue == nullptr)
        return false;
    for (const BuildJobType* type : queue->getJobTypes()) {
        // A job type without build data belongs to no family and is passed over.
        const BuildData* data = type != nullptr ? type->m_pBuildData : nullptr;
        if (data != nullptr && data->m_displayFamilyIndex == static_cast<int32_t>(family))
            return true;
    }
    return false;
}

// Reads the build families listed in the ship type, not the queue. FillBuildList uses it to decide
// whether an item is listed at all; whether the item can be ordered now is then a question for the
// queue. That is how a thing not yet buildable still gets a row, in the not-available state.
bool StaticBuildsFamily(const Ship* ship, int32_t buildFamily)
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const BuildQueueStatic* statics = type != nullptr ? type->buildData.get() : nullptr;
    return statics != nullptr && std::find(statics->m_buildableFamilies.begin(), statics->m_buildableFamilies.end(),
                                           buildFamily) != statics->m_buildableFamilies.end();
}

// Asked twice for the same item: when FillBuildList picks its state, and again when it is clicked,
// because the ship may have changed since the list was filled.
bool CanRefit(const Ship* ship, uint32_t typeId)
{
    return ship != nullptr && ship->getHardPointManager().canRetrofitSubSystem(typeId);
}

// The build cost of the thing the build data builds; false for a kind that is neither.
bool CostOf(const BuildData* data, int32_t& cost)
{
    // A name without static data still counts as a known kind: the cost is 0 and the result true.
    // On false the cost is left as the caller set it, and InitShipItemText then leaves the labels
    // without texts.
    if (data->m_TypeToBuild == BuildData::BuildSubSystem) {
        const auto* type = dynamic_cast<const SubSystemStatic*>(staticGet(EntType::SubSystem, data->m_ThingToBuild, false));
        cost = type != nullptr ? type->costToBuild : 0;
        return true;
    }
    if (data->m_TypeToBuild == BuildData::BuildShip) {
        const auto* type = dynamic_cast<const ShipStatic*>(staticGet(EntType::Ship, data->m_ThingToBuild, false));
        cost = type != nullptr ? type->buildCost : 0;
        return true;
    }
    return false;
}

// The first of the ship's subsystems on a hard point of the refit family, or null.
const SubSystem* RefitSubSystem(const Ship* ship)
{
    // The ship's own order of subsystems decides which one is first. The refit question names this
    // subsystem and the refit order sends its id, so both have to use the same search.
    for (SubSystem* subSystem : ship->getSubSystems()) {
        const HardPoint* point = subSystem != nullptr ? subSystem->getHardPoint() : nullptr;
        if (point != nullptr && point->getStatic() != nullptr && point->getStatic()->m_family == kRefitHardPointFamily)
            return subSystem;
    }
    return nullptr;
}

// A missing child is skipped without a warning, so a template may leave out labels it does not
// want.
void ShowChild(InterfaceElement* element, const char* name, bool visible)
{
    if (InterfaceElement* child = element != nullptr ? element->FindNamedElement(name) : nullptr)
        child->SetVisible(visible);
}

}  // namespace

// The one test for a ship the menu may work with. The drop-down, the lists, the queues and the
// choice of a new build ship in Update depend on it, so a condition added here changes all of
// them.
bool CanShipBuild(Ship* ship)
{
    // A build queue and health above 0 are required first. Code that runs after a true result uses
    // getBuildQueue() without another null test and relies on this line.
    if (ship == nullptr || ship->getBuildQueue() == nullptr || ship->getCurrentHealth() <= 0.0f)
        return false;
    const Player* player = CurrentPlayer();
    if (player == nullptr)
        return true;
    // Ships of other players are refused even if they can be selected.
    if (ship->getPlayerOwner() != player)
        return false;
    const ShipStatic* type = ship->getShipStatic();
    const Race::Info* race = Race::GetRaceAt(player->getRace());
    // A race whose hash name gives no prefix of its own (a hash of 0) tells no types apart: it
    // passes, as does a race index without race.
    if (race == nullptr || race->raceHash == 0)
        return true;
    // The ship must be of the player's own race: a ship of another race's type that has come into
    // the player's hands is not offered as a builder.
    return type != nullptr && race->raceHash == type->raceHash;
}

// ---- making and loading -------------------------------------------------------------------------

FinalBuildMenu::FinalBuildMenu(const char* name) : NewUIScreen(name) { ms_buildMenu = this; }

// Observation ends before the items are deleted. A squadron notification leads to FillBuildList,
// which would otherwise touch items already gone. The static pointer is cleared only if it still
// names this menu, so a menu made later stays reachable.
FinalBuildMenu::~FinalBuildMenu()
{
    StopObserving();
    DeleteOwnedItems();
    if (ms_buildMenu == this)
        ms_buildMenu = nullptr;
}

// Undoes the registrations made at the end of OnPostLoad. The remembered pointers may be stale by
// now, so they are compared with what exists today and used only when found there.
void FinalBuildMenu::StopObserving()
{
    // The player observed is the one registered with, while it still belongs to the universe: a
    // game ended first took its lists with it.
    if (m_observedPlayer != nullptr && universe != nullptr) {
        // The first null from getPlayer ends the search. The stored pointer is compared, not
        // followed, until a living player matches it.
        for (int32_t i = 0; universe->getPlayer(i) != nullptr; ++i)
            if (universe->getPlayer(i) == m_observedPlayer) {
                // OnPostLoad registered with the awake and the sleeping squadrons alike, so the
                // menu has to leave both lists.
                m_observedPlayer->m_ownedSquadrons.Remove_Observer(this);
                m_observedPlayer->m_sleepingSquadrons.Remove_Observer(this);
                break;
            }
    }
    if (m_observedSelection != nullptr && MainUI::isCreated() && &MainUI::i()->selector().getSelected() == m_observedSelection)
        m_observedSelection->Remove_Observer(this);
    // Both pointers are forgotten even when nothing was found, which makes a second call do
    // nothing.
    m_observedPlayer = nullptr;
    m_observedSelection = nullptr;
}

// Frees what OnPostLoad made by cloning or with new. The list box, the headers' frames and the
// queues' frame merely hold these elements; the maps, the pools and the two queue pointers own
// them.
void FinalBuildMenu::DeleteOwnedItems()
{
    // The items, headers, small buttons and fillers are the menu's own: out of the tree first.
    if (m_buildList != nullptr)
        m_buildList->EmptyListBox();
    for (auto& [family, header] : m_familyHeaders) {
        // After a fill of the show-all view the small buttons hang in this frame, though
        // m_showAllButtons owns them. They are taken out before the header goes, since the loop
        // further down deletes them one by one.
        if (InterfaceElement* small = header->FindNamedElement("frmSmallShipItems"))
            small->RemoveAllChildren();
        delete header;
    }
    for (auto& [family, items] : m_buildItems)
        for (auto& [type, item] : items)
            delete item;
    for (auto& [family, buttons] : m_showAllButtons)
        for (auto& [type, button] : buttons)
            delete button;
    for (ListBoxItem* item : m_emptyBuildItems)
        delete item;
    for (ListBoxItem* item : m_emptyShowAllItems)
        delete item;
    // The queues are the menu's, held by the queues' frame.
    for (CollapsableQueue* queue : {m_shipQueue, m_subsystemQueue}) {
        // A queue leaves its parent first, so the frame keeps no pointer to a deleted child.
        // Queues are null when OnPostLoad stopped early.
        if (queue != nullptr && queue->GetParent() != nullptr)
            queue->GetParent()->RemoveChildR(queue);
        delete queue;
    }
    // The containers would now hold dangling pointers. With them empty and the queue pointers
    // null, lookups find nothing and the queue code returns early.
    m_familyHeaders.clear();
    m_buildItems.clear();
    m_showAllButtons.clear();
    m_emptyBuildItems.clear();
    m_emptyShowAllItems.clear();
    m_shipQueue = m_subsystemQueue = nullptr;
}

// Has to run before OnPostLoad, which uses the queue titles, the subsystem and menu colours, the
// price formats and the anchor's name read here. A key missing from the configuration leaves the
// member at its present value in the cases tested below.
void FinalBuildMenu::OnLoad(LuaConfig& config)
{
    config.GetString("textureFolder", m_textureFolder);
    config.GetInt("drawToShipLineWidth", m_pointerLineWidth);
    config.GetInt("drawToShipLineStubLength", m_pointerStubLength);
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The colour is taken only when four numbers were read; a shorter list leaves the present
    // colour alone. The configuration counts from 0 to 255 and the vector from 0 to 1, so 51
    // becomes 0.2.
    if (config.GetFloatArray("drawToShipLineColor", colour, 4) == 4)
        m_pointerLineColour = vector4(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
    LoadColor(config, "notYetAvailBorderColor", m_notYetAvailColour);
    LoadColor(config, "neverAvailBordedColor", m_neverAvailColour);
    LoadColor(config, "unitCapsReachedColor", m_unitCapsReachedColour);
    LoadColor(config, "unitCapsReachedTextColor", m_unitCapsReachedTextColour);
    // Pairs each configuration key with the member that receives it. The spelling of a key is part
    // of the data format, so a corrected key would no longer be found in existing files.
    const std::pair<const char*, std::wstring*> formats[] = {
        {"fstringRU", &m_fstringRU},
        {"fstringQueue", &m_fstringQueue},
        {"fstringHardpoints", &m_fstringHardpoints},
        {"fstringUnitCaps", &m_fstringUnitCaps},
        {"fstringSubsytemsReplace", &m_fstringSubsytemsReplace},
    };
    for (const auto& [key, format] : formats)
        if (config.DoesExist(key))
            *format = LocalisedMenuFormat(config, key, L"");
    // The queue entries take their text format from a static member shared by them all, so it is
    // handed over here, before FillQueueWithType makes the first entry.
    if (config.DoesExist("fstringQueue"))
        QueueListBoxItem::ms_fstringText = m_fstringQueue;
    config.GetInt("queuesFramePos", m_queuesFrameBottom);
    LoadColor(config, "shipNameDisabledColor", m_shipNameDisabledColour);
    LoadColor(config, "subsysColor", m_subsystemColour);
    LoadColor(config, "menuColor", m_menuColour);
    // The titles are texts, not formats.
    for (const auto& [key, title] : {std::pair<const char*, std::wstring*>{"shipQueueTitle", &m_shipQueueTitle},
                                     std::pair<const char*, std::wstring*>{"subsystemQueueTitle", &m_subsystemQueueTitle}}) {
        std::string id;
        if (!config.GetString(key, id))
            continue;
        wchar_t text[256] = {};
        // The value is tried as a localisation id first. If that fails the id's own text becomes
        // the title, so a title written out in the configuration still appears.
        if (Localizer::ConvertLocIDToLocalized(id.c_str(), text, 256))
            *title = text;
        else
            *title = Localizer::String2LocString(id.c_str());
    }
    // Just the name is kept here; OnPostLoad looks the element up. An empty name means no anchor,
    // and SetPointerInfo then does nothing.
    config.GetString("drawToShipLineElement", m_pointerAnchorName);
}

// Runs once the elements exist. It finds them by name, makes the queues, wires the callbacks, then
// makes items for the current player's build data and registers as observer. The order matters:
// the templates must be found before they are cloned, and the items must exist before the first
// facility is selected.
void FinalBuildMenu::OnPostLoad()
{
    m_buildList = dynamic_cast<NewListBox*>(FindNamedElement("listBuild"));
    m_queuesFrame = FindNamedElement("frameQueues");
    m_dropDown = dynamic_cast<NewDropDownListBox*>(FindNamedElement("comboBuildShip"));
    m_dropDownItemTemplate = dynamic_cast<TextListBoxItem*>(FindNamedElement("buildShipDropDownListBoxItem"));
    m_showAllItemTemplate = dynamic_cast<NewButton*>(FindNamedElement("showAllItemToClone"));
    m_familyHeaderTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("showAllFamilyItemToClone"));
    m_buildItemTemplate = FindNamedElement("m_buildItemToClone");
    m_emptyBuildItemTemplate = FindNamedElement("m_emptyBuildItemToClone");
    m_emptyShowAllItemTemplate = FindNamedElement("m_emptyShowAllItemToClone");
    m_queueHeaderFrame = FindNamedElement("frameBuildQueueHeader");
    m_shipGraphicFrame = FindNamedElement("frameShipGraphic");
    m_facilityButtonGroup = FindNamedElement("frameButtonGroup");
    m_facilityLabel = FindNamedElement("lblCurrentFacility");
    m_countLabels[0] = FindNamedElement("lblProductionCount");
    m_countLabels[1] = FindNamedElement("lblSensorsCount");
    m_countLabels[2] = FindNamedElement("lblModuleCount");
    m_familyUnitCapsLabel = dynamic_cast<NewTextLabel*>(FindNamedElement("lblFacilityUnitCaps"));
    m_pointerAnchor = m_pointerAnchorName.empty() ? nullptr : FindNamedElement(m_pointerAnchorName.c_str());
    m_buildShipHealth = dynamic_cast<ProgressBar*>(FindNamedElement("buildShipHealth"));
    m_showAllButton = FindNamedElement("btnShowAll");
    auto* queueTemplate = dynamic_cast<NewFrame*>(FindNamedElement("collapsableQueue"));
    // Holds plain pointers so that elements of different classes fit in one table. An element of
    // the wrong class became null in its dynamic_cast and is reported like a missing one. Elements
    // not listed here are optional and tested where they are used.
    const std::pair<const char*, const void*> needed[] = {
        {"listBuild", m_buildList},
        {"frameQueues", m_queuesFrame},
        {"comboBuildShip", m_dropDown},
        {"buildShipDropDownListBoxItem", m_dropDownItemTemplate},
        {"showAllItemToClone", m_showAllItemTemplate},
        {"showAllFamilyItemToClone", m_familyHeaderTemplate},
        {"m_buildItemToClone", m_buildItemTemplate},
        {"m_emptyBuildItemToClone", m_emptyBuildItemTemplate},
        {"m_emptyShowAllItemToClone", m_emptyShowAllItemTemplate},
        {"frameButtonGroup", m_facilityButtonGroup},
        {"collapsableQueue", queueTemplate},
    };
    bool complete = true;
    // Runs to the end instead of stopping at the first gap, so one load reports all that is
    // missing.
    for (const auto& [name, element] : needed)
        if (element == nullptr) {
            dbWarningfAux(kBuildMenuWarnKey, "%s: the build menu \"%s\" has no element \"%s\" of its kind; it shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            complete = false;
        }
    if (!complete) {
        // A null m_buildList marks the menu as unusable: Update, FillBuildList, OnQueueExpand and
        // HotKeySendBuildOrder test it and return. The early return also means that no queue, item
        // or observer exists for such a menu.
        m_buildList = nullptr;
        return;
    }
    // The template's colours are remembered as the normal look, because SetBuildItemState
    // overwrites them on the items and needs them to return from the capped or greyed state.
    if (InterfaceElement* button = m_buildItemTemplate->FindNamedElement("m_btnItemButton"))
        m_itemButtonColour = button->m_backgroundColor;
    if (auto* name = Find<NewTextLabel>(m_buildItemTemplate, "lblShipName"))
        m_shipNameColour = name->Text().color;
    m_dropDown->m_mousePressedCallbacks.push_back(&OnShipListMousePressed);

    // Filler pools: enough empty items to fill the list's height, and one more.
    m_emptyBuildItems = MakeFillerPool(*m_emptyBuildItemTemplate, *m_buildList);
    // Each view has its own pool, as its rows are cloned from a different template; FillBuildList
    // picks the pool by m_showAll.
    m_emptyShowAllItems = MakeFillerPool(*m_emptyShowAllItemTemplate, *m_buildList);

    // The queues, the subsystem queue above the ship queue, each the other's partner.
    m_shipQueue = new CollapsableQueue(nullptr, "m_shipQueue", *queueTemplate);
    // Both queues are built from the same template and differ afterwards in title, bar colour,
    // pause callback and the kind of job FillQueues puts into them.
    m_subsystemQueue = new CollapsableQueue(nullptr, "m_subsystemQueue", *queueTemplate);
    m_shipQueue->SetTitle(m_shipQueueTitle.c_str());
    m_subsystemQueue->SetTitle(m_subsystemQueueTitle.c_str());
    m_queuesFrame->AddChildR(m_subsystemQueue);
    m_queuesFrame->AddChildR(m_shipQueue);
    m_shipQueue->m_expandHandlers.push_back(&OnQueueExpand);
    m_subsystemQueue->m_expandHandlers.push_back(&OnQueueExpand);
    // The colour is set on the entry template of this queue, before any entry is made from it. The
    // ship queue's template keeps its own colour.
    if (auto* bar = Find<ProgressBar>(m_subsystemQueue->EntryTemplate(), "progressYella"))
        bar->m_progressColor = m_subsystemColour;
    m_shipQueue->ConnectOnPause(&OnPauseShipQueue);
    m_subsystemQueue->ConnectOnPause(&OnPauseSubsystemQueue);
    m_shipQueue->m_partner = m_subsystemQueue;
    m_subsystemQueue->m_partner = m_shipQueue;
    m_shipQueue->Expand(true);

    // The selection in the list, not the mouse press, changes the build ship. Choices by code,
    // such as NextShip, therefore take the same path as choices by the player.
    if (NewListBox* ships = m_dropDown->ListBox())
        ships->m_itemSelectedSignal.Connect(&OnChooseBuildShipSelect);
    if (m_shipGraphicFrame != nullptr)
        m_shipGraphicFrame->m_mouseClickedCallbacks.push_back(&OnBuildShipIconClicked);
    if (auto* next = dynamic_cast<NewButton*>(FindNamedElement("btnNext")))
        next->m_buttonClickedCallbacks.push_back(&OnNextShipClicked);
    if (auto* previous = dynamic_cast<NewButton*>(FindNamedElement("btnPrev")))
        previous->m_buttonClickedCallbacks.push_back(&OnPrevShipClicked);
    KeepCameraStillWhileScrolling(m_buildList);

    // Facility buttons: one per display family with a button of its name, ordered by `numParam`.
    FamilyListMgr* families = FamilyListMgr::instance();
    const FamilyList& display = families->displayFamily;
    const FamilyList& unitCaps = families->unitcapsFamily;
    std::vector<NewButton*> buttons;
    // A family without a button of its name still gets its index into m_familyNames, but no
    // facility button. Such a family can appear in the show-all view and cannot be selected alone.
    for (int32_t i = 0; i < static_cast<int32_t>(display.size()); ++i) {
        const Family* family = display.GetFamily(i);
        if (family == nullptr)
            continue;
        const int32_t index = display.GetFamilyIndex(family->name);
        m_familyNames[family->name] = static_cast<uint32_t>(index);
        auto* button = dynamic_cast<NewButton*>(FindNamedElement(family->name.c_str()));
        if (button == nullptr)
            continue;
        m_facilityButtons[static_cast<uint32_t>(index)] = button;
        button->m_buttonClickedCallbacks.push_back(&OnFacilityClicked);
        // The family index travels on the button. It is widened with its sign, so the narrowing
        // cast in OnFacilityClicked gives the same index back.
        button->m_customData = static_cast<uint64_t>(static_cast<int64_t>(index));
        button->m_customData2 = static_cast<uint32_t>(family->numParam);
        // The unit-cap families are a separate list with its own numbering, so the button's name
        // is looked up there too. -1 stands for a facility without unit caps, for which
        // UpdateUnitCapsLabel hides the label.
        button->m_customData3 = unitCaps.DoesExist(button->GetName()) ? unitCaps.GetFamilyIndex(button->GetName()) : -1;
        button->m_backgroundGraphicColor = m_menuColour;
        buttons.push_back(button);
    }
    if (auto* showAll = dynamic_cast<NewButton*>(m_showAllButton))
        showAll->m_buttonClickedCallbacks.push_back(&OnShowAllClicked);
    // The group's other children go; the buttons of families without a display family are not
    // kept either.
    ArrangeFacilityButtons(buttons, *m_facilityButtonGroup);
    // The map is built again from the list that went through ArrangeFacilityButtons, keyed by the
    // index stored on each button, so it does not keep pointers that are absent from that list.
    m_facilityButtons.clear();
    for (NewButton* button : buttons)
        m_facilityButtons[static_cast<uint32_t>(button->m_customData)] = button;

    // Items, headers and small buttons of every build data of the current player.
    if (Player* player = CurrentPlayer()) {
        // Restricted things get items as well. They are left out when the list is filled, not
        // here, so a restriction that changes later needs no new items, and
        // IsBuildFamilyRestricted can tell a fully restricted family by looking through them.
        for (const std::list<BuildData*>* list : {&player->m_BuildManager.getBuildItems(), &player->m_BuildManager.getRestrictedItems()}) {
            for (const BuildData* data : *list) {
                if (data == nullptr)
                    continue;
                const uint32_t family = static_cast<uint32_t>(data->m_displayFamilyIndex);
                const uint32_t type = data->m_typeid;
                // The first build data of a family makes its header; later ones find it. The
                // header's name therefore comes from whichever thing of the family was listed
                // first, while its title is the family's text.
                if (m_familyHeaders.find(family) == m_familyHeaders.end()) {
                    auto* header = dynamic_cast<ListBoxItem*>(m_familyHeaderTemplate->clone());
                    if (header != nullptr) {
                        header->SetName(data->m_ThingToBuild.c_str());
                        header->SetEnabled(true);
                        header->SetVisible(true);
                        header->m_customData = family;
                        const Family* shown = display.GetFamily(data->m_displayFamilyIndex);
                        if (auto* title = Find<NewTextLabel>(header, "lblTitle"); title != nullptr && shown != nullptr)
                            title->SetText(shown->stringParam.c_str(), false);
                        m_familyHeaders[family] = header;
                    }
                }
                auto* item = dynamic_cast<ListBoxItem*>(m_buildItemTemplate->clone());
                auto* small = dynamic_cast<NewButton*>(m_showAllItemTemplate->clone());
                // An item and its small button are made as a pair. If one clone fails the other is
                // deleted, which is harmless for the null one, and the thing is left out of both
                // views.
                if (item == nullptr || small == nullptr) {
                    delete item;
                    delete small;
                    continue;
                }
                item->SetName(("btnItem" + data->m_ThingToBuild).c_str());
                // The display priority serves as the sort key later: it orders the rows of a
                // single family and the small buttons beneath a header.
                item->m_customData2 = static_cast<uint32_t>(data->m_nDisplayPriority);
                small->SetName(("btnShowAllItem" + data->m_ThingToBuild).c_str());
                small->m_customData2 = static_cast<uint32_t>(data->m_nDisplayPriority);
                InitShipItemText(item, data);
                InitShipItemText(small, data);
                InitShipItemIcon(item, data);
                // A type listed twice keeps its first item.
                if (!m_buildItems[family].emplace(type, item).second)
                    delete item;
                // emplace refuses a key that is already there and leaves the clone without an
                // owner, so it is deleted at once. The first button stays in the map with its
                // callbacks.
                if (!m_showAllButtons[family].emplace(type, small).second)
                    delete small;
            }
        }
        player->m_ownedSquadrons.Register_Observer(this);
        player->m_sleepingSquadrons.Register_Observer(this);
        // Kept for StopObserving, because the current player may be another one, or gone, when the
        // menu is destroyed.
        m_observedPlayer = player;
        if (MainUI::isCreated()) {
            MainUI::i()->selector().addObserverToSelected(this);
            m_observedSelection = &MainUI::i()->selector().getSelected();
        }
    }
    // Opens on family 0 through its button's click handler, which also fills the list and the
    // labels. If that family has no button nothing happens and m_currentFamily keeps its value.
    SelectFacility(0);
}

// Works for rows and small buttons alike: a child missing from one of the templates is skipped.
// Name and price are the exception, and without them the element gets no click callbacks.
void FinalBuildMenu::InitShipItemText(InterfaceElement* element, const BuildData* data)
{
    if (element == nullptr || data == nullptr)
        return;
    auto* name = Find<NewTextLabel>(element, "lblShipName");
    auto* reached = Find<NewTextLabel>(element, "lblShipNameUnitsReached");
    auto* price = Find<NewTextLabel>(element, "lblShipPrice");
    auto* replace = Find<NewTextLabel>(element, "lblShipPriceReplace");
    auto* notAvailable = Find<NewTextLabel>(element, "lblNotAvailable");
    // The hover area carries its own copy of the type id, because the mouse callbacks receive this
    // child and not the row around it. It is set up before the test below, so the popup works even
    // for an element without a price.
    if (InterfaceElement* info = element->FindNamedElement("buildInfo")) {
        info->m_customData = data->m_typeid;
        info->m_mouseEnterCallbacks.push_back(&OnShowShipItemInfo);
        info->m_mouseExitCallbacks.push_back(&OnHideShipItemInfo);
    }
    if (name == nullptr || price == nullptr)
        return;
    element->SetEnabled(true);
    element->SetVisible(true);
    // OnShipListItemClicked reads the type id from here. An element is tied to its thing by this
    // number, not by its name.
    element->m_customData = data->m_typeid;
    element->m_mouseClickedCallbacks.push_back(&OnShipListItemClicked);
    // Double clicks lead to the same handler as single ones, so a quick series of clicks keeps
    // ordering.
    element->m_mouseDoubleClickedCallbacks.push_back(&OnShipListItemClicked);
    element->m_allowDoubleClicks = true;
    int32_t cost = 0;
    if (!CostOf(data, cost))
        return;
    name->SetText(data->m_DisplayedName.c_str(), false);
    // The name is written into both labels because the show-all view swaps them: one is visible
    // below the unit cap, the other once the cap is reached.
    if (reached != nullptr)
        reached->SetText(data->m_DisplayedName.c_str(), false);
    wchar_t text[256] = {};
    FormatCheckedInto(text, 256, m_fstringRU.c_str(), {cost}, GetFileName().c_str(), "fstringRU");
    price->SetText(text, false);
    // This label replaces the price while the thing cannot be built, so it carries the same cost
    // text. SetBuildItemState makes sure that the two are not visible together.
    if (notAvailable != nullptr)
        notAvailable->SetText(text, false);
    // A refit has its own format with the same cost, shown instead of the plain price in the refit
    // state.
    if (replace != nullptr) {
        wchar_t replaced[256] = {};
        FormatCheckedInto(replaced, 256, m_fstringSubsytemsReplace.c_str(), {cost}, GetFileName().c_str(), "fstringSubsytemsReplace");
        replace->SetText(replaced, false);
    }
}

void FinalBuildMenu::InitShipItemIcon(ListBoxItem* item, const BuildData* data)
{
    // Without the icon set the rows keep the template's graphic. Only rows are given an icon here;
    // the small buttons of the show-all view are not passed in.
    if (item == nullptr || data == nullptr || ShipIcons::i() == nullptr)
        return;
    if (InterfaceElement* icon = item->FindNamedElement("frameIcon"))
        icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(data->m_typeid);
}

// ---- the build list -----------------------------------------------------------------------------

void FinalBuildMenu::FillBuildList(int family)
{
    if (m_buildList == nullptr)
        return;
    NewScrollBar* bar = m_buildList->ScrollBar();
    // Emptying the list would lose the scroll position. It is read first and handed to
    // FillUpWithFillers at the end, so a refresh during play does not throw the player back to the
    // top.
    const float position = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    // Emptied before the ship is tested: with no ship able to build the list stays empty instead
    // of showing the rows of the last one.
    m_buildList->EmptyListBox();
    Ship* ship = GetCurrentBuildShipPtr();
    if (!CanShipBuild(ship))
        return;
    Player* player = CurrentPlayer();
    BuildQueue* queue = ship->getBuildQueue();
    const FamilyList& display = FamilyListMgr::instance()->displayFamily;
    // Items by key; a later item of the same key replaces the earlier one.
    std::map<int64_t, ListBoxItem*> keyed;
    // In the show-all view only the headers become list rows. The small buttons are children of a
    // header's frame, and the family argument is not used.
    if (m_showAll) {
        for (auto& [shownFamily, buttons] : m_showAllButtons) {
            if (!QueueBuildsDisplayFamily(queue, shownFamily))
                continue;
            const auto header = m_familyHeaders.find(shownFamily);
            if (header == m_familyHeaders.end())
                continue;
            const Family* shown = display.GetFamily(static_cast<int32_t>(shownFamily));
            // The map sorts by key, so the headers follow the families' numParam: a family with 2
            // gets 20000 and stands before one with 3 at 30000.
            keyed[int64_t(shown != nullptr ? shown->numParam : 0) * 10000] = header->second;
            UpdateUnitCapsLabel(shownFamily, Find<NewTextLabel>(header->second, "lblShowAllFamilyUnitCaps"));
            InterfaceElement* small = header->second->FindNamedElement("frmSmallShipItems");
            if (small == nullptr)
                continue;
            // Buttons from the last fill leave the frame first. They are added again below in
            // sorted order, and those no longer buildable stay out.
            small->RemoveAllChildren();
            std::vector<NewButton*> taken;
            for (auto& [type, button] : buttons) {
                // This view lists just what the queue offers now. The view of one family also
                // shows things that are not yet available.
                if ((player != nullptr && player->m_BuildManager.IsRestricted(type)) || queue->getBuildableItemByName(type) == nullptr)
                    continue;
                const BuildData* data = BuildDataOf(type);
                // The starting value of 1 stands for room left. It remains for subsystems, which
                // have no unit cap here, so they show the normal name label.
                uint32_t left = 1;
                if (data != nullptr && data->m_TypeToBuild == BuildData::BuildShip && player != nullptr)
                    left = player->getUnitCapsLeftForShip(data->m_ucFamilyIndex, data->m_ucShipTypeIndex);
                ShowChild(button, "lblShipNameUnitsReached", left == 0);
                ShowChild(button, "lblShipName", left != 0);
                taken.push_back(button);
            }
            // The sort keeps the order of equal priorities, so buttons with the same number stay
            // in the order of the map and do not jump about between refreshes.
            SortKeepingOrder(taken, [](const NewButton* b) { return b->m_customData2; });
            for (NewButton* button : taken)
                small->AddChildR(button);
        }
    } else {
        const auto items = m_buildItems.find(static_cast<uint32_t>(family));
        if (items != m_buildItems.end()) {
            for (auto& [type, item] : items->second) {
                const BuildData* data = BuildDataOf(type);
                // Things that the player may not build, or that the ship's type does not list, get
                // no row at all. What remains is shown in one of the five states chosen below.
                if (data == nullptr || player->m_BuildManager.IsRestricted(type) || !StaticBuildsFamily(ship, data->m_buildFamilyIndex))
                    continue;
                const bool subsystem = data->m_TypeToBuild == BuildData::BuildSubSystem;
                const HardPointManager& hardPoints = ship->getHardPointManager();
                // A subsystem that fits on none of the ship's hard points is left out, even though
                // the ship type lists its build family.
                if (subsystem && hardPoints.getNumberOfHardPoints(type) == 0)
                    continue;
                const bool buildable = queue->getBuildableItemByName(type) != nullptr;
                // The tests run in order of precedence and fall back to not available. A subsystem
                // already mounted is shown as built even if the queue still offers it. One the
                // queue does not offer becomes a refit if the ship can retrofit it and its
                // dependencies are met. A ship in the queue is capped when no unit is left,
                // otherwise buildable.
                BuildItemState state = BIS_NotAvailable;
                if (subsystem) {
                    if (hardPoints.getNumberOfOccupiedHardPoints(type) != 0)
                        state = BIS_AlreadyBuilt;
                    else if (buildable)
                        state = BIS_Buildable;
                    else if (CanRefit(ship, type) && const_cast<BuildData*>(data)->DependencyData::allDependenciesMet(ship))
                        state = BIS_Refit;
                } else if (buildable) {
                    const bool capped = player->getUnitCapsLeftForShip(data->m_ucFamilyIndex, data->m_ucShipTypeIndex) == 0;
                    state = capped ? BIS_UnitCapsReached : BIS_Buildable;
                }
                SetBuildItemState(item, state);
                // The key is the display priority alone, so rows appear from low to high:
                // priorities 30, 10 and 20 are listed as 10, 20, 30.
                keyed[int64_t(item->m_customData2)] = item;
            }
        }
    }
    for (auto& [key, item] : keyed)
        m_buildList->InsertListBoxItem(item, false);
    // Fillers while the contents are shorter than the list.
    FillUpWithFillers(*m_buildList, m_showAll ? m_emptyShowAllItems : m_emptyBuildItems, position);
}

// Brings a row fully into one state, including the parts that another state changed. Rows are
// reused from fill to fill, so each property has to be set both ways here.
void FinalBuildMenu::SetBuildItemState(ListBoxItem* item, BuildItemState state)
{
    if (item == nullptr)
        return;
    // The state stays on the row because the click handler needs it: a subsystem row asks the
    // refit question only when it was shown in the refit state.
    item->m_customData3 = state;
    // At most one of these four labels is visible. A row that has reached its unit cap shows none
    // of them and is marked by its button's look instead.
    ShowChild(item, "lblShipPriceReplace", state == BIS_Refit);
    ShowChild(item, "lblShipPrice", state == BIS_Buildable);
    ShowChild(item, "lblNotAvailable", state == BIS_NotAvailable);
    ShowChild(item, "lblAlreadyBuilt", state == BIS_AlreadyBuilt);
    // Only the not-available state disables the row. A capped or already built row stays enabled,
    // and whether a click leads to an order is decided in OnShipListItemClicked by asking the
    // queue.
    item->SetEnabled(state == BIS_Buildable || state == BIS_UnitCapsReached || state == BIS_AlreadyBuilt || state == BIS_Refit);
    if (InterfaceElement* icon = item->FindNamedElement("frameIcon")) {
        icon->m_backgroundGraphicColor = state == BIS_NotAvailable ? m_notYetAvailColour : Color_4b{};
        icon->m_greyscale = state == BIS_NotAvailable;
    }
    if (auto* name = Find<NewTextLabel>(item, "lblShipName")) {
        // A refit is greyed like an unavailable thing, although its row can be clicked. The capped
        // state keeps the normal name colour.
        const bool greyed = state == BIS_NotAvailable || state == BIS_AlreadyBuilt || state == BIS_Refit;
        name->Text().color = greyed ? m_shipNameDisabledColour : m_shipNameColour;
        // The colour is written straight into the text object, past SetText, so the text has to be
        // marked as changed by hand.
        name->Text().dirty = true;
    }
    if (InterfaceElement* button = item->FindNamedElement("m_btnItemButton")) {
        const bool capped = state == BIS_UnitCapsReached;
        // The button has two background graphics and exactly one is visible. The colour goes back
        // to the template's when the cap no longer holds.
        button->m_backgroundGraphicVisible = !capped;
        button->m_backgroundGraphic2Visible = capped;
        button->m_backgroundColor = capped ? m_unitCapsReachedColour : m_itemButtonColour;
    }
}

// Serves the label of the current facility and those in the headers of the show-all view. The
// family is a display family; its unit-cap family is read from the facility button.
void FinalBuildMenu::UpdateUnitCapsLabel(unsigned family, NewTextLabel* label)
{
    if (label == nullptr)
        return;
    const NewButton* button = FacilityButton(family);
    // A family without a facility button has no known unit-cap family, so its label is emptied
    // rather than left with the numbers of an earlier family.
    if (button == nullptr) {
        label->SetText(L"", false);
        return;
    }
    const int32_t capsFamily = button->m_customData3;
    // Sets the visibility both ways, which also brings back the facility label after the show-all
    // view has hidden it.
    label->SetVisible(capsFamily != -1);
    const Player* player = CurrentPlayer();
    if (capsFamily == -1 || player == nullptr || universe == nullptr)
        return;
    const uint32_t cap = universe->getUnitCaps().GetFamilyUnitCaps(player->getRace(), capsFamily);
    const uint32_t left = player->getUnitCapsLeftForShip(capsFamily, -1);
    // A cap of 10 with 3 left gives 7 used. Should more be left than the cap allows, say 12 of 10,
    // the unsigned subtraction would wrap to a huge number, so the result is 0.
    const uint32_t used = cap >= left ? cap - left : 0u;
    // The label's own colour holds while there is room. At 10 of 10 used < cap fails and the
    // reached colour is taken; a cap of 0 counts as reached too. The colour is the first value
    // given to the format, before the used count and the cap.
    const uint32_t colour = Packed(used < cap ? label->Text().color : m_unitCapsReachedTextColour);
    wchar_t text[64] = {};
    FormatCheckedInto(text, 64, m_fstringUnitCaps.c_str(), {colour, used, cap}, GetFileName().c_str(), "fstringUnitCaps");
    label->SetText(text, true);
}

// Shows how many hard points are taken out of the total. The families 0, 1 and 2 match the order
// in which OnPostLoad fills m_countLabels, so that order must not change by itself.
void FinalBuildMenu::UpdateSubsystemHardpoints()
{
    const Ship* ship = GetCurrentBuildShipPtr();
    if (ship == nullptr)
        return;
    const HardPointManager& hardPoints = ship->getHardPointManager();
    for (int32_t family = 0; family < 3; ++family) {
        auto* label = dynamic_cast<NewTextLabel*>(m_countLabels[family]);
        if (label == nullptr)
            continue;
        const uint32_t total = hardPoints.getNumberOfFamilyHardpoints(family);
        const uint32_t free = hardPoints.getNumberOfFreeFamilyHardpoints(family);
        wchar_t text[128] = {};
        // Taken is total minus free: 4 points with 1 free are shown as 3 and 4. If free exceeded
        // total the count would be 0 instead of wrapping.
        FormatCheckedInto(text, 128, m_fstringHardpoints.c_str(), {total >= free ? total - free : 0u, total}, GetFileName().c_str(),
                          "fstringHardpoints");
        label->SetText(text, false);
    }
}

// ---- facilities and the show-all view ------------------------------------------------------------

ListBoxItem* FinalBuildMenu::BuildItem(uint32_t family, uint32_t typeId) const
{
    // The lookup uses find and not operator[], which would add an empty family to the map.
    // IsBuildFamilyRestricted would take such a family for a known one without items.
    const auto items = m_buildItems.find(family);
    if (items == m_buildItems.end())
        return nullptr;
    const auto item = items->second.find(typeId);
    return item != items->second.end() ? item->second : nullptr;
}

// The counterpart of BuildItem for the show-all view. Null for an unknown family as well as for a
// type the family does not have.
NewButton* FinalBuildMenu::ShowAllButton(uint32_t family, uint32_t typeId) const
{
    const auto buttons = m_showAllButtons.find(family);
    if (buttons == m_showAllButtons.end())
        return nullptr;
    const auto button = buttons->second.find(typeId);
    return button != buttons->second.end() ? button->second : nullptr;
}

ListBoxItem* FinalBuildMenu::FamilyHeader(uint32_t family) const
{
    const auto header = m_familyHeaders.find(family);
    return header != m_familyHeaders.end() ? header->second : nullptr;
}

// Null for a display family that has no button in the screen. Callers treat this as a normal case.
NewButton* FinalBuildMenu::FacilityButton(uint32_t family) const
{
    const auto button = m_facilityButtons.find(family);
    return button != m_facilityButtons.end() ? button->second : nullptr;
}

// Answers from the ship type's fixed list of display families, so the result stays the same while
// the ship's queue changes. False without a build ship.
bool FinalBuildMenu::CanBuildDisplayFamily(uint32_t family) const
{
    const Ship* ship = GetCurrentBuildShipPtr();
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    const BuildQueueStatic* statics = type != nullptr ? type->buildData.get() : nullptr;
    return statics != nullptr && std::find(statics->m_displayFamilies.begin(), statics->m_displayFamilies.end(),
                                           static_cast<int32_t>(family)) != statics->m_displayFamilies.end();
}

// Plays a mouse click on the button rather than calling the handler, so the button's own click
// behaviour and its callbacks run as they do for the player.
void FinalBuildMenu::SelectFacility(uint32_t family)
{
    if (NewButton* button = FacilityButton(family))
        button->OnMouseClicked(Vector_2i{0, 0}, MouseButton{});
}

void FinalBuildMenu::SelectShowAll()
{
    // As with a facility, the click goes through the button, so OnShowAllClicked finds it in the
    // state that a real click leaves.
    if (auto* button = dynamic_cast<NewButton*>(m_showAllButton))
        button->OnMouseClicked(Vector_2i{0, 0}, MouseButton{});
}

bool FinalBuildMenu::IsBuildFamilyRestricted(uint32_t family) const
{
    const auto items = m_buildItems.find(family);
    const Player* player = CurrentPlayer();
    // An unknown family and a missing player count as restricted, which leaves the facility button
    // disabled rather than opening an empty list.
    if (items == m_buildItems.end() || player == nullptr)
        return true;
    // One item without a restriction is enough to make the family usable.
    for (const auto& [type, item] : items->second)
        if (!player->m_BuildManager.IsRestricted(type))
            return false;
    return true;
}

void FinalBuildMenu::ValidateFacilityButtons(Ship* ship)
{
    if (ship == nullptr)
        return;
    // A family the build ship cannot build from shows its second graphic; one whose items are all
    // restricted is not usable.
    for (auto& [family, button] : m_facilityButtons) {
        // Two sources are combined here. Whether the button can be used follows from the
        // restrictions and the ship type's fixed families, while its graphic follows the live
        // queue. A family the type lists but the queue cannot build from yet thus has a usable
        // button with the second graphic.
        const bool restricted = IsBuildFamilyRestricted(family);
        const bool able = QueueBuildsDisplayFamily(ship->getBuildQueue(), family);
        button->SetEnabled(!restricted && CanBuildDisplayFamily(family));
        button->m_backgroundGraphicVisible = able;
        button->m_backgroundGraphic2Visible = !able;
        if (restricted)
            button->m_backgroundGraphicColor = m_neverAvailColour;
    }
}

void FinalBuildMenu::OnFacilityClicked(InterfaceElement* button)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr || button == nullptr)
        return;
    // The mode and the family are set before anything is filled, because FillBuildList reads
    // m_showAll to choose between its two views.
    menu->m_showAll = false;
    menu->m_currentFamily = static_cast<int32_t>(button->m_customData);
    // FillBuildList keeps the scroll position it finds, so a change of family has to return to the
    // top beforehand.
    if (NewScrollBar* bar = menu->m_buildList != nullptr ? menu->m_buildList->ScrollBar() : nullptr)
        bar->SetScrollPosition(0.0f);
    menu->FillBuildList(menu->m_currentFamily);
    menu->FillQueues();
    menu->UpdateUnitCapsLabel(static_cast<unsigned>(menu->m_currentFamily), menu->m_familyUnitCapsLabel);
    ShowFacilityName(dynamic_cast<NewTextLabel*>(menu->m_facilityLabel), button);
    // The show-all button and the facilities exclude each other, so it is released when a facility
    // takes over.
    if (auto* showAll = dynamic_cast<NewButton*>(menu->m_showAllButton))
        showAll->SetPressed(false);
}

void FinalBuildMenu::OnShowAllClicked(InterfaceElement* element)
{
    FinalBuildMenu* menu = ms_buildMenu;
    auto* button = dynamic_cast<NewButton*>(element);
    if (menu == nullptr || button == nullptr)
        return;
    // A click on the pressed button released it: it is pressed again and nothing changes.
    if (!TakeShowAllClick(button, menu->m_facilityButtonGroup))
        return;
    ShowFacilityName(dynamic_cast<NewTextLabel*>(menu->m_facilityLabel), button);
    // m_currentFamily is left alone. It still names the facility chosen last, and later refreshes
    // pass it on, but FillBuildList pays it no heed in this mode.
    menu->m_showAll = true;
    if (NewScrollBar* bar = menu->m_buildList != nullptr ? menu->m_buildList->ScrollBar() : nullptr)
        bar->SetScrollPosition(0.0f);
    menu->FillBuildList(0);
    // Each header shows the unit caps of its own family, so the single label of the current
    // facility would have nothing to refer to.
    if (menu->m_familyUnitCapsLabel != nullptr)
        menu->m_familyUnitCapsLabel->SetVisible(false);
    menu->FillQueues();
}

void FinalBuildMenu::OnQueueExpand(InterfaceElement*)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr || menu->m_queuesFrame == nullptr || menu->m_buildList == nullptr)
        return;
    // The frame is placed first and the list filled afterwards, since the number of filler rows
    // depends on the height of the list beside the queues.
    PlaceQueuesFrame(*menu->m_queuesFrame, *menu->m_buildList, menu->m_queuesFrameBottom);
    menu->FillBuildList(menu->m_currentFamily);
}

// ---- clicks and orders --------------------------------------------------------------------------

void FinalBuildMenu::OnShipListItemClicked(InterfaceElement* element, int, int, unsigned int)
{
    FinalBuildMenu* menu = ms_buildMenu;
    Ship* ship = menu != nullptr ? menu->GetCurrentBuildShipPtr() : nullptr;
    if (element == nullptr || ship == nullptr || ship->getBuildQueue() == nullptr)
        return;
    const uint32_t typeId = static_cast<uint32_t>(element->m_customData);
    // Null if the queue cannot build the type at this moment. That is not yet a reason to stop,
    // because a refit is by its nature a type the queue does not offer.
    const BuildJobType* buildable = ship->getBuildQueue()->getBuildableItemByName(typeId);
    const BuildData* data = BuildDataOf(typeId);
    if (data == nullptr)
        return;
    // The state on the row dates from the last fill, so CanRefit is asked again for the ship as it
    // is now. If it fails, the click is handled like one on an ordinary row.
    if (data->m_TypeToBuild == BuildData::BuildSubSystem && element->m_customData3 == BIS_Refit && CanRefit(ship, typeId)) {
        // A refit replaces the subsystem on the refit hard point once the player says yes.
        const SubSystem* replaced = RefitSubSystem(ship);
        std::wstring question;
        // Without the question's text or a dialog to show it nothing is ordered, as a refit must
        // not go ahead unasked.
        if (StringTable::i() == nullptr || !StringTable::i()->GetString("RefitSubsystem", question) || s_showYesNoDialog == nullptr)
            return;
        const SubSystemStatic* statics = replaced != nullptr ? replaced->getSubSystemStatic() : nullptr;
        const std::wstring format = VRK::Game::GetFixedWideFormat(question);
        wchar_t text[1024] = {};
        // The question names the subsystem that will be lost. If none is found the name is empty
        // and the question is still asked.
        FormatCheckedInto(text, 1024, format.c_str(), {statics != nullptr ? statics->displayedName : std::wstring()},
                          "RefitSubsystem", "RefitSubsystem");
        NewUIScreen* dialog = s_showYesNoDialog(text, &OnAcceptReplaceSubSystem, nullptr);
        // The accept callback receives no type id, so the id is stored on the yes button, where
        // OnAcceptReplaceSubSystem picks it up.
        if (InterfaceElement* yes = dialog != nullptr ? dialog->FindNamedElement("m_btnAccept") : nullptr)
            yes->m_customData = typeId;
        return;
    }
    // The plain order carries an empty id as its last argument because nothing is replaced. A row
    // the queue does not offer, such as an already built subsystem, ends here without an order.
    if (buildable != nullptr && buildable->m_pBuildData != nullptr)
        sendBuildOrder(ship->getEntID(), LocalPlayer(), buildable->m_pBuildData->m_typeid, EntID());
}

void FinalBuildMenu::OnAcceptReplaceSubSystem(InterfaceElement* yesButton)
{
    FinalBuildMenu* menu = ms_buildMenu;
    // The ship and the subsystem to replace are looked up again rather than remembered from the
    // click, because the dialog may stay open while the game goes on. With the ship gone, a yes
    // sends nothing.
    Ship* ship = menu != nullptr ? menu->GetCurrentBuildShipPtr() : nullptr;
    if (yesButton == nullptr || ship == nullptr)
        return;
    // The dialog answers with its root element: the type id rides on its yes button.
    const InterfaceElement* carrier = yesButton;
    // If the screen has no such button the element passed in is taken as the carrier itself.
    if (NewUIScreen* dialog = yesButton->GetScreen())
        if (const InterfaceElement* yes = dialog->FindNamedElement("m_btnAccept"))
            carrier = yes;
    // The new subsystem takes the place of the one on the refit hard point, which is retired first.
    const SubSystem* replaced = RefitSubSystem(ship);
    sendBuildOrder(ship->getEntID(), LocalPlayer(), static_cast<uint32_t>(carrier->m_customData),
                   replaced != nullptr ? replaced->getEntID() : EntID());
}

void FinalBuildMenu::OnShowShipItemInfo(InterfaceElement* element, int, int, unsigned int)
{
    if (element == nullptr)
        return;
    const NewUIScreen* screen = element->GetScreen();
    const int x = screen != nullptr ? screen->GetPosition().x : 0;
    // The popup is lined up with the left edge of the menu's screen and the top of the hovered
    // row. Popup subtracts its own width from x, so it opens to the left of the menu.
    BuildInfoPopup::Popup(x, element->GetAbsolutePosition().y, 0, static_cast<unsigned>(element->m_customData));
}

void FinalBuildMenu::OnHideShipItemInfo(InterfaceElement*, int, int, unsigned int) { BuildInfoPopup::Hide(); }

// The index counts the rows as listed at the moment, from 0. The key goes through the click
// handler, so it follows the same rules as the mouse, the refit question included.
void FinalBuildMenu::HotKeySendBuildOrder(uint32_t index)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr || !menu->IsActive() || menu->m_buildList == nullptr)
        return;
    // Filler rows fill the list's height and stand for nothing, so they are told apart by their
    // name. Disabled rows are refused as they would be for the mouse.
    if (ListBoxItem* item = menu->m_buildList->GetListBoxItem(static_cast<int>(index)))
        if (item->GetName() != "emptyListBoxItem" && item->GetEnabled())
            OnShipListItemClicked(item, 0, 0, 0);
}

void FinalBuildMenu::HotKeySendPauseShipOrder()
{
    // The hot keys work just while the menu is open. The pause callback does not look at its
    // element, so null will do.
    if (ms_buildMenu != nullptr && ms_buildMenu->IsActive())
        OnPauseShipQueue(nullptr);
}

void FinalBuildMenu::HotKeySendPauseSubSystemOrder()
{
    if (ms_buildMenu != nullptr && ms_buildMenu->IsActive())
        OnPauseSubsystemQueue(nullptr);
}

void FinalBuildMenu::HotKeyCancelBuildShip()
{
    // Cancels one job from the entry at the head of the queue: of five equal ships in a row, one
    // press takes away the last of that entry's jobs. Does nothing when the queue is empty.
    if (ms_buildMenu != nullptr && ms_buildMenu->IsActive() && ms_buildMenu->m_shipQueue != nullptr)
        if (QueueListBoxItem* head = ms_buildMenu->m_shipQueue->HeaderEntry())
            head->RemoveLastBuildJob();
}

void FinalBuildMenu::HotKeyCancelBuildSubSystem()
{
    if (ms_buildMenu != nullptr && ms_buildMenu->IsActive() && ms_buildMenu->m_subsystemQueue != nullptr)
        if (QueueListBoxItem* head = ms_buildMenu->m_subsystemQueue->HeaderEntry())
            head->RemoveLastBuildJob();
}

void FinalBuildMenu::OnPauseShipQueue(InterfaceElement*)
{
    // Sends an order and changes nothing in the menu. The button starts or stops flashing once
    // Update sees the paused state of the queue itself.
    if (Ship* ship = ms_buildMenu != nullptr ? ms_buildMenu->GetCurrentBuildShipPtr() : nullptr)
        sendPauseQueueOrder(ship->getEntID(), LocalPlayer(), kShipJobs);
}

void FinalBuildMenu::OnPauseSubsystemQueue(InterfaceElement*)
{
    if (Ship* ship = ms_buildMenu != nullptr ? ms_buildMenu->GetCurrentBuildShipPtr() : nullptr)
        sendPauseQueueOrder(ship->getEntID(), LocalPlayer(), kSubsystemJobs);
}

// ---- queues -------------------------------------------------------------------------------------

void FinalBuildMenu::FillQueues()
{
    // Yields 0 for a queue or list that does not exist, so the positions can be read without
    // testing each step at the call.
    const auto scrollOf = [](CollapsableQueue* queue) {
        NewScrollBar* bar = queue != nullptr && queue->List() != nullptr ? queue->List()->ScrollBar() : nullptr;
        return bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    };
    // Both positions are read before the queues are cleared and put back at the end, so a refill
    // does not move what the player is looking at.
    const float shipScroll = scrollOf(m_shipQueue), subsystemScroll = scrollOf(m_subsystemQueue);
    if (m_shipQueue != nullptr)
        m_shipQueue->ClearQueue();
    if (m_subsystemQueue != nullptr)
        m_subsystemQueue->ClearQueue();
    Ship* ship = GetCurrentBuildShipPtr();
    // The queues are already empty at this point, so a ship that can no longer build leaves no old
    // entries behind.
    if (CanShipBuild(ship)) {
        // The ship has a single list of jobs. Each call takes the jobs of one kind from it, and
        // the menu shows them as two queues.
        FillQueueWithType(BuildData::BuildShip, m_shipQueue, ship->getBuildQueue());
        FillQueueWithType(BuildData::BuildSubSystem, m_subsystemQueue, ship->getBuildQueue());
    }
    for (auto [queue, scroll] : {std::pair{m_shipQueue, shipScroll}, std::pair{m_subsystemQueue, subsystemScroll}})
        if (NewScrollBar* bar = queue != nullptr && queue->List() != nullptr ? queue->List()->ScrollBar() : nullptr)
            bar->SetScrollPosition(scroll);
}

// Neighbouring jobs of the same type share one entry. Jobs A, A, B, A make three entries, A with
// two jobs, B with one and A with one, so the order of building stays visible.
void FinalBuildMenu::FillQueueWithType(int32_t buildType, CollapsableQueue* queue, BuildQueue* buildQueue)
{
    if (queue == nullptr || buildQueue == nullptr || queue->EntryTemplate() == nullptr)
        return;
    QueueListBoxItem* current = nullptr;
    uint32_t currentType = 0;
    std::vector<QueueListBoxItem*> items;
    for (const UIBuildJob* job : buildQueue->getUIJobs()) {
        const BuildData* data = job != nullptr && job->m_type != nullptr ? job->m_type->m_pBuildData : nullptr;
        // Jobs of the other kind are passed over before the types are compared, so a subsystem
        // between two ships of one type does not split their entry.
        if (data == nullptr || data->m_TypeToBuild != buildType)
            continue;
        if (current == nullptr || data->m_typeid != currentType) {
            current = new QueueListBoxItem(queue->EntryTemplate(), buildType == BuildData::BuildSubSystem ? QLBIT_BuildType1 : QLBIT_Build);
            InitQueueItem(current, job);
            currentType = data->m_typeid;
            items.push_back(current);
        }
        // The entry collects job ids. RemoveLastBuildJob, used by the cancel hot keys, takes one
        // from the entry.
        current->AddBuildJob(job->m_id);
    }
    for (QueueListBoxItem* item : items) {
        // The text is set again now that the entry has its jobs; InitQueueItem set it when the
        // entry was still empty. The entry joins the queue only after that.
        item->SetShipNameText(item->m_name.c_str());
        queue->InsertQueueListBoxItem(item);
    }
}

void FinalBuildMenu::InitQueueItem(QueueListBoxItem* item, const UIBuildJob* job)
{
    // Fetched with null tests because the job may lack a type or build data. In that case the
    // entry still becomes visible and gets its ship, but no name and no type id.
    const BuildData* data = job != nullptr && job->m_type != nullptr ? job->m_type->m_pBuildData : nullptr;
    if (item == nullptr || GetCurrentBuildShipPtr() == nullptr)
        return;
    item->SetVisible(true);
    item->SetEnabled(true);
    item->m_ship = m_buildShip;
    if (data == nullptr)
        return;
    if (data->m_TypeToBuild == BuildData::BuildSubSystem) {
        item->SetShipNameText(data->m_DisplayedName.c_str());
        item->m_itemType = QLBIT_BuildType1;
    } else if (data->m_TypeToBuild == BuildData::BuildShip) {
        item->SetShipNameText(data->m_DisplayedName.c_str());
        item->m_itemType = QLBIT_Build;
    }
    item->m_customData = data->m_typeid;
}

// ---- build ships --------------------------------------------------------------------------------

Ship* FinalBuildMenu::GetCurrentBuildShipPtr() const { return m_buildShip.getShipPtr(); }

// The one place that changes the build ship with all that depends on it: pointer line, drop-down,
// icon, health bar, lists, queues and labels. An unchanged id returns at once, so callers need not
// compare first.
void FinalBuildMenu::SetBuildShip(const EntID& id, bool focus)
{
    if (id == m_buildShip)
        return;
    m_dropDownDirty = true;
    // Stored before the drop-down selects its row. That selection can come back here through
    // OnChooseBuildShipSelect, and the test above then ends the second call because the id already
    // matches.
    m_buildShip = id;
    SetPointerInfo();
    Ship* ship = GetCurrentBuildShipPtr();
    // An id without a living ship is still stored and given to the pointer line, but the rest of
    // the display is left as it was. Update looks for another builder in that case.
    if (ship == nullptr)
        return;
    if (m_dropDown != nullptr)
        m_dropDown->SelectItemWithCustomData(id.getID());
    if (m_shipGraphicFrame != nullptr && ShipIcons::i() != nullptr)
        m_shipGraphicFrame->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(ship->getShipTypeId());
    if (m_buildShipHealth != nullptr) {
        // The range is set before the progress, so the new ship's health is measured against its
        // own maximum. Draw later updates just the progress.
        m_buildShipHealth->m_min = 0;
        m_buildShipHealth->m_max = static_cast<int32_t>(ship->getMaxHealth());
        m_buildShipHealth->SetProgress(static_cast<int>(ship->getCurrentHealth()));
    }
    if (focus)
        FocusOnCurrentShip(true, true);
    FillBuildList(m_currentFamily);
    FillQueues();
    UpdateSubsystemHardpoints();
    UpdateUnitCapsLabel(static_cast<unsigned>(m_currentFamily), m_familyUnitCapsLabel);
}

// A null ship is passed on to FocusCameraOnShip as it is; neither caller in this menu tests for
// one beyond what SetBuildShip has done.
void FinalBuildMenu::FocusOnCurrentShip(bool keepIfSame, bool resetDistance)
{
    FocusCameraOnShip(GetCurrentBuildShipPtr(), keepIfSame, resetDistance);
}

// Adds to what the list already holds without clearing it, so FillBuildShipList can call it for
// the awake ships and then for the sleeping ones.
void FinalBuildMenu::AddBuildShipsToDropDownList(const Selection& selection)
{
    if (m_dropDown == nullptr || m_dropDownItemTemplate == nullptr)
        return;
    for (uint32_t i = 0; i < selection.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(selection[i]);
        if (ship == nullptr || !CanShipBuild(ship))
            continue;
        NewListBox* list = m_dropDown->ListBox();
        // The entity id identifies a row. A ship already listed is not added twice.
        if (list != nullptr && list->GetListBoxItemWithCustomData(ship->getEntID().getID()) != nullptr)
            continue;
        auto* item = dynamic_cast<TextListBoxItem*>(m_dropDownItemTemplate->clone());
        if (item == nullptr)
            continue;
        const ShipStatic* type = ship->getShipStatic();
        // A fallback name for a ship without static data; otherwise the type's name replaces it
        // two statements below.
        item->SetName("buildShipItem");
        item->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
        if (type != nullptr)
            item->SetName(type->name.c_str());
        item->SetEnabled(true);
        item->SetVisible(true);
        item->m_mouseReleasedCallbacks.push_back(&OnChooseBuildShipMouseReleased);
        // The id on the row is what OnChooseBuildShipSelect turns back into a ship and what
        // SelectItemWithCustomData searches for.
        item->m_customData = ship->getEntID().getID();
        m_dropDown->InsertListBoxItem(item, false);
    }
}

void FinalBuildMenu::FillBuildShipList()
{
    if (m_dropDown == nullptr)
        return;
    m_dropDown->ClearListBox();
    if (const Player* player = CurrentPlayer()) {
        AddBuildShipsToDropDownList(player->getAwakeShips());
        AddBuildShipsToDropDownList(player->getSleepingShips());
    }
    // Clearing the list lost the selection, so the present build ship is selected again. As its id
    // has not changed, SetBuildShip returns early if the selection calls it.
    m_dropDown->SelectItemWithCustomData(m_buildShip.getID());
}

void FinalBuildMenu::NextShip()
{
    NewListBox* list = m_dropDown != nullptr ? m_dropDown->ListBox() : nullptr;
    if (list == nullptr || list->GetItemCount() == 0)
        return;
    // Steps forward and wraps round: index 2 of 3 gives (2 + 1) % 3 = 0. The count was tested
    // above, so there is no division by zero.
    m_dropDown->SelectItem((std::max(0, list->GetSelectedIndex()) + 1) % list->GetItemCount());
    // Tells Update that the ship has been chosen, so that it does not replace it with the one
    // selected in the game.
    m_pickedFromSelection = true;
}

void FinalBuildMenu::OnChooseBuildShipSelect(InterfaceElement* list, int index)
{
    auto* box = dynamic_cast<NewListBox*>(list);
    if (ms_buildMenu == nullptr || box == nullptr)
        return;
    // An index without a row gives null and changes nothing.
    if (const ListBoxItem* item = box->GetListBoxItem(index))
        ms_buildMenu->SetBuildShip(EntID(static_cast<uint32_t>(item->m_customData)), false);
}

void FinalBuildMenu::OnChooseBuildShipMouseReleased(InterfaceElement*, int, int, unsigned int)
{
    // A row released with the mouse is the player's own choice, and from then on Update leaves it
    // in place of the ship selected in the game.
    if (ms_buildMenu != nullptr)
        ms_buildMenu->m_pickedFromSelection = true;
}

void FinalBuildMenu::OnShipListMousePressed(InterfaceElement*, int, int, unsigned int)
{
    // A press on the drop-down changes nothing by itself: its selection does.
}

void FinalBuildMenu::OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int)
{
    // Asks the camera to keep its distance, unlike the focus that SetBuildShip requests, which
    // resets it.
    if (ms_buildMenu != nullptr)
        ms_buildMenu->FocusOnCurrentShip(true, false);
}

void FinalBuildMenu::OnNextShipClicked(InterfaceElement*)
{
    if (ms_buildMenu != nullptr)
        ms_buildMenu->NextShip();
}

void FinalBuildMenu::OnPrevShipClicked(InterfaceElement*)
{
    NewListBox* list = ms_buildMenu != nullptr && ms_buildMenu->m_dropDown != nullptr ? ms_buildMenu->m_dropDown->ListBox() : nullptr;
    // With fewer than two ships there is nothing to go back to.
    if (list == nullptr || list->GetItemCount() < 2)
        return;
    const int selected = list->GetSelectedIndex();
    // The first row, and a missing selection with its negative index, wrap round to the last: of 3
    // ships, index 0 leads to 2 and index 2 to 1.
    ms_buildMenu->m_dropDown->SelectItem(selected <= 0 ? list->GetItemCount() - 1 : selected - 1);
}

void FinalBuildMenu::Toggle()
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (ms_buildMenu == nullptr || screens == nullptr)
        return;
    if (ms_buildMenu->IsActive())
        screens->DeactivateScreen(ms_buildMenu);
    else
        screens->ActivateScreen(ms_buildMenu, ePopup);
}

// The first press opens the menu with its present ship; a press while it is open moves on to the
// next one.
void FinalBuildMenu::ToggleNextShip()
{
    if (ms_buildMenu == nullptr)
        return;
    if (!ms_buildMenu->IsActive())
        Toggle();
    else
        ms_buildMenu->NextShip();
}

// ---- the frame ----------------------------------------------------------------------------------

void FinalBuildMenu::Update(unsigned int elapsed)
{
    NewUIScreen::Update(elapsed);
    // A menu whose loading failed stops here, before it uses the drop-down or the queues, which
    // may be null.
    if (m_buildList == nullptr)
        return;
    // Notifications merely set the flag, so a fleet that gains or loses many squadrons in one
    // frame causes one rebuild of the drop-down.
    if (m_dropDownDirty) {
        FillBuildShipList();
        m_dropDownDirty = false;
    }
    // A ship that was destroyed, or that changed hands, is let go here, so the steps below can
    // choose a new one.
    if (!CanShipBuild(GetCurrentBuildShipPtr()))
        m_buildShip = EntID();
    // Opening the menu with a single builder selected in the game should show that builder. Once
    // this has succeeded, or the player has chosen in the menu, the flag stops the selection from
    // overriding the choice.
    if (!m_pickedFromSelection && MainUI::isCreated()) {
        const Selection& selected = MainUI::i()->selector().getSelected();
        Ship* only = OnlySelectedShip(selected);
        if (only != nullptr && CanShipBuild(only)) {
            SetBuildShip(only->getEntID(), false);
            m_pickedFromSelection = true;
        }
    }
    // If there is still no builder, the first one found is taken, with the awake ships searched
    // before the sleeping ones.
    if (!CanShipBuild(GetCurrentBuildShipPtr())) {
        const Player* player = CurrentPlayer();
        Ship* found = nullptr;
        for (const Selection* ships : {player != nullptr ? &player->getAwakeShips() : nullptr,
                                       player != nullptr ? &player->getSleepingShips() : nullptr})
            for (uint32_t i = 0; ships != nullptr && found == nullptr && i < ships->count(); ++i)
                if (auto* ship = dynamic_cast<Ship*>((*ships)[i]); ship != nullptr && CanShipBuild(ship))
                    found = ship;
        // Without any builder the menu closes itself. The return is needed, because the code below
        // uses the ship and its queue without testing them.
        if (found == nullptr) {
            if (NewUIScreenManager* screens = NewUIScreenManager::i())
                screens->DeactivateScreen(this);
            return;
        }
        SetBuildShip(found->getEntID(), false);
    }
    // From here on the ship has passed CanShipBuild, so neither it nor its queue is null.
    Ship* ship = GetCurrentBuildShipPtr();
    BuildQueue* queue = ship->getBuildQueue();
    // The lists are filled again when the queue reports a change or a refresh was asked for, not
    // in each frame, since a fill takes all rows out and puts them back.
    if (queue->UIJobTypesChangedSinceLastView() || m_refresh) {
        FillBuildList(m_currentFamily);
        ValidateFacilityButtons(ship);
        FillQueues();
        UpdateSubsystemHardpoints();
        UpdateUnitCapsLabel(static_cast<unsigned>(m_currentFamily), m_familyUnitCapsLabel);
    }
    // The pause buttons follow the queue in each frame, outside the block above, because a pause
    // need not change the job types.
    if (m_subsystemQueue != nullptr)
        m_subsystemQueue->FlashPauseButton(queue->isUIQueuePaused(kSubsystemJobs));
    if (m_shipQueue != nullptr)
        m_shipQueue->FlashPauseButton(queue->isUIQueuePaused(kShipJobs));
    if (m_dropDown->ListBox() == nullptr || m_dropDown->ListBox()->GetItemCount() == 0)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    // Cleared at the very end. When Update returns early the request stays and is met in a later
    // frame.
    m_refresh = false;
}

void FinalBuildMenu::Draw()
{
    NewUIScreen::Draw();
    // Health changes without the queue changing, so the bar is brought up to date at each drawing
    // instead of in a refresh.
    if (const Ship* ship = GetCurrentBuildShipPtr(); ship != nullptr && m_buildShipHealth != nullptr)
        m_buildShipHealth->SetProgress(static_cast<int>(ship->getCurrentHealth()));
}

void FinalBuildMenu::OnActivate(bool active)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (active && screens != nullptr) {
        // The launch and research menus give way to this one, while the resource and units menus
        // are opened along with it. Closing the build menu does not close those two here.
        screens->DeactivateScreen("NewLaunchMenu");
        screens->DeactivateScreen("NewResearchMenu");
        screens->ActivateScreen("ResourceMenu", ePopup);
        screens->ActivateScreen("UnitsMenu", ePopup);
    }
    // Opening asks for a full refresh, as the queue may have moved on while the menu was closed.
    // Closing hides the pointer line, which is not part of this screen's own drawing.
    if (active)
        m_refresh = true;
    else if (s_setPointerVisible != nullptr)
        s_setPointerVisible(false);
    // Keeps the taskbar's button in step however the menu was opened or closed, including when
    // Update closes it.
    if (NewTaskbar::ms_taskbar != nullptr)
        if (NewButton* build = NewTaskbar::ms_taskbar->menuButton(NewTaskbar::TB_Build))
            build->SetPressed(active);
}

void FinalBuildMenu::OnPostActivate(bool active)
{
    if (!active)
        return;
    // The end points are set before the line is made visible, so it does not appear with those of
    // the last time.
    SetPointerInfo();
    if (s_setPointerVisible != nullptr)
        s_setPointerVisible(true);
}

void FinalBuildMenu::SetPointerInfo()
{
    if (m_pointerAnchor == nullptr || s_setPointerInfo == nullptr)
        return;
    // The line starts at the left edge of the anchor, halfway down: an anchor at y 100 with a
    // height of 30 gives 115.
    const Vector_2i at = m_pointerAnchor->GetAbsolutePosition();
    // Length and width come from the configuration as signed numbers. A negative one is raised to
    // 0, since the cast to unsigned would turn -1 into 4294967295.
    s_setPointerInfo(Vector_2i{at.x, at.y + m_pointerAnchor->m_size.height / 2}, static_cast<unsigned>(std::max(0, m_pointerStubLength)),
                     m_pointerLineColour, static_cast<unsigned>(std::max(0, m_pointerLineWidth)), m_buildShip);
}

void FinalBuildMenu::Notify_Insertion(Squadron* squadron)
{
    // A new squadron matters to the drop-down just when it can take a build order. Its arrival can
    // still use up unit caps, so the refresh below is tried for any squadron.
    if (squadron != nullptr && squadron->canExecuteOrder(OrderType::Build))
        m_dropDownDirty = true;
    RefreshForSquadron(squadron);
}

void FinalBuildMenu::Notify_Removal(Squadron* squadron)
{
    // Marked without asking what the squadron could do, so the list is rebuilt in the next update
    // even for one that could not build.
    m_dropDownDirty = true;
    RefreshForSquadron(squadron);
}

void FinalBuildMenu::RefreshForSquadron(const Squadron* squadron)
{
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    // A squadron gained or lost changes the unit caps of its own family, so the list is filled
    // again only if that family is on display, or all of them are. A squadron without a lead ship
    // names no family and counts in the show-all view alone.
    if (m_showAll || (type != nullptr && type->GetDisplayFamilyIndex() == m_currentFamily)) {
        FillBuildList(m_currentFamily);
        UpdateUnitCapsLabel(static_cast<unsigned>(m_currentFamily), m_familyUnitCapsLabel);
    }
}

// ---- the information popup ----------------------------------------------------------------------

BuildInfoPopup::BuildInfoPopup(const char* name) : NewUIScreen(name) { ms_screen = this; }

// As with the menu, the pointer is cleared only when it still names this popup, so a later one is
// not lost.
BuildInfoPopup::~BuildInfoPopup()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void BuildInfoPopup::OnPostLoad()
{
    m_name = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_description = dynamic_cast<NewTextLabel*>(FindNamedElement("lblDescription"));
    // The label's loaded text is the format for the name. It has to be saved now, because the
    // first Popup overwrites the label with a finished name.
    if (m_name != nullptr)
        m_nameFormat = VRK::Game::GetFixedWideFormat(m_name->Text().GetText());
}

void BuildInfoPopup::Popup(int x, int y, int height, unsigned typeId)
{
    FinalBuildMenu* menu = FinalBuildMenu::ms_buildMenu;
    // The popup belongs to the menu's build ship: with no menu or no living ship it is not shown.
    if (menu == nullptr || ms_screen == nullptr || menu->GetCurrentBuildShipPtr() == nullptr)
        return;
    const BuildData* data = BuildDataOf(typeId);
    if (data == nullptr) {
        dbWarningfAux(kBuildMenuWarnKey, "BuildInfoPopup could not find build data for type id %d", static_cast<int>(typeId));
        // Returns before anything is changed, so an unknown type leaves the popup as it was.
        return;
    }
    if (ms_screen->m_name != nullptr) {
        wchar_t name[1024] = {};
        FormatCheckedInto(name, 1024, ms_screen->m_nameFormat.c_str(), {data->m_DisplayedName}, ms_screen->GetFileName().c_str(),
                          "lblName");
        ms_screen->m_name->SetText(name, false);
    }
    if (ms_screen->m_description != nullptr)
        ms_screen->m_description->SetText(data->m_Description.c_str(), false);
    InterfaceElement* root = ms_screen->Root();
    const int width = root != nullptr ? root->m_size.width : 0;
    // x is where the right edge should lie: with x at 900 and a width of 300 the popup starts at
    // 600. Without a root element the width counts as 0.
    ms_screen->Move(x - width, y);
    // A height of 0 (the build items' own call) keeps the popup's height: resized to it, the
    // popup would show nothing.
    if (height > 0)
        ms_screen->Resize(Size{width, height});
    // Activated last, when text and place are those of the new item.
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(ms_screen, ePopup);
}

void BuildInfoPopup::Hide()
{
    // Called whenever the mouse leaves an item's hover area, including when Popup had returned
    // early and showed nothing.
    if (ms_screen != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(ms_screen);
}

}  // namespace UI
