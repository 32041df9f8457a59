/*
 * Loads a level's sky by name and draws it: a jointed mesh, extra mesh regions, star fields and
 * lens flares. load clears the old sky, parses the PMX file through chunk handlers that fill the
 * object, then reads the optional Lua file for flares and sets up the shader. Each mesh or star
 * region gets a direction and a cosine threshold as it is added, and cull compares these with the
 * view to set the visibility flags render obeys. render borrows the renderer's state and puts it
 * back, so passes drawn after the sky are not disturbed.
 */
#include "Source/Engine/Graphics/Background.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/FileIO/ByteStream.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/IFF.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/MiscTextureManager.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/ParentMesh.h"
#include "legacy/Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "legacy/Source/Render/Objects/StateBlock/StateCommandBlock.h"
#include "legacy/Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// In degrees; reset converts it to radians for the culling angle, while the projection and the
// star settings are given it as it is.
constexpr float kFieldOfView = 55.0f;
// Without vertex buffer objects, meshes and plain stars are compiled into display lists.
constexpr BooleanCap kVertexBufferCap = 72;
constexpr MatrixMode kModelView = MatrixMode(256);
constexpr MatrixMode kProjection = MatrixMode(257);
constexpr unsigned int kCullMode = 2561;
constexpr ComparisonFunc kDepthAlways = ComparisonFunc(519);
constexpr uint32_t kMeshMask = 5;
// The sky's joints hand over their meshes and (while greebles are shown) their greebles.
constexpr int kSkyParts = 1 | 2;
// A star of a plain field: position, colour, size; of a textured group: position, size, colour
// with alpha.
constexpr uint32_t kPlainStarBytes = 7 * 4;
// Used to check a star count against the bytes left: 10 textured stars need 320 bytes, 10 plain
// ones 280.
constexpr uint32_t kTexturedStarBytes = 8 * 4;

// The user pointer handed to this class's chunk handlers. It lives on readPMX's stack, which is
// long enough because parsing finishes inside that call.
struct Reading {
    Background* background;
    // Where the mesh loader puts the sky mesh.
    Mesh** slot;
    // The light file is read into the background once: its own BGLT chunk is not followed, so a
    // file naming itself cannot send the reader round for ever.
    bool lightFile;
};

Reading& Of(void* user) { return *static_cast<Reading*>(user); }

// A missing renderer or a missing query counts as no buffers, so the loaders then take the
// display-list path.
bool CanUseBuffers()
{
    rndTable* gl = Core::m_gl;
    return gl != nullptr && gl->canUse != nullptr && gl->canUse(kVertexBufferCap, false);
}

// 0 stands for no window; reset and setCoordSys each have to cope with that value.
float WindowAspect()
{
    WindowInterface* windows = WindowInterface::i();
    return windows != nullptr ? windows->getAspect() : 0.0f;
}

}  // namespace

Background::Background() { reset(); }

Background::~Background() { reset(); }

// The object must have been made with new, and the caller may not touch it after this call.
bool Background::release()
{
    delete this;
    return true;
}

// Names are pasted into data paths, so separators, drive colons and ".." are refused. "nebula.v2"
// passes, "nebula..v2" and "../nebula" do not.
bool Background::isSafeName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    return std::strpbrk(name, "/\\:") == nullptr && std::strstr(name, "..") == nullptr;
}

// Describes a sphere, seen from the origin, as a cone: the view may turn away from its centre by
// the sphere's own angular radius plus the half angle of the screen. With radius 100 at distance
// 100 that is 45 degrees, and a half angle of 45.8 gives a threshold of cos(90.8), about -0.015.
void Background::regionFromSphere(const vector3& centre, float radius, float halfAngle, vector3& direction,
                                  float& threshold)
{
    const float d = centre.length();
    // A sphere centred on the origin has no direction. The zero vector makes every dot product 0,
    // and with a positive radius the threshold is the cosine of more than 90 degrees, hence
    // negative, so the region stays visible.
    direction = d > 0.0f ? centre * (1.0f / d) : vector3(0.0f, 0.0f, 0.0f);
    threshold = std::cos(std::atan2(radius, d) + halfAngle);
}

// Shared by the constructor, the destructor and load. The constructor's call means the owned
// pointers must already be null from their initialisers when this runs.
void Background::reset()
{
    m_colourMultiplier = 1.0f;
    m_extra[0] = m_extra[1] = 0.0f;
    m_fov = kFieldOfView;
    // The instance and the hierarchy both refer to the mesh, so they go before it.
    if (m_meshInstance != nullptr) {
        m_meshInstance->release();
        m_meshInstance = nullptr;
    }
    delete m_hierarchy;
    m_hierarchy = nullptr;
    if (m_mesh != nullptr) {
        m_mesh->release();
        m_mesh = nullptr;
    }
    m_starRegions.clear();
    m_meshRegions.clear();
    // No unit view equals the zero vector, so the first cull after a reset is sure to compute the
    // visibility afresh.
    m_lastView = vector3(0.0f, 0.0f, 0.0f);
    const float aspect = WindowAspect();
    // Half the field of view stretched to the corner of the screen. At an aspect of 4:3 the root
    // is 5/3, so 27.5 degrees become about 45.8; without a window the aspect is 0 and the angle
    // stays 27.5.
    m_cullHalfAngle = m_fov * kPi / 180.0f * 0.5f * std::sqrt(aspect * aspect + 1.0f);
    if (!m_meshOwnsShader)
        delete m_shader;
    // A shader handed to the mesh belongs to the mesh, released above; deleting it here as well
    // would free it twice.
    m_shader = nullptr;
    m_meshOwnsShader = false;
    // The flares belong to this sky: a sky loaded again must not keep the last one's as well.
    if (LensFlareManager* flares = LensFlareManager::Instance())
        for (uintptr_t id : m_flares)
            flares->ObjectDelete(id);
    m_flares.clear();
}

bool Background::load(const char* name)
{
    // Comes before the name check, so a refused name leaves an empty sky and not the previous one.
    reset();
    StarList::SetDisplaySettings(m_fov, 10.0f);
    if (!isSafeName(name)) {
        dbFatalfAux("Background: the name (%s) is refused: a level's background is a name, not a path",
                    name != nullptr ? name : "");
        return false;
    }
    // Must be set before the file is read: handleBGLT builds the light file's name from it.
    m_name = name;
    if (!loadPMXFile(name, nullptr))
        return false;
    // The result is ignored because a sky without a Lua file, and so without flares, is still
    // complete.
    loadLUAFile(name);

    StateBlockManager* manager = StateBlockManager::i();
    CompoundStateBlock* block = manager != nullptr ? manager->findCompoundStateBlock("background", nullptr) : nullptr;
    if (block != nullptr) {
        m_shader = new CompoundStateBlockInstance(block);
        bindWhiteTexture();
    }
    if (m_mesh != nullptr) {
        // Only a mesh with no base shader of its own takes this one. The flag passes ownership to
        // the mesh, while m_shader keeps pointing at it for render's use.
        if (m_mesh->getShaders(SBT_Base).empty() && m_shader != nullptr) {
            m_mesh->addShader(SBT_Base, m_shader);
            m_meshOwnsShader = true;
        }
        m_meshInstance = MeshInstance::create();
        m_meshInstance->attachMesh(m_mesh);
    }
    return true;
}

// Puts the generated white texture into the shader's variable 0. Without a shader or its values it
// does nothing, so render can call it on every pass.
void Background::bindWhiteTexture()
{
    StateVariableInstance* values = m_shader != nullptr ? m_shader->getValues() : nullptr;
    if (values == nullptr)
        return;
    MiscTextureManager* textures = MiscTextureManager::m_instance;
    const uint32_t white = stateTextureRef(textures != nullptr ? textures->getGeneratedTexture(whiteTexture) : nullptr);
    values->setVariableData(0, &white);
}

bool Background::loadPMXFile(const char* name, const char* folder)
{
    // The loader writes through a Mesh pointer, so a local of that type stands in for the
    // ParentMesh member and is cast back after the read.
    Mesh* slot = m_mesh;
    const bool read = readPMX(name, folder, slot, false);
    m_mesh = static_cast<ParentMesh*>(slot);
    if (m_mesh != nullptr) {
        m_mesh->setMinLOD(1.0f);
        m_mesh->setDetailLevel(1.0f);
    }
    // Whichever of the two came first in the file, the hierarchy draws the mesh.
    if (m_hierarchy != nullptr && m_mesh != nullptr)
        m_hierarchy->setParentMesh(m_mesh);
    // True means the name was accepted and the file opened; it says nothing about how the parsing
    // went.
    return read;
}

// Reads one file into this background. It serves both the main file, where the folder is null and
// the name doubles as the folder, and the light file, which lies in the main file's folder under
// another name.
bool Background::readPMX(const char* name, const char* folder, Mesh*& slot, bool lightFile)
{
    const char* dir = folder != nullptr ? folder : name;
    if (!isSafeName(name) || !isSafeName(dir)) {
        dbFatalfAux("Background: the name (%s) is refused: a level's background is a name, not a path",
                    name != nullptr ? name : "");
        return false;
    }
    char path[kPathMax + 1];
    // "nebula" alone gives data:Background/nebula/nebula.pmx; its light file gives
    // data:Background/nebula/nebula_light.pmx.
    std::snprintf(path, sizeof path, "data:Background/%s/%s.pmx", dir, name);
    std::unique_ptr<ByteStream> stream(FilePath::OpenStream(path, SM_Read));
    if (stream == nullptr) {
        dbFatalfAux("Background file (%s) not found", path);
        return false;
    }
    Reading reading{this, &slot, lightFile};
    std::string warnings;
    IFF iff;
    if (iff.attach(stream.get())) {
        // These handlers take the outer chunks. DTRM and BGMS register handlers for their inner
        // chunks when they are reached, passing the same Reading on.
        iff.addHandler(IFF_ID("VERS"), IFF_FORM, &Background::handleVERS, &reading, nullptr, 0);
        iff.addHandler(IFF_ID("DTRM"), IFF_FORM, &Background::handleDTRM, &reading, nullptr, 0);
        iff.addHandler(IFF_ID("BGLT"), IFF_NRML, &Background::handleBGLT, &reading, nullptr, 0);
        iff.addHandler(IFF_ID("BGMS"), IFF_FORM, &Background::handleBGMS, &reading, nullptr, 0);
        iff.addHandler(IFF_ID("BGSG"), IFF_FORM, &Background::handleBGSG, &reading, nullptr, 0);
        iff.addHandler(IFF_ID("STRF"), IFF_NRML, &Background::handleSTRF, &reading, nullptr, 0);
        // The light file's mesh chunks build the same sky mesh as the file naming it.
        MeshLoader::addIFFParseHandlers(&iff, &slot, &warnings);
        iff.parse();
    }
    return true;
}

// Makes the flares listed in the table "lensflares" and keeps their ids, which reset needs to
// delete them. False means a refused name or no file; a file that fails to load or lacks the table
// still gives true.
bool Background::loadLUAFile(const char* name)
{
    if (!isSafeName(name))
        return false;
    char path[kPathMax + 1];
    std::snprintf(path, sizeof path, "data:background/%s/%s.lua", name, name);
    if (!FilePath::FileExists(path))
        return false;
    LuaConfig config("Background");
    if (!config.LoadFile(path) || config.GetType("lensflares") != LuaConfig::LT_Table)
        return true;
    LensFlareManager* flares = LensFlareManager::Instance();
    config.PushTable("lensflares");
    for (int i = 1;; ++i) {
        const std::string key = std::to_string(i);
        // Entries are numbered from 1 without gaps: with keys 1, 2 and 4 the loop ends at 3 and
        // the fourth is not read.
        if (config.GetType(key.c_str()) != LuaConfig::LT_Table)
            break;
        config.PushTable(key.c_str());
        float position[3] = {0.0f, 0.0f, 0.0f};
        // All three numbers must be there; a shorter array counts as no position.
        const bool placed = config.GetType("position") == LuaConfig::LT_Table &&
                            config.GetFloatArray("position", position, 3) == 3;
        std::string flare;
        config.GetString("name", flare);
        if (flare.size() > kFlareNameMax)
            flare.resize(kFlareNameMax);
        bool infinite = true;
        config.GetBool("infinite", infinite, true);
        // Popped before the position is judged, so that leaving the loop finds "lensflares" on top
        // for the last PopTable.
        config.PopTable();
        if (!placed) {
            dbFatalfAux("Background (%s): lens flare %d has no position; the flares after it are not made", path, i);
            break;
        }
        if (flares != nullptr)
            if (const LensFlareManager::ObjectId id =
                    flares->ObjectCreate(flare.c_str(), vector3(position[0], position[1], position[2]), infinite))
                m_flares.push_back(id);
    }
    config.PopTable();
    return true;
}

// Works out the culling cone before the list is moved into the region. A list without a bounding
// sphere keeps the direction and threshold a new StarRegion starts with.
void Background::addStarRegion(std::shared_ptr<StarList> stars)
{
    StarRegion region;
    vector3 centre;
    float radius = 0.0f;
    if (stars->getBoundingSphere(centre, radius))
        regionFromSphere(centre, radius, m_cullHalfAngle, region.direction, region.threshold);
    region.stars = std::move(stars);
    m_starRegions.push_back(std::move(region));
}

void Background::addMeshRegion(std::shared_ptr<BasicMesh> mesh)
{
    MeshRegion region;
    vector3 centre;
    float radius = 0.0f;
    mesh->getBoundingSphere(&radius, &centre);
    // Uses the half angle reset worked out from the window's aspect at load time; a later change
    // of the window's shape does not alter the stored thresholds.
    regionFromSphere(centre, radius, m_cullHalfAngle, region.direction, region.threshold);
    region.mesh = std::move(mesh);
    m_meshRegions.push_back(std::move(region));
}

// The version word is read but not compared, so no version is turned away.
int Background::handleVERS(IFF*, IFFChunk* chunk, void*, void*)
{
    uint32_t version = 0;
    PMX::ReadU32(chunk, version);
    return 0;
}

// HIER is handled only inside this form, whereas STRF is accepted here and at the top level alike.
int Background::handleDTRM(IFF* iff, IFFChunk*, void* user, void*)
{
    iff->addHandler(IFF_ID("HIER"), IFF_FORM, &Background::handleHIER, user, nullptr, 0);
    iff->addHandler(IFF_ID("STRF"), IFF_NRML, &Background::handleSTRF, user, nullptr, 0);
    return iff->parse();
}

int Background::handleHIER(IFF*, IFFChunk* chunk, void* user, void*)
{
    Background& background = *Of(user).background;
    // Held by the unique pointer until the import succeeds, so a malformed chunk frees the new
    // hierarchy and leaves the one already held. A second good chunk replaces the first.
    auto hierarchy = std::make_unique<HierarchyStatic>();
    if (!hierarchy->import(chunk))
        return PMX::Malformed(chunk, "the background's joint hierarchy");
    // The mesh is hung on its joints once the whole file is read (loadPMXFile): attaching it
    // here as well would hand every part to the drawing twice.
    delete background.m_hierarchy;
    background.m_hierarchy = hierarchy.release();
    return 0;
}

// Reads the companion light file into the same background and the same mesh slot. The result of
// that read is dropped, so a missing light file is reported but does not stop the main file.
int Background::handleBGLT(IFF*, IFFChunk*, void* user, void*)
{
    Reading& reading = Of(user);
    if (reading.lightFile)
        return 0;
    Background& background = *reading.background;
    const std::string light = background.m_name + "_light";
    background.readPMX(light.c_str(), background.m_name.c_str(), *reading.slot, true);
    return 0;
}

int Background::handleBGMS(IFF* iff, IFFChunk*, void* user, void*)
{
    iff->addHandler(IFF_ID("BMSH"), IFF_NRML, &Background::handleBMSH, user, nullptr, 0);
    return iff->parse();
}

int Background::handleBMSH(IFF* iff, IFFChunk* chunk, void* user, void*)
{
    Background& background = *Of(user).background;
    uint32_t level = 0;
    // The word's value is not used, but it has to be consumed so that the mesh load starts at the
    // right place in the chunk.
    if (!PMX::ReadU32(chunk, level))
        return PMX::Malformed(chunk, "a background mesh ends before its first word");
    BasicMesh* mesh = BasicMesh::create();
    const int result = mesh->load(iff, chunk, nullptr, nullptr);
    // The mesh is not yet in a shared pointer, so this path must release it by hand before passing
    // the loader's code on.
    if (result != 0) {
        mesh->release();
        return result;
    }
    // Keeps only the bits that are also in the mask: a mesh with components 7 goes on with 5.
    mesh->setVertexCompMask(mesh->getVertexCompMask() & kMeshMask);
    mesh->optimize();
    if (!CanUseBuffers())
        mesh->createDisplayLists();
    // The mesh came from create and is given back by release, hence the deleter; a plain shared
    // pointer would call delete on it.
    background.addMeshRegion(std::shared_ptr<BasicMesh>(mesh, [](BasicMesh* m) { m->release(); }));
    return 0;
}

int Background::handleBGSG(IFF*, IFFChunk* chunk, void* user, void*)
{
    Background& background = *Of(user).background;
    std::string texture;
    if (!PMX::ReadString(chunk, texture, PMX::kNameMax))
        return PMX::Malformed(chunk, "a textured star group's texture name");
    uint32_t count = 0;
    // Checked before the vector is sized, so a false count cannot ask for a huge allocation. The
    // product is taken in 64 bits: 134217728 stars of 32 bytes make exactly 2^32, which would be 0
    // in 32 bits and pass.
    if (!PMX::ReadU32(chunk, count) || uint64_t(count) * kTexturedStarBytes > PMX::BytesLeft(chunk))
        return PMX::Malformed(chunk, "a textured star group's count runs past the chunk");
    std::vector<StarList::Star> stars(count);
    for (StarList::Star& star : stars) {
        float v[8];
        for (float& f : v)
            PMX::ReadF32(chunk, f);
        star.position = vector3(v[0], v[1], v[2]);
        star.size = v[3];
        star.colour = vector4(v[4], v[5], v[6], v[7]);
    }
    auto list = std::make_shared<StarList>(StarList::Textured);
    // A group whose texture cannot be set is dropped with its stars, and the handler returns 1
    // where the others return 0.
    if (!list->setTexture(("Data:/Background/Stars/" + texture).c_str()))
        return 1;
    list->addStars(stars);
    list->build();
    background.addStarRegion(std::move(list));
    return 0;
}

int Background::handleSTRF(IFF*, IFFChunk* chunk, void* user, void*)
{
    Background& background = *Of(user).background;
    uint32_t count = 0;
    // The same 64-bit test as for textured groups: 153391690 stars of 28 bytes would wrap to 24 in
    // 32 bits.
    if (!PMX::ReadU32(chunk, count) || uint64_t(count) * kPlainStarBytes > PMX::BytesLeft(chunk))
        return PMX::Malformed(chunk, "a star field's count runs past the chunk");
    std::vector<StarList::Star> stars(count);
    for (StarList::Star& star : stars) {
        float v[7];
        for (float& f : v)
            PMX::ReadF32(chunk, f);
        // Here the colour comes before the size and has no alpha, so 1 is filled in; the textured
        // groups store the size first.
        star.position = vector3(v[0], v[1], v[2]);
        star.colour = vector4(v[3], v[4], v[5], 1.0f);
        star.size = v[6];
    }
    auto list = std::make_shared<StarList>(StarList::Point);
    list->addStars(stars);
    list->build();
    if (!CanUseBuffers())
        list->createDisplayList();
    background.addStarRegion(std::move(list));
    return 0;
}

// Takes only the view direction into account. It should be of unit length, since its dot product
// with a region's direction is compared with a cosine.
void Background::cull(const vector3&, const vector3&, const vector3& view)
{
    // An exact comparison is enough: an unchanged view cannot change any flag, and the smallest
    // turn runs the loops again.
    if (view.x == m_lastView.x && view.y == m_lastView.y && view.z == m_lastView.z)
        return;
    m_lastView = view;
    for (MeshRegion& region : m_meshRegions)
        region.visible = dot(region.direction, view) >= region.threshold;
    for (StarRegion& region : m_starRegions)
        region.stars->setVisible(dot(region.direction, view) >= region.threshold);
}

// Switches the projection to the background's own or back. There is one slot for the saved matrix,
// so a second call with true before the way back would overwrite the caller's projection. Both
// ways end in model-view mode.
void Background::setCoordSys(bool on)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    gl->setMatrixMode(kProjection);
    if (on) {
        gl->getMatrix(m_savedProjection);
        gl->setIdentity();
        Camera* camera = Camera::getCurrent();
        // Without a camera the window covers the whole view, 0 to 1 both ways.
        vector4 window = camera != nullptr ? camera->getWindow() : vector4(0.0f, 1.0f, 0.0f, 1.0f);
        matrix4 projection;
        // Without a window to ask (a tool, a test) the view is square rather than degenerate.
        const float aspect = WindowAspect();
        gl->genPerspectiveWindow(projection, m_fov, aspect > 0.0f ? aspect : 1.0f, kNear, kFar, window);
        gl->multMatrix(projection);
    } else {
        gl->setMatrix(m_savedProjection);
    }
    gl->setMatrixMode(kModelView);
}

// Draws the jointed mesh first, then the visible mesh regions, then the stars. With ownProjection
// false the caller's projection stays in force and the stars are left out.
void Background::render(const vector3& up, const vector3& right, const vector3& view, bool ownProjection)
{
    rndTable* gl = Core::m_gl;
    if (gl == nullptr)
        return;
    if (ownProjection)
        setCoordSys(true);
    // Read after setCoordSys, which leaves model-view mode behind, so with its own projection the
    // sky also ends in that mode.
    const MatrixMode mode = gl->getMatrixMode();
    const vector4 colour = gl->getVertexColour();
    // The sky turns texturing on for its own white texture, whichever texture manager holds it now
    // (the one the sky loaded under may have gone with a renderer started again): a reference to
    // a texture that is gone binds nothing, and the sky would take whatever the last pass bound.
    bindWhiteTexture();

    // Both are needed: the hierarchy supplies the joints and the mesh the parts, so a file with
    // only one of them draws nothing here.
    if (m_mesh != nullptr && m_hierarchy != nullptr) {
        DirectMeshRender direct;
        m_hierarchy->render(Camera::getCurrent(), matrix4::ident, direct, m_meshInstance, 0, 1.0f, 1.0f,
                            vector4(1.0f, 1.0f, 1.0f, 1.0f), kSkyParts);
    }

    // Stars draw under the background's own projection whether or not there are meshes beside
    // them.
    const bool stars = ownProjection && !m_starRegions.empty();
    if (!m_meshRegions.empty() || stars) {
        // The list must end with kCapListEnd. What ensureCaps changes is noted in changed, for
        // restoreCaps to undo at the end.
        const BooleanCap ensured[] = {5, 3, 20, kCapListEnd};
        CapChanges changed{};
        gl->ensureCaps(ensured, &changed);
        const bool depthTest = gl->getCap(1);
        const bool lighting = gl->getCap(4);
        gl->setCap(1, false);
        gl->setCap(4, false);
        const bool depthWrite = gl->getDepthWrite();
        const ComparisonFunc depthFunc = gl->getDepthFunc();
        // The blend factors are not set in this block, but the shader and the star drawing may
        // change them, so they are saved too.
        const unsigned int srcBlend = gl->getSrcBlend();
        const unsigned int destBlend = gl->getDestBlend();
        const unsigned int cullMode = gl->getCullMode();
        gl->setCullMode(kCullMode);
        gl->setDepthWrite(false);
        // With the depth test passing everything and depth writes off, the order of drawing alone
        // decides what shows, and later objects are not hidden behind the sky.
        gl->setDepthFunc(kDepthAlways);
        if (m_shader != nullptr && m_shader->getValues() != nullptr) {
            // Set on every pass, before the regions are drawn, because the multiplier and the
            // light colour can change between frames. The multiplier travels in the fourth
            // component.
            const float multiplier[4] = {0.0f, 0.0f, 0.0f, m_colourMultiplier};
            const float light[4] = {m_lightColour.x, m_lightColour.y, m_lightColour.z, m_lightColour.w};
            m_shader->getValues()->setVariableData(1, multiplier);
            m_shader->getValues()->setVariableData(2, light);
            for (MeshRegion& region : m_meshRegions)
                if (region.visible)
                    region.mesh->render(m_shader, 1.0f, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        }
        if (ownProjection)
            for (StarRegion& region : m_starRegions)
                if (region.stars->isVisible())
                    region.stars->draw(up, right, view, m_colourMultiplier);
        // Everything changed since ensureCaps is put back first; restoreCaps then undoes the
        // outermost change.
        gl->setSrcBlend(srcBlend);
        gl->setDestBlend(destBlend);
        gl->setDepthWrite(depthWrite);
        gl->setDepthFunc(depthFunc);
        gl->setCullMode(cullMode);
        gl->setCap(1, depthTest);
        gl->setCap(4, lighting);
        gl->restoreCaps(&changed);
    }

    gl->setVertexColour(colour);
    gl->setMatrixMode(mode);
    // Does what setCoordSys(false) does: the projection saved at the start returns and the
    // model-view mode is current again.
    if (ownProjection) {
        gl->setMatrixMode(kProjection);
        gl->setMatrix(m_savedProjection);
        gl->setMatrixMode(kModelView);
    }
}
