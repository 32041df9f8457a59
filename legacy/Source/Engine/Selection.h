// The legacy selection: both editions' ordered set of objects (flags, observers, filters, the
// holder lists that take an object off every watched selection as it leaves the simulation, the
// save), with this edition's post-restore without an argument and its own additions: a selection
// made from every ship of some squadrons, and another appended without the duplicate test.
#pragma once

#include <cstdint>

#include "Source/Engine/EntType.h"
#include "Source/Engine/Saveable.h"
#include "Source/Engine/SelectionFlags.h"
#include "src/Shared/Cross/Assist/StlExSmallVector.h"

class Ent;
class SquadronList;
class Volume;
class vector3;

class Selection : public Saveable {
public:
#include "Source/Engine/Selection_class.inl"

public:
    // A selection's members come back through restore; nothing is left to bind afterwards.
    void postRestore() override {}
    // Every member of the other, in its order, without the duplicate test (the other's members
    // are read first: a selection appended to itself doubles once).
    void append_no_find(const Selection& other);
};

// Not unselectable, and a waypoint or a ship or subsystem of the local player.
bool selIsEntCurrentPlayers(const Ent* ent);
