// The legacy launch menu: loading, the elements found and connected after loading, the per-frame
// choice of the launch ship with the refill of both lists and the health bars, the docked list with
// its fillers and count, the drop-down of launch ships, the launch and stay-docked orders, the
// events that mark the lists and the pointer line.
#include "Source/Engine/NewLaunchMenu.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/Selector.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipHoldStatic.h"
#include "Source/Engine/ShipIcons.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScrollBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

// The button and icon handlers are plain functions without an object, so they reach the menu
// through this pointer. The constructor sets it and the destructor clears it.
NewLaunchMenu* NewLaunchMenu::ms_launchMenu = nullptr;

namespace {

constexpr uint32_t kLaunchWarnKey = 0x4C4D4E4Cu;

// The index sent with the orders. Before the settings are started, or with a negative index, it is
// 0, so the cast to unsigned cannot turn -1 into 4294967295.
uint32_t LaunchLocalPlayer()
{
    const int32_t local = GameSettings::Started() ? GameSettings::Instance()->GetLocalPlayerIndex() : 0;
    return static_cast<uint32_t>(local < 0 ? 0 : local);
}

Player* LaunchCurrentPlayer() { return universe != nullptr ? universe->getCurrentPlayer() : nullptr; }

// Every setting other than ShipHoldLaunch counts as staying docked, while a missing hold counts as
// launching.
bool HoldStaysDocked(const ShipHold* hold) { return hold != nullptr && hold->getAutoLaunch() != ShipHoldLaunch; }

// The first ship of the selection that can launch, or null.
Ship* FirstLaunchShip(const Selection* ships)
{
    for (uint32_t i = 0; ships != nullptr && i < ships->count(); ++i)
        if (auto* ship = dynamic_cast<Ship*>((*ships)[i]); ship != nullptr && CanShipLaunch(ship))
            return ship;
    return nullptr;
}

// The docked squadron's first ship, or null for a squadron without ships.
const Ship* FirstDockedShip(const Squadron* squadron)
{
    if (squadron == nullptr)
        return nullptr;
    const std::vector<Ship*> ships = squadron->getShips();
    return ships.empty() ? nullptr : ships.front();
}

// A collector unloading its resources inside stays out of the list.
bool DockedAndUnloading(const Ship* first)
{
    // The test looks at the squadron's active command alone; a docked squadron with no active
    // command stays in the list.
    const Squadron* squadron = first != nullptr ? first->getSquadron() : nullptr;
    const Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    return command != nullptr && command->getCommandType() == LCOMMAND_Resource;
}

}  // namespace

// The rule the whole menu rests on: the drop-down, the docked list, LaunchAll and Update all ask
// it. A ship qualifies while it is alive with health left, belongs to the current player and has a
// hold with parking capacity above 0. A null ship is allowed and gives false, so callers can pass
// a lookup's result directly.
bool CanShipLaunch(const Ship* ship)
{
    if (ship == nullptr || ship->isDead() || ship->getShipHold() == nullptr)
        return false;
    if (ship->getPlayerOwner() != LaunchCurrentPlayer())
        return false;
    const ShipHoldStatic* hold = ship->getShipHold()->getShipHoldStatic();
    return hold != nullptr && hold->m_parkingCapacity > 0 && ship->getCurrentHealth() > 0.0f;
}

// Appends to the drop-down and never clears it, so FillLaunchShipList can call it once for awake
// and once for sleeping ships.
void AddShipsToLaunchShipList(NewDropDownListBox* dropDown, const TextListBoxItem* itemTemplate, const Selection& ships)
{
    if (dropDown == nullptr || itemTemplate == nullptr)
        return;
    for (uint32_t i = 0; i < ships.count(); ++i) {
        Ent* ent = ships[i];
        // The type test is what makes the static cast below valid; a selection can hold entities
        // that are not ships.
        if (ent == nullptr || ent->getEntType() != EntType::Ship)
            continue;
        auto* ship = static_cast<Ship*>(ent);
        if (!CanShipLaunch(ship))
            continue;
        auto* item = dynamic_cast<TextListBoxItem*>(itemTemplate->clone());
        if (item == nullptr)
            continue;
        const ShipStatic* type = ship->getShipStatic();
        item->SetName("launchShipItem");
        item->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
        if (type != nullptr)
            item->SetName(type->name.c_str());
        item->SetEnabled(true);
        item->SetVisible(true);
        // The entity ID ties the row to its ship: SetLaunchShip and FillLaunchShipList select the
        // row by this value.
        item->m_customData = ship->getEntID().getID();
        dropDown->InsertListBoxItem(item, false);
    }
}

// ---- making and loading -------------------------------------------------------------------------

NewLaunchMenu::NewLaunchMenu(const char* name) : NewUIScreen(name) { ms_launchMenu = this; }

NewLaunchMenu::~NewLaunchMenu()
{
    // The menu registered itself with the event system and the selection in OnPostLoad; both must
    // let go of it here, or they would call a destroyed object.
    if (GameEventSys* events = GameEventSys::Instance())
        events->UnregisterClient(this);
    StopObserving();
    // The docked items are the list's: they go with it. The launch ship's items too.
    if (ms_launchMenu == this)
        ms_launchMenu = nullptr;
}

void NewLaunchMenu::StopObserving()
{
    // Only the selection registered with, while the main interface still holds it.
    if (m_observedSelection != nullptr && MainUI::isCreated() && &MainUI::i()->selector().getSelected() == m_observedSelection)
        MainUI::i()->selector().removeObserverFromSelected(this);
    // Cleared even when nothing could be removed, so a second call does nothing.
    m_observedSelection = nullptr;
}

void NewLaunchMenu::OnLoad(LuaConfig& config)
{
    if (config.DoesExist("fstringDockedCount"))
        m_fstringDockedCount = LocalisedMenuFormat(config, "fstringDockedCount", L"");
    config.GetInt("drawToShipLineWidth", m_drawToShipLineWidth);
    config.GetInt("drawToShipLineStubLength", m_drawToShipLineStubLength);
    config.GetString("drawToShipLineElement", m_pointerAnchorName);
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The colour is taken only when all four numbers are there; otherwise the old one stays. The
    // file gives them from 0 to 255 and the line takes 0 to 1, so 51 becomes 0.2.
    if (config.GetFloatArray("drawToShipLineColor", colour, 4) == 4)
        m_drawToShipLineColor = vector4(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
    LoadColor(config, "shipHealthColor", m_shipHealthColor);
}

void NewLaunchMenu::OnPostLoad()
{
    m_launchShipList = dynamic_cast<NewDropDownListBox*>(FindNamedElement("launchShipList"));
    if (m_launchShipList != nullptr && m_launchShipList->ListBox() != nullptr)
        m_launchShipList->ListBox()->m_itemSelectedSignal.Connect(&OnChooseLaunchShip);
    m_launchShipItem = dynamic_cast<TextListBoxItem*>(FindNamedElement("launchShipItem"));
    m_dockedShipList = dynamic_cast<NewListBox*>(FindNamedElement("dockedShipList"));
    m_dockedShipItem = FindNamedElement("dockedShipItem");
    m_launchShipHealth = dynamic_cast<ProgressBar*>(FindNamedElement("launchShipHealth"));
    // OnLoad read only the name of the anchor; the element itself is looked up here. Without one,
    // SetPointerInfo does nothing.
    m_pointerAnchor = m_pointerAnchorName.empty() ? nullptr : FindNamedElement(m_pointerAnchorName.c_str());
    // The docked item is tested as a ListBoxItem because FillDockedShipList casts its clones to
    // that type. A template of another kind counts as missing.
    const std::pair<const char*, const void*> needed[] = {
        {"launchShipList", m_launchShipList},
        {"launchShipItem", m_launchShipItem},
        {"dockedShipList", m_dockedShipList},
        {"dockedShipItem", dynamic_cast<ListBoxItem*>(m_dockedShipItem)},
    };
    bool complete = true;
    for (const auto& [name, element] : needed)
        if (element == nullptr) {
            dbWarningfAux(kLaunchWarnKey, "%s: the launch menu \"%s\" has no element \"%s\" of its kind; it shows nothing",
                          GetFileName().c_str(), GetName().c_str(), name);
            complete = false;
        }
    if (!complete) {
        // Without its lists the menu fills nothing and sends nothing.
        m_launchShipList = nullptr;
        // Clearing the pointers also protects the fills, which use the item templates without
        // testing them. Update closes the screen when it finds no launch ship list.
        m_dockedShipList = nullptr;
    } else {
        m_dockedShipList->m_multiSelect = true;
    }
    const bool playback = Recorder::i() != nullptr && Recorder::i()->getMode() == Recorder::Mode_Playback;
    // Both radio buttons share one handler, which tells them apart by comparing the clicked
    // element with "stayDockedButton".
    const std::pair<const char*, void (*)(InterfaceElement*)> buttons[] = {
        {"stayDockedButton", &OnStayDockedButton},
        {"autoLaunchButton", &OnStayDockedButton},
        {"launchAllButton", &OnLaunchAllButton},
        {"launchButton", &OnLaunchButton},
    };
    for (const auto& [name, handler] : buttons)
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(name))) {
            button->m_buttonClickedCallbacks.push_back(handler);
            // A recorded game plays its own launches.
            if (playback)
                button->SetEnabled(false);
        }
    m_dockedCountLabel = FindNamedElement("dockedCountLabel");
    m_shipGraphicFrame = FindNamedElement("frameShipGraphic");
    if (m_shipGraphicFrame != nullptr)
        m_shipGraphicFrame->m_mouseClickedCallbacks.push_back(&OnBuildShipIconClicked);
    KeepCameraStillWhileScrolling(m_dockedShipList);
    if (auto* next = dynamic_cast<NewButton*>(FindNamedElement("btnNext")))
        next->m_buttonClickedCallbacks.push_back(&OnNextShipClicked);
    if (auto* previous = dynamic_cast<NewButton*>(FindNamedElement("btnPrev")))
        previous->m_buttonClickedCallbacks.push_back(&OnPrevShipClicked);
    if (GameEventSys* events = GameEventSys::Instance())
        events->RegisterClient(this);
    if (MainUI::isCreated()) {
        MainUI::i()->selector().addObserverToSelected(this);
        // The address is kept so that StopObserving can tell whether the interface still holds the
        // selection this menu registered with.
        m_observedSelection = &MainUI::i()->selector().getSelected();
    }
}

void NewLaunchMenu::OnBuildShipIconClicked(InterfaceElement*, int, int, unsigned int)
{
    if (ms_launchMenu != nullptr)
        ms_launchMenu->FocusOnCurrentShip(true, false);
}

// ---- the launch ship ----------------------------------------------------------------------------

void NewLaunchMenu::SetLaunchShip(const EntID& id)
{
    // The same ship again changes nothing and asks for no refill, so code that needs fresh lists
    // has to set m_refill itself, as OnActivate does.
    if (id == m_carrier)
        return;
    // Stored before SetPointerInfo, which passes m_carrier on to the pointer line.
    m_carrier = id;
    SetPointerInfo();
    const Ship* ship = GetLaunchShip();
    if (ship == nullptr)
        return;
    if (m_launchShipList != nullptr)
        m_launchShipList->SelectItemWithCustomData(id.getID());
    if (m_shipGraphicFrame != nullptr && ShipIcons::i() != nullptr)
        m_shipGraphicFrame->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(ship->getShipTypeId());
    if (m_launchShipHealth != nullptr) {
        // The range is set before the progress so that the new ship's health is not measured
        // against the last ship's maximum. The casts drop fractions: 99.9 shows as 99.
        m_launchShipHealth->m_min = 0;
        m_launchShipHealth->m_max = static_cast<int32_t>(ship->getMaxHealth());
        m_launchShipHealth->SetProgress(static_cast<int>(ship->getCurrentHealth()));
    }
    // The docked list belongs to the old ship until Update sees this flag and rebuilds both lists.
    m_refill = true;
}

void NewLaunchMenu::FillLaunchShipList()
{
    if (m_launchShipList == nullptr)
        return;
    m_launchShipList->ClearListBox();
    if (const Player* player = LaunchCurrentPlayer()) {
        AddShipsToLaunchShipList(m_launchShipList, m_launchShipItem, player->getAwakeShips());
        AddShipsToLaunchShipList(m_launchShipList, m_launchShipItem, player->getSleepingShips());
    }
    // Clearing the list removed the row that was selected, so the current ship is selected again
    // by its ID.
    m_launchShipList->SelectItemWithCustomData(m_carrier.getID());
}

// ---- the docked list ----------------------------------------------------------------------------

ProgressBar* NewLaunchMenu::HealthBarOf(uint32_t squadronId) const
{
    const auto found = m_healthBars.lower_bound(squadronId);
    return found != m_healthBars.end() ? found->second : nullptr;
}

// A toggle takes effect only when its order is carried out, so the menu shows the expected setting
// until then. Sent from "launch", it has m_toggledFrom false and m_toggledTo true: this returns
// true while the hold still says false. Once the hold changes, its own setting is returned. A
// toggle made for another ship is ignored.
bool NewLaunchMenu::ShownStayDocked() const
{
    const Ship* ship = GetLaunchShip();
    const ShipHold* hold = ship != nullptr ? ship->getShipHold() : nullptr;
    const bool actual = HoldStaysDocked(hold);
    // The toggle shows until the hold's setting moves off the one it was sent from.
    if (m_toggledCarrier == m_carrier && m_carrier.getID() != 0 && actual == m_toggledFrom)
        return m_toggledTo;
    return actual;
}

void NewLaunchMenu::FillDockedShipList()
{
    if (m_dockedShipList == nullptr)
        return;
    // Clearing the list destroys its items, so the selected squadrons' IDs are saved first and
    // matched against the new rows further down.
    std::vector<uint64_t> chosen;
    for (const ListBoxItem* item : m_dockedShipList->Items())
        if (item->IsSelected())
            chosen.push_back(item->m_customData);
    // The map points at bars inside the list's items, so it is emptied together with them; an
    // entry left behind would point at a destroyed bar.
    m_healthBars.clear();
    m_dockedShipList->ClearListBox();
    if (NewScrollBar* bar = m_dockedShipList->ScrollBar()) {
        // The filler loop of an earlier fill may have switched the bar off. It comes back here and
        // stays on when the docked rows need no fillers.
        bar->SetEnabled(true);
        bar->SetVisible(true);
    }
    Ship* carrier = GetLaunchShip();
    // Without a ship that can launch, the list stays empty, without fillers, and the count label
    // keeps its text.
    if (!CanShipLaunch(carrier))
        return;
    ShipHold* hold = carrier->getShipHold();
    uint32_t docked = 0;
    for (Squadron* squadron : hold->getUIOrder()) {
        const Ship* first = FirstDockedShip(squadron);
        if (first == nullptr || DockedAndUnloading(first))
            continue;
        auto* item = dynamic_cast<ListBoxItem*>(m_dockedShipItem->clone());
        if (item == nullptr)
            continue;
        item->SetVisible(true);
        item->SetEnabled(true);
        // The squadron's ID is the row's key: LaunchSelected finds the squadron by it, and the
        // selection is restored by it.
        item->m_customData = squadron->getID();
        if (InterfaceElement* icon = item->FindNamedElement("shipIcon"); icon != nullptr && ShipIcons::i() != nullptr)
            icon->m_backgroundGraphic = ShipIcons::i()->GetShipIcon(first->getShipTypeId());
        if (const ShipStatic* type = first->getShipStatic())
            item->SetHelpTip(type->displayedName.c_str());
        auto* health = dynamic_cast<ProgressBar*>(item->FindNamedElement("shipHealth"));
        // An item without a "shipHealth" bar is entered as null, which Update skips.
        m_healthBars[squadron->getID()] = health;
        if (health != nullptr) {
            health->SetVisible(true);
            health->m_progressColor = m_shipHealthColor;
            health->m_min = 0;
            health->m_max = static_cast<int32_t>(squadron->getTotalMaxHealth());
            health->SetProgress(static_cast<int>(squadron->getTotalHealth()));
        }
        m_dockedShipList->InsertListBoxItem(item, false);
        // Counts the rows shown, one per squadron: a squadron of five ships adds 1, and one
        // skipped above adds nothing.
        ++docked;
    }
    // Runs before the fillers go in, so only squadron rows are compared. A chosen squadron that
    // has left the hold has no row and drops out of the selection.
    for (ListBoxItem* item : m_dockedShipList->Items())
        if (std::find(chosen.begin(), chosen.end(), item->m_customData) != chosen.end())
            item->SetSelected(true);
    // Fillers up to one item beyond the list's height: the list then never scrolls.
    const int itemHeight = std::max(1, m_dockedShipItem->m_size.height);
    // With a list 200 high and rows of 50 stacked without gaps, the loop runs until the contents
    // reach 250: two docked squadrons get three fillers, five get none.
    while (m_dockedShipList->GetContentsHeight() < m_dockedShipList->m_size.height + itemHeight) {
        auto* filler = dynamic_cast<ListBoxItem*>(m_dockedShipItem->clone());
        if (filler == nullptr)
            break;
        filler->SetVisible(true);
        filler->SetEnabled(false);
        // Fillers can't be selected and carry the ID 0, so LaunchSelected, which takes only
        // selected rows, passes over them.
        filler->m_selectable = false;
        filler->m_customData = 0;
        if (InterfaceElement* bar = filler->FindNamedElement("shipHealth"))
            bar->SetVisible(false);
        m_dockedShipList->InsertListBoxItem(filler, false);
        // A list that does not scroll has no bar: a disabled one would still take the clicks on
        // the rows it lies over.
        if (NewScrollBar* bar = m_dockedShipList->ScrollBar()) {
            bar->SetEnabled(false);
            bar->SetVisible(false);
        }
    }
    // Uses the shown setting and not the hold's own, so a refill between a toggle and its order
    // being carried out doesn't flip the buttons back.
    const bool stay = ShownStayDocked();
    if (auto* button = dynamic_cast<RadioButton*>(FindNamedElement(stay ? "stayDockedButton" : "autoLaunchButton")))
        button->SetSelected(true);
    if (auto* label = dynamic_cast<NewTextLabel*>(m_dockedCountLabel)) {
        const ShipHoldStatic* data = hold->getShipHoldStatic();
        const int32_t capacity = data != nullptr ? data->m_parkingCapacity : 0;
        wchar_t text[256] = {};
        // The format comes from the localised menu text, so it is checked against the two integers
        // passed, the docked count and the capacity. The file and key names identify the text in
        // question.
        FormatCheckedInto(text, 256, m_fstringDockedCount.c_str(), {static_cast<int32_t>(docked), capacity},
                          GetFileName().c_str(), "fstringDockedCount");
        label->SetText(text, false);
    }
}

// ---- orders -------------------------------------------------------------------------------------

void NewLaunchMenu::LaunchSelected()
{
    Ship* carrier = GetLaunchShip();
    if (carrier == nullptr || m_dockedShipList == nullptr || universe == nullptr)
        return;
    // The order is built from IDs looked up now and not from pointers kept since the fill, because
    // a squadron can die while its row is still shown.
    SquadronList launch;
    for (const ListBoxItem* item : m_dockedShipList->Items()) {
        if (!item->IsSelected())
            continue;
        // A squadron destroyed since the list was filled is left out.
        if (Squadron* squadron = universe->findSquadron(static_cast<uint32_t>(item->m_customData)))
            launch.push_back(squadron);
    }
    // With nothing selected, or every chosen squadron gone, no order is sent.
    if (launch.empty())
        return;
    sendLaunchOrder(launch, carrier->getEntID(), LaunchLocalPlayer(), true, true);
    m_refill = true;
}

void NewLaunchMenu::LaunchAll()
{
    Ship* carrier = GetLaunchShip();
    if (!CanShipLaunch(carrier))
        return;
    // Takes the hold's own squadrons and not the list's rows, so the selection plays no part and
    // squadrons left out of the list, such as those on a resource command, are included.
    const SquadronList& inside = carrier->getShipHold()->m_squadsInHold;
    if (!inside.empty())
        sendLaunchOrder(inside, carrier->getEntID(), LaunchLocalPlayer(), true, true);
    m_refill = true;
}

// Sends the order and records what to show meanwhile. The three m_toggled fields belong together,
// and ShownStayDocked reads all of them.
void NewLaunchMenu::ToggleStayDocked()
{
    Ship* carrier = GetLaunchShip();
    if (carrier == nullptr || carrier->getShipHold() == nullptr)
        return;
    sendToggleAutoLaunchOrder(carrier->getEntID(), LaunchLocalPlayer());
    // The menu shows the new setting at once; the hold's own changes when the order is carried
    // out (the order toggles it: the menu never writes it).
    const bool shown = ShownStayDocked();
    // The shown setting has to be read before these fields change, since it depends on them. On a
    // second click before the first order is carried out, the shown value is already true, so
    // m_toggledTo becomes false while m_toggledFrom still holds the hold's own setting.
    m_toggledCarrier = m_carrier;
    m_toggledFrom = HoldStaysDocked(carrier->getShipHold());
    m_toggledTo = !shown;
    m_refill = true;
}

void NewLaunchMenu::OnStayDockedButton(InterfaceElement* button)
{
    NewLaunchMenu* menu = ms_launchMenu;
    if (menu == nullptr || button == nullptr || menu->GetLaunchShip() == nullptr)
        return;
    // Only a button that was not already the selected one toggles: the shown setting says which.
    const bool wantsStay = button == menu->FindNamedElement("stayDockedButton");
    // The order toggles and does not set a value, so a click on the button already shown as
    // selected must send nothing, or it would reverse the setting.
    if (wantsStay != menu->ShownStayDocked())
        menu->ToggleStayDocked();
}

// Only marks the lists; Update rebuilds them. Several events in one frame, such as a whole group
// docking, therefore cost a single refill. Events of other players are ignored.
void NewLaunchMenu::OnEvent(const GameEventSys::Event& event)
{
    static const int32_t kinds[] = {
        GameEventKind::BuildUnitComplete,   GameEventKind::PlayerKilled,
        GameEventKind::ShipRemoved,         GameEventKind::AddSquadronToPlayer,
        GameEventKind::RemoveSquadronFromPlayer, GameEventKind::ShipCaptured,
        GameEventKind::ShipDocked,          GameEventKind::ShipLaunched,
    };
    if (event.m_player == LaunchCurrentPlayer() && std::find(std::begin(kinds), std::end(kinds), event.m_kind) != std::end(kinds))
        m_refill = true;
}

// ---- the frame ----------------------------------------------------------------------------------

void NewLaunchMenu::Update(unsigned int)
{
    // The screen's own update is not run: the menu's lists are all it shows.
    if (!CanShipLaunch(GetLaunchShip()))
        m_carrier = EntID();
    // The selected ship is taken over at most once per opening: after that m_carrierChosen stays
    // true until OnActivate sets it again, so this step doesn't override a ship chosen in the
    // drop-down.
    if (!m_carrierChosen && MainUI::isCreated()) {
        Ship* only = OnlySelectedShip(MainUI::i()->selector().getSelected());
        if (only != nullptr && CanShipLaunch(only)) {
            SetLaunchShip(only->getEntID());
            m_carrierChosen = true;
        }
    }
    // Reached without a ship when the selection gave none or the old one can no longer launch. The
    // first ship found that can launch takes its place, and with none the screen closes.
    if (GetLaunchShip() == nullptr) {
        const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(LaunchLocalPlayer())) : nullptr;
        const Player* current = LaunchCurrentPlayer();
        Ship* found = FirstLaunchShip(local != nullptr ? &local->getAwakeShips() : nullptr);
        if (found == nullptr)
            found = FirstLaunchShip(current != nullptr ? &current->getSleepingShips() : nullptr);
        if (found == nullptr) {
            if (NewUIScreenManager* screens = NewUIScreenManager::i())
                screens->DeactivateScreen(this);
            return;
        }
        SetLaunchShip(found->getEntID());
    }
    // Comes after the choice of ship, because SetLaunchShip raises the flag: a ship chosen in this
    // frame has its lists filled in the same frame.
    if (m_refill) {
        FillLaunchShipList();
        FillDockedShipList();
        m_refill = false;
    }
    // Also covers a menu whose lists OnPostLoad cleared because an element was missing.
    if (m_launchShipList == nullptr || m_launchShipList->ListBox() == nullptr || m_launchShipList->ListBox()->GetItemCount() == 0)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    const Ship* carrier = GetLaunchShip();
    if (carrier == nullptr)
        return;
    // The hold needs no null test: a carrier that gets this far has passed CanShipLaunch in this
    // call. The bars are refreshed every frame because a change of health is not among the events
    // that cause a refill.
    for (Squadron* squadron : carrier->getShipHold()->m_squadsInHold) {
        ProgressBar* bar = HealthBarOf(squadron->getID());
        if (bar == nullptr)
            continue;
        bar->m_min = 0;
        bar->m_max = static_cast<int32_t>(squadron->getTotalMaxHealth());
        bar->SetProgress(static_cast<int>(squadron->getTotalHealth()));
    }
}

// Keeps the taskbar's launch button pressed while the menu is open. Closing also hides the pointer
// line, which the menus share through FinalBuildMenu's function pointers.
void NewLaunchMenu::OnActivate(bool active)
{
    if (NewTaskbar::ms_taskbar != nullptr)
        if (NewButton* launch = NewTaskbar::ms_taskbar->menuButton(NewTaskbar::TB_Launch))
            launch->SetPressed(active);
    if (!active) {
        if (FinalBuildMenu::s_setPointerVisible != nullptr)
            FinalBuildMenu::s_setPointerVisible(false);
        return;
    }
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (screens == nullptr)
        return;
    NewUIScreen* build = screens->FindScreen("NewBuildMenu", false);
    // Read before the build menu is closed below, after which IsActive could no longer tell. A
    // true value also keeps Update from replacing the build ship with the selected one.
    m_carrierChosen = build != nullptr && build->IsActive();
    // Opened over the build menu, the launch menu takes its build ship.
    if (m_carrierChosen && FinalBuildMenu::ms_buildMenu != nullptr)
        SetLaunchShip(FinalBuildMenu::ms_buildMenu->GetBuildShip());
    screens->DeactivateScreen("NewBuildMenu");
    screens->DeactivateScreen("NewResearchMenu");
    // Set even when SetLaunchShip ran, since that returns early for an unchanged ship and the hold
    // may have changed while the menu was closed.
    m_refill = true;
}

void NewLaunchMenu::SetPointerInfo()
{
    if (m_pointerAnchor == nullptr || FinalBuildMenu::s_setPointerInfo == nullptr)
        return;
    const Vector_2i at = m_pointerAnchor->GetAbsolutePosition();
    // The line starts at the anchor's left edge, halfway down: an anchor at (100, 40) with height
    // 20 gives (100, 50). Negative lengths and widths from the menu file become 0 before the cast,
    // which would otherwise make them huge.
    FinalBuildMenu::s_setPointerInfo(Vector_2i{at.x, at.y + m_pointerAnchor->m_size.height / 2},
                                     static_cast<unsigned>(std::max(0, m_drawToShipLineStubLength)), m_drawToShipLineColor,
                                     static_cast<unsigned>(std::max(0, m_drawToShipLineWidth)), m_carrier);
}

}  // namespace UI
