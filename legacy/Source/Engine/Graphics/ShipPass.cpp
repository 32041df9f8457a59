// The ship pass (ShipPass.h); each ship's own sections are Source/Engine/ShipRender.cpp.
#include "Source/Engine/Graphics/ShipPass.h"

#include <cfloat>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BattleScar/BattleScarHooks.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Command.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntID.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/HyperspaceEffectSettings.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/SimVis/ShipVis.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/FxGL/HyperspacePlane.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/Light.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/SoundManager/SoundManager.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

// Draws the ships in view for one frame. renderShips sorts them into opaque and transparent lists,
// lays down the shadowed ones through tiles of a shared shadow texture, draws the rest in a batch
// or one at a time, and ends with the windows of ships in hyperspace. Shadow tiles and hyperspace
// tiles follow one pattern: the first entry opens the texture, later ones add tiles, and a flush
// draws the entries to the screen and empties the list. The file-level lists and the renderer's
// state (clip plane 0, override block, matrices, viewport) are shared by these steps, so their
// order matters. renderBattleScarsHS is a separate entry that draws the scars renderShips leaves
// out.
bool shipMeshHasAlphaShader(const EntWithMesh& ent);

uint32_t g_numShipsProcessedBatch = 0;
uint32_t g_numShipsProcessedDirect = 0;
// Counts shadow tiles, not ships: a ship drawn for both light 1 and light 2 adds two.
uint32_t g_numShipShadows = 0;
// Multiplies a ship's size on screen in shadowTileScale. A larger value gives larger tiles, so
// fewer fit in the texture and FlushShadowBatch runs more often.
float g_shadowQuality = 4.0f;
// Used just while DrawShipLit draws from the light's view; kBackCull is set again straight after.
uint32_t g_shadowCullMode = 2560;
float g_shadowOffset = 0.0f;
float g_shadowBias = 0.0f;

namespace {

// The ship's half extents, enlarged by its current enlargement (k = 1 + DSCL).
vector3 PassEnlargedHalfExtents(const Ship& ship)
{
    const ShipStatic* type = ship.getShipStatic();
    vector3 half = (ship.getBox().Max - ship.getBox().Min) * 0.5f;
    // The box of the type's model is preferred to the ship's own box, which serves only when there
    // is no type or no model. The enlargement applies to either: a DSCL of 0.5 gives 1.5 times the
    // extents.
    if (type != nullptr && type->model != nullptr)
        half = type->model->GetLocalOBB().Extents;
    return half * (1.0f + ship.getCurrentDscl());
}

// False when the ship has no live window or the window has no frame yet, and then out must not be
// used. A missing offset is no failure but counts as zero. The size written is a half-size,
// because it comes from half extents; DrawOnHyperspacePlane relies on that when it spans from
// -size to +size.
bool WindowOf(const Ship* ship, ShipPassHooks::HyperspaceEffect& out)
{
    const ShipVis* window = ShipVis::of(ship);
    if (window == nullptr || !window->isHyperspaceEffectAlive() || !window->getHyperspaceFXTransform(out.transform))
        return false;
    if (!window->getHyperspaceFXOffset(out.offset))
        out.offset = vector3(0.0f, 0.0f, 0.0f);
    const vector3 half = PassEnlargedHalfExtents(*ship);
    const float w = HyperspaceEffectSettings::Current().clipSize;
    out.size = vector2(half.x * w, half.y * w);
    return true;
}

// The window follows the ship: sized by its extents and framed by its orientation and position.
void SizeWindow(Ship* ship)
{
    ShipVis* window = ShipVis::of(ship);
    if (window == nullptr)
        return;
    const vector3 half = PassEnlargedHalfExtents(*ship);
    const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
    window->setHyperspaceFXSize(half.x * settings.effectSize, half.y * settings.effectSize,
                                half.z * settings.effectLead);
    window->setHyperspaceFXTransform(ShipVis::frameOf(ship->getCoordSys(), ship->getPosition()));
}

}  // namespace

namespace ShipPassHooks {
// Called through without a null check, so both pointers must hold a function at all times. A
// replacement that answers true must have filled transform, offset and size, since callers read
// them straight away.
bool (*hyperspaceEffect)(const Ship* ship, HyperspaceEffect& out) = &WindowOf;
void (*sizeHyperspaceEffect)(Ship* ship) = &SizeWindow;
}  // namespace ShipPassHooks

namespace {

// The renderer's capabilities and modes the pass switches.
constexpr uint32_t kPassDepthTestCap = 1, kPassCullCap = 3, kPassLightingCap = 4, kPassSmoothCap = 5,
                   kPassBlendCap = 6, kPassStencilTestCap = 17, kPassFogCap = 23, kPassRegisterCombinersCap = 42,
                   kClipPlane0Cap = 53, kFragmentProgramCap = 73;
constexpr uint32_t kClearColourDepthStencil = 7, kClearDepthStencil = 6;
constexpr uint32_t kBackCull = 2561;
constexpr uint32_t kLaunchCommand = 6, kDockCommand = 4;
constexpr int32_t kDockStateThroughPath = 11;
// The default lights of a batched ship, and the most a ship takes.
constexpr uint32_t kDefaultLights = 3, kMaxLights = 9, kMaxPointLights = 6;

const vector3 kPassOrigin(0.0f, 0.0f, 0.0f);

// The lists, kept between frames and emptied at each use.
std::vector<Ship*> s_opaque, s_transparent, s_direct, s_hyperspacing, s_shadowed;
// Kept apart from s_opaque and s_transparent, so that renderBattleScarsHS can sort the ships
// afresh without disturbing the ship pass's lists.
std::vector<Ship*> s_scarOpaque, s_scarTransparent;
// The entries whose tiles are in the shadow texture now. An empty list means the texture is not
// open: the next DrawShipLit must apply and clear it first.
std::vector<ShadowedShipBatched> s_shadowBatch;
// The same for the hyperspace atlas; its length is also the number of the next free tile.
std::vector<HyperspaceEffectBatched> s_hsBatch;
// Runs on from frame to frame: renderShips resets the ship counters but not this one.
uint32_t s_shadowFlushes = 0;
uint32_t s_hsFlushes = 0;

bool PassOption(const char* name) { return CmdLine::Exist(name); }

// The ship's mesh instance draws with another of its block sets while this lives: set 1 (the
// lights other than the shadowing one, added over the shadowed pass) or set 2 (the shadowing
// light's pass over the shadow texture, laying the hull down). The subsystems take the ship's set
// as they are drawn; the set in use before is put back.
class PassBlockSet {
public:
    // A null ship or one without a mesh instance is accepted; the guard then does nothing at
    // either end.
    PassBlockSet(Ship* ship, int32_t set)
        : m_instance(ship != nullptr ? ship->getMeshInstance() : nullptr),
          m_previous(m_instance != nullptr ? m_instance->getCurrentList() : 0)
    {
        if (m_instance != nullptr)
            m_instance->setCurrentList(set);
    }
    ~PassBlockSet()
    {
        if (m_instance != nullptr)
            m_instance->setCurrentList(m_previous);
    }
    // A copy would put the previous set back a second time, possibly while another guard's set is
    // in use.
    PassBlockSet(const PassBlockSet&) = delete;
    PassBlockSet& operator=(const PassBlockSet&) = delete;

private:
    MeshInstance* m_instance;
    int32_t m_previous;
};

// Without options there are no shadows, and renderShips skips the whole shadow step.
uint32_t PassNumShadows()
{
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    return options != nullptr ? options->numShadows : 0u;
}

// One number stands for both sides of the shadow texture: tiles are placed in x and y against it,
// and texture coordinates are divided by it.
float PassShadowResolution()
{
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    return options != nullptr ? options->shadowWidth : 2048.0f;
}

RenderTexture* PassTexture(RenderTextureManager::Position position)
{
    RenderTextureManager* textures = RenderTextureManager::m_instance;
    return textures != nullptr ? textures->get(position) : nullptr;
}

void PassSetOverride(CompoundStateBlock* block)
{
    if (StateBlockManager* blocks = StateBlockManager::i())
        blocks->setOverrideBlock(block);
}

void PassClearOverride()
{
    if (StateBlockManager* blocks = StateBlockManager::i())
        blocks->clearOverrideBlock();
}

// A table slot the device-free table may lack is left alone.
void PassSetCap(uint32_t cap, bool on)
{
    if (gl.setCap != nullptr)
        gl.setCap(cap, on);
}

// A missing slot reads as off. In renderShips that means the clipped depth fill is left out.
bool PassGetCap(uint32_t cap) { return gl.getCap != nullptr && gl.getCap(cap); }

void PassStencilKeep()
{
    if (gl.setStencilOp != nullptr)
        gl.setStencilOp(keepOp, keepOp, keepOp);
}

// Ends with the plane on. Switching it off first makes the second call a real change of state even
// when the plane was on already, as when one ship's plane replaces another's.
void PassClipOffOn()
{
    PassSetCap(kClipPlane0Cap, false);
    PassSetCap(kClipPlane0Cap, true);
}

// The mirror of PassClipOffOn: ends with the plane off, whatever its state before.
void PassClipOnOff()
{
    PassSetCap(kClipPlane0Cap, true);
    PassSetCap(kClipPlane0Cap, false);
}

// The renderer takes the plane by its OpenGL name; capability 53 switches the same plane.
constexpr uint32_t kPassClipPlane0 = 0x3000;

// The plane is given in world space. OpenGL transforms a clip plane by the modelview matrix
// current at the call, so the view must be in place first: FlushShadowBatch loads the camera's
// view and DrawOnHyperspacePlane its own look-at before the plane is loaded.
void PassLoadClipPlane(const vector4& plane)
{
    float values[4] = {plane.x, plane.y, plane.z, plane.w};
    if (gl.clipPlane != nullptr)
        gl.clipPlane(static_cast<ClipPlane>(kPassClipPlane0), values);
    PassClipOffOn();
}

MeshBatcher* PassBatcher() { return MeshBatcher::Instance(); }

void PassStartBatch()
{
    if (MeshBatcher* batcher = PassBatcher())
        batcher->StartBatch();
}

void PassRenderBatch(const Camera* camera)
{
    MeshBatcher* batcher = PassBatcher();
    if (batcher != nullptr && camera != nullptr)
        batcher->Render(*camera);
}

// DrawShipLit and FlushShadowBatch both take their near and far distances from this radius. They
// must agree, or the depths stored in the tile and those compared with it would be on different
// scales.
float PassShadowRadius(const Ship& ship) { return (1.0f + ship.getCurrentDscl()) * ship.GetAOESphere().Radius; }

// Hyperspacing as the player sees it: while the ship's window is open, from the jump's first
// step (long before the simulation takes the squadron into hyperspace, when the ship is no longer
// drawn) to the end of its way out.
bool PassVisHyperspacing(const Ship* ship)
{
    if (ship == nullptr || ship->getSquadron() == nullptr)
        return false;
    ShipPassHooks::HyperspaceEffect effect;
    return ShipPassHooks::hyperspaceEffect(ship, effect);
}

// One proxy serves all batched drawing. Its frame counter is refreshed here, so ask for it at each
// use; a reference kept from an earlier frame may carry the old count.
BatchMeshRender& PassBatchProxy()
{
    static BatchMeshRender proxy;
    proxy.frameCounter = gameRenderGetCounter();
    return proxy;
}

DirectMeshRender& PassDirectProxy()
{
    static DirectMeshRender proxy;
    proxy.frameCounter = gameRenderGetCounter();
    return proxy;
}

// The sample offsets of the shadow's fragment program, before scaling.
const float kPassSampleOffsets[8][4] = {
    {-0.708608f, -0.888832f, -2.40333f, 0.4608f},   {0.791552f, -2.09101f, -1.63021f, 1.92512f},
    {-1.23699f, -1.22675f, -0.4352f, -0.93696f},    {-0.0512f, 0.10752f, -0.771072f, 1.76026f},
    {-1.89952f, -0.004096f, 1.16736f, -1.24109f},   {0.700416f, 0.279552f, 0.181248f, 0.662528f},
    {-1.48275f, 2.14528f, 0.830464f, 0.431104f},    {0.555008f, 1.52678f, 0.549888f, 2.42381f},
};

// Clips the ship as the direct pass does: its hyperspace plane, else its path's.
bool PassClipShip(Ship* ship, bool& hsClip)
{
    // The hyperspace plane wins: the path is not even looked at when it applies. hsClip tells the
    // caller which of the two it was, since renderSection is told of the hyperspace case alone.
    hsClip = enableHyperspaceClipPlane(ship, false);
    return hsClip || enableLaunchingClipPlane(ship);
}

// The clear is not limited to one tile, so this may run only when no drawn tile is still waiting
// for its flush: before the first entry or right after FlushShadowBatch.
void PassBeginShadowTarget(RenderTexture* target)
{
    if (target != nullptr)
        target->Apply();
    if (gl.clearBuffers != nullptr)
        gl.clearBuffers(kClearDepthStencil);
}

}  // namespace

namespace {

// Whether a hyperspace plane cuts the ship (what enableHyperspaceClipPlane asks, loading nothing).
bool HasHyperspacePlane(const Ship* ship)
{
    ShipPassHooks::HyperspaceEffect effect;
    return ship != nullptr && ship->getSquadron() != nullptr && ShipPassHooks::hyperspaceEffect(ship, effect);
}

}  // namespace

namespace ShipPassMath {

// At shadow 1 the shadowing light has already been drawn by FlushShadowBatch, so the direct draw
// must add only the other lights.
int32_t blockSetForDirectDraw(int32_t shadow) { return shadow == 1 ? kAddedLightsSet : kBaseSet; }

// The mask of lights for a ship's ordinary draw. DrawShipLit gives the shadow passes the masks 1
// and 2, and those bits are taken out here so that a light is not added twice: one shadow leaves
// 15 - 1 = 14, two leave 15 - 1 - 2 = 12. An unshadowed ship keeps all four bits.
uint32_t lightFlags(int32_t shadow, uint32_t numShadows)
{
    if (shadow == 0)
        return 15u;
    if (numShadows == 2)
        return 12u;
    if (numShadows == 1)
        return 14u;
    return 15u;
}

// The tile's side as a fraction of the texture, in the form 1 / n. With a window 1600 wide, a
// screen size of 0.1 and quality 4, the ship wants 640; a texture of 2048 holds that 3.2 times, so
// n is 3 and the scale 1/3. Rounding n down means the tile is never smaller than wanted, unless
// the texture itself is too small.
float shadowTileScale(bool hasTarget, bool noBatch, float windowWidth, float screenSize, float quality, float R)
{
    if (!hasTarget || noBatch)
        return 1.0f;
    const float p = windowWidth * screenSize * quality;
    // Written as a negation so that a NaN takes the whole texture too, as zero and negative sizes
    // do; the division below then has a positive divisor.
    if (!(p > 0.0f))
        return 1.0f;
    const float n = std::floor(R / p);
    return n >= 2.0f ? 1.0f / n : 1.0f;
}

// Finds a free square of side R * scale. Take R = 2048 with a tile of scale 1/2 at (0, 0). Two
// tiles of 1/4 go to its right, at (1024, 0) and (1536, 0). The next no longer fits there, so the
// search starts at row 512: columns 0 and 512 are covered by the large tile, and (1024, 512) is
// free. On false x and y are unset and the caller has to flush.
bool placeShadowTile(const std::vector<ShadowedShipBatched>& batch, float R, float scale, float& x, float& y)
{
    const float s = R * scale;
    if (batch.empty()) {
        x = y = 0.0f;
        return true;
    }
    const ShadowedShipBatched& last = batch.back();
    const float ls = R * last.scale;
    // A tile that ends exactly on the texture's edge still fits.
    if (last.x + ls + s <= R) {
        x = last.x + ls;
        y = last.y;
        return true;
    }
    for (float row = last.y + ls; row + s <= R; row += s) {
        for (float column = 0.0f; column + s <= R; column += s) {
            bool blocked = false;
            // Tiles in one texture can differ in size, so a candidate is tested against all of
            // them. The comparisons are strict: tiles that merely share an edge do not block each
            // other.
            for (const ShadowedShipBatched& entry : batch) {
                const float side = R * entry.scale;
                if (column < entry.x + side && entry.x < column + s && row < entry.y + side && entry.y < row + s) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) {
                x = column;
                y = row;
                return true;
            }
        }
    }
    return false;
}

// Spreads the eight samples in proportion to the tile, so that the blur covers the same part of a
// small tile as of a large one. With R = 2048 the factor is 102.4 / 2048 = 0.05 at scale 1 and
// 0.025 at scale 1/2. Without a resolution the scale alone is used.
void shadowSampleOffsets(float scale, float R, vector4 out[8])
{
    const float t = R > 0.0f ? scale * 102.4f / R : scale;
    for (int i = 0; i < 8; ++i)
        out[i] = vector4(kPassSampleOffsets[i][0] * t, kPassSampleOffsets[i][1] * t, kPassSampleOffsets[i][2] * t,
                         kPassSampleOffsets[i][3] * t);
}

// Tiles are numbered along a row, then down to the next. With 4 to a row and an atlas of 1024 by
// 1024, tile 5 is column 1, row 1: position (256, 256), size 256 by 256. A count of zero or less
// is taken as one tile, which also keeps the divisions valid.
void hyperspaceTile(int32_t t, int32_t w, float width, float height, int32_t& x, int32_t& y, int32_t& sx, int32_t& sy)
{
    const int32_t tiles = w > 0 ? w : 1;
    sx = static_cast<int32_t>(width / static_cast<float>(tiles));
    sy = static_cast<int32_t>(height / static_cast<float>(tiles));
    x = (t % tiles) * sx;
    y = (t / tiles) * sy;
}

// The renderer keeps points where the equation is zero or more. The plane lies offsetZ along the
// effect's third axis, and d = 1 or -1 only chooses the side. With that axis along z, the origin
// at z = 10 and an offset of 2, d = 1 gives (0, 0, 1, -12), keeping z of 12 and up; d = -1 gives
// (0, 0, -1, 12), keeping z of 12 and down.
vector4 hyperspacePlane(const matrix4& effect, float d, float offsetZ)
{
    const vector3 normal = effect.GetRow(2) * d;
    const vector3 origin = effect.GetRow(3);
    const float w = -(normal.x * origin.x + normal.y * origin.y + normal.z * origin.z) - d * offsetZ;
    return vector4(normal.x, normal.y, normal.z, w);
}

vector4 pathPlane(const vector3& pointI, const vector3& pointJ, const matrix3& carrierOrientation,
                  const vector3& carrierPosition)
{
    const vector3 normal = (pointJ - pointI) * carrierOrientation;
    const vector3 through = pointI * carrierOrientation + carrierPosition;
    const float w = -(normal.x * through.x + normal.y * through.y + normal.z * through.z);
    return vector4(normal.x, normal.y, normal.z, w);
}

// The cut is at the path's marker point and keeps the side of the neighbour the ship is heading to
// or coming from outside: the next point when launching, the previous one when docking. A marker
// at the end of the path may thus cut one way only: of 5 points, marker 4 works for docking (3)
// but not for launching (5 is out of range). On false the plane is left as it was.
bool dockPathClipPlane(const DockPathStatic* path, bool launching, const matrix3& carrierOrientation,
                       const vector3& carrierPosition, vector4& plane)
{
    if (path == nullptr || path->m_skipClipping || path->getPointCount() < 2)
        return false;
    const int32_t count = static_cast<int32_t>(path->getPointCount());
    const int32_t i = path->m_markerIndex;
    const int32_t j = launching ? i + 1 : i - 1;
    if (i < 0 || i >= count || j < 0 || j >= count)
        return false;
    plane = pathPlane(path->getPoint(static_cast<size_t>(i))->m_position,
                      path->getPoint(static_cast<size_t>(j))->m_position, carrierOrientation, carrierPosition);
    return true;
}

}  // namespace ShipPassMath

uint32_t shipPassShadowFlushes() { return s_shadowFlushes; }

// Farthest first. Equal distances answer false both ways, as a sort's ordering must.
bool DistanceToCameraPred::operator()(const Ent* a, const Ent* b) const
{
    return a->getDistanceToCamera() > b->getDistanceToCamera();
}

// Largest on screen first, so the big shadow tiles are placed before the small ones that fill the
// gaps. Ships without a SelTarg come last: shadowTileScale gives them the whole texture, and among
// the others they would force flushes of half-filled textures. Between two of those the farther
// goes first.
bool ScreenSizePred::operator()(const Ship* a, const Ship* b) const
{
    const SelTarg* ta = a->getSelTarg();
    const SelTarg* tb = b->getSelTarg();
    if (ta == nullptr && tb == nullptr)
        return a->getDistanceToCamera() > b->getDistanceToCamera();
    if (tb == nullptr)
        return true;
    if (ta == nullptr)
        return false;
    return ta->m_screenRadius > tb->m_screenRadius;
}

void GetSortedShipList(const Selection& ships, std::vector<Ship*>& opaque, std::vector<Ship*>& transparent)
{
    opaque.clear();
    transparent.clear();
    for (Ent* ent : ships) {
        Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        // Ships out of view land in neither list, so the later steps built on these lists never
        // see them.
        if (ship == nullptr || ship->isLocalFlagSet(Ent::LF_OutOfView))
            continue;
        if (ship->getMeshAlpha() == 1.0f && shipMeshHasAlphaShader(*ship))
            opaque.push_back(ship);
        else
            transparent.push_back(ship);
    }
    // Blending needs the farther ships drawn first. The opaque list keeps the selection's order,
    // as the depth test sorts out its surfaces.
    VRK::StdLib::Sort::sort(transparent.begin(), transparent.end(), DistanceToCameraPred());
}

// Appends without emptying, so that renderShips can gather from two lists; the caller clears
// first. The window is also resized here, before drawHyperspaceClip reads its frame and size for
// drawing.
void addHyperspacingShipsToVector(const std::vector<Ship*>& from, std::vector<Ship*>& to)
{
    for (Ship* ship : from) {
        if (!PassVisHyperspacing(ship))
            continue;
        ShipPassHooks::sizeHyperspaceEffect(ship);
        to.push_back(ship);
    }
}

void addShadowedShipsToVector(const Camera* camera, const std::vector<Ship*>& from, std::vector<Ship*>& to)
{
    for (Ship* ship : from)
        if (ship->shouldDrawShadow(camera) != 0)
            to.push_back(ship);
}

// Sets the ship's lights and returns the answer renderShips compares with kDefaultLights to decide
// on batching. Without a light manager or renderer slot it returns that same value, so missing
// lights do not by themselves keep a ship out of the batch.
uint32_t setupLight(Ship* ship, int32_t shadow, uint32_t numShadows)
{
    LightManager* lights = LightManager::i();
    if (lights == nullptr || ship == nullptr || gl.setLight == nullptr)
        return kDefaultLights;
    return lights->executeLights(gl, ShipPassMath::lightFlags(shadow, numShadows), kMaxLights, kMaxPointLights,
                                 ship->getPosition());
}

// True means that the ship crosses a window, not that a plane is loaded: with noHSClip the answer
// is still true. renderShips therefore checks the capability itself before it relies on the cut.
// With flip the other half of the ship is kept, which DrawOnHyperspacePlane needs for its first
// draw.
bool enableHyperspaceClipPlane(Ship* ship, bool flip)
{
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    ShipPassHooks::HyperspaceEffect effect;
    if (squadron == nullptr || !ShipPassHooks::hyperspaceEffect(ship, effect))
        return false;
    float d = squadron->isHyperspaceEntering() ? 1.0f : -1.0f;
    if (flip)
        d = -d;
    if (!PassOption("noHSClip"))
        PassLoadClipPlane(ShipPassMath::hyperspacePlane(effect.transform, d, effect.offset.z));
    return true;
}

bool enableLaunchingClipPlane(Ship* ship)
{
    const Squadron* squadron = ship != nullptr ? ship->getSquadron() : nullptr;
    Command* command = squadron != nullptr ? squadron->getActiveCommand() : nullptr;
    if (command == nullptr)
        return false;
    // The type must be known before the command is cast below; the casts themselves check nothing.
    const uint32_t type = static_cast<uint32_t>(command->getCommandType());
    DockPath* path = nullptr;
    Ent* carrier = nullptr;
    bool launching = false;
    if (type == kLaunchCommand) {
        LaunchCommand* launch = static_cast<LaunchCommand*>(command);
        path = launch->getLaunchPath();
        carrier = launch->getCarrier().getEntPtr();
        launching = true;
    } else if (type == kDockCommand) {
        DockCommand* dock = static_cast<DockCommand*>(command);
        // A docking ship is cut only in this one state. In any other it is drawn whole.
        if (dock->getState() != kDockStateThroughPath)
            return false;
        path = dock->getDockPath();
        carrier = dock->getDockWithEnt();
    } else {
        return false;
    }
    const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
    if (carrier == nullptr)
        return false;
    vector4 plane;
    if (!ShipPassMath::dockPathClipPlane(info, launching, carrier->getCoordSys(), carrier->getPosition(), plane))
        return false;
    PassLoadClipPlane(plane);
    return true;
}

// Draws the ship's depth as seen from one light into a tile of the shadow texture and records the
// tile for FlushShadowBatch, which draws the ship itself to the screen. Called between flushes, it
// leaves the shadow texture applied, so the caller must end with a flush before drawing anything
// else.
void DrawShipLit(const Camera* camera, Ship* ship, uint32_t light, std::vector<ShadowedShipBatched>& batch,
                 uint32_t& flushes)
{
    if (camera == nullptr || ship == nullptr || ship->shouldDrawShadow(camera) == 0)
        return;
    RenderTexture* target = PassTexture(RenderTextureManager::ShadowPosition);
    const float R = PassShadowResolution();
    if (batch.empty())
        PassBeginShadowTarget(target);
    const SelTarg* selection = ship->getSelTarg();
    const float scale = ShipPassMath::shadowTileScale(selection != nullptr, PassOption("noShadowBatch"),
                                                      static_cast<float>(g_windowWidth),
                                                      selection != nullptr ? selection->m_screenRadius : 0.0f,
                                                      g_shadowQuality, R);
    float x = 0.0f;
    float y = 0.0f;
    if (scale < 1.0f) {
        // No room is left: the waiting entries are drawn to the screen, which frees the texture,
        // and this ship starts a fresh one at its corner.
        if (!ShipPassMath::placeShadowTile(batch, R, scale, x, y)) {
            FlushShadowBatch(camera, batch, flushes);
            PassBeginShadowTarget(target);
            x = y = 0.0f;
        }
    } else if (!batch.empty()) {
        // A tile of scale 1 covers the whole texture, so it can share it with no earlier entry.
        FlushShadowBatch(camera, batch, flushes);
        PassBeginShadowTarget(target);
    }
    ShadowedShipBatched entry;
    entry.ship = ship;
    entry.light = light;
    entry.scale = scale;
    entry.x = x;
    entry.y = y;
    const float r = PassShadowRadius(*ship);
    const vector3 position = ship->getPosition();
    vector3 direction(0.0f, 1.0f, 0.0f);
    if (LightManager* lights = LightManager::i()) {
        LightHandle handle;
        // The light's position is used as the direction towards it. If there is no such light the
        // direction stays straight up the y axis.
        if (lights->getLights(light == 2 ? LightManager::Key2 : LightManager::Key1, &handle, 1, position) == 1 &&
            handle.getLightPtr() != nullptr)
            direction = handle.getLightPtr()->position;
    }
    if (gl.setViewport != nullptr) {
        int vx = 0, vy = 0, vw = 0, vh = 0;
        gl.getViewport(&vx, &vy, &vw, &vh);
        const int side = static_cast<int>(R * scale);
        gl.setViewport(static_cast<int>(x), static_cast<int>(y), side, side);
        gl.setMatrixMode(projectionMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        // The eye stands 1.5 r from the ship, so for a direction of unit length the sphere of
        // radius r lies between 0.5 r and 2.5 r, inside the near and far distances. With r = 100
        // the eye is 150 away, the sphere spans 50 to 250, and the range is 50 to 300.
        gl.multPerspective(camera->getVerticalFOV(), camera->getAspectRatio(), 0.5f * r, 3.0f * r);
        gl.setMatrixMode(modelviewMatrix);
        gl.pushMatrix();
        gl.setIdentity();
        gl.multLookAt(position + direction * (1.5f * r), position, vector3(0.0f, 1.0f, 0.0f));
        // Read back while the matrix holds the look-at alone; FlushShadowBatch hands it to
        // StartShadow to find each point's place in the tile.
        gl.getMatrix(entry.lightView);
        const vector4 colour = gl.getVertexColour();
        gl.setPolygonOffset(g_shadowOffset, g_shadowBias);
        gl.setCullMode(g_shadowCullMode);
        // The override has to stay set until the batch has been rendered. Cleared earlier, the
        // queued meshes would be drawn with their own blocks.
        PassSetOverride(g_shadowSelfShaderDepth);
        PassStartBatch();
        ship->renderSection(camera, Ship::RS_Mesh, PassBatchProxy(), false, 3);
        PassRenderBatch(camera);
        PassClearOverride();
        gl.setVertexColour(colour);
        gl.setCullMode(kBackCull);
        gl.setMatrixMode(projectionMatrix);
        gl.popMatrix();
        gl.setMatrixMode(modelviewMatrix);
        gl.popMatrix();
        gl.setViewport(vx, vy, vw, vh);
    }
    // The entry holds the ship by pointer, so the ship must live until the flush. renderShips
    // flushes before it leaves the shadow step.
    batch.push_back(entry);
    ++g_numShipShadows;
}

void FlushShadowBatch(const Camera* camera, std::vector<ShadowedShipBatched>& batch, uint32_t& flushes)
{
    if (batch.empty())
        return;
    ++flushes;
    RenderTexture* target = PassTexture(RenderTextureManager::ShadowPosition);
    // The texture must stop being the render target before it can be read as a shadow below, and
    // the ships drawn here belong on the screen.
    if (target != nullptr)
        target->Unapply();
    const float R = PassShadowResolution();
    for (const ShadowedShipBatched& entry : batch) {
        if (entry.scale == 0.0f || camera == nullptr || gl.setTextureUnit == nullptr)
            continue;
        gl.setTextureUnit(0);
        gl.setMatrixMode(textureMatrix);
        gl.pushMatrix();
        // Maps texture coordinates for a whole texture into the entry's tile; the scale acts
        // first, then the shift. A tile of scale 1/4 at x = 1024 in a texture of 2048 turns 0 to 1
        // into 0.5 to 0.75.
        gl.multTranslate(R > 0.0f ? entry.x / R : 0.0f, R > 0.0f ? entry.y / R : 0.0f, 0.0f);
        gl.multScale(entry.scale, entry.scale, 1.0f);
        gl.setMatrixMode(modelviewMatrix);
        if (gl.canUse != nullptr && gl.canUse(kFragmentProgramCap, false)) {
            vector4 offsets[8];
            ShipPassMath::shadowSampleOffsets(entry.scale, R, offsets);
            for (uint32_t i = 0; i < 8; ++i)
                gl.setProgramLocalVar(fragmentProgram, 7 + i, offsets[i]);
        }
        // Has to come before the clip plane is loaded, and undoes any matrix left by the previous
        // entry.
        gl.setMatrix(camera->getViewMatrix());
        const float r = PassShadowRadius(*entry.ship);
        // The field of view, aspect ratio and distances repeat those of DrawShipLit; change them
        // in both places or the shadow no longer lines up with its ship.
        if (target != nullptr)
            target->StartShadow(entry.lightView, camera->getVerticalFOV(), camera->getAspectRatio(), 0.5f * r, 3.0f * r,
                                0);
        bool hsClip = false;
        const bool clip = PassClipShip(entry.ship, hsClip);
        // Just the light that casts this shadow, and no point lights. The ship's other lights are
        // added by the direct draw in renderShips.
        if (LightManager* lights = LightManager::i())
            lights->executeLights(gl, entry.light, 1, 0, kPassOrigin);
        {
            // The block's end puts the previous set back, so the batch must be rendered inside it.
            const PassBlockSet shadowed(entry.ship, ShipPassMath::kShadowedLightSet);
            entry.ship->adjustShader();
            PassStartBatch();
            entry.ship->renderSection(camera, Ship::RS_Mesh, PassBatchProxy(), hsClip, 3);
            PassRenderBatch(camera);
        }
        // The unit is selected again because the draw may have moved to another, and the pop has
        // to meet the push made on unit 0.
        gl.setTextureUnit(0);
        gl.setMatrixMode(textureMatrix);
        gl.popMatrix();
        gl.setMatrixMode(modelviewMatrix);
        if (target != nullptr)
            target->EndShadow();
        if (clip)
            PassClipOnOff();
    }
    batch.clear();
}

namespace {

void EndHSBatch();
void FlushHSBatch();

// Called twice for a ship, and a ship that is drawn is drawn by just one of the calls. The first
// pass takes ships that go through the atlas: nearest level of detail, an atlas present and low
// quality off. The second takes the rest, straight onto the screen. The same test splits both, so
// no ship is drawn twice.
void DrawOnHyperspacePlane(const Camera* camera, Ship* ship, MeshRenderProxy& proxy, bool firstPass)
{
    ShipPassHooks::HyperspaceEffect effect;
    if (ship->checkMeshInView(camera, nullptr) != EntWithMesh::MIV_Mesh ||
        !ShipPassHooks::hyperspaceEffect(ship, effect))
        return;
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    RenderTexture* atlas = PassTexture(RenderTextureManager::HyperspacePosition);
    const bool textured = options != nullptr && options->lowQualityHyperspace == 0;
    if (ship->getCurrentLOD() != 0 || atlas == nullptr || !textured) {
        if (firstPass)
            return;
        enableHyperspaceClipPlane(ship, false);
        PassSetOverride(g_backfacingWhite);
        PassStartBatch();
        ship->renderSection(camera, Ship::RS_Mesh, proxy, false, 3);
        PassRenderBatch(camera);
        PassClearOverride();
        PassClipOnOff();
        return;
    }
    if (!firstPass)
        return;
    const int32_t w = static_cast<int32_t>(options->hyperspaceTiles);
    // Opening the atlas is left to the first ship that needs it. It is cleared to zero alpha, so
    // that parts of a tile the ship does not cover stay transparent, and the clear colour is then
    // set to opaque black.
    if (s_hsBatch.empty()) {
        atlas->Apply();
        gl.setClearColour(vector4(0.0f, 0.0f, 0.0f, 0.0f));
        gl.clearBuffers(kClearColourDepthStencil);
        gl.setClearColour(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        for (uint32_t cap : {kPassRegisterCombinersCap, kPassDepthTestCap, kPassCullCap, kPassSmoothCap, kPassBlendCap, kPassFogCap})
            PassSetCap(cap, false);
    }
    const int32_t t = static_cast<int32_t>(s_hsBatch.size());
    int32_t x = 0, y = 0, sx = 0, sy = 0;
    ShipPassMath::hyperspaceTile(t, w, options->hyperspaceWidth, options->hyperspaceHeight, x, y, sx, sy);
    int vx = 0, vy = 0, vw = 0, vh = 0;
    gl.getViewport(&vx, &vy, &vw, &vh);
    gl.setViewport(x, y, sx, sy);
    // The plane seen square on from outside the ship, along its third axis, its half-size spread
    // over the atlas's row.
    const float wide = static_cast<float>(w > 0 ? w : 1);
    // Both matrices are pushed and popped within this call, and the viewport saved above is put
    // back, so the next ship starts from the screen's view.
    gl.setMatrixMode(projectionMatrix);
    gl.pushMatrix();
    gl.setIdentity();
    gl.multOrthographic(-effect.size.x / wide, effect.size.x / wide, -effect.size.y / wide, effect.size.y / wide,
                        camera->getNearClip(), camera->getFarClip());
    gl.setMatrixMode(modelviewMatrix);
    gl.pushMatrix();
    gl.setIdentity();
    const matrix3 axes = ship->getCoordSys();
    // The eye's distance grows with the enlargement: a DSCL of 0 gives k = 1 and 3 radii, a DSCL
    // of 1 gives k = 2 and 4.5 radii.
    const float k = 1.0f + ship->getCurrentDscl();
    const vector3 centre = effect.transform.GetRow(3);
    gl.multLookAt(ship->getPosition() + axes.GetRow(2) * (1.5f * (k + 1.0f) * ship->GetAOESphere().Radius), centre,
                  axes.GetRow(0));
    PassSetCap(kPassCullCap, true);
    PassSetCap(kPassCullCap, false);
    // The two halves of the ship go into the same tile: first the one beyond the window with
    // shader A, then the one on this side with shader B.
    enableHyperspaceClipPlane(ship, true);
    PassSetCap(kPassStencilTestCap, false);
    PassSetCap(kPassDepthTestCap, false);
    gl.setStencilFunc(alwaysFunc, 0, 0);
    PassSetOverride(g_shadowHyperspaceShaderA);
    ship->renderSection(camera, Ship::RS_Mesh, proxy, false, 3);
    enableHyperspaceClipPlane(ship, false);
    PassSetOverride(g_shadowHyperspaceShaderB);
    ship->renderSection(camera, Ship::RS_Mesh, proxy, false, 3);
    PassClearOverride();
    PassClipOnOff();
    gl.setMatrixMode(projectionMatrix);
    gl.popMatrix();
    gl.setMatrixMode(modelviewMatrix);
    gl.popMatrix();
    gl.setViewport(vx, vy, vw, vh);
    HyperspaceEffectBatched entry;
    entry.planeTransform = effect.transform;
    // Kept for FlushHSBatch, which draws the windows by distance.
    entry.distance = ship->getDistanceToCamera();
    entry.tile = t;
    entry.size = effect.size;
    s_hsBatch.push_back(entry);
    // With 4 tiles to a row the sixteenth ship fills the atlas. The flush draws the windows and
    // empties the list, so the next ship opens and clears the atlas again and starts at tile 0.
    if (static_cast<int32_t>(s_hsBatch.size()) >= w * w) {
        PassRenderBatch(camera);
        EndHSBatch();
        FlushHSBatch();
        PassStartBatch();
    }
}

// The atlas is applied only along with the first entry, so it is released only when there is one.
// The clip plane is switched off either way.
void EndHSBatch()
{
    PassClipOnOff();
    RenderTexture* atlas = PassTexture(RenderTextureManager::HyperspacePosition);
    if (!s_hsBatch.empty() && atlas != nullptr)
        atlas->Unapply();
}

}  // namespace

bool HyperspaceDistance(const HyperspaceEffectBatched& a, const HyperspaceEffectBatched& b)
{
    return a.distance > b.distance;
}

namespace {

void FlushHSBatch()
{
    if (s_hsBatch.empty())
        return;
    ++s_hsFlushes;
    RenderTexture* atlas = PassTexture(RenderTextureManager::HyperspacePosition);
    const gfxOptionsManager* options = gfxOptionsManager::instance();
    // Must be the tile count the entries were placed with, since drawHyperspacePlane gets it
    // together with the tile's number to find the picture in the atlas.
    const uint32_t w = options != nullptr ? options->hyperspaceTiles : 4u;
    if (gl.setTextureUnit != nullptr) {
        gl.setTextureUnit(0);
        if (atlas != nullptr)
            atlas->Bind(pbufferColour);
        gl.setPolygonOffset(-1.1f, 0.0f);
        // The planes are blended over one another, so the farthest goes first. Reordering is
        // harmless because an entry carries its own tile number.
        VRK::StdLib::Sort::sort(s_hsBatch.begin(), s_hsBatch.end(), HyperspaceDistance);
        for (const HyperspaceEffectBatched& entry : s_hsBatch)
            drawHyperspacePlane(gl, g_hyperspacePlaneTexturedShader, entry.size, entry.planeTransform, 1, 1,
                                static_cast<unsigned int>(entry.tile), w);
        if (atlas != nullptr)
            atlas->Unbind(pbufferColour);
    }
    s_hsBatch.clear();
}

}  // namespace

// Ships for the atlas all go first, since the atlas is the render target during that loop. Only
// after EndHSBatch is the screen the target again, and the ships that skip the atlas can be drawn.
// The textured windows left in the list follow last.
void drawHyperspaceClip(const Camera* camera, const std::vector<Ship*>& ships)
{
    RenderTexture* atlas = PassTexture(RenderTextureManager::HyperspacePosition);
    if (!ships.empty() && PassOption("noHSRender")) {
        if (atlas != nullptr) {
            atlas->Apply();
            atlas->Unapply();
        }
        return;
    }
    if (!ships.empty())
        PassSetCap(kPassLightingCap, false);
    if (camera != nullptr && !ships.empty()) {
        for (Ship* ship : ships)
            DrawOnHyperspacePlane(camera, ship, PassBatchProxy(), true);
        EndHSBatch();
        for (Ship* ship : ships)
            DrawOnHyperspacePlane(camera, ship, PassBatchProxy(), false);
    } else {
        EndHSBatch();
    }
    FlushHSBatch();
    // The atlas draws set a stencil mask of 0; this puts back a full mask for whatever is drawn
    // next.
    if (gl.setStencilFunc != nullptr)
        gl.setStencilFunc(alwaysFunc, 0, 0xFFFFFFFFu);
}

void renderShips(const Camera* camera)
{
    if (g_pViewer == nullptr)
        return;
    Selection& list = g_pViewer->getRenderListType(EntType::Ship);
    if (list.count() == 0)
        return;
    // Taken before anything is changed. It is restored ahead of each ship in the sorting loop and
    // once more at the end, so that one ship's settings do not leak into the next or out of the
    // pass.
    PartialRenderState snapshot;
    MeshBatcher::ClearStats();
    g_numShipsProcessedBatch = g_numShipsProcessedDirect = g_numShipShadows = 0;
    const uint32_t frame = gameRenderGetCounter();

    GetSortedShipList(list, s_opaque, s_transparent);
    s_hyperspacing.clear();
    addHyperspacingShipsToVector(s_opaque, s_hyperspacing);
    addHyperspacingShipsToVector(s_transparent, s_hyperspacing);

    const uint32_t shadows = PassNumShadows();
    // Shadowed ships come before all others because the direct draw below adds light on top of
    // what this step has laid down.
    if (camera != nullptr && shadows != 0) {
        s_shadowed.clear();
        addShadowedShipsToVector(camera, s_opaque, s_shadowed);
        addShadowedShipsToVector(camera, s_transparent, s_shadowed);
        VRK::StdLib::Sort::sort(s_shadowed.begin(), s_shadowed.end(), ScreenSizePred());
        for (Ship* ship : s_shadowed) {
            DrawShipLit(camera, ship, 1, s_shadowBatch, s_shadowFlushes);
            if (shadows >= 2)
                DrawShipLit(camera, ship, 2, s_shadowBatch, s_shadowFlushes);
        }
        // Draws the entries still waiting after the last ship. Without it they would never reach
        // the screen, and their pointers would be carried into the next frame.
        FlushShadowBatch(camera, s_shadowBatch, s_shadowFlushes);
    }

    // Covers both groups. It stays FLT_MAX when no ship is in view, and the sound manager is told
    // that value.
    float nearest = FLT_MAX;
    bool nearestFighting = false;
    // The opaque group is finished, direct ships included, before any transparent ship is drawn,
    // so that blending finds the hulls behind it in place.
    for (std::vector<Ship*>* group : {&s_opaque, &s_transparent}) {
        s_direct.clear();
        PassStartBatch();
        for (Ship* ship : *group) {
            if (ship->getDistanceToCamera() < nearest) {
                nearest = ship->getDistanceToCamera();
                nearestFighting = (ship->isAttacking() || ship->isBeingAttacked());
            }
            snapshot.restoreState();
            const int32_t shadow = ship->shouldDrawShadow(camera);
            const bool partial = ship->isPartiallyTransparent();
            const bool hs = PassVisHyperspacing(ship);
            const bool moving = hs || ship->isDockingOrLaunching();
            const uint32_t lights = setupLight(ship, shadow, shadows);
            const bool direct = ship->needsDirectRendering();
            // The batch is drawn in one go with one set of lights and no clip plane, so a ship
            // joins it only if it needs nothing else. An unshadowed ship for which setupLight
            // answers 3 can be batched; an answer of 4 sends it to the direct list, as does
            // crossing a window, docking or launching.
            if (shadow != 0 || lights != kDefaultLights || moving || partial || direct) {
                s_direct.push_back(ship);
                ++g_numShipsProcessedDirect;
            } else {
                ship->renderSection(camera, Ship::RS_Mesh, PassBatchProxy(), hs, 3);
                ++g_numShipsProcessedBatch;
            }
        }
        PassSetCap(kClipPlane0Cap, false);
        PassStencilKeep();
        // The loop above left the last ship's lights set. The batch is rendered under these common
        // ones instead, which suit all ships let into it.
        if (LightManager* lights = LightManager::i(); lights != nullptr && gl.setLight != nullptr)
            lights->executeLights(gl, 7, 3, 0, kPassOrigin);
        for (Ship* ship : *group) {
            ship->renderSection(camera, Ship::RS_Light, PassBatchProxy(), PassVisHyperspacing(ship), 3);
            // The ship's mesh is drawn this frame: its battle scars are too, in the frame's scar
            // pass, or through its hyperspace plane when it crosses one (renderBattleScarsHS).
            if (ship->getLastRenderedFrame() == frame && !HasHyperspacePlane(ship))
                BattleScarHooks::request(ship);
        }
        PassRenderBatch(camera);
        for (Ship* ship : s_direct) {
            // Ships are in this list for several reasons, and only those that ask for direct
            // rendering take the direct proxy. The others use the batch proxy, with a batch of
            // their own so that their lights and plane apply to them alone.
            MeshRenderProxy& proxy = ship->needsDirectRendering() ? static_cast<MeshRenderProxy&>(PassDirectProxy())
                                                                  : static_cast<MeshRenderProxy&>(PassBatchProxy());
            const int32_t shadow = ship->shouldDrawShadow(camera);
            // The lights set in the first loop have since been replaced, so they are set again for
            // this ship.
            setupLight(ship, shadow, shadows);
            bool hsClip = false;
            const bool clip = PassClipShip(ship, hsClip);
            const int sections[2] = {1, 2};
            const int opaqueSection[1] = {3};
            // A partly transparent ship is drawn in two steps, value 1 and then value 2; other
            // ships pass 3, which is both bits at once.
            const bool partial = ship->isPartiallyTransparent();
            const int* values = partial ? sections : opaqueSection;
            const int count = partial ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                const int v = values[k];
                bool depthChanged = false;
                ComparisonFunc depth = lessEqualFunc;
                // A cut ship first fills in depth alone, then is shaded where the depth is equal,
                // so only its nearest remaining surface gets colour. The capability is asked
                // because clip can be true with no plane loaded.
                if (clip && PassGetCap(kClipPlane0Cap)) {
                    PassSetOverride(g_clipDepthFill);
                    PassStartBatch();
                    ship->renderSection(camera, Ship::RS_Mesh, proxy, false, v);
                    PassRenderBatch(camera);
                    PassClearOverride();
                    if (gl.getDepthFunc != nullptr) {
                        depth = gl.getDepthFunc();
                        gl.setDepthFunc(equalFunc);
                        depthChanged = true;
                    }
                }
                // A ship shadowed in several passes adds its other lights over what the shadow
                // batch laid down; a shadow drawn in one pass was all drawn with the batch.
                if (shadow == 0 || shadow == 1) {
                    const PassBlockSet set(ship, ShipPassMath::blockSetForDirectDraw(shadow));
                    PassStartBatch();
                    ship->renderSection(camera, Ship::RS_Mesh, proxy, hsClip, v);
                    PassRenderBatch(camera);
                }
                // Has to be undone before the next step: its own depth fill would otherwise be
                // tested for equality and write nothing new.
                if (depthChanged)
                    gl.setDepthFunc(depth);
            }
            if (clip)
                PassClipOnOff();
        }
        if (gl.setColourWrite != nullptr)
            gl.setColourWrite(true, true, true, true);
        PassSetCap(kClipPlane0Cap, false);
        PassStencilKeep();
    }
    if (SoundManager* sound = SoundManager::i())
        sound->SetNearestEntity(nearest, nearestFighting);
    // Comes after both groups, so that the windows are drawn over ships already on the screen.
    drawHyperspaceClip(camera, s_hyperspacing);
    snapshot.restoreState();
}

// The scars of the ships crossing a hyperspace plane: left out of the frame's scar pass (the ship
// pass does not request them), they are drawn here one ship at a time through the ship's plane, so
// that only the part of the hull on this side of the window shows its scars; their effects go, as
// the ship's are hidden behind the plane too.
void renderBattleScarsHS(const Camera* camera)
{
    BattleScarManager* scars = BattleScarManager::instance();
    if (scars == nullptr || g_pViewer == nullptr)
        return;
    // Stays set for the whole loop and is cleared at the end; a new early return between the two
    // would leave the manager in this mode.
    scars->setClipPlane0(true);
    GetSortedShipList(g_pViewer->getRenderListType(EntType::Ship), s_scarOpaque, s_scarTransparent);
    for (std::vector<Ship*>* group : {&s_scarOpaque, &s_scarTransparent}) {
        for (Ship* ship : *group) {
            // Loads this ship's plane in place of the previous one, and skips ships that cross no
            // window, whose scars renderShips has requested already where the ship was drawn.
            if (!enableHyperspaceClipPlane(ship, false))
                continue;
            RenderModelScars* shipScars = BattleScarHooks::scarsOf(ship);
            if (shipScars == nullptr)
                continue;
            shipScars->removeBattleScarFX();
            if (camera != nullptr)
                shipScars->directRender(*camera);
        }
    }
    PassClipOnOff();
    scars->setClipPlane0(false);
}
