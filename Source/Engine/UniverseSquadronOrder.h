// The universe's squadrons in id order as a flat list, for the tick's walks over every squadron.
//
// The id map stays the record; this list is a copy of its order, remade when the map has changed.
// Every change of any universe's map (adding, removing, clearing, restoring) moves one process-wide
// generation, so a copy made before the change is never taken for the map after it. A walk that
// sees the generation move under it (a squadron added or removed by an update) goes on through the
// map from the last id it visited, as a walk over the map itself would.
// Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class Squadron;

namespace SquadronOrder {

// Called by every writer of a universe's squadron map.
void mapChanged();

// Calls `visit` for every squadron of `map` in id order, with exactly the visits of a walk over the
// map itself, whatever `visit` adds to it or removes from it other than the squadron it is given.
template <typename Visit>
void forEach(const std::map<uint32_t, Squadron*>& map, Visit&& visit);
// The same, calling `warm(squadron, stage)` on the squadrons a few visits ahead (stage 0 eight ahead,
// 1 four ahead, 2 two ahead) while the walk is on the flat copy, so that a squadron's memory can be
// fetched in steps before its visit: `warm` must change nothing.
template <typename Visit, typename Warm>
void forEach(const std::map<uint32_t, Squadron*>& map, Visit&& visit, Warm&& warm);

// Internals of forEach.
uint64_t generation();
const std::vector<std::pair<uint32_t, Squadron*>>& flat(const std::map<uint32_t, Squadron*>& map);

template <typename Visit>
void forEach(const std::map<uint32_t, Squadron*>& map, Visit&& visit)
{
    forEach(map, visit, [](Squadron*, int) {});
}

template <typename Visit, typename Warm>
void forEach(const std::map<uint32_t, Squadron*>& map, Visit&& visit, Warm&& warm)
{
    const uint64_t start = generation();
    const std::vector<std::pair<uint32_t, Squadron*>>& list = flat(map);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t count = list.size();
        // Every squadron of the copy is alive here: the generation has not moved.
        if (i + 8 < count)
            warm(list[i + 8].second, 0);
        if (i + 4 < count)
            warm(list[i + 4].second, 1);
        if (i + 2 < count)
            warm(list[i + 2].second, 2);
        uint32_t id = list[i].first;
        visit(list[i].second);
        if (generation() == start)
            continue;
        // The map changed: the rest of the walk follows the map itself, after the last id visited.
        for (auto it = map.upper_bound(id); it != map.end(); it = map.upper_bound(id)) {
            id = it->first;
            visit(it->second);
        }
        return;
    }
}

}  // namespace SquadronOrder
