// An ordered set of simulation objects with flags, observers and filters.
//
// Ownership: a selection never owns its objects. A watched selection (the default) stands in the
// holder list of each object it holds (Ent::observers) from insertion to removal; an object that
// leaves the simulation removes itself from every selection in that list, so a watched selection
// never holds a dead object. An unwatched selection (SF_Unwatched) is told nothing when an object
// dies: it serves for working sets rebuilt by their owner. Observers registered on a selection are
// told of insertions (watched only) and removals (always); they are not owned. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Engine/EntType.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SelectionFlags.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

class Ent;
class SquadronList;
class ShipUIInfoList;
class Volume;
class vector3;

class Selection : public Saveable {
public:
#include "Source/Engine/Selection_class.inl"

public:
    // A selection's members come back through restore; nothing is left to bind afterwards.
    void postRestore(SaveGameData*) override {}
    // For each member with a mesh object the current player owns, in order, its ship records.
    int getAllElementsShipInfo(ShipUIInfoList* list) const;
};

// Whether the object belongs to the current player (the universe's current player owns it);
// objects without an owner belong to nobody.
bool selIsEntCurrentPlayers(const Ent* ent);
