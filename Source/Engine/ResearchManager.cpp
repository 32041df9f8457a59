/*
 * Keeps research items moving between five state lists: a transition takes the pointer out of one
 * list, appends it to another and raises m_changed, which the interface polls and clears. Starting
 * an item changes its state but not its list; update() then sweeps the pending list, queues what
 * has started and advances the front of the queue. Finishing the front goes through
 * completeFront(), which re-files locked and pending items because their prerequisites may now
 * read differently. With displayOnly true, the order functions touch just the display list and
 * m_changed.
 */
#include "Source/Engine/ResearchManager.h"

#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Player.h"

namespace {

using Items = std::list<ResearchData*>;

// The cast makes both sides unsigned, so ids compare by bit pattern without mixing signedness.
bool HasId(const ResearchData* item, uint32_t id) { return static_cast<uint32_t>(item->m_researchId) == id; }

// Gives back the position rather than the item so that callers can erase without a second search.
// A miss is items.end(), which must be tested before use; with duplicate ids the first wins.
Items::iterator FindId(Items& items, uint32_t id)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (HasId(*it, id))
            return it;
    }
    return items.end();
}

ResearchData* FirstWithId(const Items& items, uint32_t id)
{
    for (ResearchData* item : items) {
        if (HasId(item, id))
            return item;
    }
    return nullptr;
}

}  // namespace

// Deletes through the master list alone: the other lists hold the same pointers, so deleting
// through them too would free an item twice.
ResearchManager::~ResearchManager()
{
    for (ResearchData* item : m_MasterList)
        delete item;
}

void ResearchManager::AddResearchItem(ResearchData* item)
{
    if (item == nullptr)
        return;
    // An item that arrives completed (a carried-over fleet's) is done already.
    if (item->isDone())
        m_DoneResearch.push_back(item);
    else if (item->allDependenciesMet(nullptr))
        m_PendingResearch.push_back(item);
    else
        m_LockedResearch.push_back(item);
    m_changed = true;
    // Removing before appending keeps the pointer unique in the master list, which the destructor
    // relies on; an item added again moves to the end.
    m_MasterList.remove(item);
    m_MasterList.push_back(item);
}

// The status is 0 for a start, 1 for a cancel, 2 for completion at the front of the queue, 4 for a
// locked item becoming available and 5 for a free item completing as it unlocks. Without an event
// system the news is dropped.
void ResearchManager::publish(int32_t status, ResearchData* item) const
{
    if (GameEventSys* bus = GameEventSys::Instance())
        bus->PublishEvent(GameEvent_Research(m_pPlayer, status, item));
}

void ResearchManager::update(float dt)
{
    for (auto it = m_PendingResearch.begin(); it != m_PendingResearch.end();) {
        ResearchData* item = *it;
        // A free item skips the queue and completes here without an event.
        if (item->m_nCost <= 0) {
            item->instantlyCompleteResearch();
            m_DoneResearch.push_back(item);
            it = m_PendingResearch.erase(it);
            m_changed = true;
        } else if (item->m_State != ResearchData::Idle) {
            // StartResearch() has usually put the item on the display list already; removing it
            // first avoids a second entry and lines the display up with the order of the queue.
            m_displayList.remove(item);
            m_displayList.push_back(item);
            m_ResearchQueue.push_back(item);
            it = m_PendingResearch.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
    // The sweep runs first, so an item started into an empty queue gets its first progress in this
    // same tick.
    if (m_ResearchQueue.empty())
        return;
    ResearchData* front = m_ResearchQueue.front();
    switch (front->m_State) {
    case ResearchData::Done:
        completeFront(front);
        break;
    case ResearchData::Researching:
        // The pause test comes first: while paused, front->update() is not called, so nothing is
        // paid and no progress is made.
        if (!m_paused && front->update(dt))
            completeFront(front);
        break;
    // A front item that has fallen back to Idle returns to pending, so it cannot block the items
    // behind it.
    case ResearchData::Idle:
        m_PendingResearch.push_back(front);
        m_displayList.remove(front);
        m_ResearchQueue.pop_front();
        m_changed = true;
        break;
    default:
        break;
    }
}

// The item joins the done list before the event goes out but leaves the queue after it, so at that
// moment it is in both. It must be out of the queue before the checks, which re-file other items
// against the new state of the tree.
void ResearchManager::completeFront(ResearchData* item)
{
    m_DoneResearch.push_back(item);
    publish(2, item);
    m_displayList.remove(item);
    m_ResearchQueue.remove(item);
    CheckLockedResearch();
    CheckPendingResearch();
    m_changed = true;
}

// Accepts an item just while it is Idle, so a second order for a started one returns false. The
// item stays in its list; update() queues it. A displayOnly call leaves the state alone, so the
// executed order that follows still finds the item Idle.
bool ResearchManager::StartResearch(uint32_t id, float fraction, bool displayOnly)
{
    ResearchData* item = nullptr;
    for (const Items* list : {&m_PendingResearch, &m_ResearchQueue}) {
        for (ResearchData* each : *list) {
            if (HasId(each, id) && each->m_State == ResearchData::Idle) {
                item = each;
                break;
            }
        }
        if (item != nullptr)
            break;
    }
    if (item == nullptr)
        return false;
    // The interface's view appends the item once however often it is asked.
    m_displayList.remove(item);
    if (!displayOnly)
        item->startResearch(fraction);
    m_displayList.push_back(item);
    m_changed = true;
    // Only the executed order tells the game, so that every peer hears it exactly once.
    if (!displayOnly)
        publish(0, item);
    return true;
}

// Searches the queue alone, so pending items give false. Cancelling the front makes the next item
// the front, which update() then advances.
bool ResearchManager::CancelResearch(uint32_t id, bool displayOnly)
{
    const auto it = FindId(m_ResearchQueue, id);
    if (it == m_ResearchQueue.end())
        return false;
    ResearchData* item = *it;
    if (!displayOnly) {
        item->cancelResearch();
        m_PendingResearch.push_back(item);
        m_ResearchQueue.erase(it);
    }
    m_displayList.remove(item);
    m_changed = true;
    if (!displayOnly)
        publish(1, item);
    return true;
}

// The two lists are reordered independently: showing A, B, C and moving C gives C, A, B. The
// result reports the display list for a displayOnly call and the queue otherwise. A displaced
// front gets no progress until it is first again.
bool ResearchManager::MoveResearchToTop(uint32_t id, bool displayOnly)
{
    bool shown = false;
    const auto display = FindId(m_displayList, id);
    if (display != m_displayList.end()) {
        ResearchData* item = *display;
        m_displayList.erase(display);
        m_displayList.push_front(item);
        m_changed = true;
        shown = true;
    }
    if (displayOnly)
        return shown;
    const auto queued = FindId(m_ResearchQueue, id);
    if (queued == m_ResearchQueue.end())
        return false;
    ResearchData* item = *queued;
    m_ResearchQueue.erase(queued);
    m_ResearchQueue.push_front(item);
    m_changed = true;
    return true;
}

void ResearchManager::CancelAllResearch()
{
    // The queue is cleared after the loop, since erasing inside it would invalidate the iteration.
    // Unlike CancelResearch(), this publishes nothing.
    for (ResearchData* item : m_ResearchQueue) {
        item->cancelResearch();
        m_displayList.remove(item);
        m_PendingResearch.push_back(item);
    }
    m_ResearchQueue.clear();
    m_changed = true;
}

// Takes locked and pending items; a queued or done item is left alone and gives false.
bool ResearchManager::RestrictResearch(uint32_t id)
{
    for (Items* list : {&m_LockedResearch, &m_PendingResearch}) {
        const auto it = FindId(*list, id);
        if (it == list->end())
            continue;
        ResearchData* item = *it;
        list->erase(it);
        m_displayList.remove(item);
        item->m_isRestricted = true;
        m_RestrictedResearch.push_back(item);
        m_changed = true;
        return true;
    }
    return false;
}

bool ResearchManager::UnrestrictResearch(uint32_t id)
{
    const auto it = FindId(m_RestrictedResearch, id);
    if (it == m_RestrictedResearch.end())
        return false;
    ResearchData* item = *it;
    m_RestrictedResearch.erase(it);
    // The item goes through the locked list so that CheckLockedResearch() decides where it
    // belongs: it stays locked, becomes pending, or completes at once when it is free.
    m_LockedResearch.push_back(item);
    item->m_isRestricted = false;
    CheckLockedResearch();
    m_changed = true;
    return true;
}

// Completes the item whatever its prerequisites, but does not look among restricted ones. The
// grant itself publishes nothing, though the locked check may announce what it opens up.
bool ResearchManager::GrantResearch(uint32_t id)
{
    for (Items* list : {&m_ResearchQueue, &m_LockedResearch, &m_PendingResearch}) {
        const auto it = FindId(*list, id);
        if (it == list->end())
            continue;
        ResearchData* item = *it;
        item->instantlyCompleteResearch();
        m_DoneResearch.push_back(item);
        list->erase(it);
        m_displayList.remove(item);
        CheckLockedResearch();
        CheckPendingResearch();
        m_changed = true;
        return true;
    }
    return false;
}

// Restricted items are left out and stay restricted. Each list is cleared after its loop, because
// erasing during the iteration would break it.
void ResearchManager::GrantAllResearch()
{
    for (Items* list : {&m_ResearchQueue, &m_LockedResearch, &m_PendingResearch}) {
        for (ResearchData* item : *list) {
            item->instantlyCompleteResearch();
            m_DoneResearch.push_back(item);
            m_displayList.remove(item);
        }
        list->clear();
    }
    CheckLockedResearch();
    CheckPendingResearch();
    m_changed = true;
}

void ResearchManager::CheckLockedResearch()
{
    bool announced = false;
    for (auto it = m_LockedResearch.begin(); it != m_LockedResearch.end();) {
        ResearchData* item = *it;
        if (!item->allDependenciesMet(nullptr)) {
            ++it;
            continue;
        }
        it = m_LockedResearch.erase(it);
        m_changed = true;
        // Free items publish one event each, outside the single notice that covers items made
        // available.
        if (item->m_nCost <= 0) {
            item->instantlyCompleteResearch();
            m_DoneResearch.push_back(item);
            publish(5, item);
        } else {
            m_PendingResearch.push_back(item);
            // One notice per check, however many items it makes available.
            if (!announced)
                publish(4, item);
            announced = true;
        }
    }
}

// Looks at pending items alone: one already queued keeps its place even if its prerequisites stop
// being met.
void ResearchManager::CheckPendingResearch()
{
    for (auto it = m_PendingResearch.begin(); it != m_PendingResearch.end();) {
        ResearchData* item = *it;
        if (item->allDependenciesMet(nullptr)) {
            ++it;
            continue;
        }
        m_LockedResearch.push_back(item);
        it = m_PendingResearch.erase(it);
        m_changed = true;
    }
}

void ResearchManager::CheckResearchTree()
{
    CheckLockedResearch();
    CheckPendingResearch();
    m_changed = true;
}

ResearchData* ResearchManager::GetResearchData(uint32_t id) const { return FirstWithId(m_MasterList, id); }

// Scans past unfinished items, so with duplicate ids one finished item is enough, whereas
// GetResearchData() stops at the first match.
bool ResearchManager::ResearchItemIsDone(uint32_t id) const
{
    for (const ResearchData* item : m_MasterList) {
        if (HasId(item, id) && item->isDone())
            return true;
    }
    return false;
}

bool ResearchManager::ResearchItemIsRestricted(uint32_t id) const
{
    return FirstWithId(m_RestrictedResearch, id) != nullptr;
}

// Can be less than the queue's length, as queued items in other states are not counted.
uint32_t ResearchManager::getNumberOfActiveResearchItems() const
{
    uint32_t count = 0;
    for (const ResearchData* item : m_ResearchQueue) {
        if (item->m_State == ResearchData::Researching)
            ++count;
    }
    return count;
}

// Reading clears the flag, so there can be one poller: a second would miss changes the first has
// consumed.
bool ResearchManager::UIResearchListChangedSinceLastCheck()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
