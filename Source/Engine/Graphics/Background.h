// A level's sky. Its folder "data:Background/<name>/" holds up to five kinds of file: the sky file
// (a mesh file with sky chunks: the sky's mesh, its joint hierarchy with "PRE_" and "POST_" joints,
// point stars, textured star groups and sphere meshes), an optional light file "<name>_light.pmx"
// (its LITE lights), an optional animation file, two optional Lua files ("<name>.lua": lens flares;
// "<name>_extra.lua": switches, sun, post-processing and animations) and the six cube-map faces.
//
// The world frame owns the one current sky. Each frame the sky turns the camera into the
// post-processing filters' values (updateFilters after the camera step, setupFilters before the
// sky is drawn) and draws itself behind everything else: the pre pass of the hierarchy, the sphere
// meshes, the stars and the post pass (render). Drawing never feeds the simulation; updateSim
// advances the sky's animators by the tick.
//
// Bad files: a missing sky or light file is reported ("Background file (%s) not found") and the
// level goes on without that part; a chunk whose counts or strings run past its end is reported
// naming the file and ends the reading of that file (what was read stays); Lua files that fail
// leave the defaults. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTypes.h"
#include "Source/Render/Objects/Mesh.h"

class AnimatorMad;
class BasicMesh;
class EntWithMesh;
class HierarchyDynamic;
class HierarchyStatic;
class IFF;
class IFFChunk;
class LuaConfig;
class MadHeader;
class MeshInstance;
class StarList;
class Texture;

// A name prefix of the sky hierarchy's joints drawn in a pass (compared without regard to case).
struct PMX_Filter {
    std::string name;
    size_t length = 0;
    bool passes(const char* jointName) const;
};

class Background : public Core {
public:
    static constexpr int kMaxFlares = 32;
    static constexpr int kMaxBloomNodes = 16;
    static constexpr int kMaxLITEs = 16;

    struct BloomNode {
        vector3 direction;
        float faceIn = 1.0f;
        float faceOut = -1.0f;
        float bloomIn = 1.0f;
        float bloomOut = 1.0f;
    };

    struct BloomSet {
        float lumi[3] = {0, 0, 0};
        float in[3] = {0, 0, 0};
        float out[4] = {0, 0, 0, 0};
    };

    struct Data {
        std::string path;
        Mesh* mesh = nullptr;
        MeshInstance* meshInstance = nullptr;
        HierarchyStatic* hierarchy = nullptr;
        HierarchyDynamic* animHierarchy = nullptr;
        MadHeader* animations = nullptr;
        std::string baseName;
        std::string lightFileName;
        std::string animFileName;
        std::vector<std::unique_ptr<PMX_Filter>> preFilters;
        std::vector<std::unique_ptr<PMX_Filter>> postFilters;
        vector3 postOffset;
        vector3 globalScale;
        vector3 deltaScale;
        vector3 delta;
        float deltaRadius = 0.0f;
        float deltaCurve = 1.0f;
        vector4 backExps = vector4(1, 1, 1, 1);
        vector4 shipExps = vector4(1, 1, 1, 1);
        std::vector<AnimatorMad*> animators;
        std::vector<std::shared_ptr<StarList>> starLists;
        float fov = 55.0f;
        float fovScale = 1.0f;
        float sensorsZoom = 0.0f;
        vector4 colourMultiplier = vector4(1, 1, 1, 1);
        vector4 addLight = vector4(0, 0, 0, 0);
        vector4 envParams = vector4(1, 0, 0, 0);
        std::vector<std::shared_ptr<BasicMesh>> backgroundMeshes;
        dynHandle skySurface;
        std::vector<namedData> shaderValues;
        std::vector<namedData*> shaderValueSet;
        Texture* cubeMap = nullptr;
        Texture* sharpCubeMap = nullptr;
        bool useSharp = false;
        uintptr_t flareIds[kMaxFlares] = {};
        int flareCount = 0;
        bool drawSphere = true, drawStars = true, drawPre = false, drawPost = false, clearDepth = false;
        vector3 sunPosition;
        std::string sunFollow;
        float rayBoost = 1.1f, rayDensity = 0.45f, rayExposure = 0.8f, rayFalloff = 0.25f;
        float rayArcRange[4] = {12, 24, 64, 0.25f};
        float rayArcCurve[2] = {5, 0.75f};
        float rayArcMotion[2] = {0.04f, 0.17f};
        BloomSet bloomMin, bloomMax;
        BloomNode bloomNodes[kMaxBloomNodes];
        int bloomNodeCount = 0;

        // Adds (enable) or removes a name prefix in the pre (post false) or post list.
        void EditFilter(const char* name, bool post, bool enable);
        void ClearPreFilters() { preFilters.clear(); }
        void ClearPostFilters() { postFilters.clear(); }
        // Starts the named animation, or retunes the running one (loops < 0: for ever).
        void AddAnim(const char* name, float rate, int loops);
        // Flags the first animator of that animation for deletion.
        void DelAnim(const char* name);
    };

    static Background* create();
    // Loads the sky called name; 1.
    int load(const char* name);
    void reset();
    bool release() override;

    // Reads "data:Background/<folder>/<file>.pmx" (folder defaults to file); false when the file
    // is missing (reported) or its reading ended on bad data (reported).
    bool loadPMXFile(const char* file, const char* folder);
    void loadLUAFile(const char* name);
    void loadExtraSettingsLUAFile(const char* name);

    // Advances the sky's animators by the tick (no sky mesh or hierarchy: nothing).
    virtual void updateSim(float dt);
    void render();
    void setupLights(const matrix4& world);
    void setColourMultiplier(float m) { m_data->colourMultiplier = vector4(m, m, m, 1.0f); }
    void setLightColour(const vector4& c) { m_data->addLight = c; }

    // The post-processing parameters of the current sky (the world frame's two calls).
    static void updateFilters(float dt);
    static void setupFilters(float dt = 0.0f);

    // Chunk handlers (user1: the background).
    static int HandleVERS(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleDTRM(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleBGLT(IFF* iff, IFFChunk* chunk, void* background, void* fileName);
    static int HandleBGMS(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleBGSG(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleSTRF(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleHIER(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int HandleBMSH(IFF* iff, IFFChunk* chunk, void* background, void*);

    Data& data() { return *m_data; }
    const Data& data() const { return *m_data; }

    // The sky's world rotation (and the turn of its LITE directions): MakeRotateXYZ(pi/2, pi/2, 0).
    static matrix3 SkyRotation();
    // The matrix of a main light's direction for the light stacks 6 and 7 (identity when the
    // direction's y is -0.999 or below).
    static matrix4 LightMatrix(const vector3& direction);
    // The last load's problems, one line each (bad chunks, missing files), for tests and the log.
    const std::vector<std::string>& problems() const { return m_problems; }
    void addProblem(const std::string& text);

    Background();
    ~Background() override;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    void buildShaderValues();
    void freeResources();

    std::unique_ptr<Data> m_data;
    std::vector<std::string> m_problems;
    bool m_readEnded = false;

    friend struct BackgroundReader;
};

// The animators' callback: empties the animator's slot in the current sky.
void BKG_AnimFinished(EntWithMesh* ent, AnimatorMad* animator, int event);

// The screen position of a direction at infinity in the primary camera's best subview: (x', y',
// depth, 1), (0, 0, 0, 0) without subviews; w = 0 after projection gives depth 0.
vector4 HELP_CalcInfPos(const vector3& dir, int& subview);

// Pure parts of the post-processing values, for the frame and its tests.
namespace BackgroundPost {
// The depth-of-field lens for a focus distance.
vector4 DofLens(float distance);
// The blend after one step.
float DofBlend(float blend, float dt, bool cinematic, float cinematicAmount, bool active, bool sensors);
// The motion-blur amount for the cosine between the two forward directions.
float MotionBlur(float c, float dt);
// God rays: shape (n, s/n, q, exposure / series) and whether they are on.
bool GodRayShape(float a, float scaleSetting, float density, float exposure, float falloff, int basis,
                 float deviceWidth, vector4& shape);
// The bloom weight of the nodes for a camera forward direction.
float BloomWeight(const Background::BloomNode* nodes, int count, const vector3& forward);
// The post offset for a camera movement.
vector3 PostOffset(Background::Data& data, const vector3& movement, const vector3& eye);
}  // namespace BackgroundPost

// The debug aids' state (options BACK_SwapTimer, BACK_List, BACK_EyeTest).
struct BackgroundDebug {
    float timer = -1.0f;
    float delay = 1000.0f;
    std::vector<std::string> list;
    int index = 0;
    float colors = -1.0f;
    float colorPref = -1.0f;
};
BackgroundDebug& backgroundDebug();
// The last values handed to the filters by name ("MotionInfo", "DOF_Lens", "GR_Source", ...),
// null for another name; and a fresh start of them and of the remembered camera (tests).
const float* BackgroundPostValues(const char* which);
void BackgroundPostReset();
// Where the depth of field asks the playing cinematic for its own (amount and focus distance;
// false: none). The cinematics install it; null: never.
void BackgroundSetCameraDOFSource(bool (*source)(float& amount, float& distance));
float& backgroundDefaultFOV();
