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
#include "Source/Render/GL/gfxHeap.h"

class IFF;
class IFFChunk;
class Selection;
class EntWithMesh;
class Texture;
struct lua_State;

struct EngineBurnPath {
    int pointCount = 0;
    std::vector<vector3> points;
    // The point at t along the path: t <= 0 the first point, t >= 1 the last, else the blend of the
    // two points around it; `out` is left as it is when no pair holds t.
    void getPosition(float t, vector3& out) const;
};

struct EngineBurnSpark {
    int path = 0;
    float phase = 0.0f;  // along the path, 0 to 1
    float speed = 0.0f;  // phase per second
    float size = 0.0f;
    vector3 position;    // in the joint's space
};

struct EngineBurnInfo {
    unsigned int sparksPerPath = 0;
    std::vector<EngineBurnSpark> sparks;
    float lastUpdateTime = 0.0f;
    std::string jointName;
    std::vector<EngineBurnPath*> paths;
    float sparkFadeDistance = 700.0f;
    float flareParameter = 0.0f;
    float flareSize = 0.0f;
    float flarePosition = 0.0f;
    float flickerMin = 0.9f;
    float flickerMax = 1.0f;
    float flareFadeDistance = 3200.0f;

    EngineBurnInfo() = default;
    ~EngineBurnInfo();
    EngineBurnInfo(const EngineBurnInfo&) = delete;
    EngineBurnInfo& operator=(const EngineBurnInfo&) = delete;
};

class EngineBurnStatic {
public:
    EngineBurnStatic() = default;
    ~EngineBurnStatic();
    EngineBurnStatic(const EngineBurnStatic&) = delete;
    EngineBurnStatic& operator=(const EngineBurnStatic&) = delete;

    void addBurn(EngineBurnInfo* info) { m_burns.push_back(info); }
    unsigned int count() const { return static_cast<unsigned int>(m_burns.size()); }
    EngineBurnInfo* get(unsigned int i) const { return m_burns[i]; }

private:
    std::vector<EngineBurnInfo*> m_burns;
};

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

    // Registers setEngineBurn in the ship-script state.
    static void scriptingInit();
    // The script function setEngineBurn(shipType, sparksPerPath, speedMin, speedMax, sparkSize,
    // leadSizeFactor, flareParameter, flarePosition, flareSize).
    static int setEngineBurn(lua_State* L);
    // Fills a description's sparks as setEngineBurn does (the lead spark of each path draws its
    // speed from the trails' visual stream).
    static void setSparks(EngineBurnInfo& description, unsigned int sparksPerPath, float speedMin, float speedMax,
                          float sparkSize, float leadSizeFactor);

    // user1: the EntWithMeshStatic::Model being read. A chunk whose counts run past it, or whose
    // paths have no points, adds no burn (an error naming the mesh file); 0.
    static int handle_EngineBurn_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);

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
