// The universe's squadrons in id order as a flat list.
#include "Source/Engine/UniverseSquadronOrder.h"

namespace SquadronOrder {

namespace {

struct Copy {
    uint64_t generation = 1;  // of the map changes; the copy is of no map at first
    uint64_t madeAt = 0;
    const std::map<uint32_t, Squadron*>* map = nullptr;
    std::vector<std::pair<uint32_t, Squadron*>> list;
};

Copy& TheCopy()
{
    static Copy copy;
    return copy;
}

}  // namespace

void mapChanged() { ++TheCopy().generation; }

uint64_t generation() { return TheCopy().generation; }

const std::vector<std::pair<uint32_t, Squadron*>>& flat(const std::map<uint32_t, Squadron*>& map)
{
    Copy& copy = TheCopy();
    if (copy.madeAt != copy.generation || copy.map != &map || copy.list.size() != map.size()) {
        copy.list.assign(map.begin(), map.end());
        copy.madeAt = copy.generation;
        copy.map = &map;
    }
    return copy.list;
}

}  // namespace SquadronOrder
