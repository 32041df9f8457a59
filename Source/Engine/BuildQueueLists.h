// What both editions' build queues do alike with their ordered lists: moving an entry to the front
// behind a leading run of its own kind, and a list of type ids as a saved row (a count, then the
// ids).
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

namespace BuildQueueLists {

// Moves the element with the id in front of the first element whose item differs from its own
// (behind a leading run of its own item, at the end when all share it).
template <class List, class Id, class Thing>
inline bool MoveToTop(List& list, uint32_t id, Id idOf, Thing thingOf)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto* element) { return idOf(element) == id; });
    if (it == list.end())
        return false;
    auto* element = *it;
    list.erase(it);
    const uint32_t thing = thingOf(element);
    auto at = std::find_if(list.begin(), list.end(), [&](const auto* other) { return thingOf(other) != thing; });
    list.insert(at, element);
    return true;
}

inline bool SaveIds(void* member, SaveGameData* data, SaveType)
{
    const auto& ids = *static_cast<const std::list<uint32_t>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(ids.size()));
    for (const uint32_t id : ids)
        data->getStream()->Write(id);
    return true;
}

inline bool LoadIds(void* member, SaveGameData* data)
{
    auto& ids = *static_cast<std::list<uint32_t>*>(member);
    ids.clear();
    uint32_t count = 0;
    data->getStream()->Read(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (!data->getStream()->Read(id))
            return false;
        ids.push_back(id);
    }
    return true;
}

}  // namespace BuildQueueLists
