// What every layout of squadrons at a shared destination builds on: the spacing modes, the
// paddings between squadrons, the walls' depths and spacings and how the walls are stacked one
// behind the other along the heading, and the frame of a leg of a path. Both editions fill their
// walls their own way and stack them with the same SpaceOutWalls. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"

class matrix3;

namespace DestinationFormation {

// Where the walls lie: centred on the destination, all behind it, or as spaced.
enum Spacing : int32_t { Spacing_Centre = 0, Spacing_Behind = 1, Spacing_None = 2 };

// The gaps kept between neighbouring squadrons across, up and along the heading (the tuning's
// AutoFormationInfo, 200 each without tuning).
struct Padding {
    float x = 200.0f, y = 200.0f, z = 200.0f;
};
Padding ReadPadding();

// The measures of one wall of squadrons: its largest depth in front and (positive) behind, its
// column and row spacings, and where it ends up along the heading.
struct WallSpan {
    float frontDepth = 0.0f;
    float backDepth = 0.0f;
    float widthTerm = 0.0f;
    float heightTerm = 0.0f;
    float depthOffset = 0.0f;
};

// Sets each wall's depth offset: the walls one behind the other with `padding.z` between, then the
// stack shifted by the spacing mode.
void SpaceOutWalls(const std::vector<WallSpan*>& walls, Spacing spacing, const Padding& padding);

// The slot points of one wall whose rows hold `rowCounts` squadrons, bottom row first, each row
// from its first column to its last: rows `wall.heightTerm + padding.y` apart and columns
// `wall.widthTerm + padding.x` apart, both centred on the destination, the wall at its depth
// offset along the frame's forward row.
std::vector<std::vector<vector3>> WallSlots(const WallSpan& wall, const std::vector<uint32_t>& rowCounts,
                                            const vector3& destination, const matrix3& frame, const Padding& padding);
// The index of the position lying furthest towards -x from the slot across the heading (`right`):
// the largest dot product of slot minus position with `right`, the first on a tie. 0 when empty.
size_t FurthestLeftOf(const std::vector<vector3>& positions, const vector3& slot, const vector3& right);

// Rows right, up, forward for a leg from `from` to `to` (forward (0, 0, 1) for a zero leg, right
// (0, 0, 1) for a vertical one).
void getCoordSys(const vector3& from, const vector3& to, matrix3& out);

}  // namespace DestinationFormation
