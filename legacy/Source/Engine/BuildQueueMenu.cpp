/*
 * Keeps a panel of rows, one per ship of the local player that has a build queue plus one for
 * research, and sends orders from the buttons on them. Rows are clones of template elements, made
 * when the rebuild flag is set and then refilled on each update from the queues' interface entries
 * and the player's research. A row is tied to its ship only by the entity id in m_customData, so
 * the ship is looked up again on each refresh and click. The build handlers here change no queue
 * themselves: they pick an id or kind and hand it to the order functions.
 */
#include "Source/Engine/BuildQueueMenu.h"

#include <limits>
#include <list>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenuCancel.h"
#include "Source/Engine/BuildQueueMenuParts.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/FinalBuildMenu.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ProductionMenus.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace UI {

BuildQueueMenu* BuildQueueMenu::ms_screen = nullptr;

namespace build_queue_menu {

// Returns null both without a player and with an empty queue, so a non-null result also proves
// that the player exists; UpdateResearchRow relies on that.
const ResearchData* FirstActiveResearch(const Player* player)
{
    if (player == nullptr)
        return nullptr;
    // The research under way is the head of the player's queue.
    const std::list<ResearchData*>& queue = player->m_ResearchManager.getResearchQueue();
    return queue.empty() ? nullptr : queue.front();
}

}  // namespace build_queue_menu

namespace {

// Null for a missing entry or one without a type. The helpers below build on this or repeat its
// checks, so callers can pass any entry.
const BuildData* LegacyQueueJobData(const UIBuildJob* job)
{
    return job != nullptr && job->m_type != nullptr ? job->m_type->m_pBuildData : nullptr;
}

// The build type of a job (-1 without build data).
int32_t LegacyQueueJobKind(const UIBuildJob* job)
{
    // The -1 matches neither kind 0 (ships) nor kind 1 (subsystems), so an entry without build
    // data is passed over by both the row display and the cancel search.
    const BuildData* data = LegacyQueueJobData(job);
    return data != nullptr ? data->m_TypeToBuild : -1;
}

uint32_t LegacyQueueJobTypeId(const UIBuildJob* job)
{
    return job != nullptr && job->m_type != nullptr ? job->m_type->typeIdToBuild : 0u;
}

// What is left to pay of a job in whole units: all of it while the job is only previewed.
int32_t LegacyQueueCostLeft(const UIBuildJob* job)
{
    // The amount is fixed point with 10 fraction bits, so the shift drops the fraction: raw 2560
    // is 2.5 units and gives 2. Unlike the helpers above, this one needs a non-null entry.
    if (job->m_job != nullptr)
        return job->m_job->m_costLeft.Raw() >> 10;
    return job->m_type != nullptr ? job->m_type->originalCost : 0;
}

// This edition's queue numbers its pause flags from 1 (ships 1, subsystems 2), where the panel's
// build types count from 0: sending the build type itself would leave the ships' pause button
// without effect and make the subsystems' one pause the ships.
uint32_t LegacyQueuePauseKind(int32_t buildType) { return static_cast<uint32_t>(buildType) + 1u; }

// Gives null when the row is null, has no child of that name, or has one of another class.
// Templates may leave parts out, so each caller tests the result before using it.
template <class T>
T* LegacyQueueChild(InterfaceElement* row, const char* name)
{
    return row != nullptr ? dynamic_cast<T*>(row->FindNamedElement(name)) : nullptr;
}

// The flashing the collapsable queue gives its pause button: from the first phase unless it
// flashes already, until stopped.
void LegacyQueueFlash(NewButton* button, bool flashing)
{
    // Called on every refresh with the current pause state, so it must be harmless to repeat in
    // either state.
    if (button == nullptr)
        return;
    if (!flashing) {
        button->StopFlash();
        return;
    }
    // Only a button that is not flashing yet starts from the first phase. Resetting the timer on
    // each call would hold it at the start, as this runs once per update.
    if (button->m_flashCount <= 0) {
        button->m_flashTimer = 0;
        button->m_flashLit = false;
    }
    // Renewed on each refresh while paused, so the flashing does not run out before the pause
    // ends.
    button->m_flashCount = std::numeric_limits<int32_t>::max();
}

// Connects a row's child on the mouse release (a template without the child just lacks the button).
void LegacyQueueConnect(InterfaceElement* row, const char* name, void (*handler)(InterfaceElement*, int, int, unsigned int))
{
    // The handler is appended to those already on the child, so connect once per clone. The row
    // itself must not be null.
    if (InterfaceElement* child = row->FindNamedElement(name))
        child->m_mouseReleasedCallbacks.push_back(handler);
}

}  // namespace

BuildQueueMenu::~BuildQueueMenu()
{
    // Only from the player registered with, and only while that player is still the universe's.
    if (m_observed != nullptr && universe != nullptr) {
        // The loop ends at the first empty player slot. The remembered pointer is only compared
        // until a match is found, never followed, because that player may already have been
        // destroyed.
        for (int32_t i = 0; universe->getPlayer(i) != nullptr; ++i)
            if (universe->getPlayer(i) == m_observed) {
                m_observed->m_buildQueueSquadrons.Remove_Observer(this);
                break;
            }
    }
    // Another instance may have taken over the static pointer, so it is cleared only when it still
    // names this one.
    if (ms_screen == this)
        ms_screen = nullptr;
}

void BuildQueueMenu::OnLoad(LuaConfig& config)
{
    m_buildFormat = LocalisedMenuFormat(config, "fstringBuild", L"");
    int width = 0;
    // Without the setting the width keeps the value it already had.
    if (config.GetInt("regionWidth", width))
        m_regionWidth = width;
}

void BuildQueueMenu::OnPostLoad()
{
    m_buildQueueFrame = FindNamedElement("buildQueueFrame");
    m_buildQueueItem = FindNamedElement("buildQueueItem");
    m_researchQueueItem = FindNamedElement("researchQueueItem");
    m_subsystemQueueItem = FindNamedElement("subsystemQueueItem");
    // The templates are copied from, never shown.
    for (InterfaceElement* row : {m_buildQueueItem, m_researchQueueItem, m_subsystemQueueItem})
        if (row != nullptr)
            row->SetVisible(false);
    if (Player* player = build_queue_menu::QueueMenuPlayer()) {
        // The player is remembered because the destructor must unregister from this same one, even
        // if the local player has changed by then.
        player->m_buildQueueSquadrons.Register_Observer(this);
        m_observed = player;
    }
}

void BuildQueueMenu::AddSelection(const Selection& ships)
{
    // Without both a frame and a ship template there is nowhere to put a row or nothing to clone,
    // so no ship rows are made.
    if (m_buildQueueFrame == nullptr || m_buildQueueItem == nullptr)
        return;
    for (uint32_t i = 0; i < ships.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        // Selection entries that are not ships fail the cast and are skipped along with dead ships
        // and ships without a queue.
        if (ship == nullptr || ship->isDead() || ship->getBuildQueue() == nullptr)
            continue;
        InterfaceElement* row = m_buildQueueItem->clone();
        row->SetVisible(true);
        LegacyQueueConnect(row, "pauseButton", &OnPauseBuild);
        LegacyQueueConnect(row, "cancelButton", &OnCancelBuild);
        LegacyQueueConnect(row, "subsystemPauseButton", &OnPauseSubsystem);
        LegacyQueueConnect(row, "subsystemCancelButton", &OnCancelSubsystem);
        const uint32_t id = ship->getEntID().getID();
        const ShipStatic* type = ship->getShipStatic();
        // This id is the row's only link to its ship: Update tells row kinds apart by it, and
        // UpdateShipRow copies it to the pause and cancel buttons.
        row->m_customData = id;
        // The sort key that RebuildRows uses once all rows are in; a ship without static data gets
        // 0.
        row->m_customData2 = type != nullptr ? type->buildPriorityOrder : 0u;
        if (InterfaceElement* open = row->FindNamedElement("btnOpenBuildMgr")) {
            // The open button gets its id here because the refresh does not set it, and
            // OnSelectBuild finds the ship through the button.
            open->m_customData = id;
            open->m_mouseReleasedCallbacks.push_back(&OnSelectBuild);
        }
        m_buildQueueFrame->AddChildR(row);
    }
}

void BuildQueueMenu::RebuildRows()
{
    // The templates may live in the frame: keep them, destroy every row made from them.
    std::vector<InterfaceElement*> rows;
    // The rows are gathered first and removed afterwards, since removing a child while walking the
    // frame's own child list would upset the iteration.
    for (InterfaceElement* child : m_buildQueueFrame->GetChildren())
        if (child != m_buildQueueItem && child != m_researchQueueItem && child != m_subsystemQueueItem)
            rows.push_back(child);
    for (InterfaceElement* row : rows)
        delete m_buildQueueFrame->RemoveChildR(row);

    const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(build_queue_menu::LocalPlayer())) : nullptr;
    if (local != nullptr) {
        // Awake and sleeping ships are kept in separate selections, so both are needed for the
        // panel to cover the player's builders.
        AddSelection(local->getAwakeShips());
        AddSelection(local->getSleepingShips());
    }
    if (m_researchQueueItem != nullptr) {
        InterfaceElement* row = m_researchQueueItem->clone();
        row->SetVisible(true);
        // All bits set marks the research row, which has no ship; Update tests for this value
        // before treating the id as a ship's.
        row->m_customData = 0xFFFFFFFFu;
        row->m_customData2 = 0xFFFFFFFFu;
        LegacyQueueConnect(row, "btnOpenResearchMgr", &OnSelectResearch);
        m_buildQueueFrame->AddChildR(row);
        LegacyQueueConnect(row, "pauseButton", &OnPauseResearch);
        LegacyQueueConnect(row, "cancelButton", &OnCancelResearch);
    }
    m_rebuildRows = false;
    // Sorted once at the end, because rows arrive in selection order, awake ships before sleeping
    // ones, and not by build priority.
    m_buildQueueFrame->SortChildren(&InterfaceElement::CustomData2Comp);
}

void BuildQueueMenu::UpdateResearchRow(InterfaceElement* row)
{
    // The row is first reset to empty and disabled, then filled only if research is under way.
    // Otherwise the name and progress of finished or cancelled research would stay on show.
    auto* progress = LegacyQueueChild<ProgressBar>(row, "researchProgress");
    auto* text = LegacyQueueChild<NewTextLabel>(row, "researchText");
    auto* pause = LegacyQueueChild<NewButton>(row, "pauseButton");
    auto* cancel = LegacyQueueChild<NewButton>(row, "cancelButton");
    if (progress != nullptr)
        progress->SetProgress(0);
    if (text != nullptr)
        text->SetText(L"", false);
    if (pause != nullptr)
        pause->SetEnabled(false);
    if (cancel != nullptr)
        cancel->SetEnabled(false);
    const Player* player = build_queue_menu::QueueMenuPlayer();
    const ResearchData* research = build_queue_menu::FirstActiveResearch(player);
    if (research == nullptr)
        return;
    if (progress != nullptr) {
        // A research of no cost is all done: a full bar, not a division by zero.
        const int32_t paid = research->m_nMoneySpent.Raw() >> 10;
        // Both amounts are whole units here: 300 paid of a cost of 1200 gives 0.25. The casts keep
        // the division from being an integer one, which would give 0 until the end.
        progress->SetProgressAsRatio(research->m_nCost != 0 ? static_cast<float>(paid) / static_cast<float>(research->m_nCost)
                                                           : 1.0f);
    }
    if (text != nullptr)
        text->SetText(research->m_DisplayedName.c_str(), false);
    if (pause != nullptr)
        pause->SetEnabled(true);
    if (cancel != nullptr)
        cancel->SetEnabled(true);
    // The player needs no null test here, since research was found through it. The interface's own
    // pause flag is read, so the button can react before the order is executed.
    LegacyQueueFlash(pause, player->m_ResearchManager.isUIPaused());
}

void BuildQueueMenu::UpdateShipRow(InterfaceElement* row)
{
    // A ship that died since the last frame keeps its row untouched until the rows are made again.
    Ship* ship = build_queue_menu::QueueMenuShipOf(row);
    if (ship == nullptr || ship->getBuildQueue() == nullptr)
        return;
    const BuildQueue& queue = *ship->getBuildQueue();
    const ShipStatic* type = ship->getShipStatic();
    if (auto* name = LegacyQueueChild<NewTextLabel>(row, "shipName"))
        name->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
    struct Parts {
        const char *progress, *text, *pause, *cancel;
    };
    // Indexed by build type, so the order must stay ships (0), then subsystems (1), matching the
    // kinds compared in the loop below.
    static const Parts kParts[2] = {{"buildProgress", "buildText", "pauseButton", "cancelButton"},
                                    {"subsystemBuildProgress", "subsystemBuildText", "subsystemPauseButton",
                                     "subsystemCancelButton"}};
    const std::list<UIBuildJob*>& jobs = queue.getUIJobs();
    for (int32_t kind = 0; kind < 2; ++kind) {
        auto* progress = LegacyQueueChild<ProgressBar>(row, kParts[kind].progress);
        auto* text = LegacyQueueChild<NewTextLabel>(row, kParts[kind].text);
        auto* pause = LegacyQueueChild<NewButton>(row, kParts[kind].pause);
        auto* cancel = LegacyQueueChild<NewButton>(row, kParts[kind].cancel);
        if (progress != nullptr)
            progress->SetProgress(0);
        if (text != nullptr)
            text->SetText(L"", false);
        // The pause and cancel handlers receive the button, not the row, so each button must carry
        // the ship's id. Both stay disabled unless a job of this kind is found below.
        for (NewButton* button : {pause, cancel}) {
            if (button != nullptr) {
                button->m_customData = row->m_customData;
                button->SetEnabled(false);
            }
        }
        // Ships and subsystems share one list, so the first entry of this kind may stand behind
        // entries of the other.
        auto first = jobs.begin();
        while (first != jobs.end() && LegacyQueueJobKind(*first) != kind)
            ++first;
        if (first == jobs.end())
            continue;
        const UIBuildJob* shown = *first;
        const uint32_t shownType = LegacyQueueJobTypeId(shown);
        uint32_t count = 0;
        // Counts the leading run of one type within this kind, stepping over the other kind. With
        // ship types A and B and a subsystem S, the list A, A, S, A, B, A gives 3 for ships: S is
        // skipped and B ends the run.
        for (auto it = first; it != jobs.end(); ++it) {
            if (LegacyQueueJobKind(*it) != kind)
                continue;
            if (LegacyQueueJobTypeId(*it) != shownType)
                break;
            ++count;
        }
        if (progress != nullptr) {
            // A thing of no cost is all done: a full bar, not a division by zero.
            const int32_t cost = shown->m_type != nullptr ? shown->m_type->originalCost : 0;
            // With a cost of 500 and 125 units left, the bar shows (500 - 125) / 500 = 0.75. A job
            // that is only previewed still owes its full cost and shows 0.
            progress->SetProgressAsRatio(cost != 0 ? static_cast<float>(cost - LegacyQueueCostLeft(shown)) / static_cast<float>(cost)
                                                   : 1.0f);
        }
        if (text != nullptr) {
            const BuildData* data = LegacyQueueJobData(shown);
            const std::wstring name = data != nullptr ? data->m_DisplayedName : std::wstring();
            // The format with a number is used only for two or more of a type; a single job shows
            // its plain name.
            if (count > 1) {
                wchar_t buffer[512] = {};
                FormatCheckedInto(buffer, 512, m_buildFormat.c_str(), {name, static_cast<int>(count)},
                                  GetFileName().c_str(), "fstringBuild");
                text->SetText(buffer, false);
            } else {
                text->SetText(name.c_str(), false);
            }
        }
        if (pause != nullptr)
            pause->SetEnabled(true);
        if (cancel != nullptr)
            cancel->SetEnabled(true);
        // This reads the interface's copy of the pause flag, which flips when the order is sent,
        // so the button answers the click at once.
        LegacyQueueFlash(pause, queue.isUIQueuePaused(LegacyQueuePauseKind(kind)));
    }
}

void BuildQueueMenu::Update(unsigned int ms)
{
    const Player* player = build_queue_menu::QueueMenuPlayer();
    // A defeated player's panel is closed, but the rest of this update still runs.
    if (player != nullptr && !player->isAlive())
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    if (m_buildQueueFrame != nullptr) {
        // Rebuilding comes before the refresh so that new rows are filled in the same update and
        // the loop never meets a deleted row.
        if (m_rebuildRows)
            RebuildRows();
        for (InterfaceElement* row : m_buildQueueFrame->GetChildren()) {
            // Children with id 0 belong to no ship. The templates are skipped by pointer, since
            // they may sit in the same frame as their copies.
            if (row->m_customData == 0 || row == m_buildQueueItem || row == m_researchQueueItem || row == m_subsystemQueueItem)
                continue;
            if (row->m_customData == 0xFFFFFFFFu)
                UpdateResearchRow(row);
            else
                UpdateShipRow(row);
        }
    }
    // The base update runs last, after the rows have their current values.
    NewUIScreen::Update(ms);
}

// Sends at most one cancel order, for the first job of the given kind or the one right behind it.
// The queue itself is left alone here.
void CancelBuildOfType(InterfaceElement* button, BuildQueue::BuildType type)
{
    Ship* ship = build_queue_menu::QueueMenuShipOf(button);
    if (ship == nullptr || ship->getBuildQueue() == nullptr)
        return;
    const std::list<UIBuildJob*>& jobs = ship->getBuildQueue()->getUIJobs();
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        if (LegacyQueueJobKind(*it) != static_cast<int32_t>(type))
            continue;
        // The job under way keeps what it paid when a queued one of its type can go instead.
        const UIBuildJob* taken = *it;
        // Only the entry directly after the first is looked at. With A, A the second goes and the
        // first keeps its progress; with A, B the first A goes.
        auto next = std::next(it);
        if (next != jobs.end() && LegacyQueueJobTypeId(*next) == LegacyQueueJobTypeId(taken))
            taken = *next;
        sendCancelBuildOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), taken->m_id);
        return;
    }
}

void BuildQueueMenu::OnPauseBuild(InterfaceElement* button, int, int, unsigned int)
{
    // The ship may have died since the row was made, in which case the click does nothing. The
    // order takes the 1-based kind, so ships are sent as 1 and, in the next handler, subsystems as
    // 2.
    if (Ship* ship = build_queue_menu::QueueMenuShipOf(button))
        sendPauseQueueOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), LegacyQueuePauseKind(BuildQueue::Ships));
}

void BuildQueueMenu::OnPauseSubsystem(InterfaceElement* button, int, int, unsigned int)
{
    if (Ship* ship = build_queue_menu::QueueMenuShipOf(button))
        sendPauseQueueOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), LegacyQueuePauseKind(BuildQueue::SubSystems));
}

void BuildQueueMenu::OnCancelBuild(InterfaceElement* button, int, int, unsigned int)
{
    CancelBuildOfType(button, BuildQueue::Ships);
}

void BuildQueueMenu::OnCancelSubsystem(InterfaceElement* button, int, int, unsigned int)
{
    CancelBuildOfType(button, BuildQueue::SubSystems);
}

void BuildQueueMenu::OnSelectBuild(InterfaceElement* button, int, int, unsigned int)
{
    Ship* ship = build_queue_menu::QueueMenuShipOf(button);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (ship == nullptr || screens == nullptr)
        return;
    // The build menu is told its ship before it is activated, so it does not open on the one it
    // had before.
    if (FinalBuildMenu::ms_buildMenu != nullptr)
        FinalBuildMenu::ms_buildMenu->SetBuildShip(ship->getEntID(), false);
    // A menu that is already active is not added again; it has just been switched to the new ship.
    if (NewUIScreen* menu = screens->FindScreen("NewBuildMenu", false))
        if (!menu->IsActive())
            screens->ActivateScreen(menu, ST_Add);
}

}  // namespace UI
