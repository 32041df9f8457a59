// Writes the interface's simple meshes (a model file holding one SIMP chunk in a QVMD form) for
// the overlay's 3D items, all of unit size, to be scaled by the items that draw them:
//   plane   two triangles covering -1..1 in x and z at y = 0
//   grid    lines of a square grid over -1..1 in x and z at y = 0 (`segments` cells a side)
//   ring    the unit circle at y = 0 as `segments` lines
//   sphere  a unit sphere of triangles (`segments` around, half as many from pole to pole)
//   foot    a line from the origin down to (0, -1, 0)
//   square  two triangles covering 0..1 in x and z (the 2D overlay items' fill)
//   frame   the edges of the 0..1 square as four lines (the 2D overlay items' outline)
// Triangle meshes carry indices, line meshes none (each vertex pair is one line). Texture
// coordinates: the plane, grid and ring lay the texture flat, 0..1 across -1..1 in x and z; the
// sphere wraps it once around (u) and from the top pole to the bottom one (v); the foot runs down
// the texture's middle column from v = 0 at the origin to 1. The current edition's meshes keep
// 16-bit indices; the legacy edition's (`legacy`) 32-bit ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PMXWrite {

// False for an unknown shape or fewer than 3 segments (2 for the grid).
bool OverlayMesh(const std::string& shape, int segments, std::vector<uint8_t>& out, bool legacy = false);

}  // namespace PMXWrite
