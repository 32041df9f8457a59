/*
 * Runs the build screen: it settles on a ship that can build, lists what that ship can build,
 * shows its queues and unit caps, and turns clicks and hot keys into build, refit and pause
 * orders. OnLoad reads colours and format strings; OnPostLoad then finds the elements and clones
 * the rows, which later fills only move in and out of the list. The signal handlers are static and
 * reach the menu through ms_buildMenu. Many changes just set a flag that Update acts on. A second
 * screen, the information popup, describes the row under the mouse.
 */
#include "Source/Engine/FinalBuildMenu.h"

#include <algorithm>
#include <cwchar>
#include <list>

#include "Port/Corvask/Private/Corvask.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "Source/Engine/BuildManager.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewLaunchMenu.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/CollapsableQueue.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/QueueListBoxItem.h"
#include "Source/UserInterface/ScrollBar.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

// The live menu, set by the constructor and cleared by the destructor. Static handlers have no
// other way to the menu, so they test this for null first.
FinalBuildMenu* FinalBuildMenu::ms_buildMenu = nullptr;
// Hooks that start out null. The dialog and visibility hooks called below are tested first, so
// without them a refit asks nothing and the pointer line is neither shown nor hidden.
FinalBuildMenu::YesNoDialogShower FinalBuildMenu::s_showYesNoDialog = nullptr;
FinalBuildMenu::PointerInfoSetter FinalBuildMenu::s_setPointerInfo = nullptr;
FinalBuildMenu::PointerShower FinalBuildMenu::s_setPointerVisible = nullptr;
FinalBuildMenu::TrackHandler FinalBuildMenu::s_scrollTrackPressed = nullptr;
FinalBuildMenu::TrackHandler FinalBuildMenu::s_scrollTrackReleased = nullptr;
BuildInfoPopup* BuildInfoPopup::ms_screen = nullptr;

namespace {

constexpr uint32_t kBuildMenuWarnKey = 0x46424D4Eu;
// The prefix a race file that names none has.
constexpr const char* kDefaultRacePrefix = "UNK_";

uint32_t BuildMenuLocalPlayer()
{
    // Player 0 stands in until the game settings have started.
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

// Null while there is no universe, so callers have to cope with having no player.
Player* BuildMenuPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// Gives 0xRRGGBB and drops alpha: red 255, green 128, blue 0 becomes 0xFF8000.
uint32_t PackedColour(const Color_4b& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

// The test a ship must pass to be offered or kept as builder: alive, health above 0, with a build
// queue, owned by the current player and of that player's race. Without a current player the owner
// and race tests are skipped.
bool CanShipBuild(Ship* ship)
{
    if (ship == nullptr || ship->isDead() || ship->getBuildQueue() == nullptr || ship->getCurrentHealth() <= 0.0f)
        return false;
    const Player* player = BuildMenuPlayer();
    if (player == nullptr)
        return true;
    if (ship->getPlayerOwner() != player)
        return false;
    const ShipStatic* type = ship->getShipStatic();
    if (type == nullptr)
        return false;
    // A type's race is told by the first four letters of its name, which carry the race's prefix.
    // A race that gives no prefix of its own (the default one) names none of its types that way:
    // its types cannot be told from others, so the test is passed.
    const int race = static_cast<int>(player->m_raceID);
    if (std::string(Race::GetRacePrefix(race, "")) == kDefaultRacePrefix)
        return true;
    return static_cast<uint32_t>(type->raceHash) == Race::GetRaceHash(race);
}

FinalBuildMenu::FinalBuildMenu(const char* name) : NewUIScreen(name) { ms_buildMenu = this; }

FinalBuildMenu::~FinalBuildMenu()
{
    // Set where OnPostLoad registers the observers, so a menu that stopped loading early has
    // nothing to take back here.
    if (m_observedPlayer != nullptr) {
        // Only while the player observed still belongs to the universe: a game ended first took its
        // lists with it.
        if (universe != nullptr && universe->getPlayer(m_observedPlayerIndex) == m_observedPlayer) {
            m_observedPlayer->m_ownedSquadrons.Remove_Observer(this);
            m_observedPlayer->m_sleepingSquadrons.Remove_Observer(this);
        }
        // The selection belongs to the main UI and not to the player, so this observer is removed
        // even if the player has gone.
        if (MainUI::isCreated())
            MainUI::i()->selector().removeObserverFromSelected(this);
    }
    // A newer menu may already have taken the static pointer, and this one must not clear it.
    if (ms_buildMenu == this)
        ms_buildMenu = nullptr;
    // Runs before the base class's destructor, while the list and the frames holding the rows can
    // still be reached.
    DeleteOwnedRows();
}

void FinalBuildMenu::DeleteOwnedRows()
{
    // The rows, headers, small buttons, fillers and facility buttons are the menu's own: out of the
    // tree first, then deleted.
    if (m_listBuild != nullptr)
        m_listBuild->EmptyListBox();
    for (auto& [family, header] : m_familyHeaders) {
        // The small buttons hang in the header's frame but are owned through m_showAllButtons.
        // Detached here, they are out of reach when the header is deleted, and the loop over that
        // map deletes them once.
        if (InterfaceElement* small = header->FindNamedElement("frmSmallShipItems"))
            small->RemoveAllChildren();
        delete header;
    }
    for (auto& [family, rows] : m_familyItems)
        for (auto& [type, row] : rows)
            delete row;
    for (auto& [family, buttons] : m_showAllButtons)
        for (auto& [type, button] : buttons)
            delete button;
    for (ListBoxItem* filler : m_fillers)
        delete filler;
    for (ListBoxItem* filler : m_showAllFillers)
        delete filler;
    for (auto& [family, button] : m_facilityButtons) {
        // A button may be in or out of the tree at this point, because ValidateFacilityButtons
        // takes out those the builder cannot use.
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
        delete button;
    }
    // Clearing the containers leaves no dangling pointers, and a second call would find nothing to
    // delete.
    m_familyHeaders.clear();
    m_familyItems.clear();
    m_showAllButtons.clear();
    m_fillers.clear();
    m_showAllFillers.clear();
    m_facilityButtons.clear();
}

// Has to run before OnPostLoad, which uses the queue titles, the subsystem colour and the price
// formats read here.
void FinalBuildMenu::OnLoad(LuaConfig& config)
{
    config.GetString("textureFolder", m_textureFolder);
    config.GetInt("drawToShipLineStubLength", m_drawToShipLineStubLength);
    if (!config.GetString("drawToShipLineAnchor", m_drawToShipLineAnchor))
        m_drawToShipLineAnchor.clear();
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The colour is taken only when four numbers are present; otherwise the member keeps its
    // value. Components are scaled from 255, so 51 becomes 0.2.
    if (config.GetFloatArray("drawToShipLineColor", colour, 4) == 4)
        for (int i = 0; i < 4; ++i)
            m_drawToShipLineColor[i] = colour[i] / 255.0f;
    LoadColor(config, "notYetAvailBorderColor", m_notYetAvailBorderColor);
    LoadColor(config, "neverAvailBordedColor", m_neverAvailBordedColor);
    LoadColor(config, "unitCapsReachedColor", m_unitCapsReachedColor);
    LoadColor(config, "unitCapsReachedTextColor", m_unitCapsReachedTextColor);
    LoadColor(config, "buildItemUnavailableColor", m_buildItemUnavailableColor);
    LoadColor(config, "shipNameDisabledColor", m_shipNameDisabledColor);
    LoadColor(config, "subsysColor", m_subsysColor);
    LoadColor(config, "menuColor", m_menuColor);
    m_fstringRU = LocalisedMenuFormat(config, "fstringRU", L"");
    m_fstringQueue = LocalisedMenuFormat(config, "fstringQueue", L"");
    // A static of the row class, shared by the queue rows, so it has to be set before FillQueues
    // makes the first one.
    QueueListBoxItem::ms_fstringText = m_fstringQueue;
    m_fstringHardpoints = LocalisedMenuFormat(config, "fstringHardpoints", L"");
    m_fstringUnitCaps = LocalisedMenuFormat(config, "fstringUnitCaps", L"");
    m_fstringSubsytemsReplace = LocalisedMenuFormat(config, "fstringSubsytemsReplace", L"");
    m_shipQueueTitle = LocalisedMenuFormat(config, "shipQueueTitle", L"");
    m_subsystemQueueTitle = LocalisedMenuFormat(config, "subsystemQueueTitle", L"");
    float framePos = 0.0f;
    // Kept as a fraction of 600, so 150 becomes 0.25. Without the key the member keeps its value.
    if (config.GetFloat("queuesFramePos", framePos))
        m_queuesFramePos = framePos / 600.0f;
}

// The order matters: find the elements, stop if a needed one is missing, make fillers and queues,
// connect signals, sort the facility buttons and clone the rows. Facility 0 is selected last,
// since its click handler fills the list from what was built before.
void FinalBuildMenu::OnPostLoad()
{
    // Whether the race builds subsystems decides the second queue and the hardpoint counters.
    const Player* player = BuildMenuPlayer();
    float buildable = 0.0f;
    Race::GetRaceNumProp(player != nullptr ? static_cast<int>(player->m_raceID) : 0,
                         PropManager::NumPropsGenCRC("cfg_buildable_subsystems"), buildable);
    // The property is a float used as a yes or no; the threshold just below 1 accepts a 1 that is
    // slightly off through rounding.
    m_buildsSubsystems = buildable >= 0.999f;

    // A cast to the wanted class gives null for a missing element and also for one of another
    // class, so the table below reports both cases in the same way.
    m_listBuild = dynamic_cast<NewListBox*>(FindNamedElement("listBuild"));
    m_comboBuildShip = dynamic_cast<NewDropDownListBox*>(FindNamedElement("comboBuildShip"));
    m_builderEntryTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("buildShipDropDownListBoxItem"));
    m_frameShipGraphic = FindNamedElement("frameShipGraphic");
    auto* emptyBuildItem = dynamic_cast<ListBoxItem*>(FindNamedElement("m_emptyBuildItemToClone"));
    auto* emptyShowAllItem = dynamic_cast<ListBoxItem*>(FindNamedElement("m_emptyShowAllItemToClone"));
    m_buildItemTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("m_buildItemToClone"));
    m_showAllItemTemplate = FindNamedElement("showAllItemToClone");
    m_showAllFamilyTemplate = dynamic_cast<ListBoxItem*>(FindNamedElement("showAllFamilyItemToClone"));
    m_frameButtonGroup = FindNamedElement("frameButtonGroup");
    m_lblCurrentFacility = dynamic_cast<NewTextLabel*>(FindNamedElement("lblCurrentFacility"));
    m_buildShipHealth = dynamic_cast<ProgressBar*>(FindNamedElement("buildShipHealth"));
    auto* queueTemplate = dynamic_cast<NewFrame*>(FindNamedElement("collapsableQueue"));
    m_frameQueues = FindNamedElement("frameQueues");
    m_btnShowAll = dynamic_cast<NewButton*>(FindNamedElement("btnShowAll"));
    // Plain void pointers let one table hold elements of different classes, as only null matters
    // here. The health bar is not listed: it is optional, and its uses test it.
    const std::pair<const char*, const void*> needed[] = {
        {"listBuild", m_listBuild},
        {"comboBuildShip", m_comboBuildShip},
        {"buildShipDropDownListBoxItem", m_builderEntryTemplate},
        {"m_emptyBuildItemToClone", emptyBuildItem},
        {"m_emptyShowAllItemToClone", emptyShowAllItem},
        {"m_buildItemToClone", m_buildItemTemplate},
        {"showAllItemToClone", m_showAllItemTemplate},
        {"showAllFamilyItemToClone", m_showAllFamilyTemplate},
        {"frameButtonGroup", m_frameButtonGroup},
        {"lblCurrentFacility", m_lblCurrentFacility},
        {"collapsableQueue", queueTemplate},
        {"frameQueues", m_frameQueues},
        {"btnShowAll", m_btnShowAll},
    };
    // The loop does not stop at the first gap, so a single load reports each missing element of
    // the table.
    m_complete = true;
    for (const auto& [name, element] : needed) {
        if (element == nullptr) {
            dbWarningfAux(kBuildMenuWarnKey, "%s: the build screen \"%s\" has no element \"%s\" of its kind; the menu shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            m_complete = false;
        }
    }
    // No signal is connected and no row is made from here on. With m_complete false, Update and
    // OnResize also leave the elements alone.
    if (!m_complete)
        return;
    // Templates exist to be cloned and must not show themselves. The clones that are made below
    // are therefore set visible explicitly.
    for (InterfaceElement* templ : std::initializer_list<InterfaceElement*>{
             m_builderEntryTemplate, emptyBuildItem, emptyShowAllItem, m_buildItemTemplate, m_showAllItemTemplate,
             m_showAllFamilyTemplate, queueTemplate})
        templ->SetVisible(false);
    // Taken from the untouched template, because SetBuildItemState recolours the clones and needs
    // the normal colours to return to.
    m_templateBackground = m_buildItemTemplate->m_backgroundColor;
    if (auto* name = dynamic_cast<NewTextLabel*>(m_buildItemTemplate->FindNamedElement("lblShipName")))
        m_templateNameColour = name->Text().color;

    // Filler rows: enough to fill the list's height, made once and reused.
    const int listHeight = m_listBuild->CalcSizePixels().y;
    for (auto [templ, fillers] : {std::pair{emptyBuildItem, &m_fillers}, std::pair{emptyShowAllItem, &m_showAllFillers}}) {
        // At least 1, so that a template without height cannot cause a division by zero.
        const int rowHeight = std::max(1, templ->CalcSizePixels().y);
        // A list 300 pixels high with rows of 40 gets 300 / 40 + 1 = 8 fillers; the extra one
        // covers the remainder.
        for (int i = 0; i < listHeight / rowHeight + 1; ++i) {
            auto* filler = dynamic_cast<ListBoxItem*>(templ->clone());
            if (filler == nullptr)
                break;
            // ShownRows tells fillers from real rows by this name, so the two must agree.
            filler->SetName("emptyListBoxItem");
            filler->SetVisible(true);
            filler->SetEnabled(true);
            fillers->push_back(filler);
        }
    }

    // The queues: the subsystem queue (when the race builds subsystems) above the ship queue.
    m_shipQueue = new CollapsableQueue(nullptr, "m_shipQueue", *queueTemplate);
    m_shipQueue->SetTitle(m_shipQueueTitle.c_str());
    // For a race without subsystems this queue is not made and the two links stay unset, which is
    // why other methods test m_subsystemQueue for null.
    if (m_buildsSubsystems) {
        m_subsystemQueue = new CollapsableQueue(nullptr, "m_subsystemQueue", *queueTemplate);
        m_subsystemQueue->SetTitle(m_subsystemQueueTitle.c_str());
        m_subsystemQueue->SetProgressColor(m_subsysColor);
        m_frameQueues->AddChildR(m_subsystemQueue);
        m_subsystemQueue->m_resizeSignal.Connect(&OnQueueExpand);
        m_subsystemQueue->ConnectOnPause(&OnPauseSubsystemQueue);
        m_subsystemQueue->m_linkedQueue = m_shipQueue;
        m_shipQueue->m_linkedQueue = m_subsystemQueue;
    }
    m_frameQueues->AddChildR(m_shipQueue);
    m_shipQueue->m_resizeSignal.Connect(&OnQueueExpand);
    m_shipQueue->ConnectOnPause(&OnPauseShipQueue);
    m_shipQueue->Expand(true);
    if (!m_buildsSubsystems)
        for (const char* heading : {"lblProductionHeading", "lblSensorsHeading", "lblModuleHeading"})
            if (InterfaceElement* element = FindNamedElement(heading))
                element->SetVisible(false);

    m_btnShowAll->m_clickSignal.Connect(&OnShowAllClicked);
    // A change of the drop-down's selection is what changes the builder: NextShip, PreviousShip
    // and FillBuildShipList just select an entry.
    if (NewListBox* builders = m_comboBuildShip->ListBox())
        builders->m_itemSelectedSignal.Connect(&OnChooseBuildShipSelect);
    m_frameShipGraphic->MouseSignalOf(MS_Clicked).Connect(&OnBuildShipIconClicked);
    m_comboBuildShip->MouseSignalOf(MS_Pressed).Connect(&OnShipListMousePressed);
    if (auto* next = dynamic_cast<NewButton*>(FindNamedElement("btnNext")))
        next->m_clickSignal.Connect(&OnNextShipClicked);
    if (auto* previous = dynamic_cast<NewButton*>(FindNamedElement("btnPrev")))
        previous->m_clickSignal.Connect(&OnPrevShipClicked);
    KeepCameraStillWhileScrolling(m_listBuild);

    // Facility buttons: one per display family that has a button of its name, in the order of the
    // families' `numParam` (equal values keep the list's order).
    FamilyListMgr* families = FamilyListMgr::instance();
    const FamilyList& display = families->displayFamily;
    const FamilyList& unitCaps = families->unitcapsFamily;
    std::vector<NewButton*> buttons;
    for (int index = 0; index < display.size(); ++index) {
        const Family* family = display.GetFamily(index);
        // Filed before the button test, so a family without a button can still be found by name.
        m_familyIndexByName[family->name] = static_cast<uint32_t>(index);
        auto* button = dynamic_cast<NewButton*>(FindNamedElement(family->name.c_str()));
        if (button == nullptr || button == m_btnShowAll)
            continue;
        button->m_clickSignal.Connect(&OnFacilityClicked);
        // The button carries what its users need: m_customData is the display family's index, read
        // on a click; m_customData2 is the sort number; m_customData3 is the unit-caps family, or
        // -1 for none, which UpdateUnitCapsLabel takes as a reason to hide the label. The lookup
        // is quiet because having no caps family is normal.
        button->m_customData = static_cast<uint64_t>(index);
        button->m_customData2 = static_cast<uint32_t>(family->numParam);
        button->m_customData3 = unitCaps.GetFamilyIndex(family->name, false, true);
        buttons.push_back(button);
    }
    // The number is stored unsigned and cast back for sorting; otherwise -1 would be 4294967295
    // and sort last, not first.
    SortKeepingOrder(buttons, [](const NewButton* b) { return static_cast<int32_t>(b->m_customData2); });
    // The buttons are all taken out before the first goes back in, so the sorted order alone
    // decides their order in the group.
    for (NewButton* button : buttons) {
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
    }
    for (NewButton* button : buttons) {
        button->SetVisible(true);
        m_frameButtonGroup->AddChildR(button);
        m_facilityButtons[static_cast<uint32_t>(button->m_customData)] = button;
    }

    // The rows, headers and small buttons of every item the player may build.
    if (Player* owner = BuildMenuPlayer()) {
        // Restricted items get rows as well. FillBuildList asks about restrictions at each fill,
        // so an item that becomes free needs no new row.
        for (const std::list<BuildData*>* items : {&owner->m_BuildManager.getBuildItems(), &owner->m_BuildManager.getRestrictedItems()}) {
            for (const BuildData* data : *items) {
                // A negative index means no display family. It has to be caught before the cast,
                // which would turn -1 into 4294967295.
                if (data == nullptr || data->m_displayFamilyIndex < 0)
                    continue;
                const uint32_t family = static_cast<uint32_t>(data->m_displayFamilyIndex);
                const uint32_t type = data->m_thingId;
                // The first item met of a family makes its header; later items of the family find
                // it here.
                if (m_familyHeaders.find(family) == m_familyHeaders.end()) {
                    auto* header = dynamic_cast<ListBoxItem*>(m_showAllFamilyTemplate->clone());
                    if (header != nullptr) {
                        header->SetName(data->m_ThingToBuild.c_str());
                        header->SetEnabled(true);
                        header->SetVisible(true);
                        header->m_customData = family;
                        const Family* shown = display.GetFamily(static_cast<int>(family));
                        // The title uses the family's display string, or failing that its string
                        // parameter put through the localizer.
                        if (auto* title = dynamic_cast<NewTextLabel*>(header->FindNamedElement("lblTitle")); title != nullptr && shown != nullptr)
                            title->SetText(!shown->displayString.empty() ? shown->displayString.c_str()
                                                                         : Localizer::String2LocString(shown->stringParam.c_str()).c_str(),
                                           false);
                        m_familyHeaders[family] = header;
                    }
                }
                // An item met twice gets one row. The lookup also creates the family's entry, so a
                // failed clone leaves it empty, and IsBuildFamilyRestricted counts an empty family
                // as restricted.
                if (m_familyItems[family].count(type) == 0) {
                    if (auto* row = dynamic_cast<ListBoxItem*>(m_buildItemTemplate->clone())) {
                        row->SetName(("btnItem" + data->m_ThingToBuild).c_str());
                        // The display priority is the key under which FillBuildList files the row,
                        // and so decides its place in the list.
                        row->m_customData2 = static_cast<uint32_t>(data->m_nDisplayPriority);
                        InitShipItemText(row, data);
                        InitShipItemIcon(row, data);
                        m_familyItems[family][type] = row;
                    }
                }
                // The show-all view uses a smaller template, so each type has a second element of
                // its own there.
                if (m_showAllButtons[family].count(type) == 0) {
                    if (InterfaceElement* small = m_showAllItemTemplate->clone()) {
                        small->SetName(("btnShowAllItem" + data->m_ThingToBuild).c_str());
                        small->m_customData2 = static_cast<uint32_t>(data->m_nDisplayPriority);
                        InitShipItemText(small, data);
                        m_showAllButtons[family][type] = small;
                    }
                }
            }
        }
        owner->m_ownedSquadrons.Register_Observer(this);
        owner->m_sleepingSquadrons.Register_Observer(this);
        if (MainUI::isCreated())
            MainUI::i()->selector().addObserverToSelected(this);
        // The index is kept beside the pointer so that the destructor can ask the universe who
        // holds that place, and compare, without reading through a pointer that may no longer be
        // valid.
        m_observedPlayer = owner;
        m_observedPlayerIndex = owner->m_playerIndex;
    }
    // A click on the button of family 0; if that family has no button, nothing is selected and the
    // list is not filled here.
    SelectFacility(0);
}

// Serves the large rows and the small show-all buttons alike. Labels that one of the templates
// lacks are skipped, except the name and the price: without those two the element is left
// unconnected.
void FinalBuildMenu::InitShipItemText(InterfaceElement* element, const BuildData* data)
{
    if (element == nullptr || data == nullptr)
        return;
    auto* name = dynamic_cast<NewTextLabel*>(element->FindNamedElement("lblShipName"));
    auto* price = dynamic_cast<NewTextLabel*>(element->FindNamedElement("lblShipPrice"));
    if (name == nullptr || price == nullptr)
        return;
    element->SetEnabled(true);
    element->SetVisible(true);
    // The type id travels in m_customData, where the click handlers, the build hot key and the
    // information popup read it back.
    element->m_customData = data->m_thingId;
    element->MouseSignalOf(MS_Clicked).Connect(&OnShipListItemClicked);
    // Double clicks go to the same handlers as single ones, so a quick second click that arrives
    // as a double click still orders.
    element->MouseSignalOf(MS_DoubleClicked).Connect(&OnShipListItemClicked);
    element->MouseSignalOf(MS_ShiftClicked).Connect(&OnShipListItemShiftClicked);
    element->MouseSignalOf(MS_ShiftDoubleClicked).Connect(&OnShipListItemShiftClicked);
    element->MouseSignalOf(MS_Enter).Connect(&OnShowShipItemInfo);
    element->MouseSignalOf(MS_Exit).Connect(&OnHideShipItemInfo);
    element->m_allowDoubleClicks = true;
    // The cost comes from the ship's or the subsystem's static data. If that data is of the wrong
    // class, or the item is of another kind, the labels keep the template's text.
    int32_t cost = 0;
    if (data->m_TypeToBuild == BuildData::BuildShip) {
        const auto* type = dynamic_cast<const ShipStatic*>(data->m_static);
        if (type == nullptr)
            return;
        cost = type->buildCost;
    } else if (data->m_TypeToBuild == BuildData::BuildSubSystem) {
        const auto* type = dynamic_cast<const SubSystemStatic*>(data->m_static);
        if (type == nullptr)
            return;
        cost = type->costToBuild;
    } else {
        return;
    }
    // The same name goes into two labels. The show-all view shows one or the other, depending on
    // whether the unit cap is reached.
    for (const char* label : {"lblShipName", "lblShipNameUnitsReached"})
        if (auto* text = dynamic_cast<NewTextLabel*>(element->FindNamedElement(label)))
            text->SetText(data->m_DisplayedName.c_str(), false);
    wchar_t priceText[256] = {};
    FormatCheckedInto(priceText, 256, m_fstringRU.c_str(), {cost}, GetFileName().c_str(), "fstringRU");
    // lblNotAvailable gets the price too, so a row that cannot be built yet still tells its cost.
    for (const char* label : {"lblShipPrice", "lblNotAvailable"})
        if (auto* text = dynamic_cast<NewTextLabel*>(element->FindNamedElement(label)))
            text->SetText(priceText, false);
    // A refit shows the same cost in its own wording; SetBuildItemState picks which of the labels
    // is seen.
    if (auto* replace = dynamic_cast<NewTextLabel*>(element->FindNamedElement("lblShipPriceReplace"))) {
        wchar_t replaceText[256] = {};
        FormatCheckedInto(replaceText, 256, m_fstringSubsytemsReplace.c_str(), {cost}, GetFileName().c_str(),
                          "fstringSubsytemsReplace");
        replace->SetText(replaceText, false);
    }
}

void FinalBuildMenu::InitShipItemIcon(ListBoxItem* row, const BuildData* data)
{
    if (row == nullptr || data == nullptr || ShipIcons::i() == nullptr)
        return;
    if (InterfaceElement* icon = row->FindNamedElement("frameIcon"))
        icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(data->m_thingId);
}

// Looks the stored id up at each call, so a builder that has gone gives null and not a stale
// pointer. Callers must test the result.
Ship* FinalBuildMenu::GetCurrentBuildShipPtr() const { return dynamic_cast<Ship*>(m_builder.getEntPtr()); }

// Null for a family that has no button on this screen.
NewButton* FinalBuildMenu::FacilityButton(uint32_t family) const
{
    const auto found = m_facilityButtons.find(family);
    return found != m_facilityButtons.end() ? found->second : nullptr;
}

NewTextLabel* FinalBuildMenu::FacilityUnitCapsLabel() const
{
    return dynamic_cast<NewTextLabel*>(const_cast<FinalBuildMenu*>(this)->FindNamedElement("lblFacilityUnitCaps"));
}

void FinalBuildMenu::Toggle()
{
    if (ms_buildMenu == nullptr) {
        dbWarningfAux(kBuildMenuWarnKey, "Warning, static build menu does not exist in FinalBuildMenu::Toggle");
        return;
    }
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    // An open menu is closed and nothing else happens; the builder is chosen only on opening.
    if (ms_buildMenu->IsActive()) {
        screens->DeactivateScreen(ms_buildMenu);
        return;
    }
    // Opened over the launch menu, the build menu takes its carrier when that ship builds.
    NewUIScreen* launch = screens->FindScreen("NewLaunchMenu", false);
    // Read before the activation below, because OnActivate closes the launch menu. The flag keeps
    // Update from replacing the builder with the ship selected in the game.
    ms_buildMenu->m_builderChosen = launch != nullptr && launch->IsActive();
    if (ms_buildMenu->m_builderChosen && NewLaunchMenu::ms_launchMenu != nullptr) {
        Ship* carrier = NewLaunchMenu::ms_launchMenu->GetLaunchShip();
        if (CanShipBuild(carrier))
            ms_buildMenu->SetBuildShip(carrier->getEntID(), false);
    }
    screens->ActivateScreen(ms_buildMenu, ST_Add);
}

void FinalBuildMenu::ToggleNextShip()
{
    if (ms_buildMenu == nullptr) {
        dbWarningfAux(kBuildMenuWarnKey, "Warning, static build menu does not exist in FinalBuildMenu::NextShip");
        return;
    }
    // With the menu closed, the key only opens it; stepping to the next ship starts with the next
    // press.
    if (!ms_buildMenu->IsActive())
        Toggle();
    else
        ms_buildMenu->NextShip();
}

void FinalBuildMenu::NextShip()
{
    NewListBox* box = m_comboBuildShip != nullptr ? m_comboBuildShip->ListBox() : nullptr;
    if (box == nullptr || box->GetSelectedIndex() < 0 || box->GetItemCount() == 0)
        return;
    // Wraps round: with 3 entries and the last one (2) selected, (2 + 1) % 3 gives 0. The builder
    // itself is changed by the list's selection signal.
    m_comboBuildShip->SelectItem((box->GetSelectedIndex() + 1) % box->GetItemCount());
    m_builderChosen = true;
}

void FinalBuildMenu::PreviousShip()
{
    NewListBox* box = m_comboBuildShip != nullptr ? m_comboBuildShip->ListBox() : nullptr;
    // With fewer than two entries there is no other ship to go to.
    if (box == nullptr || box->GetItemCount() < 2)
        return;
    const int selected = box->GetSelectedIndex();
    // The first entry, or no selection (a negative index), wraps to the last entry.
    m_comboBuildShip->SelectItem(selected <= 0 ? box->GetItemCount() - 1 : selected - 1);
}

void FinalBuildMenu::SetBuildShip(const EntID& id, bool focus)
{
    // This also ends a loop: selecting the entry below can raise the selection signal, whose
    // handler calls this method again with the same id.
    if (id == m_builder)
        return;
    m_builderListDirty = true;
    // Stored before the drop-down is touched, so the test above catches that nested call. The
    // pointer line and the fills below read it too.
    m_builder = id;
    SetPointerInfo();
    // An id that is not a live ship stays stored, but the rest of the screen is left as it was;
    // Update drops such a builder on its next pass.
    Ship* ship = GetCurrentBuildShipPtr();
    if (ship == nullptr)
        return;
    if (m_comboBuildShip != nullptr)
        m_comboBuildShip->SelectItemWithCustomData(id.getID());
    // Comes before the fills, because it may switch m_facility when the new builder cannot use the
    // one shown.
    ValidateFacilityButtons(ship);
    if (m_frameShipGraphic != nullptr && ShipIcons::i() != nullptr)
        m_frameShipGraphic->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(ship->getShipTypeId());
    if (m_buildShipHealth != nullptr) {
        // The bar's range is set here once per builder; Draw later moves only the value. Fractions
        // are dropped, so 1234.7 shows as 1234.
        m_buildShipHealth->m_min = 0;
        m_buildShipHealth->m_max = static_cast<int32_t>(ship->getMaxHealth());
        m_buildShipHealth->SetProgress(static_cast<int>(ship->getCurrentHealth()));
    }
    if (focus)
        FocusOnCurrentShip(true, true);
    FillBuildList(static_cast<int>(m_facility));
    FillQueues();
    UpdateSubsystemHardpoints();
    UpdateUnitCapsLabel(m_facility, FacilityUnitCapsLabel());
}

void FinalBuildMenu::FocusOnCurrentShip(bool keepIfSame, bool resetDistance)
{
    FocusCameraOnShip(GetCurrentBuildShipPtr(), keepIfSame, resetDistance);
}

// Rebuilds the drop-down with awake ships first, then sleeping ones. The current builder is
// selected again if it is still listed; otherwise the first entry is, and its selection signal can
// make that ship the new builder.
void FinalBuildMenu::FillBuildShipList()
{
    if (m_comboBuildShip == nullptr)
        return;
    m_comboBuildShip->EmptyListBox();
    if (const Player* player = BuildMenuPlayer()) {
        AddBuildShipsToDropDownList(player->getAwakeShips());
        AddBuildShipsToDropDownList(player->getSleepingShips());
    }
    NewListBox* box = m_comboBuildShip->ListBox();
    if (box != nullptr && box->GetListBoxItemWithCustomData(m_builder.getID()) != nullptr)
        m_comboBuildShip->SelectItemWithCustomData(m_builder.getID());
    else if (box != nullptr && box->GetItemCount() > 0)
        m_comboBuildShip->SelectItem(0);
}

void FinalBuildMenu::AddBuildShipsToDropDownList(const Selection& ships)
{
    if (m_comboBuildShip == nullptr || m_builderEntryTemplate == nullptr)
        return;
    NewListBox* box = m_comboBuildShip->ListBox();
    for (uint32_t i = 0; i < ships.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        if (ship == nullptr || !CanShipBuild(ship))
            continue;
        // Skips a ship that is already listed, so one found in both selections appears once.
        if (box != nullptr && box->GetListBoxItemWithCustomData(ship->getEntID().getID()) != nullptr)
            continue;
        auto* entry = dynamic_cast<ListBoxItem*>(m_builderEntryTemplate->clone());
        if (entry == nullptr)
            continue;
        const ShipStatic* type = ship->getShipStatic();
        entry->SetName("buildShipItem");
        entry->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
        if (type != nullptr)
            entry->SetName(type->name.c_str());
        entry->SetEnabled(true);
        entry->SetVisible(true);
        // The release marks an entry as the player's own pick, while the selection signal may also
        // come from code.
        entry->MouseSignalOf(MS_Released).Connect(&OnChooseBuildShipMouseReleased);
        // The drop-down finds entries by this id, and OnChooseBuildShipSelect turns it back into
        // the builder.
        entry->m_customData = ship->getEntID().getID();
        m_comboBuildShip->InsertListBoxItem(entry, false);
    }
}

// Answers from the type's static data, whatever the state of its queue. What the queue can take is
// asked separately, through CanBuildDisplayFamily.
bool FinalBuildMenu::IsTypeAbleToBuild(const Ship* ship, uint32_t family) const
{
    const ShipStatic* type = ship != nullptr ? ship->getShipStatic() : nullptr;
    return type != nullptr && type->buildData != nullptr && type->buildData->canBuildDisplayFamily(static_cast<int32_t>(family));
}

// Takes the facility buttons out of the group, then puts back those whose family has a header and
// fits the builder's type. If the facility shown is not usable by this builder, it moves to the
// first one that is.
void FinalBuildMenu::ValidateFacilityButtons(Ship* ship)
{
    if (m_frameButtonGroup == nullptr || ship == nullptr)
        return;
    for (auto& [family, button] : m_facilityButtons)
        if (button->GetParent() != nullptr)
            button->GetParent()->RemoveChildR(button);
    const BuildQueue* queue = ship->getBuildQueue();
    for (auto& [family, button] : m_facilityButtons) {
        if (m_familyHeaders.count(family) == 0 || !IsTypeAbleToBuild(ship, family))
            continue;
        if (IsBuildFamilyRestricted(family)) {
            // A restricted family keeps its button in the group, but disabled.
            button->SetEnabled(false);
        } else {
            button->SetEnabled(true);
            // For these two families the queue is asked about subsystems only, for the others
            // about ships only; the show-all view asks about both.
            const bool subsystems = button->GetName() == "SubSystemSensors" || button->GetName() == "SubSystemModule";
            const bool able = queue != nullptr && queue->CanBuildDisplayFamily(static_cast<int32_t>(family), !subsystems, subsystems);
            // One of two graphics shows whether the queue can build in this family. The button
            // stays enabled either way, so its list can still be opened.
            button->m_backgroundGraphicVisible = able;
            button->m_backgroundGraphic2Visible = !able;
        }
        m_frameButtonGroup->AddChildR(button);
    }
    // The show-all view is not tied to one facility, so there is nothing to replace.
    if (m_showAll)
        return;
    if (!IsBuildFamilyRestricted(m_facility) && IsTypeAbleToBuild(ship, m_facility))
        return;
    for (auto& [family, button] : m_facilityButtons) {
        if (m_familyHeaders.count(family) != 0 && !IsBuildFamilyRestricted(family) && IsTypeAbleToBuild(ship, family)) {
            // The click handler sets m_facility and refills the list. If no family qualifies, the
            // loop ends and the facility stays as it is.
            SelectFacility(family);
            return;
        }
    }
}

// A family counts as restricted when each of its types is. One without rows counts as restricted
// too; one with rows does not while there is no player to ask.
bool FinalBuildMenu::IsBuildFamilyRestricted(uint32_t family) const
{
    const auto items = m_familyItems.find(family);
    const Player* player = BuildMenuPlayer();
    if (items == m_familyItems.end() || items->second.empty())
        return true;
    for (const auto& [type, row] : items->second)
        if (player == nullptr || !player->m_BuildManager.IsRestricted(type))
            return false;
    return true;
}

void FinalBuildMenu::SetBuildItemState(ListBoxItem* row, BuildItemState state)
{
    if (row == nullptr)
        return;
    // Kept on the row because BuildShipOrSubsystem reads it to tell a refit from an ordinary
    // order.
    row->m_customData3 = state;
    // Four of the states have a label of their own. BIS_UnitCapsReached matches none of them, so
    // such a row hides all four.
    const std::pair<const char*, BuildItemState> shownIn[] = {
        {"lblShipPriceReplace", BIS_Refit}, {"lblShipPrice", BIS_Buildable}, {"lblNotAvailable", BIS_NotAvailable},
        {"lblAlreadyBuilt", BIS_AlreadyBuilt}};
    for (const auto& [name, shownState] : shownIn)
        if (InterfaceElement* label = row->FindNamedElement(name))
            label->SetVisible(state == shownState);
    // The row itself stays enabled in each state; it is the button inside it that BIS_NotAvailable
    // disables.
    row->SetEnabled(true);
    if (InterfaceElement* icon = row->FindNamedElement("frameIcon"))
        icon->m_backgroundGraphicColor = state == BIS_NotAvailable ? m_notYetAvailBorderColor : Color_4b{0, 0, 0, 0};
    // Rows to refit or already built are drawn in the unavailable colours too, though their inner
    // button stays enabled.
    const bool usable = state == BIS_Buildable || state == BIS_UnitCapsReached;
    if (auto* name = dynamic_cast<NewTextLabel*>(row->FindNamedElement("lblShipName"))) {
        // The colour holds whether the label is enabled or not.
        name->Text().color = usable ? m_templateNameColour : m_shipNameDisabledColor;
        name->m_enabledColor = name->Text().color;
        // The colour was written straight into the text, so the text has to be marked as changed
        // by hand.
        name->Text().dirty = true;
    }
    row->m_backgroundColor = usable ? m_templateBackground : m_buildItemUnavailableColor;
    if (InterfaceElement* button = row->FindNamedElement("m_btnItemButton")) {
        button->SetEnabled(state != BIS_NotAvailable);
        // The two graphics exclude each other: the second one, with its own background colour,
        // marks a reached unit cap.
        button->m_backgroundGraphicVisible = state != BIS_UnitCapsReached;
        button->m_backgroundGraphic2Visible = state == BIS_UnitCapsReached;
        button->m_backgroundColor = state == BIS_UnitCapsReached ? m_unitCapsReachedColor : m_templateBackground;
    }
}

// Refills the list from rows made in OnPostLoad; nothing is created here. In the show-all view the
// `family` argument is not used. The rows go through a sorted map, then fillers pad the list.
void FinalBuildMenu::FillBuildList(int family)
{
    if (m_listBuild == nullptr)
        return;
    NewScrollBar* bar = m_listBuild->ScrollBar();
    // Read before the list is emptied, so that a refill can put the player back where he was.
    const float scroll = bar != nullptr ? bar->GetScrollPosition() : 0.0f;
    m_listBuild->EmptyListBox();
    Ship* builder = GetCurrentBuildShipPtr();
    // Tested after the emptying, so a builder that can no longer build leaves an empty list and
    // not the old rows.
    if (!CanShipBuild(builder))
        return;
    const Player* player = BuildMenuPlayer();
    BuildQueue* queue = builder->getBuildQueue();
    const BuildQueueStatic* statics = builder->getShipStatic() != nullptr ? builder->getShipStatic()->buildData.get() : nullptr;
    const FamilyList& display = FamilyListMgr::instance()->displayFamily;
    // Rows filed by key; a key filed twice keeps the row filed last.
    std::map<int64_t, ListBoxItem*> filed;
    if (m_showAll) {
        for (auto& [shownFamily, buttons] : m_showAllButtons) {
            if (!queue->CanBuildDisplayFamily(static_cast<int32_t>(shownFamily), true, true))
                continue;
            const auto header = m_familyHeaders.find(shownFamily);
            if (header == m_familyHeaders.end())
                continue;
            const Family* shown = display.GetFamily(static_cast<int>(shownFamily));
            // Headers sort by the family's number. The widening to 64 bits comes before the
            // multiplication: 300000 * 10000 is 3000000000, which would overflow 32 bits.
            filed[int64_t(shown != nullptr ? shown->numParam : 0) * 10000] = header->second;
            UpdateUnitCapsLabel(shownFamily, dynamic_cast<NewTextLabel*>(header->second->FindNamedElement("lblShowAllFamilyUnitCaps")));
            InterfaceElement* small = header->second->FindNamedElement("frmSmallShipItems");
            if (small == nullptr)
                continue;
            // Removes last fill's buttons from the frame without deleting them; m_showAllButtons
            // still holds them.
            small->RemoveAllChildren();
            std::vector<InterfaceElement*> taken;
            for (auto& [type, button] : buttons) {
                // Unlike the single-facility view, this one leaves out what the queue does not
                // offer and does not show it as unavailable.
                if ((player != nullptr && player->m_BuildManager.IsRestricted(type)) || queue->getBuildableItemByName(type) == nullptr)
                    continue;
                const BuildData* data = player != nullptr ? player->m_BuildManager.GetBuildData(type) : nullptr;
                // Unit caps are checked for ships only; a subsystem is not shown as capped here.
                const bool capped = data != nullptr && data->m_TypeToBuild == BuildData::BuildShip && player != nullptr &&
                                    player->getUnitCapsLeftForShip(data->m_static) <= 0.0f;
                button->SetChildVisible("lblShipNameUnitsReached", capped);
                button->SetChildVisible("lblShipName", !capped);
                taken.push_back(button);
            }
            // Orders the buttons by display priority; those with equal priority keep the order of
            // the map.
            SortKeepingOrder(taken, [](const InterfaceElement* b) { return static_cast<int32_t>(b->m_customData2); });
            for (InterfaceElement* button : taken)
                small->AddChildR(button);
        }
    } else if (family >= 0) {
        const auto rows = m_familyItems.find(static_cast<uint32_t>(family));
        if (rows != m_familyItems.end()) {
            for (auto& [type, row] : rows->second) {
                const BuildData* data = player != nullptr ? player->m_BuildManager.GetBuildData(type) : nullptr;
                // Without a player there is no build data either, so this test also guards the
                // player pointer used below.
                if (data == nullptr || player->m_BuildManager.IsRestricted(type))
                    continue;
                // Leaves out what the builder's type cannot build at all. What it merely cannot
                // build yet stays in, marked as not available.
                if (statics == nullptr || !statics->canBuildFamily(data->m_buildFamilyIndex))
                    continue;
                const bool subsystem = data->m_TypeToBuild == BuildData::BuildSubSystem;
                // A subsystem that fits none of the builder's hardpoints gets no row.
                if (subsystem && builder->NumberOfSpacesCompatibleWithSubSystem(type) == 0)
                    continue;
                const bool buildable = queue->getBuildableItemByName(type) != nullptr;
                BuildItemState state = BIS_Buildable;
                // The order of the tests is the precedence: one already fitted is shown as built
                // even if the queue offers it, and a refit is considered only when the queue does
                // not, provided the type can be retrofitted and its dependencies are met.
                if (subsystem) {
                    if (builder->getNumberOfSubSystems(type) != 0)
                        state = BIS_AlreadyBuilt;
                    else if (buildable)
                        state = BIS_Buildable;
                    else if (builder->canRetrofitSubSystem(type) &&
                             const_cast<BuildData*>(data)->allDependenciesMetNoBuild(builder))
                        state = BIS_Refit;
                    else
                        state = BIS_NotAvailable;
                } else if (!buildable) {
                    state = BIS_NotAvailable;
                } else {
                    // A ship at its cap is still in the queue's list of buildable items, so the
                    // cap has to be asked for separately.
                    state = player->getUnitCapsLeftForShip(data->m_static) <= 0.0f ? BIS_UnitCapsReached : BIS_Buildable;
                }
                SetBuildItemState(row, state);
                // The priority was stored unsigned and is read back as signed, so a negative one
                // sorts first.
                filed[int64_t(static_cast<int32_t>(row->m_customData2))] = row;
            }
        }
    }
    // Deferring the layout gives one run after the loop in place of one for each row inserted.
    m_listBuild->m_layoutDeferred = true;
    for (auto& [key, row] : filed)
        m_listBuild->InsertListBoxItem(row, false);
    m_listBuild->m_layoutDeferred = false;
    m_listBuild->RunListBoxLayout();
    // Fillers below the rows make the list look full.
    const int height = m_listBuild->CalcSizePixels().y;
    std::vector<ListBoxItem*>& fillers = m_showAll ? m_showAllFillers : m_fillers;
    size_t inserted = 0;
    while (inserted < fillers.size()) {
        // Measured anew at each pass, which is why the layout runs after each filler.
        const int contents = m_listBuild->GetContentsSize().y;
        // With contents exactly as high as the list, say 300 of 300 pixels, the show-all view
        // stops, while the other view adds one more filler.
        if (m_showAll ? contents >= height : contents > height)
            break;
        m_listBuild->InsertListBoxItem(fillers[inserted++], false);
        m_listBuild->RunListBoxLayout();
    }
    if (bar != nullptr) {
        // If a filler was needed, the real rows do not fill the list and there is nothing to
        // scroll to. Otherwise the old position returns, cut to a whole number.
        if (inserted > 0) {
            bar->SetScrollPosition(0.0f);
            bar->SetScrollBarEnabled(false);
        } else {
            bar->SetScrollPosition(static_cast<float>(static_cast<int>(scroll)));
        }
    }
}

// Goes through the button's Click, so code and player take the same path into OnFacilityClicked.
// The position and mouse button are dummies: that handler receives only the element.
void FinalBuildMenu::SelectFacility(uint32_t family)
{
    if (NewButton* button = FacilityButton(family))
        button->Click(Vector_2i{0, 0}, MouseButton{});
}

void FinalBuildMenu::SelectShowAll()
{
    if (m_btnShowAll != nullptr)
        m_btnShowAll->Click(Vector_2i{0, 0}, MouseButton{});
}

void FinalBuildMenu::OnFacilityClicked(InterfaceElement* button)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr || button == nullptr)
        return;
    // Both members are set before FillBuildList, which chooses its branch by m_showAll.
    menu->m_showAll = false;
    menu->m_facility = static_cast<uint32_t>(button->m_customData);
    // Reset before the refill, because FillBuildList saves the position and puts it back; a new
    // facility should start at the top.
    if (NewScrollBar* bar = menu->m_listBuild != nullptr ? menu->m_listBuild->ScrollBar() : nullptr)
        bar->SetScrollPosition(0.0f);
    menu->FillBuildList(static_cast<int>(menu->m_facility));
    menu->FillQueues();
    menu->UpdateUnitCapsLabel(menu->m_facility, menu->FacilityUnitCapsLabel());
    ShowFacilityName(menu->m_lblCurrentFacility, button);
    if (menu->m_btnShowAll != nullptr)
        menu->m_btnShowAll->SetPressed(false);
}

void FinalBuildMenu::OnShowAllClicked(InterfaceElement* element)
{
    FinalBuildMenu* menu = ms_buildMenu;
    auto* button = dynamic_cast<NewButton*>(element);
    // TakeShowAllClick can turn the click down, and then the view stays as it is.
    if (menu == nullptr || !TakeShowAllClick(button, menu->m_frameButtonGroup))
        return;
    ShowFacilityName(menu->m_lblCurrentFacility, button);
    menu->m_showAll = true;
    if (NewScrollBar* bar = menu->m_listBuild != nullptr ? menu->m_listBuild->ScrollBar() : nullptr)
        bar->SetScrollPosition(0.0f);
    // The argument has no effect while m_showAll is set.
    menu->FillBuildList(0);
    // This label belongs to a single facility; in the show-all view each header carries a
    // unit-caps label of its own.
    if (NewTextLabel* caps = menu->FacilityUnitCapsLabel())
        caps->SetVisible(false);
    menu->FillQueues();
}

// Turns the selected index into the ship id stored on the entry. It runs for the player's picks
// and for selections made in code, so it does not set m_builderChosen.
void FinalBuildMenu::OnChooseBuildShipSelect(InterfaceElement* list, int index)
{
    auto* box = dynamic_cast<NewListBox*>(list);
    if (ms_buildMenu == nullptr || box == nullptr)
        return;
    if (const ListBoxItem* entry = box->GetListBoxItem(index))
        ms_buildMenu->SetBuildShip(EntID(static_cast<uint32_t>(entry->m_customData)), false);
}

void FinalBuildMenu::OnChooseBuildShipMouseReleased(InterfaceElement*, int, int, unsigned int)
{
    // From now on Update no longer takes the ship selected in the game as builder.
    if (ms_buildMenu != nullptr)
        ms_buildMenu->m_builderChosen = true;
}

void FinalBuildMenu::OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int)
{
    if (ms_buildMenu != nullptr)
        ms_buildMenu->FocusOnCurrentShip(true, false);
}

// Works in stages: refill the builder list if it is dirty, settle on a builder, then refresh what
// depends on it. If no ship can build, the screen closes itself and the rest is skipped.
void FinalBuildMenu::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    if (!m_complete)
        return;
    if (m_builderListDirty) {
        FillBuildShipList();
        // Cleared after the fill and not before: filling may lead to SetBuildShip, which sets the
        // flag again, and the list would then be rebuilt a second time for nothing.
        m_builderListDirty = false;
    }
    // Forgets a builder that died or changed hands, so the search below finds another.
    if (!CanShipBuild(GetCurrentBuildShipPtr()))
        m_builder = EntID();
    // Until a builder has been chosen, a single selected ship that can build is taken. The flag
    // then stops later selections from changing the builder.
    if (!m_builderChosen && MainUI::isCreated()) {
        const Selection& selected = MainUI::i()->selector().getSelected();
        Ship* only = OnlySelectedShip(selected);
        if (only != nullptr && CanShipBuild(only)) {
            SetBuildShip(only->getEntID(), false);
            m_builderChosen = true;
        }
    }
    // The last resort is the first ship able to build, awake ones before sleeping ones. Both loops
    // stop doing work once one is found.
    if (!CanShipBuild(GetCurrentBuildShipPtr())) {
        const Player* player = BuildMenuPlayer();
        Ship* found = nullptr;
        for (const Selection* ships : {player != nullptr ? &player->getAwakeShips() : nullptr,
                                       player != nullptr ? &player->getSleepingShips() : nullptr}) {
            for (uint32_t i = 0; ships != nullptr && found == nullptr && i < ships->count(); ++i) {
                auto* ship = dynamic_cast<Ship*>((*ships)[i]);
                if (ship != nullptr && CanShipBuild(ship))
                    found = ship;
            }
        }
        if (found == nullptr) {
            if (NewUIScreenManager* screens = NewUIScreenManager::i())
                screens->DeactivateScreen(this);
            return;
        }
        SetBuildShip(found->getEntID(), false);
    }
    // Neither pointer needs a test: whichever way the builder was found, it has just passed
    // CanShipBuild, which demands a live ship with a build queue.
    Ship* builder = GetCurrentBuildShipPtr();
    BuildQueue* queue = builder->getBuildQueue();
    // The queue is asked first, so the call is made in each pass that gets here, whether m_refresh
    // is set or not.
    if (queue->UIJobTypesChangedSinceLastView() || m_refresh) {
        FillBuildList(static_cast<int>(m_facility));
        ValidateFacilityButtons(builder);
        FillQueues();
        UpdateSubsystemHardpoints();
        UpdateUnitCapsLabel(m_facility, FacilityUnitCapsLabel());
    }
    // Queue number 1 holds subsystems and 0 ships, the same numbers the pause orders send.
    if (m_subsystemQueue != nullptr)
        m_subsystemQueue->FlashPauseButton(queue->isUIQueuePaused(1));
    if (m_shipQueue != nullptr)
        m_shipQueue->FlashPauseButton(queue->isUIQueuePaused(0));
    if (m_comboBuildShip->ListBox() != nullptr && m_comboBuildShip->ListBox()->GetItemCount() == 0)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    m_refresh = false;
}

void FinalBuildMenu::Draw()
{
    NewUIScreen::Draw();
    // Follows the builder's health at each draw; the bar's maximum is set in SetBuildShip alone.
    if (const Ship* builder = GetCurrentBuildShipPtr(); builder != nullptr && m_buildShipHealth != nullptr)
        m_buildShipHealth->SetProgress(static_cast<int>(builder->getCurrentHealth()));
}

void FinalBuildMenu::OnActivate(bool active)
{
    // The launch and research menus give way to this one, while the resource and units menus open
    // along with it.
    if (NewUIScreenManager* screens = NewUIScreenManager::i(); screens != nullptr && active) {
        screens->DeactivateScreen("NewLaunchMenu");
        screens->DeactivateScreen("NewResearchMenu");
        screens->ActivateScreen("ResourceMenu", ST_Add);
        screens->ActivateScreen("UnitsMenu", ST_Add);
    }
    // Opening only asks for a refresh; the next Update does the filling. The pointer line is
    // hidden here on closing, but shown by OnPostActivate on opening.
    if (active)
        m_refresh = true;
    else if (s_setPointerVisible != nullptr)
        s_setPointerVisible(false);
    if (NewTaskbar::ms_taskbar != nullptr)
        NewTaskbar::ms_taskbar->SetMenuButtonPressed(NewTaskbar::TB_Build, active);
}

void FinalBuildMenu::OnPostActivate(bool active)
{
    if (!active)
        return;
    // Aimed before it is shown, so the line does not appear with an earlier builder's data.
    SetPointerInfo();
    if (s_setPointerVisible != nullptr)
        s_setPointerVisible(true);
}

// Called when the builder changes and when the screen has opened, so the line starts from the
// settings read in OnLoad and leads to the present builder.
void FinalBuildMenu::SetPointerInfo()
{
    PointLineAt(m_drawToShipLineStubLength, m_drawToShipLineColor, m_drawToShipLineAnchor, m_builder);
}

void FinalBuildMenu::Notify_Insertion(Squadron* squadron)
{
    // A new squadron matters to the drop-down only if it can take a build order; its effect on the
    // unit caps is handled separately below.
    if (squadron != nullptr && squadron->canExecuteOrder(OrderType::Build))
        m_builderListDirty = true;
    RefreshForSquadron(squadron);
}

void FinalBuildMenu::Notify_Removal(Squadron* squadron)
{
    // Marked without asking what the squadron could do, so the drop-down is rebuilt after any
    // removal.
    m_builderListDirty = true;
    RefreshForSquadron(squadron);
}

void FinalBuildMenu::RefreshForSquadron(const Squadron* squadron)
{
    // A squadron of the facility shown (or any, in the show-all view) changes its unit caps.
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    // The lead ship's type stands for the whole squadron. Without a lead ship, only the show-all
    // view is refreshed.
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    if (m_showAll || (type != nullptr && type->GetDisplayFamilyIndex() == static_cast<int32_t>(m_facility))) {
        FillBuildList(static_cast<int>(m_facility));
        UpdateUnitCapsLabel(m_facility, FacilityUnitCapsLabel());
    }
}

// The list's contents without the fillers, which are recognised by the name OnPostLoad gave them.
std::vector<ListBoxItem*> FinalBuildMenu::ShownRows() const
{
    std::vector<ListBoxItem*> rows;
    if (m_listBuild != nullptr)
        for (ListBoxItem* row : m_listBuild->Items())
            if (row->GetName() != "emptyListBoxItem")
                rows.push_back(row);
    return rows;
}

// Walks the group's children on the outside, so the result follows the order on screen and not
// that of the map.
std::vector<NewButton*> FinalBuildMenu::ShownFacilityButtons() const
{
    std::vector<NewButton*> buttons;
    if (m_frameButtonGroup != nullptr)
        for (InterfaceElement* child : m_frameButtonGroup->GetChildren())
            for (auto& [family, button] : m_facilityButtons)
                if (button == child)
                    buttons.push_back(button);
    return buttons;
}

// ---- orders ---------------------------------------------------------------------------------

SubSystem* FinalBuildMenu::FirstProductionSubSystem(const Ship* ship)
{
    if (ship == nullptr)
        return nullptr;
    // The first match in the ship's own order is returned. OnAcceptReplaceSubSystem searches again
    // in the same way, so the question and the order rest on one rule.
    for (SubSystem* subSystem : ship->getSubSystems()) {
        const HardPoint* hardPoint = subSystem != nullptr ? subSystem->getHardPoint() : nullptr;
        const HardPointStatic* statics = hardPoint != nullptr ? hardPoint->getStatic() : nullptr;
        if (statics != nullptr && statics->m_family == SSF_Production)
            return subSystem;
    }
    return nullptr;
}

// A row in the refit state leads to a question, and its order is sent only from
// OnAcceptReplaceSubSystem. Other rows order at once, provided the queue still offers the item.
void FinalBuildMenu::BuildShipOrSubsystem(InterfaceElement* row, uint32_t count)
{
    if (row == nullptr || ms_buildMenu == nullptr)
        return;
    Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr();
    const Player* player = BuildMenuPlayer();
    if (builder == nullptr || player == nullptr || builder->getBuildQueue() == nullptr)
        return;
    const uint32_t typeId = static_cast<uint32_t>(row->m_customData);
    const BuildData* data = player->m_BuildManager.GetBuildData(typeId);
    if (data == nullptr)
        return;
    // The row's state dates from the last fill, so the ship is asked again whether the retrofit is
    // possible.
    if (data->m_TypeToBuild == BuildData::BuildSubSystem && row->m_customData3 == BIS_Refit &&
        builder->canRetrofitSubSystem(typeId)) {
        // A refit replaces the subsystem on the first production hardpoint once the player says
        // yes. Without such a subsystem there is nothing to replace: no question, no order.
        const SubSystem* replaced = FirstProductionSubSystem(builder);
        if (replaced == nullptr || s_showYesNoDialog == nullptr || StringTable::i() == nullptr)
            return;
        std::wstring question;
        // Without the question's text there is no dialog, and so no order.
        if (!StringTable::i()->GetString("RefitSubsystem", question))
            return;
        const SubSystemStatic* statics = replaced->getSubSystemStatic();
        const std::wstring format = VRK::Game::GetFixedWideFormat(question);
        wchar_t text[1024] = {};
        FormatCheckedInto(text, 1024, format.c_str(), {statics != nullptr ? statics->displayedName.c_str() : L""},
                          STRINGTABLE_FILENAME, "RefitSubsystem");
        NewUIScreen* dialog = s_showYesNoDialog(text, &OnAcceptReplaceSubSystem, nullptr);
        // The answer comes later, to a static handler that gets only the button, so the type id
        // waits on the dialog's root element.
        if (dialog != nullptr && dialog->Root() != nullptr)
            dialog->Root()->m_customData = typeId;
        return;
    }
    // Rows marked unavailable or already built can reach this point too; what the queue does not
    // offer ends here without an order.
    const BuildJobType* item = builder->getBuildQueue()->getBuildableItemByName(typeId);
    if (item == nullptr || item->buildData == nullptr)
        return;
    // The empty EntID says that nothing is replaced; a refit passes the old subsystem's id in its
    // place.
    sendBuildOrder(builder->getEntID(), BuildMenuLocalPlayer(), item->buildData->m_thingId, EntID(), count);
}

void FinalBuildMenu::OnAcceptReplaceSubSystem(InterfaceElement* yesButton)
{
    if (ms_buildMenu == nullptr || yesButton == nullptr || yesButton->GetScreen() == nullptr)
        return;
    NewUIScreen* dialog = yesButton->GetScreen();
    // The dialog answers once: its handlers go before the order.
    if (auto* answered = dynamic_cast<UIDialog*>(dialog))
        answered->DisconnectSlots();
    if (dialog->Root() == nullptr)
        return;
    const uint32_t typeId = static_cast<uint32_t>(dialog->Root()->m_customData);
    // Builder and subsystem are looked up again, as either may have gone while the dialog was
    // open; then no order is sent.
    Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr();
    const SubSystem* replaced = FirstProductionSubSystem(builder);
    if (builder == nullptr || replaced == nullptr)
        return;
    sendBuildOrder(builder->getEntID(), BuildMenuLocalPlayer(), typeId, replaced->getEntID(), 1);
}

void FinalBuildMenu::OnShipListItemClicked(InterfaceElement* row, int, int, unsigned int) { BuildShipOrSubsystem(row, 1); }

void FinalBuildMenu::OnShipListItemShiftClicked(InterfaceElement* row, int, int, unsigned int)
{
    // A shift click orders five at once.
    BuildShipOrSubsystem(row, 5);
}

// Queue number 0 is the ship queue. The pause button above that queue calls this too, so key and
// button send the same order.
void FinalBuildMenu::HotKeySendPauseShipOrder()
{
    if (ms_buildMenu != nullptr)
        if (Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr())
            sendPauseQueueOrder(builder->getEntID(), BuildMenuLocalPlayer(), 0);
}

// The same for queue number 1, the subsystems.
void FinalBuildMenu::HotKeySendPauseSubSystemOrder()
{
    if (ms_buildMenu != nullptr)
        if (Ship* builder = ms_buildMenu->GetCurrentBuildShipPtr())
            sendPauseQueueOrder(builder->getEntID(), BuildMenuLocalPlayer(), 1);
}

void FinalBuildMenu::HotKeySendBuildOrder(uint32_t index)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr || menu->m_listBuild == nullptr)
        return;
    const auto rows = menu->m_familyItems.find(menu->m_facility);
    // The index counts rows from 0. One beyond the family's number of types is refused before the
    // list is asked.
    if (rows == menu->m_familyItems.end() || index >= rows->second.size())
        return;
    const ListBoxItem* row = menu->m_listBuild->GetListBoxItem(static_cast<int>(index));
    Ship* builder = menu->GetCurrentBuildShipPtr();
    if (row == nullptr || builder == nullptr || builder->getBuildQueue() == nullptr)
        return;
    // Only items the queue offers are ordered, so the key does not start a refit or open its
    // dialog.
    const BuildJobType* item = builder->getBuildQueue()->getBuildableItemByName(static_cast<uint32_t>(row->m_customData));
    if (item == nullptr || item->buildData == nullptr)
        return;
    sendBuildOrder(builder->getEntID(), BuildMenuLocalPlayer(), item->buildData->m_thingId, EntID(), 1);
}

// Removes the last job of the queue's header entry; with an empty header nothing happens.
void FinalBuildMenu::HotKeyCancelBuildShip()
{
    if (ms_buildMenu != nullptr && ms_buildMenu->m_shipQueue != nullptr)
        if (QueueListBoxItem* header = ms_buildMenu->m_shipQueue->HeaderEntry())
            header->RemoveLastBuildJob();
}

void FinalBuildMenu::HotKeyCancelBuildSubSystem()
{
    // Null for a race that builds no subsystems, and then the key does nothing.
    if (ms_buildMenu != nullptr && ms_buildMenu->m_subsystemQueue != nullptr)
        if (QueueListBoxItem* header = ms_buildMenu->m_subsystemQueue->HeaderEntry())
            header->RemoveLastBuildJob();
}

void FinalBuildMenu::OnShowShipItemInfo(InterfaceElement* row, int, int, unsigned int)
{
    if (row == nullptr)
        return;
    // The popup is anchored at the row's left edge and half its height: a row at y 100 that is 40
    // high gives 120.
    const Rect_i rect = row->CalcAbsoluteRectPixels();
    BuildInfoPopup::Popup(rect.x, static_cast<int>(float(rect.y) + float(rect.height) * 0.5f), 0,
                          static_cast<uint32_t>(row->m_customData));
}

void FinalBuildMenu::OnHideShipItemInfo(InterfaceElement*, int, int, unsigned int) { BuildInfoPopup::Hide(); }

// ---- queues and counters --------------------------------------------------------------------

std::vector<FinalBuildMenu::QueueRow> FinalBuildMenu::GroupQueueJobs(const BuildQueue& queue, int32_t kind)
{
    // Neighbouring jobs of one type share a row: A, A, B, A give three rows with 2, 1 and 1 jobs.
    // Jobs of the other kind are skipped before the comparison, so they do not split a run.
    std::vector<QueueRow> rows;
    bool havePrevious = false;
    uint32_t previous = 0;
    for (const UIBuildJob* job : queue.getUIJobs()) {
        const BuildData* data = job->m_type != nullptr ? job->m_type->buildData : nullptr;
        if (data == nullptr || data->m_TypeToBuild != kind)
            continue;
        // The flag makes the first job open a row whatever its id, so rows.back() below has an
        // element to work on.
        if (!havePrevious || data->m_thingId != previous) {
            QueueRow row;
            row.typeId = data->m_thingId;
            row.kind = kind;
            rows.push_back(row);
        }
        rows.back().jobIds.push_back(job->m_id);
        previous = data->m_thingId;
        havePrevious = true;
    }
    return rows;
}

void FinalBuildMenu::FillQueues()
{
    // Both scroll positions are read before the queues are cleared and put back at the end, so a
    // refresh does not throw the player back to the top.
    const float shipScroll = m_shipQueue != nullptr && m_shipQueue->List() != nullptr && m_shipQueue->List()->ScrollBar() != nullptr
                                 ? m_shipQueue->List()->ScrollBar()->GetScrollPosition()
                                 : 0.0f;
    const float subsystemScroll = m_subsystemQueue != nullptr && m_subsystemQueue->List() != nullptr &&
                                          m_subsystemQueue->List()->ScrollBar() != nullptr
                                      ? m_subsystemQueue->List()->ScrollBar()->GetScrollPosition()
                                      : 0.0f;
    if (m_shipQueue != nullptr)
        m_shipQueue->ClearQueue();
    if (m_subsystemQueue != nullptr)
        m_subsystemQueue->ClearQueue();
    Ship* builder = GetCurrentBuildShipPtr();
    // A builder that cannot build leaves both queues empty.
    if (CanShipBuild(builder)) {
        FillQueueWithType(BuildData::BuildShip, m_shipQueue, builder->getBuildQueue());
        if (m_subsystemQueue != nullptr)
            FillQueueWithType(BuildData::BuildSubSystem, m_subsystemQueue, builder->getBuildQueue());
    }
    // Positions are cut to whole numbers, as in FillBuildList: 12.7 comes back as 12.
    for (auto [queue, scroll] : {std::pair{m_shipQueue, shipScroll}, std::pair{m_subsystemQueue, subsystemScroll}})
        if (queue != nullptr && queue->List() != nullptr && queue->List()->ScrollBar() != nullptr)
            queue->List()->ScrollBar()->SetScrollPosition(static_cast<float>(static_cast<int>(scroll)));
}

void FinalBuildMenu::FillQueueWithType(int32_t kind, CollapsableQueue* queue, BuildQueue* buildQueue)
{
    if (queue == nullptr || buildQueue == nullptr)
        return;
    auto* entryTemplate = dynamic_cast<ListBoxItem*>(queue->EntryTemplate());
    if (entryTemplate == nullptr)
        return;
    for (const QueueRow& shown : GroupQueueJobs(*buildQueue, kind)) {
        const UIBuildJob* first = nullptr;
        // A group holds at least one job id, so front() is valid. Its first job supplies the name
        // and type for the whole row.
        for (const UIBuildJob* job : buildQueue->getUIJobs())
            if (job->m_id == shown.jobIds.front())
                first = job;
        // Made anew at each fill and handed to the queue; the menu keeps no pointer to it.
        auto* row = new QueueListBoxItem(entryTemplate, QLBIT_Build);
        InitQueueItem(row, first);
        // The row keeps the id of each job it stands for, not just their number.
        for (uint32_t id : shown.jobIds) {
            row->EnableMoveToTop(true);
            row->AddBuildJob(id);
        }
        queue->InsertQueueListBoxItem(row);
    }
}

void FinalBuildMenu::InitQueueItem(QueueListBoxItem* row, const UIBuildJob* job)
{
    const BuildData* data = job != nullptr && job->m_type != nullptr ? job->m_type->buildData : nullptr;
    if (row == nullptr || data == nullptr || GetCurrentBuildShipPtr() == nullptr)
        return;
    row->SetVisible(true);
    row->SetEnabled(true);
    row->m_ship = m_builder;
    row->SetShipNameText(data->m_DisplayedName.c_str());
    // The row was constructed as an ordinary build row; a subsystem's row gets its own type here.
    row->m_itemType = data->m_TypeToBuild == BuildData::BuildSubSystem ? QLBIT_BuildType1 : QLBIT_Build;
    row->m_customData = data->m_thingId;
}

void FinalBuildMenu::UpdateUnitCapsLabel(uint32_t family, NewTextLabel* label)
{
    if (label == nullptr)
        return;
    const NewButton* button = FacilityButton(family);
    // The caps family is stored on the facility button, so without a button there is nothing to
    // show. The text is emptied as well as hidden.
    if (button == nullptr) {
        label->SetText(L"", false);
        label->SetVisible(false);
        return;
    }
    // Put there by OnPostLoad; -1 means the family has no unit caps, and the label is hidden.
    const int32_t capsFamily = button->m_customData3;
    label->SetVisible(capsFamily != -1);
    if (capsFamily == -1)
        return;
    const Player* player = BuildMenuPlayer();
    // Without a player or universe the supply reads 0, and UnitCapsText then uses the colour for a
    // reached cap.
    const uint32_t supply =
        player != nullptr && universe != nullptr ? static_cast<uint32_t>(universe->getUnitCaps().GetPlayerSupply(player, capsFamily)) : 0u;
    const uint32_t used = player != nullptr ? static_cast<uint32_t>(player->getCurrentUnitsUsedByFamily(capsFamily)) : 0u;
    // The format puts the colour value into a colour tag: the text is marked up, so that the tag
    // reaches the font system's tag reader and not the glyphs.
    label->SetText(UnitCapsText(label->Text().color, used, supply).c_str(), true);
}

void FinalBuildMenu::OnShipListMousePressed(InterfaceElement*, int, int, unsigned int)
{
    // A press on the builders' drop-down changes nothing by itself: its selection signal does.
}

void FinalBuildMenu::OnNextShipClicked(InterfaceElement*)
{
    if (ms_buildMenu != nullptr)
        ms_buildMenu->NextShip();
}

void FinalBuildMenu::OnPrevShipClicked(InterfaceElement*)
{
    if (ms_buildMenu != nullptr)
        ms_buildMenu->PreviousShip();
}

// Shares the hot key's path, so the button and the key send the same order.
void FinalBuildMenu::OnPauseShipQueue(InterfaceElement*) { HotKeySendPauseShipOrder(); }

void FinalBuildMenu::OnPauseSubsystemQueue(InterfaceElement*) { HotKeySendPauseSubSystemOrder(); }

void FinalBuildMenu::OnResize(const Size&)
{
    // The queues' place was set in the last window's pixels; scaled from them to the new window it
    // would be a pixel off wherever either window truncated.
    if (m_complete)
        PlaceQueuesAboveList(*this, m_frameQueues, m_listBuild, m_queuesFramePos);
}

void FinalBuildMenu::OnQueueExpand(InterfaceElement*)
{
    FinalBuildMenu* menu = ms_buildMenu;
    if (menu == nullptr)
        return;
    PlaceQueuesAboveList(*menu, menu->m_frameQueues, menu->m_listBuild, menu->m_queuesFramePos);
    // Moving the queues may change the height of the list, and the refill works out the fillers it
    // then needs.
    menu->FillBuildList(static_cast<int>(menu->m_facility));
}

std::wstring FinalBuildMenu::UnitCapsText(const Color_4b& labelColour, uint32_t used, uint32_t supply) const
{
    // A cap counts as reached when used equals supply: 4 of 5 keeps the label's colour, 5 of 5
    // takes the other one.
    const uint32_t colour = PackedColour(used < supply ? labelColour : m_unitCapsReachedTextColor);
    wchar_t text[64] = {};
    FormatCheckedInto(text, 64, m_fstringUnitCaps.c_str(), {colour, used, supply}, GetFileName().c_str(), "fstringUnitCaps");
    return text;
}

std::wstring FinalBuildMenu::HardpointText(uint32_t used, uint32_t total) const
{
    wchar_t text[128] = {};
    FormatCheckedInto(text, 128, m_fstringHardpoints.c_str(), {used, total}, GetFileName().c_str(), "fstringHardpoints");
    return text;
}

// Restricted hardpoints are taken off both numbers: total 6, free 4 and restricted 2 give 4 shown
// and 4 - 2 = 2 used.
void FinalBuildMenu::ModuleCounts(uint32_t total, uint32_t free, int32_t restricted, uint32_t& used, uint32_t& shownTotal)
{
    // Signed 64-bit values keep the subtraction from wrapping: total 1 with 2 restricted gives -1,
    // which is raised to 0.
    const int64_t t = std::max<int64_t>(0, int64_t(total) - restricted);
    const int64_t f = std::max<int64_t>(0, int64_t(free) - restricted);
    shownTotal = static_cast<uint32_t>(t);
    used = static_cast<uint32_t>(std::max<int64_t>(0, t - f));
}

void FinalBuildMenu::UpdateSubsystemHardpoints()
{
    const Ship* builder = GetCurrentBuildShipPtr();
    if (builder == nullptr)
        return;
    const auto show = [&](const char* name, uint32_t used, uint32_t total) {
        if (auto* label = dynamic_cast<NewTextLabel*>(FindNamedElement(name)))
            label->SetText(HardpointText(used, total).c_str(), false);
    };
    // Production and sensors show plain totals; the correction for restricted hardpoints applies
    // to the generic family alone.
    for (const auto& [name, family] : {std::pair<const char*, int32_t>{"lblProductionCount", SSF_Production},
                                       std::pair<const char*, int32_t>{"lblSensorsCount", SSF_Sensors}}) {
        const uint32_t total = builder->getNumberOfFamilyHardpoints(family);
        const uint32_t free = builder->getNumberOfFreeFamilyHardpoints(family);
        // Both numbers are unsigned, so the test keeps a free count above the total from wrapping
        // to a huge value.
        show(name, total >= free ? total - free : 0u, total);
    }
    uint32_t used = 0, total = 0;
    ModuleCounts(builder->getNumberOfFamilyHardpoints(SSF_Generic), builder->getNumberOfFreeFamilyHardpoints(SSF_Generic),
                 builder->getNbRestrictedHardpoints(), used, total);
    show("lblModuleCount", used, total);
}

// ---- the information popup ------------------------------------------------------------------

BuildInfoPopup::BuildInfoPopup(const char* name) : NewUIScreen(name) { ms_screen = this; }

BuildInfoPopup::~BuildInfoPopup()
{
    // As with the menu, a newer popup that has taken the pointer keeps it.
    if (ms_screen == this)
        ms_screen = nullptr;
}

void BuildInfoPopup::OnPostLoad()
{
    m_name = dynamic_cast<NewTextLabel*>(FindNamedElement("lblName"));
    m_description = dynamic_cast<NewTextLabel*>(FindNamedElement("lblDescription"));
    // A missing label is only warned about here; Popup tests both labels and then shows nothing.
    // If both are missing, the warning names lblName.
    if (m_name == nullptr || m_description == nullptr)
        dbWarningfAux(kBuildMenuWarnKey, "%s: the build information screen \"%s\" has no text label \"%s\"; it shows nothing",
                      GetFileName().c_str(), GetName().c_str(), m_name == nullptr ? "lblName" : "lblDescription");
    // The label's text as designed is the format for the name. It has to be saved now, because
    // Popup overwrites it with the first name shown.
    if (m_name != nullptr)
        m_nameFormat = VRK::Game::GetFixedWideFormat(m_name->Text().GetText());
}

// Fills the popup for one type and places it beside the row. Nothing shows unless the menu has a
// builder. The unnamed third number is ignored.
void BuildInfoPopup::Popup(int x, int y, int, uint32_t typeId)
{
    if (FinalBuildMenu::ms_buildMenu == nullptr || ms_screen == nullptr ||
        FinalBuildMenu::ms_buildMenu->GetCurrentBuildShipPtr() == nullptr)
        return;
    const Player* player = BuildMenuPlayer();
    const BuildData* data = player != nullptr ? player->m_BuildManager.GetBuildData(typeId) : nullptr;
    if (data == nullptr) {
        dbWarningfAux(kBuildMenuWarnKey, "BuildInfoPopup could not find build data for type id %d", static_cast<int>(typeId));
        return;
    }
    if (ms_screen->m_name == nullptr || ms_screen->m_description == nullptr || ms_screen->Root() == nullptr)
        return;
    // The name goes through the saved format, while the description is shown as it stands.
    wchar_t name[1024] = {};
    FormatCheckedInto(name, 1024, ms_screen->m_nameFormat.c_str(), {data->m_DisplayedName}, ms_screen->GetFileName().c_str(),
                      "lblName");
    ms_screen->m_name->SetText(name, false);
    ms_screen->m_description->SetText(data->m_Description.c_str(), false);
    ShowPopupBeside(ms_screen, x, y);
}

void BuildInfoPopup::Hide() { HidePopup(ms_screen); }

void ShowPopupBeside(NewUIScreen* popup, int x, int y)
{
    if (popup == nullptr || popup->Root() == nullptr)
        return;
    UILayout& layout = popup->Root()->Layout();
    // Pivot 1 and 0.5 put the middle of the right edge at the point given: a popup 200 wide shown
    // at x 500 spans 300 to 500, to the left of its row.
    layout.pivot[0] = 1.0f;
    layout.pivot[1] = 0.5f;
    layout.position = Vector_2Rel{static_cast<float>(x), static_cast<float>(y), REL_Px, REL_Px};
    popup->Root()->AddLayoutStatus(3);
    if (NewUIScreenManager* screens = NewUIScreenManager::i())
        screens->ActivateScreen(popup, ST_Add);
}

// Takes null, so Hide can be called when no popup screen was ever made.
void HidePopup(NewUIScreen* popup)
{
    if (popup != nullptr)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(popup);
}

}  // namespace UI
