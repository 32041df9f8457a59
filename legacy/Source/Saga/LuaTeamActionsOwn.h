// What the files of the group action library share: lookups with the library's traces, first
// ships, target selections, the docked test and the subsystem types a name stands for (the player
// library's build options use them too). Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

class ENTGroup;
class Ship;
class Squadron;

namespace TeamActions {

// The selections handed to commands: marked, as every selection built for one order.
constexpr SelectionFlagMask kTargetMask = 2;

inline const char* Text(const char* s) { return s != nullptr ? s : ""; }
// The group of exactly that name; a missing one writes "<caller>: could not find entgroup (<name>)".
ENTGroup* Find(const char* caller, const char* name);
// True for an index below the player count (compared unsigned); else "<caller>: bad player index %d".
bool PlayerIndexOk(const char* caller, int player);
// Element 0 of the squadron's ships, null when it has none.
Ship* FirstShipOf(const Squadron* squadron);
// Element 0 of the ships of the group's first squadron that has ships, null when none has.
Ship* FirstShipOfGroup(const ENTGroup& group);
// The ships a weapon-fire watch is about: the first ships of the shooter and target groups (each
// group's first squadron with ships); false when a group is missing (traced under the name the
// watch functions share) or has no ship.
bool FireWatchShips(const char* shooterName, const char* targetName, const Ship*& shooter, const Ship*& target);
// Every ship of every squadron of the group, squadron by squadron.
void AppendShips(const ENTGroup& group, Selection& out);
int32_t ShipOwnerIndex(const Ship* ship);
// Its current command is a dock command that has docked.
bool IsDocked(const Squadron* squadron);

// The identifier of the loaded ship or subsystem type of that name (any case, as the records'
// keys fold it), or 0. This edition's records are known to the static registry only, not to the
// identifier table, so they are looked up there.
inline uint32_t LoadedTypeId(const char* name)
{
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    for (const EntStatic* record : records)
        if ((record->type == EntType::Ship || record->type == EntType::SubSystem) &&
            staticUpperCased(record->name) == staticUpperCased(Text(name)))
            return Qv2Identify::GetEntStaticId(record->name);
    return 0;
}

// The subsystem types a script names: the type of that name when it is loaded, else every loaded
// subsystem type whose record matches (`match` on its key and key identifier), in the records' key
// order; their identifiers.
template <typename Match>
std::vector<uint32_t> SubsystemTypesNamed(const char* name, Match match)
{
    if (const uint32_t own = LoadedTypeId(name))
        return {own};
    std::vector<uint32_t> out;
    std::vector<const EntStatic*> records;
    staticLoadedRecords(records);
    for (const EntStatic* record : records)
        if (record->type == EntType::SubSystem && match(static_cast<const SubSystemStatic&>(*record)))
            out.push_back(Qv2Identify::GetEntStaticId(record->name));
    return out;
}

}  // namespace TeamActions
