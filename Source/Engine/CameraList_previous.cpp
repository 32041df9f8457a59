// Stepping back through the camera's focus history: the entries that can no longer be focused on
// are dropped on the way, and once the front is passed the walk goes on from the new front.
#include "Source/Engine/CameraList.h"

#include <iterator>

void CameraList::previous(bool preserveOrientation)
{
    if (m_entries.empty()) {
        m_currentEntry = m_entries.end();
        return;
    }
    const bool hadCurrent = m_currentEntry != m_entries.end();
    const OrbitParameters previous = hadCurrent ? (*m_currentEntry)->m_params : OrbitParameters();
    Entry candidate = (!hadCurrent || m_currentEntry == m_entries.begin()) ? std::prev(m_entries.end())
                                                                           : std::prev(m_currentEntry);
    // Toward the front; once the first entry has been deleted, from the new first toward the end.
    bool forward = false;
    while (!m_entries.empty() && candidate != m_entries.end()) {
        if (isLegalToFocusOn((*candidate)->m_selection)) {
            if (preserveOrientation && hadCurrent)
                preserveCameraOrientation((*candidate)->m_params, previous);
            m_currentEntry = candidate;
            return;
        }
        const bool wasFirst = candidate == m_entries.begin();
        Entry after = Erase(candidate);
        if (forward)
            candidate = after;
        else if (wasFirst) {
            forward = true;
            candidate = m_entries.begin();
        } else {
            candidate = std::prev(after);
        }
    }
    m_currentEntry = m_entries.end();
}
