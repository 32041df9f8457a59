/*
 * Keeps a panel of rows cloned from two hidden templates and refreshes them from the live queues.
 * Loading finds the templates, checks them and starts watching the player's squadrons; the rows
 * themselves come with the first update, because the rebuild flag starts set. An update rebuilds
 * the rows if flagged, then refills them through DescribeSlot or from the first research on
 * display. The link between a row and its ship is the entity id in m_customData, which is also
 * copied to the buttons so that a handler can find the ship from the click alone. Handlers change
 * no queue themselves: they send orders, and a later update shows the outcome.
 */
#include "Source/Engine/BuildQueueMenu.h"

#include <cwchar>
#include <list>

#include "Port/Corvask/Private/Corvask.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/BuildQueueMenuParts.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/ProgressBar.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/CheckedFormat.h"

namespace UI {

BuildQueueMenu* BuildQueueMenu::ms_screen = nullptr;
void (*BuildQueueMenu::s_setBuilder)(Ship*) = nullptr;

namespace build_queue_menu {

// Returns a borrowed pointer to the front of the display list, or null without a player or
// research. A non-null result therefore also proves that the player was not null, which
// UpdateResearchRow relies on.
const ResearchData* FirstActiveResearch(const Player* player)
{
    if (player == nullptr)
        return nullptr;
    // The interface's list: research shows as under way as soon as it is ordered.
    const std::list<ResearchData*>& active = player->m_ResearchManager.getDisplayList();
    return active.empty() ? nullptr : active.front();
}

}  // namespace build_queue_menu

namespace {

constexpr uint32_t kWarnKey = 0x42514D4Eu;

const BuildData* DataOf(const UIBuildJob* job)
{
    return job != nullptr && job->m_type != nullptr ? job->m_type->buildData : nullptr;
}

// Jobs without build data give -1, which matches neither kind 0 (ships) nor kind 1 (subsystems),
// so the searches by kind pass over them.
int32_t KindOf(const UIBuildJob* job)
{
    const BuildData* data = DataOf(job);
    return data != nullptr ? data->m_TypeToBuild : -1;
}

// Returns a reference, so the fallback has to be static to outlive the call. Callers keep the
// address of the result while they walk the job list. Jobs without build data share the fallback
// and compare as equal.
const std::string& KeyOf(const UIBuildJob* job)
{
    static const std::string none;
    const BuildData* data = DataOf(job);
    return data != nullptr ? data->m_ThingToBuild : none;
}


// Gives null for a missing row, a missing element or an element of another type, so a result has
// to be tested before use.
template <class T>
T* Child(InterfaceElement* row, const char* name)
{
    return row != nullptr ? dynamic_cast<T*>(row->FindNamedElement(name)) : nullptr;
}

void SetFlashing(NewButton* button, bool flashing)
{
    if (button == nullptr)
        return;
    if (flashing)
        button->StartFlash(-1);
    else
        button->StopFlash();
}


// The closing nullptr ends the loop in TemplateComplete. AddSelection connects these children
// without testing them, so a newly connected button must be listed here too, or a template lacking
// it would lead to a null dereference.
const char* const kShipRowChildren[] = {"pauseButton", "cancelButton", "subsystemPauseButton", "subsystemCancelButton",
                                        "btnOpenBuildMgr", nullptr};
const char* const kResearchRowChildren[] = {"btnOpenResearchMgr", "pauseButton", "cancelButton", "researchProgress",
                                            "researchText", nullptr};

}  // namespace


BuildQueueMenu::~BuildQueueMenu()
{
    // The stored player is compared by address first and dereferenced only when it is still the
    // universe's current player, since the player or the universe may be gone before the panel.
    if (m_observed != nullptr && universe != nullptr && universe->getCurrentPlayer() == m_observed)
        m_observed->m_ownedSquadrons.Remove_Observer(this);
    // The static pointer is cleared only when it names this panel, so destroying one panel does
    // not drop the pointer to another.
    if (ms_screen == this)
        ms_screen = nullptr;
}

// Without "fstringBuild" the format stays empty, and UpdateShipRow then shows the bare name even
// for a run of several jobs.
void BuildQueueMenu::OnLoad(LuaConfig& config)
{
    std::string format;
    if (!config.GetString("fstringBuild", format))
        return;
    wchar_t buffer[256] = {};
    std::wstring localised;
    // Text that does not resolve as a localisation id is converted as it stands, so the config may
    // hold either an id or plain text.
    if (Localizer::ConvertLocIDToLocalized(format.c_str(), buffer, 256))
        localised = buffer;
    else
        localised = Localizer::String2LocString(format.c_str());
    m_buildFormat = VRK::Game::GetFixedWideFormat(localised);
}

bool BuildQueueMenu::TemplateComplete(InterfaceElement* row, const char* const* names, const char* what)
{
    if (row == nullptr) {
        dbWarningfAux(kWarnKey, "%s: the build queue screen \"%s\" has no element \"%s\"; its rows are left out",
                      GetFileName().c_str(), GetName().c_str(), what);
        return false;
    }
    bool complete = true;
    // Goes on after a missing child, so one load reports all the gaps of a template together.
    for (const char* const* name = names; *name != nullptr; ++name) {
        if (row->FindNamedElement(*name) == nullptr) {
            dbWarningfAux(kWarnKey, "%s: the build queue screen \"%s\": \"%s\" has no element \"%s\"; its rows are left out",
                          GetFileName().c_str(), GetName().c_str(), what, *name);
            complete = false;
        }
    }
    return complete;
}

void BuildQueueMenu::OnPostLoad()
{
    m_buildQueueFrame = FindNamedElement("buildQueueFrame");
    m_buildQueueItem = FindNamedElement("buildQueueItem");
    m_researchQueueItem = FindNamedElement("researchQueueItem");
    if (m_buildQueueFrame == nullptr)
        dbWarningfAux(kWarnKey, "%s: the build queue screen \"%s\" has no element \"buildQueueFrame\"; it shows no rows",
                      GetFileName().c_str(), GetName().c_str());
    // These flags stand in for null checks later: a true flag means that the template exists and
    // has the listed children. They must be set before the first RebuildRows, which clones the
    // templates.
    m_shipRowComplete = TemplateComplete(m_buildQueueItem, kShipRowChildren, "buildQueueItem");
    m_researchRowComplete = TemplateComplete(m_researchQueueItem, kResearchRowChildren, "researchQueueItem");
    // The templates are copied from, never shown.
    if (m_buildQueueItem != nullptr)
        m_buildQueueItem->SetVisible(false);
    if (m_researchQueueItem != nullptr)
        m_researchQueueItem->SetVisible(false);
    // The player is remembered so that the destructor can unregister from the same list. With no
    // player at load, nothing is registered and m_observed stays null.
    if (Player* player = build_queue_menu::QueueMenuPlayer()) {
        player->m_ownedSquadrons.Register_Observer(this);
        m_observed = player;
    }
}



float BuildQueueMenu::SubsystemLevel(const Player* player)
{
    // Starts at 0 so that the level is defined even if the lookup writes nothing. A null player is
    // looked up as race 0.
    float level = 0.0f;
    static const unsigned int crc = PropManager::NumPropsGenCRC("cfg_buildable_subsystems");
    Race::GetRaceNumProp(player != nullptr ? static_cast<int>(player->m_raceID) : 0, crc, level);
    return level;
}

// At level 0.5 or 1 the answer is 2 whatever the limit. At level 0 a limit of 3 gives 3 and a
// limit of -1 gives 0, which makes the loop in UpdateShipRow do nothing.
int32_t BuildQueueMenu::SlotCount(float level, int32_t concurrentShipLimit)
{
    if (level > 0.001f)
        return 2;
    return concurrentShipLimit > 0 ? concurrentShipLimit : 0;
}

// Slot 0 shows the first ship job. A later slot shows the first subsystem job at level 1 or more;
// below that it shows the first ship job whose item differs from the leading one. With ship jobs A
// A B B at level 0, slot 0 shows A with count 2 and slot 1 shows B with count 2; with just A A,
// slot 1 stays empty. The slot number is tested only for being above 0, so slots 1 and 2 get the
// same view.
BuildQueueMenu::SlotView BuildQueueMenu::DescribeSlot(const BuildQueue& queue, uint32_t slot, float level)
{
    SlotView view;
    // Set before the early returns, so that an empty slot hides its pause button too.
    view.pauseHidden = slot > 0 && level < 1.0f;
    const std::list<UIBuildJob*>& jobs = queue.getUIJobs();
    if (jobs.empty())
        return view;
    const int32_t wanted = slot > 0 && level >= 1.0f ? 1 : 0;
    const bool grouping = slot > 0 && level < 1.0f;

    auto shown = jobs.end();
    const std::string* group = nullptr;
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        if (KindOf(*it) != wanted)
            continue;
        if (!grouping) {
            shown = it;
            break;
        }
        // The first job of the kind only sets the item to skip; the search ends at the first one
        // that differs. The pointer refers to the job's own data, so the list must not change
        // during the walk.
        if (group == nullptr)
            group = &KeyOf(*it);
        else if (KeyOf(*it) != *group) {
            shown = it;
            break;
        }
    }
    if (shown == jobs.end())
        return view;

    view.shown = *shown;
    const int32_t total = view.shown->m_type != nullptr ? view.shown->m_type->originalCost : 0;
    // The paid share comes from what is still owed: an original cost of 500 with 125 left gives
    // 375 / 500 = 0.75. A cost of 0 or less shows 0 instead of dividing.
    view.progress = total > 0 ? static_cast<float>(total - view.shown->getCostLeft()) / static_cast<float>(total) : 0.0f;
    const std::string& key = KeyOf(view.shown);
    // Counts from the shown job to the first job of the same kind with another item. Jobs of the
    // other kind in between do not end the run: ship A, subsystem X, ship A, ship B counts 2 for
    // A.
    for (auto it = shown; it != jobs.end(); ++it) {
        if (KindOf(*it) != wanted)
            continue;
        if (KeyOf(*it) != key)
            break;
        ++view.count;
    }
    // Pausing works on a whole kind of the queue. Below level 1 a later slot shows ships as slot 0
    // does, so the first slot's button already covers it and this one gets no pause of its own.
    const bool pausable = slot == 0 || level >= 1.0f;
    view.pauseEnabled = pausable;
    view.cancelEnabled = true;
    view.pauseFlashing = pausable && queue.isUIQueuePaused(static_cast<uint32_t>(wanted));
    return view;
}

// Picks the job by rules close to those of DescribeSlot, then prefers its duplicate. For ships A1
// A2 A3 a cancel of type 0 returns A2, so the work paid into A1 is kept; for A1 B2 A3 it returns
// A1, because the next ship job is another item. With grouping, A1 B2 B3 and type 1 give B3.
const UIBuildJob* BuildQueueMenu::FindJobToCancel(const BuildQueue& queue, uint32_t type, float level)
{
    const std::list<UIBuildJob*>& jobs = queue.getUIJobs();
    const bool grouping = type == 1 && level < 0.999f;
    auto found = jobs.end();
    const std::string* group = nullptr;
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        if (!grouping) {
            if (KindOf(*it) == static_cast<int32_t>(type)) {
                found = it;
                break;
            }
            continue;
        }
        if (group == nullptr)
            group = &KeyOf(*it);
        else if (KeyOf(*it) != *group) {
            found = it;
            break;
        }
    }
    // Has to come before the duplicate search, which steps one past the found job and may not do
    // so from the end of the list.
    if (found == jobs.end())
        return nullptr;
    // A queued duplicate goes before the job under way: only the next job of the same kind is looked at.
    const int32_t kind = grouping ? 0 : static_cast<int32_t>(type);
    for (auto it = std::next(found); it != jobs.end(); ++it) {
        if (KindOf(*it) != kind)
            continue;
        if (KeyOf(*it) == KeyOf(*found))
            return *it;
        break;
    }
    return *found;
}

// Appends without looking for rows that exist already, so RebuildRows empties the frame first.
void BuildQueueMenu::AddSelection(const Selection& ships)
{
    if (m_buildQueueFrame == nullptr || !m_shipRowComplete)
        return;
    for (uint32_t i = 0; i < ships.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        if (ship == nullptr || ship->isDead() || ship->getBuildQueue() == nullptr)
            continue;
        InterfaceElement* row = m_buildQueueItem->clone();
        const uint32_t id = ship->getEntID().getID();
        const ShipStatic* type = ship->getShipStatic();
        const uint32_t priority = type != nullptr ? static_cast<uint32_t>(type->buildPriorityOrder) : 0u;
        // The id ties the row to its ship. Update treats 0 as no ship and -1 as the research row.
        // The second value is the sort key RebuildRows uses; a ship without a type sorts as 0.
        row->m_customData = id;
        row->m_customData2 = priority;
        row->FindNamedElement("pauseButton")->MouseSignalOf(MS_Released).Connect(&OnPauseBuild);
        row->FindNamedElement("subsystemPauseButton")->MouseSignalOf(MS_Released).Connect(&OnPauseSubsystem);
        row->FindNamedElement("cancelButton")->MouseSignalOf(MS_Released).Connect(&OnCancelBuild);
        row->FindNamedElement("subsystemCancelButton")->MouseSignalOf(MS_Released).Connect(&OnCancelSubsystem);
        InterfaceElement* open = row->FindNamedElement("btnOpenBuildMgr");
        open->MouseSignalOf(MS_Released).Connect(&OnSelectBuild);
        // The open button gets its id once, here; the pause and cancel buttons receive theirs when
        // UpdateShipRow fills their slot.
        open->m_customData = id;
        open->m_customData2 = priority;
        row->SetVisible(true);
        m_buildQueueFrame->AddChildR(row);
    }
}

void BuildQueueMenu::RebuildRows()
{
    if (m_buildQueueFrame == nullptr)
        return;
    // The templates may live in the frame: keep them, destroy every row made from them.
    std::vector<InterfaceElement*> rows;
    // The rows are gathered first because removing a child changes the list being walked. The
    // frame gives up a row before it is deleted, so it holds no dangling child.
    for (InterfaceElement* child : m_buildQueueFrame->GetChildren())
        if (child != m_buildQueueItem && child != m_researchQueueItem)
            rows.push_back(child);
    for (InterfaceElement* row : rows)
        delete m_buildQueueFrame->RemoveChildR(row);

    const Player* local = universe != nullptr ? universe->getPlayer(static_cast<int32_t>(build_queue_menu::LocalPlayer())) : nullptr;
    if (local != nullptr) {
        AddSelection(local->getAwakeShips());
        AddSelection(local->getSleepingShips());
    }
    if (m_researchRowComplete) {
        InterfaceElement* row = m_researchQueueItem->clone();
        row->SetVisible(true);
        // Marks the row as research for Update. The sort key becomes 4294967295, the largest value
        // it can hold, which places the row after the ships.
        row->m_customData = static_cast<uint64_t>(-1);
        row->m_customData2 = static_cast<uint32_t>(-1);
        row->FindNamedElement("btnOpenResearchMgr")->MouseSignalOf(MS_Released).Connect(&OnSelectResearch);
        m_buildQueueFrame->AddChildR(row);
        row->FindNamedElement("pauseButton")->MouseSignalOf(MS_Released).Connect(&OnPauseResearch);
        row->FindNamedElement("cancelButton")->MouseSignalOf(MS_Released).Connect(&OnCancelResearch);
    }
    // Cleared only once the rows are made. Without a frame the early return leaves it set, and
    // later updates return just as early.
    m_rebuildRows = false;
    m_buildQueueFrame->SortChildren(&InterfaceElement::CustomData2Comp);
}

void BuildQueueMenu::UpdateResearchRow(InterfaceElement* row)
{
    auto* progress = Child<ProgressBar>(row, "researchProgress");
    auto* text = Child<NewTextLabel>(row, "researchText");
    auto* pause = Child<NewButton>(row, "pauseButton");
    auto* cancel = Child<NewButton>(row, "cancelButton");
    // Blanks the row first, so that finished or cancelled research leaves no old name, progress or
    // usable button when the function returns early below.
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
        // The raw amount carries ten fraction bits, which the shift drops: a raw value of 256000
        // is 250 paid, and against a cost of 1000 the bar shows 0.25.
        const int32_t paid = research->m_nMoneySpent.Raw() >> 10;
        progress->SetProgressAsRatio(research->m_nCost > 0 ? static_cast<float>(paid) / static_cast<float>(research->m_nCost)
                                                          : 0.0f);
    }
    if (text != nullptr)
        text->SetText(research->m_DisplayedName.c_str(), false);
    if (pause != nullptr)
        pause->SetEnabled(true);
    if (cancel != nullptr)
        cancel->SetEnabled(true);
    SetFlashing(pause, player->m_ResearchManager.isUIPaused());
}

void BuildQueueMenu::UpdateShipRow(InterfaceElement* row)
{
    Ship* ship = build_queue_menu::QueueMenuShipOf(row);
    // A row whose ship or queue is gone is left as it is until the rows are rebuilt.
    if (ship == nullptr || ship->getBuildQueue() == nullptr)
        return;
    const BuildQueue& queue = *ship->getBuildQueue();
    const ShipStatic* type = ship->getShipStatic();
    if (auto* name = Child<NewTextLabel>(row, "shipName"))
        name->SetText(type != nullptr ? type->displayedName.c_str() : L"", false);
    const float level = SubsystemLevel(build_queue_menu::QueueMenuPlayer());
    const int32_t slots = SlotCount(level, type != nullptr ? type->concurrentBuildLimits[0] : 0);
    for (int32_t slot = 0; slot < slots; ++slot) {
        const bool first = slot == 0;
        // Slot 0 has its own set of elements, and later slots use the subsystem set, even when
        // they show a second ship item.
        auto* progress = Child<ProgressBar>(row, first ? "buildProgress" : "subsystemBuildProgress");
        auto* text = Child<NewTextLabel>(row, first ? "buildText" : "subsystemBuildText");
        auto* pause = Child<NewButton>(row, first ? "pauseButton" : "subsystemPauseButton");
        auto* cancel = Child<NewButton>(row, first ? "cancelButton" : "subsystemCancelButton");
        const SlotView view = DescribeSlot(queue, static_cast<uint32_t>(slot), level);
        if (progress != nullptr)
            progress->SetProgress(0);
        if (text != nullptr)
            text->SetText(L"", false);
        if (pause != nullptr) {
            // Copies the ship's id from the row, since the click handlers are given the button and
            // not the row.
            pause->m_customData = row->m_customData;
            if (view.pauseHidden)
                pause->SetVisible(false);
            else
                pause->SetEnabled(false);
        }
        if (cancel != nullptr) {
            cancel->m_customData = row->m_customData;
            cancel->SetEnabled(false);
        }
        // The slot has been blanked and its buttons disabled by now, so skipping the rest leaves
        // it properly empty.
        if (view.shown == nullptr)
            continue;
        if (progress != nullptr)
            progress->SetProgressAsRatio(view.progress);
        if (text != nullptr) {
            const BuildData* data = DataOf(view.shown);
            const std::wstring name = data != nullptr ? data->m_DisplayedName : std::wstring();
            // A run of 3 is formatted from the name and the number 3. A single job, or a missing
            // format, shows the name alone.
            if (view.count >= 2 && !m_buildFormat.empty()) {
                wchar_t buffer[512] = {};
                FormatCheckedInto(buffer, 512, m_buildFormat.c_str(), {name, static_cast<int>(view.count)},
                                  GetFileName().c_str(), "fstringBuild");
                text->SetText(buffer, false);
            } else {
                text->SetText(name.c_str(), false);
            }
        }
        if (view.pauseEnabled && pause != nullptr) {
            pause->SetEnabled(true);
            SetFlashing(pause, view.pauseFlashing);
        }
        if (cancel != nullptr)
            cancel->SetEnabled(true);
    }
}

void BuildQueueMenu::Update(unsigned int ms)
{
    const Player* player = build_queue_menu::QueueMenuPlayer();
    // A defeated player's panel is taken off the screen, but this update still runs to its end.
    if (player != nullptr && !player->m_playerAlive)
        if (NewUIScreenManager* screens = NewUIScreenManager::i())
            screens->DeactivateScreen(this);
    // Comes before the refresh so that new rows are filled in the same update and do not appear
    // with the template's contents.
    if (m_rebuildRows)
        RebuildRows();
    if (m_buildQueueFrame != nullptr) {
        for (InterfaceElement* row : m_buildQueueFrame->GetChildren()) {
            if (row == m_buildQueueItem || row == m_researchQueueItem || row->m_customData == 0)
                continue;
            if (row->m_customData == static_cast<uint64_t>(-1))
                UpdateResearchRow(row);
            else
                UpdateShipRow(row);
        }
    }
    NewUIScreen::Update(ms);
}

// ---- handlers -------------------------------------------------------------------------------

void BuildQueueMenu::OnPauseBuild(InterfaceElement* button, int, int, unsigned int)
{
    // The last argument is the kind of queue to pause, 0 for ships and 1 for subsystems, the same
    // numbers DescribeSlot passes to isUIQueuePaused for the flashing.
    if (Ship* ship = build_queue_menu::QueueMenuShipOf(button))
        sendPauseQueueOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), 0);
}

void BuildQueueMenu::OnPauseSubsystem(InterfaceElement* button, int, int, unsigned int)
{
    if (Ship* ship = build_queue_menu::QueueMenuShipOf(button))
        sendPauseQueueOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), 1);
}

void BuildQueueMenu::CancelBuildOfType(InterfaceElement* button, uint32_t type)
{
    Ship* ship = build_queue_menu::QueueMenuShipOf(button);
    if (ship == nullptr || ship->getBuildQueue() == nullptr)
        return;
    // The job is chosen from the queue as it stands at the click, not from the last refresh, and
    // the level is read again to decide what type 1 means. If nothing fits, no order is sent.
    const UIBuildJob* job = FindJobToCancel(*ship->getBuildQueue(), type, SubsystemLevel(build_queue_menu::QueueMenuPlayer()));
    if (job != nullptr)
        sendCancelBuildOrder(ship->getEntID(), build_queue_menu::LocalPlayer(), job->m_id);
}

void BuildQueueMenu::OnCancelBuild(InterfaceElement* button, int, int, unsigned int) { CancelBuildOfType(button, 0); }

// Type 1 means the second slot: a subsystem job at full level, otherwise the second ship item.
void BuildQueueMenu::OnCancelSubsystem(InterfaceElement* button, int, int, unsigned int) { CancelBuildOfType(button, 1); }

void BuildQueueMenu::OnSelectBuild(InterfaceElement* button, int, int, unsigned int)
{
    Ship* ship = build_queue_menu::QueueMenuShipOf(button);
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (ship == nullptr || screens == nullptr)
        return;
    if (s_setBuilder != nullptr)
        s_setBuilder(ship);
    // If the build menu is already open, it just takes the new builder and is not activated a
    // second time.
    if (NewUIScreen* menu = screens->FindScreen("NewBuildMenu", false))
        if (!menu->IsActive())
            screens->ActivateScreen(menu, ST_Add);
}




}  // namespace UI
