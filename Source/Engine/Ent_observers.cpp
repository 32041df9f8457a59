// Leaving the simulation, both editions': an object holds the list of the watched selections
// holding it, and as it leaves it takes itself off each of them (their observers hear it), then
// leaves the broad phase.
#include "Source/Engine/Ent.h"

#include "Source/Engine/Selection.h"

void Ent::RemoveObserver(Selection* selection)
{
    for (size_t i = observers.size(); i > 0; --i) {
        if (observers[i - 1] == selection) {
            observers[i - 1] = observers.back();
            observers.pop_back();
            return;
        }
    }
}

void Ent::RemoveAllSimData()
{
    while (!observers.empty()) {
        const size_t before = observers.size();
        Selection* selection = observers.front();
        selection->remove(this);
        // A selection that no longer holds the object leaves a stale entry: drop it, or the
        // loop would never end.
        if (observers.size() == before && !observers.empty() && observers.front() == selection)
            observers.erase(observers.begin());
    }
    DestroyCollisionProxies();
}
