// The ship pass of the game frame's world pass: every visible ship once per frame, split into an
// opaque group and a transparent one (far to near), most of them through the mesh batcher and the
// rest one by one; ship-on-ship shadows from light-view depth images of many ships packed into
// tiles of one shadow texture; ships crossing a hyperspace plane or a docking mouth clipped with
// user clip plane 0, their cross-sections drawn on the plane through a second texture atlas. It
// also tells the sound manager how near the nearest ship is. Everything draws through the game's
// renderer table. Game thread only; nothing here feeds the simulation.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector2.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"

class Camera;
class CompoundStateBlock;
class DockPathStatic;
class Ent;
class MeshRenderProxy;
class Selection;
class Ship;

// One ship's place in the shadow texture.
struct ShadowedShipBatched {
    Ship* ship = nullptr;
    // The model-view matrix looking from the light at the ship.
    matrix4 lightView;
    // The main light casting the shadow (1 or 2).
    uint32_t light = 1;
    // The tile's side as a fraction of the texture (1/n); 0 for an entry never placed.
    float scale = 0.0f;
    // The tile's origin in texels.
    float x = 0.0f;
    float y = 0.0f;
};

// One ship's cross-section in the hyperspace atlas.
struct HyperspaceEffectBatched {
    matrix4 planeTransform;
    // The plane's half-size.
    vector2 size;
    float distance = 0.0f;
    int32_t tile = 0;
};
// True when a's stored distance is the greater: the atlas's planes are drawn farthest first.
bool HyperspaceDistance(const HyperspaceEffectBatched& a, const HyperspaceEffectBatched& b);

// Reset at the start of every pass.
extern uint32_t g_numShipsProcessedBatch;
extern uint32_t g_numShipsProcessedDirect;
extern uint32_t g_numShipShadows;
// The shadow tuning: on-screen size to tile size, the cull mode and polygon offset while drawing
// depth.
extern float g_shadowQuality;
extern uint32_t g_shadowCullMode;
extern float g_shadowOffset;
extern float g_shadowBias;

// The shadow atlas's flushes since the program started (each a switch back from the shadow
// texture, and its ships drawn shadowed).
uint32_t shipPassShadowFlushes();

// The whole pass (the world pass's ship step).
void renderShips(const Camera* camera);
// The listed ships not out of view: opaque when the mesh alpha is exactly 1 and the mesh has an
// alpha shader, else transparent, sorted far to near.
void GetSortedShipList(const Selection& ships, std::vector<Ship*>& opaque, std::vector<Ship*>& transparent);
void addHyperspacingShipsToVector(const std::vector<Ship*>& from, std::vector<Ship*>& to);
void addShadowedShipsToVector(const Camera* camera, const std::vector<Ship*>& from, std::vector<Ship*>& to);
// The lights for the ship (flags by ShipPassMath::lightFlags); the number set.
uint32_t setupLight(Ship* ship, int32_t shadow, uint32_t numShadows);
// True when a plane applies to the ship (loaded into clip plane 0 unless "noHSClip" is given).
bool enableHyperspaceClipPlane(Ship* ship, bool flip);
// True when the ship launches or docks through a path that cuts it (the plane loaded).
bool enableLaunchingClipPlane(Ship* ship);
void DrawShipLit(const Camera* camera, Ship* ship, uint32_t light, std::vector<ShadowedShipBatched>& batch,
                 uint32_t& flushes);
void FlushShadowBatch(const Camera* camera, std::vector<ShadowedShipBatched>& batch, uint32_t& flushes);
void drawHyperspaceClip(const Camera* camera, const std::vector<Ship*>& ships);

// Greater camera distance first (ships, and the frame's clouds).
struct DistanceToCameraPred {
    bool operator()(const Ent* a, const Ent* b) const;
};
// Ships with a picking target first, the larger on screen first; the rest far to near.
struct ScreenSizePred {
    bool operator()(const Ship* a, const Ship* b) const;
};

// The pass's arithmetic, without a device (the tests' tables run it).
namespace ShipPassMath {
// The mesh instance's block sets: its usual shading, the lights other than the shadowing one
// (added over the shadowed pass) and the shadowing light's pass over the shadow texture.
constexpr int32_t kBaseSet = 0, kAddedLightsSet = 1, kShadowedLightSet = 2;
// The set a ship drawn on its own takes for its shadow answer: the added lights for a shadow in
// several passes, else its usual shading.
int32_t blockSetForDirectDraw(int32_t shadow);
// 15 without a shadow; with one 12 for two shadows, 14 for one, else 15.
uint32_t lightFlags(int32_t shadow, uint32_t numShadows);
// The tile's scale in the shadow texture of side R: 1/n with n = floor(R / (width x screen size x
// quality)) when n >= 2 and the ship has a picking target and batching is on; else 1.
float shadowTileScale(bool hasTarget, bool noBatch, float windowWidth, float screenSize, float quality, float R);
// Where a tile of that scale goes after the batch's entries: along the last entry's row, else the
// first free place of the rows below. False when nothing fits (the batch is flushed first).
bool placeShadowTile(const std::vector<ShadowedShipBatched>& batch, float R, float scale, float& x, float& y);
// The eight sample offsets of the shadow's fragment program, scaled by scale x 102.4 / R (by the
// scale when R is not positive).
void shadowSampleOffsets(float scale, float R, vector4 out[8]);
// Tile t of a w x w atlas of that size: its origin and sides in texels.
void hyperspaceTile(int32_t t, int32_t w, float width, float height, int32_t& x, int32_t& y, int32_t& sx, int32_t& sy);
// The plane of a hyperspace window: (0, 0, d, 0) through the effect's transform, w reduced by
// d x the offset's z.
vector4 hyperspacePlane(const matrix4& effect, float d, float offsetZ);
// The plane through the carrier's path points i (on it) and j (the normal from i to j).
vector4 pathPlane(const vector3& pointI, const vector3& pointJ, const matrix3& carrierOrientation,
                  const vector3& carrierPosition);
// The plane of a ship flying a dock path through its carrier's mouth: through the path's marked
// point i, towards point i + 1 when launching and i - 1 when docking. False (nothing set) for no
// path, a path that cuts nothing, fewer than two points or a neighbour outside the path.
bool dockPathClipPlane(const DockPathStatic* path, bool launching, const matrix3& carrierOrientation,
                       const vector3& carrierPosition, vector4& plane);
}  // namespace ShipPassMath

// What the pass asks of the ships' hyperspace windows (ShipVis): whether a ship has a live one, its
// frame and offset; and the window sized and moved with the ship before the pass draws it. Tests
// put their own windows here.
namespace ShipPassHooks {
struct HyperspaceEffect {
    matrix4 transform;
    vector3 offset;
    // The plane's half-size: the ship's extents by its enlargement and the effect's width.
    vector2 size;
};
extern bool (*hyperspaceEffect)(const Ship* ship, HyperspaceEffect& out);
// The effect's sizes from the ship's extents and its transform from the ship's orientation and
// position, before the pass draws the ship.
extern void (*sizeHyperspaceEffect)(Ship* ship);
}  // namespace ShipPassHooks
