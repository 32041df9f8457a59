// Telling a list of observers about an event when an observer may unregister itself during its
// own call: the walk advances only when the list kept its length, so the observer that moved up
// into the freed place is not skipped.
#pragma once

#include <cstddef>

namespace Assist {

template <class Observers, class Notify>
void NotifyEachObserver(Observers& observers, Notify notify)
{
    size_t i = 0;
    while (i < observers.size()) {
        const size_t before = observers.size();
        notify(observers[i]);
        if (observers.size() == before)
            ++i;
    }
}

}  // namespace Assist
