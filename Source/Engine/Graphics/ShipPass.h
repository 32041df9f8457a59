// The ship rendering pass: every ship, missile, asteroid, salvage and pebble of the frame. Each
// object's render update hands its meshes, triangle group by triangle group, to one proxy
// (ShipRenderProxy), which files render-instance records in three lists: opaque, translucent and
// shadow casters (and the battle scars in a fourth). The pass then packs the shadow casters into a
// shadow-map atlas and draws them, gives every object its lights (with the beams the effect worker
// exposed), and draws, for each sub-view, the opaque records sorted by surface, the scars, and the
// translucent records back to front. Game thread only, while the effect worker runs: it touches no
// effect data and reads the beams only after the worker's completion. What a single ship hands the
// pass (whether and how it is drawn this frame, its clipping, lights and glow) is the ship's own
// drawing, Source/Engine/ShipRender.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/Objects/BasicMesh.h"

// One triangle group of one object this frame.
struct MeshRenderInstance {
    enum Class : int32_t { Opaque = 0, Translucent = 1, DepthOnly = 2, NoShadow = 3 };
    MeshRenderWorkspace* workspace = nullptr;
    matrix4 world;
    vector3 centre;
    float depth = 0.0f;
    float alpha = 1.0f;
    int32_t klass = Opaque;
    int32_t sortKey = 0;
    dynHandle surface;
    uint32_t pass = 0;
    const BasicMesh::TriGroup* group = nullptr;
};

// One battle-scar object queued at its joint's matrix.
struct ScarRenderInstance {
    MeshRenderWorkspace* workspace = nullptr;
    matrix4 world;
    void* decal = nullptr;
};

// Material flags of a mesh instance's surface record.
enum : uint32_t {
    kMaterialNoShadow = 0x1,
    kMaterialDepthOnly = 0x2,
    kMaterialIgnoreAlpha = 0x200,
};

class ShipRenderProxy : public MeshRenderProxy {
public:
    // Resets the counters and lists, drops the scars, reads the two shadow-light matrices (stacks 6
    // and 7) and the primary camera's place.
    void startProxy();
    // The workspace of the object whose meshes come next.
    void setWorkspace(MeshRenderWorkspace* workspace) { currentWorkspace = workspace; }
    MeshRenderWorkspace* workspace() const { return currentWorkspace; }

    void Render(SubMesh* subMesh, const matrix4& world, const MeshInstance* instance) override;
    void RenderDecals(const matrix4& m, int jointIndex) override;
    // Kept only while scars are enabled ("CFG_Scar_Quality" above 0, or forced by tests).
    void SetScars(const RenderModelScars* scars) override;
    // A scar record when the workspace's fade is above 0.001.
    void Decal(void* decal, const matrix4& world) override;

    MeshRenderInstance* getMRI();
    ScarRenderInstance* getSRI();
    // Appends to the translucent, opaque, shadow and scar lists; the previous count.
    int pushDepth(MeshRenderInstance* record);
    int pushSurf(MeshRenderInstance* record);
    int pushShadow(MeshRenderInstance* record);
    int pushScarBase(ScarRenderInstance* record);
    // Drops the shadow records from `length` on (the object turned out not to cast).
    void truncateShadows(size_t length) { m_shadow.resize(length); }
    // Sorts the opaque list by surface and the translucent one by depth.
    void sortLists();

    std::vector<MeshRenderInstance*>& opaque() { return m_opaque; }
    std::vector<MeshRenderInstance*>& translucent() { return m_translucent; }
    std::vector<MeshRenderInstance*>& shadows() { return m_shadow; }
    std::vector<ScarRenderInstance*>& scars() { return m_scars; }
    const RenderModelScars* currentScars() const { return m_currentScars; }
    const matrix4& shadowLight(int slot) const { return m_shadowLight[slot]; }

    // Scars gathered regardless of the render setting (tests).
    void forceScars(bool on) { m_forceScars = on; }

private:
    bool m_scarsEnabled = false;
    bool m_forceScars = false;
    matrix4 m_shadowLight[2];
    std::deque<MeshRenderInstance> m_records;
    size_t m_recordsUsed = 0;
    std::deque<ScarRenderInstance> m_scarRecords;
    size_t m_scarsUsed = 0;
    std::vector<MeshRenderInstance*> m_translucent;
    std::vector<MeshRenderInstance*> m_opaque;
    std::vector<MeshRenderInstance*> m_shadow;
    std::vector<ScarRenderInstance*> m_scars;
    const RenderModelScars* m_currentScars = nullptr;
};

// Sort orders (through the engine's introsort).
bool MRI_SurfSort(const MeshRenderInstance* a, const MeshRenderInstance* b);
bool MRI_DepthSort(const MeshRenderInstance* a, const MeshRenderInstance* b);
bool MRI_EnumSort(const MeshRenderInstance* a, const MeshRenderInstance* b);

// After an object's update: whether it casts a shadow this frame. Off (both slots off, the
// object's shadow records removed from `firstShadow` on) below a shadow factor of 0.0125;
// otherwise each active slot's strength is faded in up to 0.0525 and its x, y bounds are widened to
// multiples of 50.
bool HELP_ShadowMaths(MeshRenderWorkspace& workspace, ShipRenderProxy& proxy, size_t firstShadow);
// Recursive dimensional clustering of the slots [first, last) of one slot number: overlapping
// slots share a tile (the union of their bounds); a lone slot of tile -2 is turned off. `count`
// is the next tile.
void HELP_RDC_Shadows(ShadowRenderWorkspace** slots, int first, int last, int n, int axis, int& count);

// The shadow-map atlas for `tiles` tiles: at least 3 columns, rows enough for them, a tile height
// of 1/3 below 3 rows.
struct ShadowAtlas {
    int columns = 3;
    int rows = 0;
    float tileWidth = 1.0f / 3.0f;
    float tileHeight = 1.0f / 3.0f;
};
ShadowAtlas HELP_ShadowAtlas(int tiles);
// A slot's scale and offset into its tile of the atlas.
void HELP_ShadowPlace(ShadowRenderWorkspace& slot, const ShadowAtlas& atlas);

// The light's space in which a light travelling along `direction` casts shadows (the matrix stacks
// 6 and 7 hold one each, for the key and the alternate light), of unit axes: x level and square to
// the light, y square to both, z the distance towards the light (the negated distance along the
// direction), so the caster nearest the light has the largest z. The direction need not be of
// unit length; a zero one is taken as (0, 0, 1). Straight up or down, x is the world's x.
matrix4 ShadowLightMatrix(const vector3& direction);
// Loads the light space of a light travelling along `direction` onto stack 6 (slot 0, the key
// light) or 7 (slot 1, the alternate light). The sky does it for its lights each frame; without a
// sky the ship pass does it for the scene's "keyLightDir" and "altLightDir" shader values.
void SetShadowLight(int slot, const vector3& direction);

// "entParams" (alpha, the workspace's two material values, 0), sent only when it changes.
class EntParamsCache {
public:
    // Sends the value when it differs from the last sent; whether it sent.
    bool update(const float value[4]);
    void forget() { m_valid = false; }
    uint32_t sends() const { return m_sends; }

private:
    float m_last[4] = {0, 0, 0, 0};
    bool m_valid = false;
    uint32_t m_sends = 0;
};

// The pass's statistics of the last frame (tests and the frame report).
struct ShipPassStats {
    int opaque = 0;
    int translucent = 0;
    int shadowRecords = 0;
    int shadowTiles = 0;
    int casters = 0;
    int scarsDrawn = 0;
    int drawnGroups = 0;
    int beams = 0;
    // The missiles, asteroids and salvage whose mesh was handed over (renderThisFrame held).
    int others = 0;
    // The pebbles whose mesh was handed over (renderThisFrame held).
    int pebbles = 0;
    uint32_t entParamsSends = 0;
    ShadowAtlas atlas;
};
const ShipPassStats& renderShipsStats();

// The pass: called once per drawn frame by gameRender3D.
void renderShips();
// The proxy the pass draws with (tests fill it themselves).
ShipRenderProxy& renderShipsProxy();
// Packs the shadow slots of `casters` (the workspaces whose HELP_ShadowMaths held) into the atlas
// and draws the proxy's shadow records into the shadow map ("TARGET_ShadowMap"), for `slotsInUse`
// slot numbers; then the target of the last render phase is current again. The tiles given (0 when
// none, and then nothing is drawn); `atlas` gets the atlas when given.
int renderShipsDrawShadows(ShipRenderProxy& proxy, const std::vector<MeshRenderWorkspace*>& casters, int slotsInUse,
                           ShadowAtlas* atlas = nullptr);
// Draws what a proxy collected in the current sub-view (bit `subviewBit` of the workspaces' masks):
// opaque records, scars, translucent runs. The number of triangle groups drawn; the scars drawn are
// added to `scarsDrawn` when given.
int renderShipsDrawCollected(ShipRenderProxy& proxy, uint32_t subviewBit, EntParamsCache& entParams,
                             int* scarsDrawn = nullptr);
