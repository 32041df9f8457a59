// The game camera's focus history: a bounded list of focal points, oldest first, with a current
// entry that the next-focus and previous-focus commands move. The list owns its focal points; the
// camera controller owns the list and points at its current entry. Game thread only.
#pragma once

#include <cstdint>
#include <list>

#include "Source/Engine/FocalPoint.h"

class CameraList {
public:
    explicit CameraList(uint32_t capacity);
    ~CameraList();
    CameraList(const CameraList&) = delete;
    CameraList& operator=(const CameraList&) = delete;

    // Drops every entry after the current one, then appends an entry for the selection and makes
    // it current, unless the last entry's selection has the same contents (then nothing is
    // added). The oldest entries go while more than the capacity remain. Returns the current
    // entry's focal point, or null when there is none.
    FocalPoint* append(const Selection& selection);
    // The same for a point; a point entry is always appended.
    FocalPoint* append(const vector3& point);
    // append, then the entry takes the orbit and declination of `params` and the larger of its
    // framing distance and params' distance (params' distance when it frames nothing); its hold
    // is cleared. The eye is not used.
    FocalPoint* appendMatchingCamera(const Selection& selection, const OrbitParameters& params, const vector3& eye);
    FocalPoint* appendMatchingCamera(const vector3& point, const OrbitParameters& params, const vector3& eye);

    void removeEverythingAfterCurrent();
    // Deletes the oldest entry; when it was current, the next one (or none) becomes current.
    void popFront();
    void purge();

    FocalPoint* getCurrent() const;
    Selection* getFocusSelection() const;
    uint32_t count() const { return static_cast<uint32_t>(m_entries.size()); }
    uint32_t capacity() const { return m_capacity; }
    const std::list<FocalPoint*>& entries() const { return m_entries; }

    // Moves to the next entry whose selection is legal to focus on, deleting the illegal entries
    // passed on the way (point entries are never legal); past the last entry the first becomes
    // current unchecked. With `preserveOrientation` the new entry takes the orbit and declination
    // of the one that was current.
    void next(bool preserveOrientation);
    // The same toward the front, wrapping from the first entry to the last.
    void previous(bool preserveOrientation);

private:
    typedef std::list<FocalPoint*>::iterator Entry;

    FocalPoint* Added(FocalPoint* point);
    FocalPoint* MatchCamera(FocalPoint* point, const OrbitParameters& params);
    // Deletes the entry and returns the one after it; the current entry is forgotten when it goes.
    Entry Erase(Entry entry);

    uint32_t m_capacity;
    std::list<FocalPoint*> m_entries;
    Entry m_currentEntry;
};
