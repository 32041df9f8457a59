/*
 * Draws the legacy game's 3D frame and starts up and shuts down the renderer objects it relies on.
 * The program-wide start comes first and creates the managers, named shaders and default material;
 * the per-game start then installs the visual hooks and the lens flares. Each frame,
 * gameRender3DSetup advances the clocks, cameras, viewer and visuals and draws the background,
 * after which gameRender3D draws the groups in a fixed order from the viewer's render lists. The
 * groups share one renderer state, so each one saves and restores what it changes, and named
 * checks between them compare the state with an expected default.
 */
#include "Source/Engine/gameRender.h"

#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/GameFrameSteps.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/Graphics/BgLightAnim.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Graphics/Lighting.h"
#include "Source/Engine/Graphics/RenderLighting.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/Graphics/ShaderVariables.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/DefenseFieldVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/ShipVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseRate.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/luaRender.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BatchMeshRender.h"
#include "Source/Render/Objects/CoreInventory.h"
#include "Source/Render/Objects/DirectMeshRender.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/RenderTexture.h"
#include "Source/Render/Objects/StateBlock/StateBlockManager.h"
#include "Source/Render/Objects/StateBlock/StateVariableInstance.h"
#include "Source/Render/Objects/VertexArray.h"
#include "Source/Render/Objects/memtracker.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"

// Created by gameRenderStartupApp and deleted by gameRenderShutdownApp. The default material is
// added to it, which is why the shutdown just clears g_pDefaultMaterial after deleting the
// inventory.
CoreInventory* g_pInventory = nullptr;
Material* g_pDefaultMaterial = nullptr;
Background* g_pBackground = nullptr;
// Raised once in each gameRender3DSetup and then copied into the mesh proxies and the last-drawn
// records, so everything drawn in one frame carries the same number.
uint32_t g_renderFrameCounter = 0;
bool g_renderShips = true;
bool g_renderEffects = true;
bool g_bDisplayBackground = true;
bool g_bRenderAIPaths = false;
bool g_bRenderKasVolumes = false;

// These shader pointers are looked up by name through kNamedBlocks. They are null before
// gameRenderStartupApp and again after gameRenderShutdownApp.
CompoundStateBlock* g_mouseOverShader = nullptr;
CompoundStateBlock* g_shadowSMShader = nullptr;
CompoundStateBlock* g_shadowHyperspaceShaderA = nullptr;
CompoundStateBlock* g_shadowHyperspaceShaderB = nullptr;
CompoundStateBlock* g_hyperspacePlaneTexturedShader = nullptr;
CompoundStateBlock* g_hyperspacePlaneStencilShader = nullptr;
CompoundStateBlock* g_shadowSelfShaderDepth = nullptr;
CompoundStateBlock* g_shadowSelfShaderLight = nullptr;
CompoundStateBlock* g_shadowSelfShaderLightAlpha = nullptr;
CompoundStateBlock* g_shadowSelfShaderLightAdditive = nullptr;
CompoundStateBlock* g_shadowSelfShaderBase = nullptr;
CompoundStateBlock* g_backfacingWhite = nullptr;
CompoundStateBlock* g_emptyShader = nullptr;
CompoundStateBlock* g_clipDepthFill = nullptr;

namespace {

// The simulation time of the last effect update; kept across games on purpose, so a new game
// whose clock starts lower waits for it.
float s_lastUpdate = 0.0f;

StatMonitor* gStatMonitor = nullptr;

// Ties a global pointer to the name it is looked up by, so that start-up and shutdown walk the
// same table. A new named shader needs its global, a row here and a larger array size.
struct NamedBlock {
    CompoundStateBlock** global;
    const char* name;
};
const NamedBlock kNamedBlocks[14] = {
    {&g_mouseOverShader, "mouseover"},
    {&g_shadowSMShader, "shadowSM"},
    {&g_shadowHyperspaceShaderA, "shadowHyperspaceA"},
    {&g_shadowHyperspaceShaderB, "shadowHyperspaceB"},
    {&g_hyperspacePlaneTexturedShader, "hyperspacePlaneTextured"},
    {&g_hyperspacePlaneStencilShader, "hyperspacePlaneStencil"},
    {&g_shadowSelfShaderDepth, "shadowDepth"},
    {&g_shadowSelfShaderLight, "shadowLight"},
    {&g_shadowSelfShaderLightAlpha, "shadowLightAlpha"},
    {&g_shadowSelfShaderLightAdditive, "shadowLightAdditive"},
    {&g_shadowSelfShaderBase, "shadowBase"},
    {&g_backfacingWhite, "backfacingWhite"},
    {&g_emptyShader, "empty"},
    {&g_clipDepthFill, "depthFill"},
};

// The renderer's values the frame names.
constexpr uint32_t kDepthTestCap = 1;
constexpr uint32_t kLightingCap = 4;
constexpr uint32_t kBlendCap = 6;
constexpr uint32_t kLineSmoothCap = 16;
constexpr uint32_t kRescaleNormalsCap = 19;
constexpr uint32_t kSrcAlpha = 772;
constexpr uint32_t kInvSrcAlpha = 773;

// The position handed to the light functions when the lights are chosen for a whole group and not
// for one object.
const vector3 kOrigin(0.0f, 0.0f, 0.0f);

// The scene lights the flags choose for a point, set on the renderer; none without a light manager.
uint32_t ExecuteLights(uint32_t flags, uint32_t maxLights, uint32_t maxPointLights, const vector3& at)
{
    const LightManager* lights = LightManager::i();
    // The result matters to DrawMissiles, which compares it with 3. The 0 given without a light
    // manager therefore sends missiles down the direct path.
    return lights != nullptr ? lights->executeLights(gl, flags, maxLights, maxPointLights, at) : 0;
}

// How many scene lights reach a point.
uint32_t ActiveLightCount(const vector3& at)
{
    const LightManager* lights = LightManager::i();
    return lights != nullptr ? static_cast<uint32_t>(lights->findActiveLights(at, 0.0f).size()) : 0;
}

// Every hardware light off and the lights last set forgotten.
void ResetAllLights()
{
    // Both shutdown functions come through here, so the renderer's table entry is tested as well
    // as the manager before any light is touched.
    if (LightManager::i() != nullptr && gl.setLight != nullptr)
        LightManager::i()->executeLights(gl, 0, 0, 0, kOrigin);
}

// The visual time step: nothing while paused.
float Distortion() { return Interpolator::m_bPaused ? 0.0f : Interpolator::m_timeDistortion; }
// Scales frame time by both distortions: 0.02 s at a time distortion of 2 and a real-time
// distortion of 1 gives 0.04 s, and a pause gives 0 whatever the real-time factor is.
float VisualStep(float elapsed) { return elapsed * Distortion() * Interpolator::m_realTimeDistortion; }

// The viewer's render list of a type, in its order (empty without a viewer).
std::vector<Ent*> ListOf(EntType type)
{
    if (g_pViewer == nullptr)
        return {};
    const Selection& list = g_pViewer->getRenderListType(type);
    // The pointers are copied, so a change to the viewer's list while a group is being drawn
    // cannot upset the loop. The objects are not copied, and entries may be null, so callers test
    // them.
    return std::vector<Ent*>(list.begin(), list.end());
}


// Replaces the modelview matrix instead of multiplying onto it, and leaves the modelview mode
// selected. The per-object push and pop in DrawWeaponFire build on the matrix loaded here.
void LoadViewMatrix(const matrix4& view)
{
    gl.setMatrixMode(modelviewMatrix);
    gl.setIdentity();
    gl.multMatrix(view);
}

// One object of the batched groups through a proxy: a mesh object (a nebula) by its mesh drawing,
// the plain objects that draw a model of their own (pebbles, clouds, dust clouds) by theirs.
void DrawObject(const Camera* camera, Ent* ent, MeshRenderProxy& proxy)
{
    // The mesh pointer is asked for first, so the casts are tried just for objects without one. An
    // object that fits none of the cases is passed over silently.
    if (EntWithMesh* mesh = ent->getEntMeshPtr())
        mesh->render(camera, proxy);
    else if (auto* pebble = dynamic_cast<Pebble*>(ent))
        pebble->render(camera, proxy);
    else if (auto* cloud = dynamic_cast<Cloud*>(ent))
        cloud->render(camera, proxy);
    else if (auto* dust = dynamic_cast<DustCloud*>(ent))
        dust->render(camera, proxy);
}

// The objects of a group, each drawn through the batching proxy, then the batch.
void DrawBatched(const Camera* camera, const std::vector<Ent*>& objects, EntType a, EntType b)
{
    MeshBatcher* batcher = MeshBatcher::Instance();
    if (batcher != nullptr)
        batcher->StartBatch();
    BatchMeshRender proxy;
    proxy.frameCounter = g_renderFrameCounter;
    for (Ent* ent : objects) {
        // The type test lets one function serve a mixed list, such as clouds with dust clouds. A
        // group of a single type passes that type twice.
        if (ent == nullptr || (ent->getEntType() != a && ent->getEntType() != b))
            continue;
        DrawObject(camera, ent, proxy);
    }
    // The batch is drawn after the whole list has gone through the proxy, so the lights and the
    // ambient meant for the group must still be set at this point.
    if (batcher != nullptr)
        batcher->Render(*camera);
}

// The scene ambient, saved and put back around a group whose level may override it.
class SceneAmbient {
public:
    // Reads the ambient on construction, so an instance must exist before an override is set. The
    // destructor puts the value back when the enclosing block closes, after the group's batch has
    // been drawn.
    SceneAmbient() { gl.getSceneAmbient(m_saved); }
    ~SceneAmbient() { gl.setSceneAmbient(m_saved); }
    SceneAmbient(const SceneAmbient&) = delete;
    SceneAmbient& operator=(const SceneAmbient&) = delete;

private:
    // The ambient as it was before the group, held for the destructor.
    vector4 m_saved;
};

// Draws weapon fire blended and unlit, one object at a time, each under its own matrix. The state
// is saved by hand and put back after the loop; the closing state check runs even when there is no
// fire.
void DrawWeaponFire(const Camera* camera)
{
    const std::vector<Ent*> fire = ListOf(EntType::WeaponFire);
    if (!fire.empty()) {
        // Up to seven lights around, the lights past them are switched off; with more, none is.
        const uint32_t active = ActiveLightCount(kOrigin);
        // With three active lights, indices 3 to 7 are switched off; with seven, just index 7.
        // From eight on the loop is skipped, as no index in this range is spare.
        if (active <= 7)
            for (uint32_t i = active; i <= 7; ++i)
                gl.setLight(static_cast<int>(i), false);
        // The blend factors and both switches are read before they are changed. Nothing returns
        // between here and the restore below, so an added early exit would leak blending and unlit
        // drawing into the next group.
        const uint32_t src = gl.getSrcBlend();
        const uint32_t dest = gl.getDestBlend();
        gl.setSrcBlend(kSrcAlpha);
        gl.setDestBlend(kInvSrcAlpha);
        const bool blend = gl.getCap(kBlendCap);
        const bool lighting = gl.getCap(kLightingCap);
        gl.setCap(kBlendCap, true);
        gl.setCap(kLightingCap, false);
        const matrix4& view = camera->getViewMatrix();
        for (Ent* ent : fire) {
            if (ent == nullptr || ent->isNewborn())
                continue;
            // Fire of a shooter the player does not see stays hidden under the fog of war.
            if (!SimVis::fireShows(ent))
                continue;
            // Recorded after both visibility tests, so fire that is skipped does not count as
            // drawn in this frame.
            recordLastDrawnFrame(ent, g_renderFrameCounter);
            // Both skips above happen before this push, which keeps it balanced with the pop at
            // the end of the loop body. A skip added after it must pop first.
            gl.pushMatrix();
            const matrix3 o = ent->getCoordSys();
            const vector3 p = ent->getPosition();
            // Expands the 3x3 orientation to a 4x4 matrix: its nine values fill the first three
            // groups of four, each padded with 0, and the position takes elements 12 to 14.
            const matrix4 object(o.m[0], o.m[1], o.m[2], 0.0f, o.m[3], o.m[4], o.m[5], 0.0f, o.m[6], o.m[7], o.m[8],
                                 0.0f, p.x, p.y, p.z, 1.0f);
            gl.multMatrix(object);
            matrix4 r;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    float sum = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        sum += view.m[4 * i + k] * object.m[4 * k + j];
                    r.m[4 * i + j] = sum;
                }
            ent->render(r);
            gl.popMatrix();
        }
        gl.setSrcBlend(src);
        gl.setDestBlend(dest);
        gl.setCap(kBlendCap, blend);
        gl.setCap(kLightingCap, lighting);
    }
    gl.checkDefaultState("weapon fire", DefaultOpenGLState(0));
}

// Splits the missiles between two proxies by the lights that reach them: the batched ones are
// gathered and drawn together after the loop, the others are drawn at once.
void DrawMissiles(const Camera* camera)
{
    const std::vector<Ent*> missiles = ListOf(EntType::Missile);
    if (missiles.empty())
        return;
    PartialRenderState state;
    MeshBatcher* batcher = MeshBatcher::Instance();
    if (batcher != nullptr)
        batcher->StartBatch();
    BatchMeshRender batched;
    DirectMeshRender direct;
    // Both proxies need the counter, since a missile can go through either one.
    batched.frameCounter = direct.frameCounter = g_renderFrameCounter;
    for (Ent* ent : missiles) {
        // A missile without a mesh is skipped before any lights are chosen. For the rest, the
        // light call below both selects the proxy and sets the lights that the direct path draws
        // with: a result of 3 goes to the batch, a result of 4 or 0 is drawn directly.
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr)
            continue;
        // Only the key lights and the ambient reach it: it can share the batch; a missile a point
        // light reaches is drawn with its own lights.
        if (ExecuteLights(15, 9, 6, ent->getPosition()) == 3)
            mesh->render(camera, batched);
        else
            mesh->render(camera, direct);
    }
    if (batcher != nullptr)
        batcher->Render(*camera);
}

}  // namespace

// The simulation time of the latest gameRender3D, including one in which the effects did not
// advance.
float gameRenderEffectClock() { return s_lastUpdate; }

uint32_t gameRenderGetCounter() { return g_renderFrameCounter; }

// The pointer is merely stored and is never deleted here. It has to be set before
// gameRenderStartupApp, which is where the "fps" channel is prepared.
void gameRenderSetStatMonitor(StatMonitor* monitor) { gStatMonitor = monitor; }
StatMonitor* gameRenderGetStatMonitor() { return gStatMonitor; }

// ---- Start-up and shut-down ---------------------------------------------------------------------

namespace {

// An object's own instance of its type's mesh: copies of the mesh's shaders, whose values (fog,
// tints, fade) the object sets for itself.
MeshInstance* AttachObjectMesh(Mesh* mesh)
{
    // A type without a mesh gives an object without an instance, and ReleaseObjectMesh accepts
    // that null in turn.
    if (mesh == nullptr)
        return nullptr;
    MeshInstance* instance = MeshInstance::create();
    instance->attachMesh(mesh);
    return instance;
}

// The counterpart of AttachObjectMesh, installed as the release hook so that an instance is given
// back through the same set of hooks that created it.
void ReleaseObjectMesh(MeshInstance* instance)
{
    if (instance != nullptr)
        instance->release();
}

}  // namespace

// Runs all its steps even if an early one fails, and combines the five results at the end. A false
// return therefore still leaves things to take down, which gameRenderShutdownApp does.
bool gameRenderStartupApp()
{
    g_pInventory = new CoreInventory;
    const bool blocks = StateBlockManager::startup();
    // The state-block manager gets the renderer table before any shader is looked up by name
    // below.
    if (StateBlockManager* manager = StateBlockManager::i())
        manager->attachGL(&gl);
    const bool variables = ShaderVariablesStartup();
    // A name that is not found does not make the start-up fail: the result of the lookup is stored
    // as it is and does not enter the return value.
    for (const NamedBlock& block : kNamedBlocks)
        *block.global = StateBlockManager::i() != nullptr ? StateBlockManager::i()->findCompoundStateBlock(block.name, nullptr)
                                                         : nullptr;
    // Black ambient and specular with white diffuse. gameRender3D applies this material once the
    // lit groups are done, so that weapon fire does not inherit the last ship's material.
    g_pDefaultMaterial = Material::create();
    g_pDefaultMaterial->setAmbient(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    g_pDefaultMaterial->setDiffuse(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    g_pDefaultMaterial->setSpecular(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    g_pDefaultMaterial->setGouraud(false);
    g_pInventory->add(g_pDefaultMaterial);
    // The monitor is optional. A channel is added just when there is none, so running the start-up
    // again with the same monitor reuses channel 0 instead of adding a second one.
    if (gStatMonitor != nullptr) {
        if (gStatMonitor->getChannelCount() == 0)
            gStatMonitor->addChannel("fps");
        gStatMonitor->setChannelActive(0, true);
        gStatMonitor->setChannelName(0, "fps");
        gStatMonitor->setChannelMin(0, 0.0f);
        gStatMonitor->setChannelMax(0, 100.0f);
    }
    const bool lights = LightManager::startup();
    const bool fog = fogManagerStartup();
    const bool culling = CullFX::Startup();
    if (CmdLine::Exist("screenshotcam"))
        muiEnableScreenshotCameraMode();
    // Objects made from here on draw their type's mesh. The shaders their instances copy are the
    // state-block manager's: an object that outlives the game renderer (only at a program's end)
    // leaves its instance to the process rather than free it against a manager that is gone.
    SimHooks::drawing().attachMesh = &AttachObjectMesh;
    SimHooks::drawing().releaseMesh = &ReleaseObjectMesh;
    // Ship scripts read from here on keep their engine trails' settings ("setEngineTrail").
    SimHooks::drawing().registerScriptFunctions = &engineTrailScriptingInit;
    // Models read from here on give their types' engine burns and glows.
    SimHooks::drawing().addEngineChunkHandlers = &addEngineChunkHandlers;
    return blocks && variables && lights && fog && culling;
}

// Takes down what gameRenderStartupApp built and always returns true. The object hooks go first,
// so that nothing can ask for a mesh instance while the managers are closing.
bool gameRenderShutdownApp()
{
    // A freshly constructed Drawing supplies the default hooks, so the defaults are written down
    // in one place and not repeated here.
    SimHooks::drawing().attachMesh = SimHooks::Drawing().attachMesh;
    SimHooks::drawing().releaseMesh = SimHooks::Drawing().releaseMesh;
    SimHooks::drawing().registerScriptFunctions = SimHooks::Drawing().registerScriptFunctions;
    SimHooks::drawing().addEngineChunkHandlers = SimHooks::Drawing().addEngineChunkHandlers;
    delete g_pInventory;
    g_pInventory = nullptr;
    g_pDefaultMaterial = nullptr;
    StateBlockManager::shutdown();
    // These pointers came from the manager that has just been shut down, so they are cleared
    // before anything can follow them.
    for (const NamedBlock& block : kNamedBlocks)
        *block.global = nullptr;
    // Must come before the light manager's shutdown: ResetAllLights works through that manager and
    // does nothing once it is gone.
    ResetAllLights();
    LightManager::shutdown();
    fogManagerShutdown();
    CullFX::Shutdown();
    return true;
}

// Prepares the parts that live for one game. It relies on gameRenderStartupApp having run, and
// gameRenderShutdownGame undoes it.
bool gameRenderStartupGame()
{
    gameRendererViewportChanged();
    // The ships' hyperspace windows open and close as the simulation's jumps start and end.
    ShipVis::installHooks();
    // A ship's raised defence field shows its effect until the field falls.
    DefenseFieldVis::installHooks();
    // The flares draw through the renderer's table and hide behind the ships drawn.
    LensFlareManager::Startup();
    if (LensFlareManager* flares = LensFlareManager::Instance()) {
        // The flare manager may be missing after its start-up, in which case the game still
        // starts.
        flares->SetGL(&gl);
        flares->SetCollisionInterface(&LensFlareCollision::instance());
    }
    return true;
}

// Ends the visuals of one game while the program-wide managers stay up. Hooks are removed before
// their visuals are cleared, so a late simulation event cannot create a visual after the clearing.
bool gameRenderShutdownGame()
{
    ShipVis::uninstallHooks();
    ShipVis::clear();
    DefenseFieldVis::uninstallHooks();
    DefenseFieldVis::clear();
    if (FXManager* effects = FXManager::Instance())
        effects->ObjectDestroyAll();
    // Still works here because the light manager belongs to the program and not to the game.
    ResetAllLights();
    LensFlareManager::Shutdown();
    // The background is loaded on request by gameRenderLoadBackground, so there may be none to
    // release.
    if (g_pBackground != nullptr) {
        g_pBackground->release();
        g_pBackground = nullptr;
    }
    return true;
}

void gameRenderSetWireframeMode(bool on) { gl.setPolyFill(on ? lineFill : solidFill); }

namespace {
// The script library "luarender" is in the registry from the program's start.
LuaRenderLib& gRenderLibrary = LuaRenderLib::instance();
// The debug switches are only stored here for the setters and getters below; the frame functions
// in this file do not test them.
bool gShipDebug = false;
bool gPathTolerance = false;
bool gUnitCaps = false;
bool gResourceDebug = false;
bool gWeaponDebug = false;
}  // namespace

void gameRenderShowShipDebug(bool on) { gShipDebug = on; }
void gameRenderShowPathTolerance(bool on) { gPathTolerance = on; }
void gameRenderShowUnitCaps(bool on) { gUnitCaps = on; }
void gameRenderShowResourceDebug(bool on) { gResourceDebug = on; }
void gameRenderShowWeaponDebug(bool on) { gWeaponDebug = on; }
bool gameRenderShipDebugShown() { return gShipDebug; }
bool gameRenderPathToleranceShown() { return gPathTolerance; }
bool gameRenderUnitCapsShown() { return gUnitCaps; }
bool gameRenderResourceDebugShown() { return gResourceDebug; }
bool gameRenderWeaponDebugShown() { return gWeaponDebug; }

// The pointer is lent. It stops being valid at the next gameRenderLoadBackground or at the game's
// shutdown, so callers should ask again instead of keeping it.
Background* gameRenderGetBackground() { return g_pBackground; }

// Replaces the current background. The old one is released before the new one is tried, so a
// failed load leaves no background and returns false.
bool gameRenderLoadBackground(const char* name)
{
    if (g_pBackground != nullptr) {
        g_pBackground->release();
        g_pBackground = nullptr;
    }
    // A background that does not load draws nothing; the game goes on without a sky.
    Background* background = Background::create();
    if (!background->load(name)) {
        background->release();
        return false;
    }
    g_pBackground = background;
    MeshInstance* instance = background->getMeshInstance();
    // The memory report is written only when the command line asks for it. For a background called
    // "abc" its path is data:Background/abc/abc.pmx.
    if (instance != nullptr && CmdLine::Exist("producePMXMemoryInfo")) {
        const std::string path = std::string("data:Background/") + name + "/" + name + ".pmx";
        memtracker::GameMemoryUsage::DumpMemoryUsage(instance->getMesh(), path.c_str());
    }
    return true;
}

// ---- The frame ----------------------------------------------------------------------------------

void renderResourcesType(const Camera* camera, EntType type)
{
    // Resources are drawn one by one through the direct proxy and never enter a batch. Any type
    // other than asteroids and salvage is filtered out below and draws nothing.
    DirectMeshRender proxy;
    proxy.frameCounter = g_renderFrameCounter;
    for (Ent* ent : ListOf(type)) {
        if (ent == nullptr || (ent->getEntType() != EntType::Asteroid && ent->getEntType() != EntType::Salvage))
            continue;
        if (EntWithMesh* mesh = ent->getEntMeshPtr())
            mesh->render(camera, proxy);
    }
}

// Brings everything the frame reads up to date, then draws the background and leaves the view
// matrix, fog and lighting ready. It must run before gameRender3D in each frame.
void gameRender3DSetup(const Camera* camera)
{
    // Two time steps are kept apart: the plain elapsed time drives the fog, cameras, viewer and
    // interface, while the distorted one, which stops in a pause, drives the visuals.
    const float elapsed = taskDeltaTimeElapsed();
    const float visual = VisualStep(elapsed);
    ++g_renderFrameCounter;
    FogManager::i()->updateFog(elapsed);
    // Interpolation runs before the camera tasks and the viewer, so that they work from this
    // frame's positions.
    universeInterpRun(elapsed);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->taskFunction(elapsed);
    if (g_pCameraDistanceTask != nullptr)
        g_pCameraDistanceTask->taskFunction(elapsed);
    // The squadrons' rectangles are dropped before the viewer runs, so none is carried over from
    // the previous frame.
    if (universe != nullptr)
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second != nullptr)
                entry.second->clearRectangle();
    // The render lists read through ListOf belong to the viewer, so its task has to run before the
    // joint loop below and before gameRender3D.
    if (g_pViewer != nullptr)
        g_pViewer->taskFunction(elapsed);
    if (MainUI::isCreated() && MainUI::i() != nullptr)
        MainUI::i()->renderTimeUpdate(elapsed);
    // Joint transforms are refreshed just for listed objects that are not flagged out of view,
    // which spares the work for models that will not be seen.
    for (EntType type : {EntType::Ship, EntType::SubSystem, EntType::Missile})
        for (Ent* ent : ListOf(type))
            if (ent != nullptr && !ent->isLocalFlagSet(Ent::LF_OutOfView))
                updateJointTxfm(ent);
    // The visuals follow the game camera; a frame drawn without the game's camera control (a
    // level viewed from a camera of its own) gives them the camera it draws with, or their fades
    // would never move.
    SimVis::update(universe, universe != nullptr ? universe->getCurrentPlayer() : nullptr,
                   g_pCameraCommand != nullptr ? &g_pCameraCommand->getCamera() : camera,
                   Interpolator::m_oldTime + Interpolator::m_renderTime, visual);
    // Zeroed here so that the drawing counts cover one frame, the background included.
    Geometry::setStats(0, 0);
    Material::setStats(0);
    if (RenderTextureManager::m_instance != nullptr)
        RenderTextureManager::m_instance->clearCounts();
    gl.setDepthWrite(true);

    if (g_bDisplayBackground && g_pBackground != nullptr && camera != nullptr) {
        // Only the camera's rotation is loaded, without its position, so flying through the level
        // never brings the sky any closer. The full view matrix replaces it below.
        LoadViewMatrix(camera->getViewRotation());
        vector3 up, right, normal;
        camera->getUpVector(up);
        camera->getRightVector(right);
        camera->getNormalVector(normal);
        if (MeshInstance* instance = g_pBackground->getMeshInstance()) {
            const float m = g_pBackground->getColourMultiplier();
            // The colour multiplier goes into the three colour channels and leaves alpha at 1: a
            // multiplier of 0.5 gives (0.5, 0.5, 0.5, 1). It is written to each shader of the
            // current list that has variables.
            const vector4 fade(m, m, m, 1.0f);
            const int list = instance->getCurrentList();
            for (size_t i = 0; i < instance->getShaders(list).size(); ++i)
                if (StateVariableInstance* variables = instance->getVariable(static_cast<int>(i)))
                    variables->setVariable("$fade", &fade);
        }
        // Culling and drawing take the same three camera axes, so the parts that are kept match
        // the view being drawn.
        g_pBackground->cull(up, right, normal);
        BgLightAnim::Update(elapsed);
        g_pBackground->render(up, right, normal, true);
    }

    if (camera != nullptr) {
        LoadViewMatrix(camera->getViewMatrix());
        if (g_grUseLighting == 2)
            lightSetViewTransform(camera->getViewMatrix());
    }
    // The empty list asks for no capability, and the null argument keeps no record, so this
    // baseline is not undone later.
    const BooleanCap none[] = {kCapListEnd};
    gl.ensureCaps(none, nullptr);
    // Fog stays on for the solid objects and battle scars; gameRender3D turns it off before weapon
    // fire and clouds.
    FogManager::i()->setFogActive(true);
    FogManager::i()->applyFog(&gl);
    // Matched by lightEnd in gameRender3D under the same test, so g_grUseLighting must keep its
    // value between the two calls.
    if (g_grUseLighting == 2)
        lightBegin();
    Material::clearModifiers();
    Geometry::clearModifiers();
}

// Draws the frame from solid to translucent objects, then the overlays: ships, resources,
// missiles, pebbles, points, battle scars, weapon fire, clouds, effects, waypoints, navigation
// lights and trails, glare. A null camera draws nothing.
void gameRender3D(const Camera* camera)
{
    if (camera == nullptr)
        return;
    const float elapsed = taskDeltaTimeElapsed();
    const float visual = VisualStep(elapsed);
    // Read once, so the whole frame agrees on whether the sensors view is on. That view leaves out
    // weapon fire and engine trails and puts the effects into far mode.
    const bool sensors = SensorsManager::isEnabled();

    getRenderMS(true);
    gl.checkDefaultState("starting 3d", DefaultOpenGLState(2));
    // Each record remembers what one ensureCaps call changed. They nest: c is restored inside b,
    // and b inside a, while d opens and closes after b. Restoring them in another order would put
    // back the wrong switches.
    CapChanges a{}, b{}, c{}, d{};
    const BooleanCap capsA[] = {kDepthTestCap, kCapListEnd};
    gl.ensureCaps(capsA, &a);
    gl.checkDefaultState("start", DefaultOpenGLState(1));

    NavLightManager::i()->updateNavLights(visual);

    // The time within the current step is added to the completed time: halfway through a step,
    // half of kStepSeconds is added. Effects thus move smoothly between simulation steps.
    const float now = Interpolator::m_simulationFraction * UniverseRate::kStepSeconds + Interpolator::m_totalTime;
    const float step = (now - s_lastUpdate) * Distortion() * Interpolator::m_realTimeDistortion;
    // Stored even when the step is not positive. If the clock falls from 300 to 0, this frame
    // updates no effects and the next one measures from 0.
    s_lastUpdate = now;
    if (step > 0.0f)
        FXManager::Instance()->Update(0, step);
    gl.checkDefaultState("post effects", DefaultOpenGLState(1));

    const BooleanCap capsB[] = {kLightingCap, kDepthTestCap, kRescaleNormalsCap, kCapListEnd};
    gl.ensureCaps(capsB, &b);

    renderShips(camera);
    gl.checkDefaultState("ships", DefaultOpenGLState(0));

    {
        PartialRenderState state;
        renderResourcesType(camera, EntType::Asteroid);
        renderResourcesType(camera, EntType::Salvage);
    }
    gl.checkDefaultState("resources", DefaultOpenGLState(0));

    DrawMissiles(camera);
    // Missiles choose lights by their own positions, so the set is chosen again at the origin,
    // with no point lights allowed, before the pebbles are drawn.
    ExecuteLights(7, 3, 0, kOrigin);

    const std::vector<Ent*> pebbles = ListOf(EntType::Pebble);
    if (!pebbles.empty()) {
        PartialRenderState state;
        DrawBatched(camera, pebbles, EntType::Pebble, EntType::Pebble);
    }
    gl.checkDefaultState("pebbles", DefaultOpenGLState(0));

    Geometry::clearModifiers();
    // The lights are turned off for the batched points and chosen again afterwards for the battle
    // scars.
    ExecuteLights(0, 0, 0, kOrigin);
    DotManager::i()->flushPointBatch();
    gl.checkDefaultState("solid ents", DefaultOpenGLState(0));

    ExecuteLights(7, 3, 0, kOrigin);
    renderBattleScars(camera);
    gl.checkDefaultState("battle scar", DefaultOpenGLState(0));
    renderBattleScarsHS(camera);
    gl.checkDefaultState("battle scar HS", DefaultOpenGLState(0));

    // The remaining groups are drawn without fog. Clearing the modifiers and applying the default
    // material also drops what the solid objects left set.
    FogManager::i()->setFogActive(false);
    FogManager::i()->applyFog(&gl);
    Material::clearModifiers();
    Geometry::clearModifiers();
    if (g_pDefaultMaterial != nullptr)
        g_pDefaultMaterial->apply();

    if (!sensors)
        DrawWeaponFire(camera);

    // The weapon fire pass restored its own switches; the clouds then ask for lighting and depth
    // testing, this time without normal rescaling.
    const BooleanCap capsC[] = {kLightingCap, kDepthTestCap, kCapListEnd};
    gl.ensureCaps(capsC, &c);
    const std::vector<Ent*> dust = ListOf(EntType::DustCloud);
    const std::vector<Ent*> clouds = ListOf(EntType::Cloud);
    if (!dust.empty() || !clouds.empty()) {
        PartialRenderState state;
        // Dust clouds and clouds go into one list so that they are ordered by camera distance
        // together; drawn type by type, overlapping ones of different types could blend in the
        // wrong order.
        std::vector<Ent*> sorted;
        sorted.reserve(dust.size() + clouds.size());
        sorted.insert(sorted.end(), dust.begin(), dust.end());
        sorted.insert(sorted.end(), clouds.begin(), clouds.end());
        // Nulls must go before the sort, because its comparison works on the objects themselves.
        sorted.erase(std::remove(sorted.begin(), sorted.end(), nullptr), sorted.end());
        VRK::StdLib::Sort::sort(sorted.begin(), sorted.end(), DistanceToCameraPred());
        ExecuteLights(7, 9, 0, kOrigin);
        // Declared before the override is set and destroyed after DrawBatched returns, so the
        // batch sees the override and the nebulae do not.
        SceneAmbient ambient;
        vector4 override;
        if (DustCloud::GetAmbientOverride(override))
            gl.setSceneAmbient(override);
        DrawBatched(camera, sorted, EntType::Cloud, EntType::DustCloud);
    }
    const std::vector<Ent*> nebulae = ListOf(EntType::Nebula);
    if (!nebulae.empty()) {
        PartialRenderState state;
        // Nebulae have an ambient override of their own, so they save the ambient again and form a
        // separate batch.
        SceneAmbient ambient;
        vector4 override;
        if (Nebula::GetAmbientOverride(override))
            gl.setSceneAmbient(override);
        DrawBatched(camera, nebulae, EntType::Nebula, EntType::Nebula);
    }
    // A second flush for points gathered since the first one, so that they are drawn before the
    // effects.
    DotManager::i()->flushPointBatch();
    gl.restoreCaps(&c);
    gl.checkDefaultState("dust clouds", DefaultOpenGLState(0));

    if (g_renderEffects) {
        PartialRenderState state;
        FXManager* effects = FXManager::Instance();
        effects->SetFarMode(sensors);
        effects->Display(0, camera->getFrustum(), camera);
    }
    gl.checkDefaultState("camera effects", DefaultOpenGLState(0));

    // Undoes the lit set-up opened before the ships. From here on the depth test requested at the
    // start is what the overlays build on.
    gl.restoreCaps(&b);
    ExecuteLights(0, 0, 0, kOrigin);
    if (g_grUseLighting == 2)
        lightEnd();

    const std::vector<Ent*> waypoints = ListOf(EntType::Waypoint);
    // Waypoints need an existing interface that currently shows them; without one, none is drawn
    // even if the list has entries.
    const bool showWaypoints = MainUI::isCreated() && MainUI::i() != nullptr && MainUI::i()->isWaypointVisible();
    if (showWaypoints && !waypoints.empty()) {
        const BooleanCap capsD[] = {kDepthTestCap, kLineSmoothCap, kBlendCap, kCapListEnd};
        gl.ensureCaps(capsD, &d);
        const uint32_t src = gl.getSrcBlend();
        const uint32_t dest = gl.getDestBlend();
        gl.setSrcBlend(kSrcAlpha);
        gl.setDestBlend(kInvSrcAlpha);
        gl.setLight(-1, false);
        // The waypoints' render call takes a matrix, but none is worked out for them here, unlike
        // for weapon fire.
        matrix4 unused;
        for (Ent* ent : waypoints) {
            if (ent == nullptr)
                continue;
            recordLastDrawnFrame(ent, g_renderFrameCounter);
            ent->render(unused);
        }
        gl.setSrcBlend(src);
        gl.setDestBlend(dest);
        gl.restoreCaps(&d);
    }
    gl.checkDefaultState("way points", DefaultOpenGLState(1));

    sensorsDrawOutlines(elapsed);

    if (g_renderShips) {
        // An empty selection for the calls below, which need a list to refer to even when there is
        // no viewer.
        static const Selection kNone;
        NavLightManager::i()->drawAll(camera, visual,
                                      g_pViewer != nullptr ? g_pViewer->getRenderListType(EntType::Ship) : kNone);
        NavLightManager::i()->drawAll(camera, visual,
                                      g_pViewer != nullptr ? g_pViewer->getRenderListType(EntType::SubSystem) : kNone);
        gl.checkDefaultState("navlights", DefaultOpenGLState(1));
        // Engine trails are left out of the sensors view, while navigation lights are drawn in
        // both views.
        if (!sensors) {
            drawAllEngineTrails(camera, visual);
            gl.checkDefaultState("engine trails", DefaultOpenGLState(1));
        }
    }

    gl.renderGlare(g_grGlareIntensity);
    gl.checkDefaultState("glare", DefaultOpenGLState(1));

    if (g_bRenderAIPaths) {
        renderAIPaths();
        gl.checkDefaultState("ai paths", DefaultOpenGLState(1));
    }
    if (g_bRenderKasVolumes)
        renderLevelVolumes();

    // Restores the outermost record last, so the final check expects the same default state as the
    // one at the start of the function.
    gl.restoreCaps(&a);
    gl.checkDefaultState("done 3d", DefaultOpenGLState(2));
    getRenderMS(false);
}

// ---- Snapshots ----------------------------------------------------------------------------------

void PartialRenderState::getCurrentState()
{
    // Captures the state that restoreState later writes back: blending, both material sides, the
    // listed switches and each texture unit. Reading some of it means switching the side and the
    // unit, so both are put back before returning.
    m_srcBlend = gl.getSrcBlend();
    m_destBlend = gl.getDestBlend();
    m_textureUnit = gl.getTextureUnit();
    // Setting the side returns the one selected before, so this line saves it and moves to the
    // front at once.
    m_materialSide = gl.setMaterialSide(frontSide);
    for (uint32_t p = 0; p < 5; ++p)
        m_material[0][p] = gl.getMaterialProperty(MaterialProperty(p + 1));
    gl.setMaterialSide(backSide);
    for (uint32_t p = 0; p < 5; ++p)
        m_material[1][p] = gl.getMaterialProperty(MaterialProperty(p + 1));
    gl.setMaterialSide(MaterialSide(m_materialSide));
    for (uint32_t i = 0; i < kCapCount; ++i)
        m_caps[i] = gl.getCap(kCaps[i]);
    // Limited to the size of the arrays. Units beyond kMaxUnits are neither saved nor restored.
    const uint32_t units = std::min(gl.getNumTextureUnits(), kMaxUnits);
    for (uint32_t unit = 0; unit < units; ++unit) {
        gl.setTextureUnit(unit);
        m_unitMode[unit] = gl.getTextureUnitMode();
        // Each unit has three switches at fixed offsets: for unit 2 they are 10, 36 and 65.
        // restoreState has to use the same offsets.
        m_unitCaps[unit][0] = gl.getCap(8 + unit);
        m_unitCaps[unit][1] = gl.getCap(34 + unit);
        m_unitCaps[unit][2] = gl.getCap(63 + unit);
    }
    gl.setTextureUnit(m_textureUnit);
}

// Writes a captured state back and needs getCurrentState to have filled the members first, or it
// would set values that were never read.
void PartialRenderState::restoreState()
{
    gl.setSrcBlend(m_srcBlend);
    gl.setDestBlend(m_destBlend);
    gl.setTextureUnit(m_textureUnit);
    // Properties go to the side currently selected, so each side is selected before its five
    // values are written, and the saved selection follows last.
    gl.setMaterialSide(backSide);
    for (uint32_t p = 0; p < 5; ++p)
        gl.setMaterialProperty(p + 1, m_material[1][p]);
    gl.setMaterialSide(frontSide);
    for (uint32_t p = 0; p < 5; ++p)
        gl.setMaterialProperty(p + 1, m_material[0][p]);
    gl.setMaterialSide(MaterialSide(m_materialSide));
    // The fixed-function switches, then texture generation.
    for (uint32_t i = 0; i < kCapCount; ++i)
        gl.setCap(kCaps[i], m_caps[i]);
    // The same limit as in the capture, so the loop reads just the entries that were filled.
    const uint32_t units = std::min(gl.getNumTextureUnits(), kMaxUnits);
    for (uint32_t unit = 0; unit < units; ++unit) {
        gl.setTextureUnit(unit);
        gl.setTextureUnitMode(m_unitMode[unit]);
        gl.setCap(8 + unit, m_unitCaps[unit][0]);
        gl.setCap(34 + unit, m_unitCaps[unit][1]);
        gl.setCap(63 + unit, m_unitCaps[unit][2]);
    }
    // The loop leaves its last unit selected, so the saved unit has to be selected again here,
    // after it.
    gl.setTextureUnit(m_textureUnit);
}
