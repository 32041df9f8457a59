// What both editions read of a model's engine nozzles: how many the joint tree names, and the
// cross-section one "ETSH" chunk gives a nozzle.
#pragma once

#include <vector>

class HierarchyStatic;
struct IFFChunk;

// How many nozzles a joint tree gives: "EngineNozzle1", "EngineNozzle2", ... up to "EngineNozzle10",
// stopping at the first name the tree lacks (0 without a tree).
unsigned long engineTrailNozzleCount(const HierarchyStatic* hierarchy);

// One "ETSH" chunk: the nozzle's joint name, a second name (not kept), the point count and the
// points (x, y, z; z is dropped). `number` is the value of the name's last character alone ("1" to
// "9"; anything else gives 0, so "EngineNozzle10" names no nozzle); `xy` the (x, y) pairs. False
// for a chunk that does not read whole, with a warning naming the mesh file and what is wrong (the
// nozzle then keeps the shape it had).
bool engineTrailReadShapeChunk(IFFChunk* chunk, int& number, std::vector<float>& xy);
