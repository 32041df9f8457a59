// What the files of StrikeGroup share and no other file may use: the work areas every strike group
// lays out in, and the small helpers that the membership, layout, saving and batch files each call.
// Defined once, in StrikeGroup.cpp (the node slots of a layout in StrikeGroupLayout.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Engine/StrikeGroup.h"

class Ent;
class Squadron;

namespace StrikeGroupInternal {

// Work areas shared by every strike group: reserved once, reused by each layout so that a tick
// allocates nothing.
struct WorkAreas {
    std::vector<StrikeGroupMember> memWS;
    std::vector<StrikeGroupGroup> grpWS;
    std::vector<int32_t> memWSMap;
    std::vector<int32_t> grpWSMap;
    std::vector<int32_t> grpWSInfo;
    struct Spatial {
        int32_t slot;
        float distance;
        float angle;
    };
    std::vector<Spatial> spatial;
    bool reserved = false;
};

WorkAreas& WS();

// Reserves the work areas and the layout's node slots, once for all strike groups.
void WSMaps_Init();

// Reserves the node slots a layout offers (StrikeGroupLayout.cpp).
void ReserveSlots();

Squadron* SquadronOf(const StrikeGroupMember& member);

uint32_t FormationCRC(const SGFormation* formation);

// The stance as an index of the formation's per-stance tables (0 to 2; anything else counts as 2,
// which a group flies until its first stance is set).
int32_t StanceIndex(int32_t stance);

// Layout size and centre of the ship's type (the layout bounds when the type has them, else the
// radius on each axis and no centre offset).
void CalcBounds(const Ent* object, vector3& bound, vector3& centre);

}  // namespace StrikeGroupInternal
