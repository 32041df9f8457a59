// Engine burns: the flare and the stream of sparks an engine shows while its ship accelerates. A
// ship type describes its burns in its mesh (BURN chunks: an attachment joint and paths of points in
// the joint's space) and in its ship script (setEngineBurn: sparks, speeds, sizes, the flare). Each
// ship carries one EngineBurn per description inside its engine trail system, holding the burn's
// intensity. Once per drawn frame the burns of the rendered objects are animated and recorded as
// camera-facing quads (row 0 flares, row 1 sparks). Presentation only: the flicker and the lead
// sparks' speeds come from the trails' visual stream. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Engine/EngineBurnInfo.h"
#include "Source/Render/GL/gfxHeap.h"

class Selection;
class EntWithMesh;
class Texture;

class EngineBurn {
public:
    // The burn's ramp on the displayed thrust: up at 1.5 a second to the thrust for the first 2
    // seconds of steady or rising thrust, then down at 0.35 a second to 0.4 (or the thrust).
    void thrustUpdate(float dt, float thrust);
    // Moves the description's sparks along their paths, at most once per render time.
    static void update(float dt, EngineBurnInfo& description);

    float m_lastThrust = 0.0f;
    float m_intensity = 0.0f;
    float m_steadyTime = 0.0f;
};

// One recorded quad.
struct EngineBurnQuad {
    vector3 position;
    float size = 0.0f;
    vector3 direction;
    float parameter = 0.0f;
    vector4 colour;
};

class EngineBurnManager {
public:
    static constexpr int kFlareRow = 0;
    static constexpr int kSparkRow = 1;
    static constexpr unsigned int kSegmentSize = 512;

    static bool startup();
    static bool shutdown();
    static EngineBurnManager* i() { return s_instance; }

#include "Source/Engine/EngineBurnManager_common.inl"

    // Animates the burns of every rendered object whose trails run.
    void update(float dt, const Selection& rendered);
    // Empties both rows and records the burns of every rendered object.
    void prepEngineBurns(const Selection& rendered);
    void prepShipEngineBurns(EntWithMesh* object);
    // Draws what was recorded: flares, then sparks. Without a device nothing is drawn.
    void displayEngineBurns();

    bool m_enabled = true;

    // The recorded quads of one row, in recording order.
    std::vector<const EngineBurnQuad*> recorded(int row) const;
    unsigned int recordedCount(int row) const;

private:
    struct Segment {
        EngineBurnQuad quads[kSegmentSize];
        unsigned int used = 0;
    };
    EngineBurnQuad& next(int row);
    void resetRows();
    void renderSparks(const EngineBurnInfo& description, const matrix4& m, float size, float level,
                      const vector4& colour, int limit);
    // Draws one row's quads, a segment at a time, with the texture.
    void display(const Texture* texture, int row);

    EngineBurnManager();
    ~EngineBurnManager();

    Texture* m_sparkTexture = nullptr;
    Texture* m_flareTexture = nullptr;
    dynHandle m_surface;
    std::vector<float> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<Segment*> m_rows[2];
    unsigned int m_current[2] = {0, 0};
    static EngineBurnManager* s_instance;
};

// Switches the drawing of burns; the previous setting.
bool engineBurnDrawToggle(bool on);
