// The plane that cuts through a ship while it passes a hyperspace gate: a softened, optionally
// animated texture on one quad, drawn by the ship pass once per pass of the ship's state block.
//
// The texture is an atlas of frames x frames cells, rows of `frames` cells from the bottom left;
// `frame` picks one (a texture-matrix translation by the cell, a scale by 1 / frames). The softening
// lays (2 nx + 1)(2 ny + 1) faint copies of the quad, each at that share of the vertex colour's
// alpha, with the texture shifted by up to 0.05 / (2n + 1) along each axis. Blur steps of 0 (or
// below) shift nothing along that axis; with 0 frames the whole texture is the one cell.
#pragma once

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"

class CompoundStateBlock;
struct rndTable;

// Without a block the plane is drawn once; with one, once inside each of its passes (the pass's
// block, the plane, the pass's inverse), and afterwards the blend factors are one and zero.
void drawHyperspacePlane(rndTable const& table, CompoundStateBlock* block, vector2 const& size,
                         matrix4 const& transform, int nx, int ny, unsigned int frame, unsigned int frames);
// One plane: the atlas cell, the transform, the faint copies; the matrices and the vertex colour
// put back.
void _actualDrawHyperspacePlane(rndTable const& table, vector2 const& size, matrix4 const& transform, int nx, int ny,
                                unsigned int frame, unsigned int frames);
