// The sky of a level: a mesh on its joint hierarchy, fields of stars, further background meshes
// and lens flares, drawn behind everything else with a projection of its own (near 10, far 10000)
// through the state block "background".
//
// The file is "data:Background/<name>/<name>.pmx", a chunk file whose star groups (BGSG, textured;
// STRF, plain) and meshes (BMSH inside BGMS) become regions: a direction and a cosine threshold
// from the bounding sphere, widened by the culling half angle, so that cull can hide what the view
// cannot reach. A BGLT chunk reads "<name>_light.pmx" of the same folder into the same background.
// "data:background/<name>/<name>.lua" may hold a table "lensflares" of {name, position, infinite}.
//
// Names come from levels, which peers send: a name with a path separator or ".." is refused with a
// report. Ownership: the background owns its sky mesh, instance, hierarchy and state block
// instance; star lists and meshes are held shared. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/Objects/Mesh.h"

class BasicMesh;
class CompoundStateBlockInstance;
class HierarchyStatic;
class IFF;
class IFFChunk;
class MeshInstance;
class ParentMesh;
class StarList;

class Background : public Core {
public:
    struct StarRegion {
        std::shared_ptr<StarList> stars;
        vector3 direction;
        float threshold = 0.0f;
    };
    struct MeshRegion {
        std::shared_ptr<BasicMesh> mesh;
        vector3 direction;
        float threshold = 0.0f;
        bool visible = true;
    };

    // The far and near distances of the background's own projection.
    static constexpr float kNear = 10.0f;
    static constexpr float kFar = 10000.0f;
    // The longest lens-flare name kept; longer ones are cut.
    static constexpr size_t kFlareNameMax = 127;

    static Background* create() { return new Background; }
    Background();
    ~Background() override;
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    // Deletes the background; true.
    bool release() override;

    // Resets, reads the file and the side file, makes the "background" block instance and the sky
    // mesh's instance. False (reported) for a refused name or a missing file.
    bool load(const char* name);
    // Reads "data:Background/<folder>/<name>.pmx" (the folder is the name when null). False
    // (reported with the path) when the file is missing or the name is refused.
    bool loadPMXFile(const char* name, const char* folder);
    // The lens flares of the side file, when there is one; false when there is none.
    bool loadLUAFile(const char* name);
    void reset();

    // Nothing when the view equals the last one exactly; otherwise each region is visible exactly
    // when its direction . view reaches its threshold.
    void cull(const vector3& up, const vector3& right, const vector3& view);
    // On: the current projection saved and the background's loaded; off: the saved one restored.
    void setCoordSys(bool on);
    // Draws the sky mesh, the visible mesh regions and (with its own projection only) the visible
    // star lists.
    void render(const vector3& up, const vector3& right, const vector3& view, bool ownProjection);

    float getColourMultiplier() const { return m_colourMultiplier; }
    void setColourMultiplier(float multiplier) { m_colourMultiplier = multiplier; }
    void setLightColour(const vector4& colour) { m_lightColour = colour; }
    const vector4& getLightColour() const { return m_lightColour; }
    MeshInstance* getMeshInstance() const { return m_meshInstance; }
    ParentMesh* getMesh() const { return m_mesh; }
    HierarchyStatic* getHierarchy() const { return m_hierarchy; }
    CompoundStateBlockInstance* getShader() const { return m_shader; }
    const std::vector<StarRegion>& starRegions() const { return m_starRegions; }
    const std::vector<MeshRegion>& meshRegions() const { return m_meshRegions; }
    std::vector<MeshRegion>& meshRegions() { return m_meshRegions; }
    float getFieldOfView() const { return m_fov; }
    float getCullHalfAngle() const { return m_cullHalfAngle; }
    const vector3& lastView() const { return m_lastView; }
    // The lens flares made from the side file (their manager's ids), in file order.
    const std::vector<uintptr_t>& lensFlares() const { return m_flares; }

    // False for a null or empty name, or one holding '/', '\\', ':' or "..".
    static bool isSafeName(const char* name);
    // A region's direction (c / |c|, (0, 0, 0) at the origin) and threshold
    // cos(atan2(r, |c|) + half angle).
    static void regionFromSphere(const vector3& centre, float radius, float halfAngle, vector3& direction,
                                 float& threshold);

    // The chunk readers (user data: the background).
    static int handleDTRM(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleHIER(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleBGLT(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleBGMS(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleBMSH(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleBGSG(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleSTRF(IFF* iff, IFFChunk* chunk, void* background, void*);
    static int handleVERS(IFF* iff, IFFChunk* chunk, void* background, void*);

private:
    // Reads one file into the background, the mesh loader building the sky mesh in `slot`; a
    // light file's own BGLT is not followed.
    bool readPMX(const char* name, const char* folder, Mesh*& slot, bool lightFile);
    // The sky block's texture: the texture manager's white one, or none without a manager.
    void bindWhiteTexture();
    void addStarRegion(std::shared_ptr<StarList> stars);
    void addMeshRegion(std::shared_ptr<BasicMesh> mesh);
    // The file being read, for reports.
    std::string m_file;
    std::string m_name;

    ParentMesh* m_mesh = nullptr;
    MeshInstance* m_meshInstance = nullptr;
    HierarchyStatic* m_hierarchy = nullptr;
    std::vector<StarRegion> m_starRegions;
    std::vector<MeshRegion> m_meshRegions;
    float m_fov = 55.0f;
    float m_colourMultiplier = 1.0f;
    vector4 m_lightColour;
    float m_extra[2] = {0.0f, 0.0f};
    matrix4 m_savedProjection;
    CompoundStateBlockInstance* m_shader = nullptr;
    bool m_meshOwnsShader = false;
    vector3 m_lastView;
    float m_cullHalfAngle = 0.0f;
    std::vector<uintptr_t> m_flares;
};
