/*
 * Keeps the focus history as a list of owned focal points and an iterator to the current one. An
 * append first cuts off what follows the current entry, then adds at the back and drops from the
 * front while over capacity, so focusing anew after stepping back discards the newer branch.
 * Deletions go through Erase, which frees the focal point and resets the iterator if it pointed
 * there.
 */
#include "Source/Engine/CameraList.h"

#include <algorithm>
#include <iterator>

// The iterator is initialised from m_entries.end(), so m_entries must stay declared before
// m_currentEntry in the class.
CameraList::CameraList(uint32_t capacity) : m_capacity(capacity), m_currentEntry(m_entries.end()) {}

CameraList::~CameraList() { purge(); }

FocalPoint* CameraList::Added(FocalPoint* point)
{
    m_entries.push_back(point);
    m_currentEntry = std::prev(m_entries.end());
    while (m_entries.size() > m_capacity)
        popFront();
    return getCurrent();
}

FocalPoint* CameraList::append(const Selection& selection)
{
    removeEverythingAfterCurrent();
    if (!m_entries.empty() && m_entries.back()->m_selection.equalContents(selection))
        return getCurrent();
    return Added(new FocalPoint(selection));
}

FocalPoint* CameraList::append(const vector3& point)
{
    removeEverythingAfterCurrent();
    return Added(new FocalPoint(point));
}

// The point may be an entry that append found already at the back, in which case its stored view
// is overwritten. With framing 300 and distance 200 it ends at 300.
FocalPoint* CameraList::MatchCamera(FocalPoint* point, const OrbitParameters& params)
{
    if (point == nullptr)
        return nullptr;
    preserveCameraOrientation(point->m_params, params);
    float framing = 0.0f;
    const bool frames = point->update(&framing) > 0;
    point->m_params.distance = frames ? std::max(framing, params.distance) : params.distance;
    point->m_params.held = false;
    return point;
}

FocalPoint* CameraList::appendMatchingCamera(const Selection& selection, const OrbitParameters& params, const vector3&)
{
    // The parameters may belong to an entry that the append deletes.
    const OrbitParameters copy = params;
    return MatchCamera(append(selection), copy);
}

FocalPoint* CameraList::appendMatchingCamera(const vector3& point, const OrbitParameters& params, const vector3&)
{
    const OrbitParameters copy = params;
    return MatchCamera(append(point), copy);
}

CameraList::Entry CameraList::Erase(Entry entry)
{
    if (entry == m_currentEntry)
        m_currentEntry = m_entries.end();
    delete *entry;
    return m_entries.erase(entry);
}

void CameraList::removeEverythingAfterCurrent()
{
    if (m_currentEntry == m_entries.end())
        return;
    Entry entry = std::next(m_currentEntry);
    while (entry != m_entries.end())
        entry = Erase(entry);
}

void CameraList::popFront()
{
    if (m_entries.empty())
        return;
    // Read before Erase, which resets m_currentEntry to end() when the current entry goes.
    const bool wasCurrent = m_currentEntry == m_entries.begin();
    Entry after = Erase(m_entries.begin());
    if (wasCurrent)
        m_currentEntry = after;
}

void CameraList::purge()
{
    while (!m_entries.empty())
        Erase(m_entries.begin());
    m_currentEntry = m_entries.end();
}

FocalPoint* CameraList::getCurrent() const { return m_currentEntry != m_entries.end() ? *m_currentEntry : nullptr; }

Selection* CameraList::getFocusSelection() const
{
    FocalPoint* current = getCurrent();
    return current != nullptr ? &current->m_selection : nullptr;
}

void CameraList::next(bool preserveOrientation)
{
    if (m_entries.empty()) {
        m_currentEntry = m_entries.end();
        return;
    }
    if (m_currentEntry == m_entries.end())
        return;
    // Copied by value: after wrapping to the front, the walk can reach and delete the entry that
    // was current.
    const OrbitParameters previous = (*m_currentEntry)->m_params;
    Entry candidate = std::next(m_currentEntry);
    if (candidate == m_entries.end())
        candidate = m_entries.begin();
    while (candidate != m_entries.end()) {
        if (isLegalToFocusOn((*candidate)->m_selection)) {
            if (preserveOrientation)
                preserveCameraOrientation((*candidate)->m_params, previous);
            m_currentEntry = candidate;
            return;
        }
        candidate = Erase(candidate);
    }
    // No legal entry was found before the end. With A current and B and C illegal, both are
    // deleted and A stays current; an emptied list gives end() here.
    m_currentEntry = m_entries.begin();
}
