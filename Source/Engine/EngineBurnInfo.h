// The burn data of a ship type, alike in both editions: each burn's joint, the paths its sparks run
// along (in the joint's space), the sparks and the flare settings, as the mesh's BURN chunks and the
// ship script's setEngineBurn leave them. Presentation only. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class IFF;
class IFFChunk;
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
    // How far from the camera the sparks and the flare still show.
    float sparkFadeDistance = 700.0f;
    // The flare: its least alpha (or facing parameter), size, place along the first path (0 to 1),
    // and the range its size flickers over.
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

// Where each edition keeps a ship type's burns: for the model being read (the BURN chunk reader's
// user pointer), and for the class a ship script names; null when there is none.
EngineBurnStatic* engineBurnStaticOfModel(void* model);
EngineBurnStatic* engineBurnStaticOfType(void* shipType);
