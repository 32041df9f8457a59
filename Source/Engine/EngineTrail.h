// The trail one engine nozzle leaves behind: frames laid at the head while the ship moves, dropped
// at the tail once older than the nozzle's linger time, the oldest sliding along its segment so the
// tail shortens smoothly. Times are seconds of render time; positions world units. Presentation
// only (its random draws come from the trails' visual stream); game thread only.
#pragma once

#include <cfloat>
#include <vector>

#include "Source/Engine/EngineTrailFrameList.h"
#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"

class EngineTrailStatic;
class EntWithMesh;
class RandomStream;
class Texture;

// The visual stream of trails, burns and glows (a fixed stream of its own when the game's streams
// do not exist: tools, tests without a universe).
RandomStream& engineTrailStream();
// Grows the box (low, high) to hold p.
void engineTrailExtendBounds(vector3& low, vector3& high, const vector3& p);
// The engine trail tuning's fade distances and far value (the defaults without a tuning), the
// total fade's start and end in order, the smaller first.
void engineTrailFadeTuning(float& nearFade, float& farFade, float& farValue, float& totalStart, float& totalEnd);

// One trail to draw this frame: the ribbon's textures, subview mask and start, and its frames (which
// must not change until the frame is drawn).
struct EngTrailInstance {
    int mask = 0;
    Texture* texture = nullptr;        // the team colour's trail texture (unit 0); white when none
    Texture* nozzleTexture = nullptr;  // the nozzle's texture (unit 1)
    float inverseLinger = 1.0f;
    float width = 0.0f;  // smallest shape radius x diameter factor, plus 2 x (1 - alpha)
    float uOffset = 0.0f;
    float ufactor = 0.0f;
    int skip = 0;        // newest frames left out
    const EngineTrailFrameList* frames = nullptr;
    int quadLimit = 0;
    float alpha = 0.0f;
    float startStrength = 0.0f;
    float startTime = 0.0f;
    vector3 startPoint;
    vector3 startDirection;
    float startLength = 0.0f;
};

// What one flush of the ribbon buffer drew: for tests and the benchmark.
struct EngTrailBatch {
    int mask = 0;
    int quads = 0;
    const Texture* texture = nullptr;  // as bound on unit 0 (null: the white texture)
    const Texture* nozzleTexture = nullptr;
};

// Whether a device draws (trails, burns and glows record without one and draw nothing).
bool engineFxHaveDevice();
// Makes active subview `view` current for the drawing of the ships' lights, trails, burns and
// glows: the subview's projection and camera matrices on their stacks (the camera matrix also to
// `camera` when given), Camera::m_subviewCur and the shader value "cameraInfo" (its eye).
void engineFxUseSubview(int view, matrix4* camera = nullptr);

// The distance fade of a trail whose bounds' centre lies `dist` from the primary camera, with the
// engine trail tuning: 1 up to NearFadeDistance, FarFadeValue from FarFadeDistance, fading to 0
// between TotalFadeStartDistance and TotalFadeEndDistance.
float trailDistanceFade(float dist);

class EngineTrail {
public:
#include "Source/Engine/EngineTrail_common.inl"

    // Quads the ribbon buffer holds; a longer ribbon is flushed and goes on in the next batch.
    static constexpr int kMaxQuads = 2048;
    // Floats of one ribbon vertex: position, width, direction, u, fade, strength x alpha, side, end.
    static constexpr int kVertexFloats = 12;

    // Lays a new head frame with the trail's strength; nothing when no frame block can be had.
    void add(float time, float weight, const vector3& direction, float segmentLength, const vector3& position);
    // One trail step. orientation is row-major; its third row is the ship's forward axis.
    void update(float time, float dt, const matrix3& orientation, const vector3& shipPosition, const vector3& velocity,
                const vector3& nozzleLocal, float weightScale);
    // Fades an orphan's frames by their age at its end; never below 0.
    void decayFrames(float unused, float dt);

    // Distance fade from the primary camera, then drawRibbon. A nozzle without shape points draws
    // nothing. Owner and nozzle position null: an orphan.
    void render(EntWithMesh* owner, const vector3* nozzlePosition, unsigned long unused, float speed, float alphaFactor,
                Texture* texture, int mask);
    // Records one instance (see EngTrailInstance); orientation, ship and nozzle position all given
    // for a live trail, all null for an orphan.
    void drawRibbon(float unused, float speed, const matrix3* orientation, const vector3* shipPosition,
                    const vector3* nozzlePosition, unsigned long unused2, float alpha, Texture* texture, int mask);

    // The frame's instance cache: reset, then record, finalize (sort) and display.
    static void cacheReset();
    static void cacheFinalize();
    static void cacheDisplay();
    // The instances in draw order after cacheFinalize.
    static std::vector<const EngTrailInstance*> cacheList();
    // The batches the last cacheDisplay flushed, and the vertices of the last flush.
    static const std::vector<EngTrailBatch>& lastBatches();
    static const float* lastVertices(int* quads);
    // Builds one instance's ribbon into `vertices` (room for kMaxQuads quads) from quad `quads` on,
    // flushing through `flush` whenever the buffer would overflow; the quads in the buffer after.
    static int buildRibbon(const EngTrailInstance& instance, float now, float* vertices, int quads,
                           void (*flush)(int quads));
};
