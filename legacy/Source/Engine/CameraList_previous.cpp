// Stepping back through this edition's camera history: towards the front only, dropping on the way
// the entries that can no longer be focused on (their ships gone); at the front the current entry
// stays as it is.
#include "Source/Engine/CameraList.h"

#include <iterator>

void CameraList::previous(bool preserveOrientation)
{
    if (m_currentEntry == m_entries.end() || m_currentEntry == m_entries.begin())
        return;
    const Entry current = m_currentEntry;
    Entry candidate = std::prev(current);
    for (;;) {
        if (isLegalToFocusOn((*candidate)->m_selection)) {
            if (preserveOrientation)
                preserveCameraOrientation((*candidate)->m_params, (*current)->m_params);
            m_currentEntry = candidate;
            return;
        }
        const bool wasFront = candidate == m_entries.begin();
        const Entry after = Erase(candidate);
        if (wasFront)
            return;
        candidate = std::prev(after);
    }
}
