/*
 * Runs the screen that lists a carrier's docked squadrons and sends launch and stay-docked orders
 * for them. Loading the screen finds its elements, connects the buttons and clones a pool of rows
 * that later fills reuse. Events, button clicks and a change of carrier just set m_refill; Update
 * settles which carrier is shown, rebuilds both lists when needed and refreshes the health bars in
 * between. Each row carries a squadron id, a batch token and a strike group pointer, which
 * LaunchSelected turns back into squadrons. m_complete guards the list code against a screen that
 * lacks a required element.
 */
#include "Source/Engine/NewLaunchMenu.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/SelectionPredicates.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScrollBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

// The button handlers are connected without an object, so they reach the menu through this pointer
// and must test it for null.
NewLaunchMenu* NewLaunchMenu::ms_launchMenu = nullptr;

namespace {

constexpr uint32_t kLaunchWarnKey = 0x4C4D4E55u;
// The resource command's kind: a harvester busy unloading keeps its place but gets no row.
constexpr int32_t kResourceCommand = 5;

// The player index that orders are sent under, 0 while no game has started. The carriers are
// instead tested against the universe's current player, see LaunchPlayer.
uint32_t LaunchLocalPlayer()
{
    return GameSettings::Started() ? static_cast<uint32_t>(GameSettings::Instance()->GetLocalPlayerIndex()) : 0u;
}

Player* LaunchPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

bool GroupingByStrikeGroup() { return !MainUI::isCreated() || MainUI::i()->impl().m_switches.groupSelectionByStrikegroup; }

// A squadron is charged once, by the type of its lead ship, whatever its number of ships. Without
// a lead or a type it counts as one slot.
float HoldSlotsOf(const Squadron* squadron)
{
    const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    return type != nullptr ? type->holdSlots : 1.0f;
}

// The sum is made in signed 64 bits so that a negative total becomes 0 instead of wrapping to a
// huge unsigned count. Three squadrons and two batch holds give 5.
uint32_t StrikeGroupSize(const StrikeGroup* group)
{
    if (group == nullptr)
        return 0;
    return static_cast<uint32_t>(std::max<int64_t>(0, int64_t(group->getSquadrons().size()) + group->getBatchHolds()));
}

void SetIcon(InterfaceElement* element, const std::shared_ptr<Graphic>& icon)
{
    if (element != nullptr)
        element->m_backgroundGraphic = icon;
}

}  // namespace

// The one test of whether a ship may be the menu's carrier; a null ship fails it. Ownership is
// checked just when there is a current player. Whether something is docked is not asked, so a
// carrier with an empty hold still passes. Callers rely on a true result to use getShipHold
// without a null test.
bool CanShipLaunch(const Ship* ship)
{
    if (ship == nullptr || ship->isDead() || ship->getShipHold() == nullptr || ship->getCurrentHealth() <= 0.0f)
        return false;
    const Player* player = LaunchPlayer();
    if (player != nullptr && ship->getPlayerOwner() != player)
        return false;
    return ship->getShipHold()->canHoldShipsInside();
}

NewLaunchMenu::NewLaunchMenu(const char* name) : NewUIScreen(name) { ms_launchMenu = this; }

// Undoes the two registrations made in OnPostLoad, so that neither the event system nor the
// selector keeps a pointer to a deleted menu. The static pointer is cleared only if it still names
// this menu, since a newer one may have taken it over.
NewLaunchMenu::~NewLaunchMenu()
{
    if (GameEventSys* events = GameEventSys::Instance())
        if (events->IsClientRegistered(this))
            events->UnregisterClient(this);
    if (MainUI::isCreated())
        MainUI::i()->selector().removeObserverFromSelected(this);
    if (ms_launchMenu == this)
        ms_launchMenu = nullptr;
}

void NewLaunchMenu::OnLoad(LuaConfig& config)
{
    m_fstringDockedCount = LocalisedMenuFormat(config, "fstringDockedCount", m_fstringDockedCount);
    config.GetInt("drawToShipLineStubLength", m_drawToShipLineStubLength);
    if (!config.GetString("drawToShipLineAnchor", m_drawToShipLineAnchor))
        m_drawToShipLineAnchor.clear();
    // The configured channels run from 0 to 255 and are stored from 0 to 1, so 51 becomes 0.2.
    // Unless all four are read, the previous colour stays.
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (config.GetFloatArray("drawToShipLineColor", colour, 4) == 4)
        for (int i = 0; i < 4; ++i)
            m_drawToShipLineColor[i] = colour[i] / 255.0f;
    LoadColor(config, "shipHealthColor", m_shipHealthColor);
}

void NewLaunchMenu::OnPostLoad()
{
    m_launchShipList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("launchShipList"));
    m_launchShipItem = FindNamedElement("launchShipItem");
    m_dockedShipList = dynamic_cast<NewListBox*>(FindNamedElement("dockedShipList"));
    m_dockedShipItem = FindNamedElement("dockedShipItem");
    m_launchShipHealth = dynamic_cast<ProgressBar*>(FindNamedElement("launchShipHealth"));
    m_stayDockedButton = FindNamedElement("stayDockedButton");
    m_autoLaunchButton = FindNamedElement("autoLaunchButton");
    m_dockedCountLabel = FindNamedElement("dockedCountLabel");
    // A failed cast leaves null just as a missing element does, so this table catches both.
    // launchShipHealth is left out because the menu works without it, and its uses test for null.
    const std::pair<const char*, const void*> needed[] = {
        {"launchShipList", m_launchShipList},   {"launchShipItem", m_launchShipItem},     {"dockedShipList", m_dockedShipList},
        {"dockedShipItem", m_dockedShipItem},   {"stayDockedButton", m_stayDockedButton}, {"autoLaunchButton", m_autoLaunchButton},
        {"dockedCountLabel", m_dockedCountLabel},
    };
    m_complete = true;
    for (const auto& [name, element] : needed) {
        if (element == nullptr) {
            dbWarningfAux(kLaunchWarnKey, "%s: the launch screen \"%s\" has no element \"%s\" of its kind; the menu shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            m_complete = false;
        }
    }
    // The two items are templates for cloning. They stay hidden themselves, and the clones are
    // made visible when they are filled.
    if (m_dockedShipItem != nullptr)
        m_dockedShipItem->SetVisible(false);
    if (m_launchShipItem != nullptr)
        m_launchShipItem->SetVisible(false);
    if (m_launchShipList != nullptr && m_launchShipList->ListBox() != nullptr)
        m_launchShipList->ListBox()->m_itemSelectedSignal.Connect(&OnChooseLaunchShip);
    const bool playback = Recorder::i() != nullptr && Recorder::i()->getMode() == Recorder::Mode_Playback;
    // Both radio buttons share one handler, because a click on either toggles the same mode.
    const std::pair<const char*, void (*)(InterfaceElement*)> buttons[] = {
        {"stayDockedButton", &OnStayDockedButton}, {"autoLaunchButton", &OnStayDockedButton},
        {"launchAllButton", &OnLaunchAllButton},   {"launchButton", &OnLaunchButton},
    };
    for (const auto& [name, handler] : buttons) {
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(name))) {
            button->m_clickSignal.Connect(handler);
            // A recorded game plays its own launches.
            if (playback)
                button->SetEnabled(false);
        }
    }
    if (auto* next = dynamic_cast<NewButton*>(FindNamedElement("btnNext")))
        next->m_clickSignal.Connect(&OnNextShipClicked);
    if (auto* previous = dynamic_cast<NewButton*>(FindNamedElement("btnPrev")))
        previous->m_clickSignal.Connect(&OnPrevShipClicked);
    // The click looks the menu up through the static pointer instead of capturing this, so a click
    // that comes after the menu is gone does nothing.
    if (InterfaceElement* picture = FindNamedElement("frameShipGraphic"))
        picture->MouseSignalOf(MS_Clicked).Connect([](InterfaceElement*, int, int, unsigned int) {
            if (ms_launchMenu != nullptr)
                ms_launchMenu->FocusOnCurrentShip(true, false);
        });
    KeepCameraStillWhileScrolling(m_dockedShipList);
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
    if (MainUI::isCreated())
        MainUI::i()->selector().addObserverToSelected(this);
    // The allocation uses the docked list and its template without testing them, so it must wait
    // for the completeness check.
    if (m_complete)
        AllocateDockedShipUIElements(100);
}

// Builds the row pool once; FillDockedShipList then shows and hides rows instead of creating them.
// Counting starts at 1, so a count of 100 adds 99 clones to whatever the list already holds. The
// new rows stay hidden, disabled and unselectable until a fill gives them a squadron.
void NewLaunchMenu::AllocateDockedShipUIElements(int count)
{
    for (int i = 1; i < count; ++i) {
        auto* row = dynamic_cast<ListBoxItem*>(m_dockedShipItem->clone());
        if (row == nullptr)
            return;
        row->SetVisible(false);
        row->SetEnabled(false);
        row->SetIgnored(true);
        row->m_selectable = false;
        m_dockedShipList->InsertListBoxItem(row, false);
    }
    if (m_dockedShipList->ScrollBar() != nullptr)
        reinterpret_cast<InterfaceElement*>(m_dockedShipList->ScrollBar())->SetEnabled(false);
}

std::wstring NewLaunchMenu::CountText(uint32_t count, uint32_t total) const
{
    wchar_t text[256] = {};
    FormatCheckedInto(text, 256, m_fstringDockedCount.c_str(), {count, total}, GetFileName().c_str(), "fstringDockedCount");
    return text;
}

// Folds the docked squadrons into rows, in docking order: one row for a batch or strike group, or
// one for a lone squadron. The squadron that opens a row lends it its id, and later members only
// update its count. slots receives the space taken by each squadron that has a lead ship,
// including those that get no row.
std::vector<NewLaunchMenu::DockedRow> NewLaunchMenu::DockedRows(const std::vector<Squadron*>& docking, bool grouping,
                                                                size_t maxRows, float& slots)
{
    std::vector<DockedRow> rows;
    slots = 0.0f;
    for (Squadron* squadron : docking) {
        const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        if (lead == nullptr)
            continue;
        // Added before the tests below, so an unloading harvester and squadrons beyond maxRows
        // still count as using the hold.
        slots += HoldSlotsOf(squadron);
        const Command* command = squadron->getActiveCommand();
        if (command != nullptr && static_cast<int32_t>(command->getCommandType()) == kResourceCommand)
            continue;
        const int32_t token = squadron->m_batchToken;
        const ShipBatch* batch = squadron->m_batch;
        StrikeGroup* group = squadron->m_strikeGroup;
        auto batchRow = std::find_if(rows.begin(), rows.end(),
                                     [&](const DockedRow& row) { return token != -1 && row.batchToken == token; });
        // A row stores its group only when grouping is on, so with grouping off this search finds
        // nothing and strike groups do not merge rows.
        auto groupRow = std::find_if(rows.begin(), rows.end(),
                                     [&](const DockedRow& row) { return group != nullptr && row.group == group; });
        // True when the strike group's size differs from the batch's expected size, so the two do
        // not describe the same set. With grouping on, such a squadron is counted by its strike
        // group and not by its batch.
        const bool partial = group != nullptr && batch != nullptr && group->getSquadrons().size() != batch->m_expectedSize;
        if (batchRow != rows.end() && batch != nullptr && (!grouping || !partial)) {
            // The members are counted afresh instead of adding one, so repeating this for each
            // further member gives the same answer. With 3 of a batch of 5 docked, the row opens
            // as 1 of 5, the second squadron makes it 3 of 5 and the third leaves it so.
            batchRow->count = static_cast<uint32_t>(std::count_if(
                docking.begin(), docking.end(), [&](const Squadron* s) { return s != nullptr && s->m_batchToken == token; }));
            batchRow->total = batch->m_expectedSize;
            batchRow->countShown = true;
        } else if (groupRow != rows.end() && group != nullptr) {
            groupRow->count = static_cast<uint32_t>(std::count_if(
                docking.begin(), docking.end(), [&](const Squadron* s) { return s != nullptr && s->m_strikeGroup == group; }));
            groupRow->total = StrikeGroupSize(group);
            groupRow->countShown = true;
        } else if (batchRow == rows.end() && groupRow == rows.end() && rows.size() < maxRows) {
            // A new row needs both searches to have failed and a free place. Once maxRows is
            // reached, existing rows still get their counts updated by the branches above.
            DockedRow row;
            row.squadronId = squadron->m_id;
            // Squadrons mark the lack of a batch with -1, rows with 0. LaunchSelected tests for
            // the 0, and since it differs from -1 a row without a batch does not match squadrons
            // without one.
            row.batchToken = token != -1 ? token : 0;
            row.group = grouping && group != nullptr ? group : nullptr;
            row.formationIcon = grouping && group != nullptr && (batch == nullptr || partial);
            // A partial group opens as 1 of the group's size, a batch as 1 of its expected size. A
            // strike group without a batch shows no count until a second member reaches the group
            // branch above.
            if (grouping && partial) {
                row.countShown = true;
                row.count = 1;
                row.total = StrikeGroupSize(group);
            } else if (batch != nullptr) {
                row.countShown = true;
                row.count = 1;
                row.total = batch->m_expectedSize;
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// The carrier is stored first because SetPointerInfo reads it. The pointer line is updated even
// when the id leads to no ship, while the list, picture and health bar need a live ship and a
// complete screen. The same id again returns at once, without a refill.
void NewLaunchMenu::SetLaunchShip(const EntID& id)
{
    if (id == m_carrier)
        return;
    m_carrier = id;
    SetPointerInfo();
    const Ship* ship = GetLaunchShip();
    if (ship == nullptr || !m_complete)
        return;
    m_launchShipList->SelectItemWithCustomData(id.getID());
    if (InterfaceElement* frame = FindNamedElement("frameShipGraphic"))
        if (ShipIcons::i() != nullptr)
            SetIcon(frame, ShipIcons::i()->GetShipIcon(ship->getShipTypeId()));
    if (m_launchShipHealth != nullptr) {
        m_launchShipHealth->m_min = 0;
        m_launchShipHealth->m_max = static_cast<int32_t>(ship->getMaxHealth());
        m_launchShipHealth->SetProgress(static_cast<int>(ship->getCurrentHealth()));
    }
    m_refill = true;
}

// Appends an item for each ship that passes CanShipLaunch and leaves existing items alone, so
// FillLaunchShipList can call it once for awake and once for sleeping ships. The item's
// m_customData holds the entity id, by which the list is later searched for the carrier.
void AddShipsToLaunchShipList(NewDropDownListBox* list, const InterfaceElement* itemTemplate, const Selection& ships)
{
    if (list == nullptr || itemTemplate == nullptr)
        return;
    for (uint32_t i = 0; i < ships.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        if (ship == nullptr || !CanShipLaunch(ship))
            continue;
        auto* item = dynamic_cast<ListBoxItem*>(itemTemplate->clone());
        if (item == nullptr)
            continue;
        const ShipStatic* type = ship->getShipStatic();
        item->SetName("launchShipItem");
        item->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
        item->SetVisible(true);
        item->SetEnabled(true);
        item->m_customData = ship->getEntID().getID();
        list->InsertListBoxItem(item, false);
    }
}

void NewLaunchMenu::FillLaunchShipList()
{
    if (!m_complete)
        return;
    m_launchShipList->EmptyListBox();
    if (const Player* player = LaunchPlayer()) {
        AddShipsToLaunchShipList(m_launchShipList, m_launchShipItem, player->getAwakeShips());
        AddShipsToLaunchShipList(m_launchShipList, m_launchShipItem, player->getSleepingShips());
    }
    // Rebuilding the list lost its selection. The carrier is selected again if it is still listed,
    // otherwise the first item.
    NewListBox* box = m_launchShipList->ListBox();
    if (box != nullptr && box->GetListBoxItemWithCustomData(m_carrier.getID()) != nullptr)
        m_launchShipList->SelectItemWithCustomData(m_carrier.getID());
    else if (box != nullptr && box->GetItemCount() > 0)
        m_launchShipList->SelectItem(0);
}

void NewLaunchMenu::FillDockedShipList()
{
    if (!m_complete)
        return;
    // The rows are about to be reused, so the player's choice is saved by squadron id rather than
    // by row, and put back after the layout. A merged row is known by the squadron that opened it.
    std::vector<uint64_t> chosen;
    for (ListBoxItem* row : m_dockedShipList->Items())
        if (row->IsSelected())
            chosen.push_back(row->m_customData);
    // The map points at bars inside the reused rows. It is emptied with them, or Update would
    // write one squadron's health into a row that now shows another.
    m_healthBars.clear();
    Ship* carrier = GetLaunchShip();
    if (carrier == nullptr || !CanShipLaunch(carrier))
        return;
    const std::vector<ListBoxItem*>& items = m_dockedShipList->Items();
    for (ListBoxItem* row : items) {
        row->SetVisible(false);
        row->m_customData = 0;
        row->m_customData2 = 0;
        row->m_customData3 = 0;
        // -1 stands for no strike group. Null would not do: LaunchSelected compares this with each
        // squadron's m_strikeGroup, and null would match every squadron that has no group.
        row->m_userData = reinterpret_cast<void*>(-1);
        row->SetSelected(false);
    }
    const ShipHold* hold = carrier->getShipHold();
    float slots = 0.0f;
    // Passing the number of pooled items as the row limit keeps items[i] below within range.
    const std::vector<DockedRow> rows = DockedRows(hold->getUIOrder(), GroupingByStrikeGroup(), items.size(), slots);
    for (size_t i = 0; i < rows.size(); ++i) {
        const DockedRow& data = rows[i];
        ListBoxItem* row = items[i];
        Squadron* squadron = universe != nullptr ? universe->findSquadron(data.squadronId) : nullptr;
        const Ship* lead = squadron != nullptr ? squadron->getLeadShip() : nullptr;
        row->SetVisible(true);
        row->SetEnabled(true);
        row->SetIgnored(false);
        row->m_selectable = true;
        row->m_customData = data.squadronId;
        row->m_customData3 = data.batchToken;
        row->m_userData = data.group != nullptr ? static_cast<void*>(data.group) : reinterpret_cast<void*>(-1);
        if (data.formationIcon) {
            // A strike group docked apart from its batch shows its formation's picture.
            SGFormation* formation = data.group != nullptr ? data.group->getFormation() : nullptr;
            SetIcon(row->FindNamedElement("shipIcon"),
                    formation != nullptr ? std::static_pointer_cast<Graphic>(formation->m_icon) : std::shared_ptr<Graphic>());
        } else if (ShipIcons::i() != nullptr && lead != nullptr) {
            SetIcon(row->FindNamedElement("shipIcon"), ShipIcons::i()->GetShipIcon(lead->getShipTypeId()));
        }
        if (lead != nullptr && lead->getShipStatic() != nullptr)
            row->SetHelpTip(lead->getShipStatic()->displayedName.c_str());
        // The bar is filed under the squadron that opened the row, so a merged row shows the
        // health of that squadron and not of the whole batch or group.
        if (auto* health = dynamic_cast<ProgressBar*>(row->FindNamedElement("shipHealth")); health != nullptr && squadron != nullptr) {
            m_healthBars[data.squadronId] = health;
            health->SetVisible(true);
            health->m_progressColor = m_shipHealthColor;
            health->m_min = 0;
            health->m_max = static_cast<int32_t>(squadron->getTotalMaxHealth(true));
            health->SetProgress(static_cast<int>(squadron->getTotalHealth(true)));
        }
        if (auto* count = dynamic_cast<NewTextLabel*>(row->FindNamedElement("shipCount"))) {
            count->SetVisible(data.countShown);
            if (data.countShown)
                count->SetText(CountText(data.count, data.total).c_str(), false);
        }
    }
    // Rows shown or hidden keep their old places until the list is laid out again: without this
    // every row shown since the last layout sits on the first one.
    m_dockedShipList->RunListBoxLayout();
    for (ListBoxItem* row : items)
        if (row->GetVisible() && std::find(chosen.begin(), chosen.end(), row->m_customData) != chosen.end())
            row->SetSelected(true);
    // Reads the hold's interface copy of the mode, which ToggleStayDocked flips at once, so a
    // refill before the order runs does not turn the buttons back.
    if (auto* stay = dynamic_cast<RadioButton*>(m_stayDockedButton); stay != nullptr && hold->m_uiStayDocked)
        stay->SetSelected(true);
    else if (auto* launch = dynamic_cast<RadioButton*>(m_autoLaunchButton))
        launch->SetSelected(true);
    if (auto* label = dynamic_cast<NewTextLabel*>(m_dockedCountLabel)) {
        const ShipHoldStatic* holdData = hold->getShipHoldStatic();
        const uint32_t capacity = holdData != nullptr ? static_cast<uint32_t>(holdData->m_parkingCapacity) : 0u;
        // Part slots are rounded up after summing, not per squadron: three squadrons of half a
        // slot take 1.5 and show as 2.
        label->SetText(CountText(static_cast<uint32_t>(std::ceil(slots)), capacity).c_str(), false);
    }
}

// Sends the hold's whole squadron list, not the rows, so squadrons that have no row, such as
// unloading harvesters, are ordered out too.
void NewLaunchMenu::LaunchAll()
{
    Ship* carrier = GetLaunchShip();
    if (!CanShipLaunch(carrier) || carrier->getShipHold()->m_squadsInHold.empty())
        return;
    sendLaunchOrder(carrier->getShipHold()->m_squadsInHold, carrier->getEntID(), LaunchLocalPlayer(), false, false);
    m_refill = true;
}

// Turns the selected rows back into squadrons and sends them in a single order. Nothing is sent
// when no selected row leads to a squadron.
void NewLaunchMenu::LaunchSelected()
{
    Ship* carrier = GetLaunchShip();
    if (carrier == nullptr || carrier->getShipHold() == nullptr || !m_complete)
        return;
    SquadronList launch(SquadronList::SL_Transient);
    const std::vector<Squadron*>& docking = carrier->getShipHold()->getUIOrder();
    for (ListBoxItem* row : m_dockedShipList->Items()) {
        if (!row->IsSelected())
            continue;
        // Neither a batch nor a group: the row stands for one squadron, found again by id because
        // it may have gone since the list was filled.
        if (row->m_customData3 == 0 && row->m_userData == reinterpret_cast<void*>(-1)) {
            if (Squadron* squadron = universe != nullptr ? universe->findSquadron(static_cast<uint32_t>(row->m_customData)) : nullptr)
                launch.push_back_no_find(squadron);
        } else {
            // A merged row launches every docked squadron that shares its strike group or its
            // batch token. For a row with token 7 and no group, the pointer test fails for all and
            // the token picks the members.
            for (Squadron* squadron : docking)
                if (squadron != nullptr && (static_cast<void*>(squadron->m_strikeGroup) == row->m_userData ||
                                            squadron->m_batchToken == row->m_customData3))
                    launch.push_back_no_find(squadron);
        }
        // The row is emptied at once, before the order is carried out, so a second click cannot
        // send the same squadrons again from it. The refill requested below rebuilds the list.
        row->SetVisible(false);
        row->m_customData = 0;
        row->m_customData3 = 0;
        row->m_userData = reinterpret_cast<void*>(-1);
        row->SetSelected(false);
    }
    if (launch.empty())
        return;
    sendLaunchOrder(launch, carrier->getEntID(), LaunchLocalPlayer(), false, false);
    m_refill = true;
}

void NewLaunchMenu::ToggleStayDocked()
{
    Ship* carrier = GetLaunchShip();
    if (carrier == nullptr || carrier->getShipHold() == nullptr)
        return;
    sendToggleAutoLaunchOrder(carrier->getEntID(), LaunchLocalPlayer());
    // The menu shows the new mode at once; the hold's mode changes when the order is carried out.
    carrier->getShipHold()->m_uiStayDocked = !carrier->getShipHold()->m_uiStayDocked;
    m_refill = true;
}

void NewLaunchMenu::OnStayDockedButton(InterfaceElement* element)
{
    // The radio button has released itself by its own click: either button toggles the mode.
    auto* radio = dynamic_cast<RadioButton*>(element);
    if (ms_launchMenu != nullptr && radio != nullptr && !radio->IsPressed())
        ms_launchMenu->ToggleStayDocked();
}

// Only marks the lists as stale. Several events between two updates therefore cost one rebuild,
// done in Update.
void NewLaunchMenu::OnEvent(const GameEventSys::Event& event)
{
    static const int32_t kinds[] = {2, 8, 9, 10, 11, 13, 27, 28};
    if (event.m_player == LaunchPlayer() && std::find(std::begin(kinds), std::end(kinds), event.m_kind) != std::end(kinds))
        m_refill = true;
}

// The taskbar button follows both opening and closing, and closing also hides the pointer. The
// rest is for opening alone.
void NewLaunchMenu::OnActivate(bool active)
{
    if (NewTaskbar::ms_taskbar != nullptr)
        NewTaskbar::ms_taskbar->SetMenuButtonPressed(NewTaskbar::TB_Launch, active);
    if (!active && FinalBuildMenu::s_setPointerVisible != nullptr)
        FinalBuildMenu::s_setPointerVisible(false);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (!active || screens == nullptr)
        return;
    NewUIScreen* build = screens->FindScreen("NewBuildMenu", false);
    // Must be read before the build menu is deactivated below. When true, it also stops Update
    // from replacing the builder with the selected ship.
    m_carrierChosen = build != nullptr && build->IsActive();
    // Opened over the build menu, the launch menu takes its builder.
    if (m_carrierChosen && FinalBuildMenu::ms_buildMenu != nullptr)
        SetLaunchShip(FinalBuildMenu::ms_buildMenu->GetBuilder());
    screens->DeactivateScreen("NewBuildMenu");
    screens->DeactivateScreen("NewResearchMenu");
    m_refill = true;
}

void NewLaunchMenu::SetPointerInfo()
{
    PointLineAt(m_drawToShipLineStubLength, m_drawToShipLineColor, m_drawToShipLineAnchor, m_carrier);
}

void NewLaunchMenu::Update(unsigned int ms)
{
    NewUIScreen::Update(ms);
    if (!m_complete)
        return;
    // A carrier that died, changed owner or lost its hold is dropped here, so the code below
    // either finds another or closes the screen.
    if (!CanShipLaunch(GetLaunchShip()))
        m_carrier = EntID();
    // Runs until a carrier has been chosen once. After that, a change of selection no longer moves
    // the menu to another ship here.
    if (!m_carrierChosen && MainUI::isCreated()) {
        Ship* only = OnlySelectedShip(MainUI::i()->selector().getSelected());
        if (only != nullptr && CanShipLaunch(only)) {
            SetLaunchShip(only->getEntID());
            m_carrierChosen = true;
        }
    }
    if (GetLaunchShip() == nullptr) {
        const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(LaunchLocalPlayer())) : nullptr;
        const Player* current = LaunchPlayer();
        Ship* found = nullptr;
        // With nothing chosen, takes the first fitting ship among the local player's awake ships,
        // then among the current player's sleeping ones. A null list is skipped.
        for (const Selection* ships : {local != nullptr ? &local->getAwakeShips() : nullptr,
                                       current != nullptr ? &current->getSleepingShips() : nullptr}) {
            for (uint32_t i = 0; ships != nullptr && found == nullptr && i < ships->count(); ++i) {
                auto* ship = dynamic_cast<Ship*>((*ships)[i]);
                if (ship != nullptr && CanShipLaunch(ship))
                    found = ship;
            }
        }
        if (found == nullptr) {
            if (NewUIScreenManager* screens = NewUIScreenManager::i())
                screens->DeactivateScreen(this);
            return;
        }
        SetLaunchShip(found->getEntID());
    }
    // Not null here, and it has a hold: it passed CanShipLaunch either above or in the search.
    Ship* carrier = GetLaunchShip();
    // The hold is asked first, so the call is made on every update that gets here, even when
    // m_refill alone would force the rebuild.
    if (carrier->getShipHold()->UIChangedSinceLastView() || m_refill) {
        FillLaunchShipList();
        FillDockedShipList();
        m_refill = false;
    }
    if (m_launchShipList->ListBox() != nullptr && m_launchShipList->ListBox()->GetItemCount() == 0)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    // Keeps the bars current without rebuilding the rows. Squadrons merged into another's row, or
    // without a row, have no entry in the map and are passed over.
    for (Squadron* squadron : carrier->getShipHold()->m_squadsInHold) {
        const auto bar = m_healthBars.find(squadron->m_id);
        if (bar == m_healthBars.end())
            continue;
        bar->second->m_min = 0;
        bar->second->m_max = static_cast<int32_t>(squadron->getTotalMaxHealth(false));
        bar->second->SetProgress(static_cast<int>(squadron->getTotalHealth(false)));
    }
}

}  // namespace UI
