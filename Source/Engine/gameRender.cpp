/*
 * Runs the 3D part of a frame on the game thread and hands the effect update to a worker thread.
 * The camera steps advance interpolation, camera, sound listener, fog, joints and visuals.
 * gameRender3DSetup then draws the background and signals the worker, and gameRender3D draws the
 * ships while the worker runs, waits for it, and goes on to weapon fire, clouds and effects. Two
 * events with atomic state words order the threads, so the effect clock and the beam cache need no
 * lock. If the worker could not be created, the same update runs inside gameRender3DSetup.
 */
#include "Source/Engine/gameRender.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/Graphics/ShipPass.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/UniverseInterp.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/renderer.h"
#include "Source/Engine/gameRenderDebug.h"
#include "Source/Engine/luaRender.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxNamedFloats.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Profile/StatMonitor.h"
#include "Source/SoundManager/SoundManager.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

// ---- Background --------------------------------------------------------------------------------------

namespace {
// The script library "luarender" is in the registry from the program's start.
LuaRenderLib& gRenderLibrary = LuaRenderLib::instance();
Background* gBackground = nullptr;
// The name last asked for, kept whether or not the load succeeded and not cleared when the game
// shuts down.
std::string gLoadedBackground;
}  // namespace

Background* gameRenderGetBackground() { return gBackground; }

void gameRenderSetBackground(Background* background) { gBackground = background; }

// Replaces the current background: the old one is released before the new one is created. A null
// name is loaded as an empty one. The result is whatever the background's own load returns.
int gameRenderLoadBackground(const char* name)
{
    gLoadedBackground = name != nullptr ? name : "";
    if (gBackground != nullptr)
        gBackground->release();
    gBackground = Background::create();
    return gBackground->load(gLoadedBackground.c_str());
}

// The pointer belongs to the stored string and may dangle after the next gameRenderLoadBackground,
// so copy the text to keep it.
const char* gameRenderLoadedBackground() { return gLoadedBackground.c_str(); }

// ---- Frame state ----------------------------------------------------------------------------------

namespace {

// The hand-over: the events and their state words. Each word has one writer at a time, ordered by
// the events; they are atomics so that each thread sees the other's writes in order.
HANDLE gRS_EventPool[2] = {nullptr, nullptr};
// Indexed by RenderSync like the event handles. 0 means no signal is pending, 1 means one was
// given and not yet consumed.
std::atomic<int32_t> gRS_EventState[2];
HANDLE gRS_UpdatesFXThread = nullptr;
std::atomic<bool> UpdateFX_Kill{false};
std::atomic<uint32_t> gWorkerIterations{0};

// The effect clock at the worker's last update (worker thread; reset between games while the
// worker sleeps).
float s_lastUpdate = 0.0f;

uint32_t g_renderFrameCounter = 0;
uint32_t g_renderSubviewCounter = 0;

// Whether this game's first frame with objects in it has been logged: a headless run times itself
// from that line, since loading a level's models and programs takes longest on a fresh machine.
bool g_levelFrameLogged = false;

// The cache has room for four vector4 per beam, 2048 * 4 = 8192 in all. The effect update fills
// it, and beamCacheMost keeps the highest count seen.
constexpr int kBeamCacheBeams = 2048;
vector4 beamCache[kBeamCacheBeams * 4];
int beamCacheLen = 0;
int beamCacheMost = 0;

bool g_bDisplayBackground = true;
bool g_renderShips = true;
bool g_bRenderAIPaths = false;
bool g_bRenderKasVolumes = false;
bool gDebugFlags[7] = {};

// The frame's trace, for tests.
std::atomic<bool> gTraceOn{false};
std::mutex gTraceLock;
std::vector<std::string> gTrace;

uint32_t PhaseId(const char* name) { return GFX_identGenStr(name, false); }

int LightQuality()
{
    // The identifier is made once, on the first call; the setting itself is read from the
    // environment each time, so a change takes effect at the next effect update.
    static const uint32_t id = GFX_identGenStr("CFG_Light_Quality", true);
    return GFX_envGetEntry(id);
}

}  // namespace

// Switching either way empties the trace, so take the steps with gameRenderTraceTake before
// turning it off.
void gameRenderTraceEnable(bool on)
{
    std::lock_guard<std::mutex> hold(gTraceLock);
    gTraceOn = on;
    gTrace.clear();
}

void gameRenderTrace(const char* step)
{
    // The flag is read without the lock so that a frame with tracing off costs one atomic load.
    // Both threads append here, hence the lock around the list itself.
    if (!gTraceOn.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> hold(gTraceLock);
    gTrace.emplace_back(step);
}

std::vector<std::string> gameRenderTraceTake()
{
    std::lock_guard<std::mutex> hold(gTraceLock);
    std::vector<std::string> taken;
    // The swap hands over the collected steps and leaves the shared list empty while the lock is
    // held, so no step is lost or returned twice.
    taken.swap(gTrace);
    return taken;
}

float gameRenderDistortedStep(float dt)
{
    return Interpolator::distortedStep(dt);
}

uint32_t gameRenderGetCounter() { return g_renderFrameCounter; }
uint32_t gameRenderGetViewCounter() { return g_renderSubviewCounter; }

// Returns the static cache itself, not a copy. The effect update rewrites it between the start
// signal and the completion, so its contents are settled once gameRender3D has consumed the
// completion, until the next gameRender3DSetup.
const vector4* gameRenderGetBeamInfo(int& count)
{
    count = beamCacheLen;
    return beamCache;
}

int gameRenderGetBeamMost() { return beamCacheMost; }

// The result is the value just stored, not the former setting; the other setters that assign in
// their return work the same way.
bool gameRenderShowBackground(bool show) { return g_bDisplayBackground = show; }
unsigned gameRenderShowAIPaths(unsigned show)
{
    // Any nonzero value turns the paths on, but the caller gets its own number back: 2 stores true
    // and returns 2.
    g_bRenderAIPaths = show != 0;
    return show;
}
bool gameRenderShowLevelVolumes(bool show) { return g_bRenderKasVolumes = show; }
bool gameRenderShowShipDebug(bool show) { return gDebugFlags[0] = show; }
bool gameRenderShowPathTolerance(bool show) { return gDebugFlags[1] = show; }
bool gameRenderShowUnitCaps(bool show) { return gDebugFlags[2] = show; }
bool gameRenderShowResourceDebug(bool show) { return gDebugFlags[3] = show; }
bool gameRenderShowWeaponDebug(bool show) { return gDebugFlags[4] = show; }
bool gameRenderShowShipTargetDebug(bool show) { return gDebugFlags[5] = show; }
bool gameRenderShowNavLightDebug(bool show) { return gDebugFlags[6] = show; }
bool gameRenderSetWireframeMode(bool on) { return on; }
bool gameRenderSetRenderShips(bool on) { return g_renderShips = on; }
bool gameRenderShowingBackground() { return g_bDisplayBackground; }
bool gameRenderShowingLevelVolumes() { return g_bRenderKasVolumes; }
bool gameRenderShowingAIPaths() { return g_bRenderAIPaths; }
bool gameRenderRenderingShips() { return g_renderShips; }

// ---- The hand-over and the worker -------------------------------------------------------------------

namespace {

// Gives a signal only if none is pending. Only the thread that moves the word from 0 to 1 sets the
// event, so two signals before one consumption count as one. The word must change before the event
// is set, because a woken waiter checks the word.
void SignalIfIdle(RenderSync which)
{
    int32_t expected = 0;
    if (gRS_EventState[which].compare_exchange_strong(expected, 1))
        SetEvent(gRS_EventPool[which]);
}

// Waits until the signal is given. The state word is what counts: a signaller sets the word and
// then the event, so the event can still be set from a signal already consumed (its SetEvent came
// after the consumer's reset); such a stale event is reset and waited on again rather than taken
// for a new signal.
void AwaitSignal(RenderSync which)
{
    while (gRS_EventState[which].load() != 1) {
        WaitForSingleObject(gRS_EventPool[which], INFINITE);
        if (gRS_EventState[which].load() != 1)
            ResetEvent(gRS_EventPool[which]);
    }
}

// Waits for the signal, then consumes it (each event has one consumer: the worker the start, the
// game thread the completion).
void Consume(RenderSync which)
{
    AwaitSignal(which);
    int32_t expected = 1;
    // The events are manual-reset, so the consumer clears the event itself; left set, it would
    // make the next wait return at once and go round the loop again.
    if (gRS_EventState[which].compare_exchange_strong(expected, 0))
        ResetEvent(gRS_EventPool[which]);
}

// One iteration of the worker's work.
void UpdateFX_Iteration()
{
    gameRenderTrace("worker start");
    FXManager* effects = FXManager::Instance();
    // The busy mark set here stays on past the end of this update; gameRender3D clears it after
    // Display_Post, and gameRenderShutdownGame clears it too.
    effects->SetBusy(true);
    const float step = gameRenderDistortedStep(taskDeltaTimeElapsed());
    NavLightManager::updateNavLights(step);
    if (BattleScarManager* scars = BattleScarManager::instance())
        scars->update(step);
    // The effect clock is the total simulation time plus the part of the current update period
    // already interpolated. With a period of 0.1, a fraction of 0.5 and a total of 12.0, t is
    // 12.05; if the last update was at 12.03, the effects advance by 0.02.
    const float t = Interpolator::m_simulationFraction * UniverseUpdatePeriod + Interpolator::m_totalTime;
    const float effectStep = t - s_lastUpdate;
    s_lastUpdate = t;
    effects->Update(0, effectStep);
    beamCacheLen = 0;
    effects->SetFarMode(SensorsManager::isEnabled());
    effects->Display_Pre(0);
    beamCacheLen = 0;
    // With a light quality of 0 or below no beams are gathered and the length stays 0, so readers
    // see an empty cache rather than the last frame's beams.
    if (LightQuality() > 0)
        beamCacheLen = effects->ExposeBeams(beamCache, kBeamCacheBeams);
    beamCacheMost = std::max(beamCacheMost, beamCacheLen);
    gWorkerIterations.fetch_add(1);
    gameRenderTrace("worker done");
}

// The worker sleeps in Consume until a start signal, does one update and signals completion. The
// kill flag is tested again after waking, since RenderSync_Exit uses the same start signal to wake
// it; without that test it would run one more update during shutdown.
DWORD WINAPI UpdateFX_Proc(void*)
{
    FXManager::DeferConfig();
    while (!UpdateFX_Kill.load()) {
        Consume(RenderSync_Start);
        if (UpdateFX_Kill.load())
            break;
        UpdateFX_Iteration();
        SignalIfIdle(RenderSync_Complete);
    }
    return 0;
}

}  // namespace

// Does nothing if the worker already runs. The state words, the kill flag and both events must be
// ready before CreateThread, because the new thread may use them at once.
void RenderSync_Init()
{
    if (gRS_UpdatesFXThread != nullptr)
        return;
    gRS_EventState[0] = 0;
    gRS_EventState[1] = 0;
    UpdateFX_Kill = false;
    gWorkerIterations = 0;
    char name[64];
    // Named events are shared across processes, so the process id keeps two running copies apart.
    // Process 4660, for example, gets "UpdatesFX_Start_00001234".
    std::snprintf(name, sizeof(name), "UpdatesFX_Start_%08X", static_cast<unsigned>(GetCurrentProcessId()));
    // TRUE makes the event manual-reset, which AwaitSignal and Consume rely on, and FALSE leaves
    // it unsignalled at first.
    gRS_EventPool[RenderSync_Start] = CreateEventA(nullptr, TRUE, FALSE, name);
    std::snprintf(name, sizeof(name), "UpdatesFX_Complete_%08X", static_cast<unsigned>(GetCurrentProcessId()));
    gRS_EventPool[RenderSync_Complete] = CreateEventA(nullptr, TRUE, FALSE, name);
    gRS_UpdatesFXThread = CreateThread(nullptr, 0, UpdateFX_Proc, nullptr, 0, nullptr);
    if (gRS_UpdatesFXThread == nullptr)
        dbTracefAux("Game Renderer: the effect worker did not start; its work runs on the game thread");
}

// Waits without consuming, so the later Consume still finds the signal and returns at once. Call
// it for the completion only after the start was signalled and before gameRender3D consumes the
// completion; otherwise it blocks until another signal comes. Without a worker it returns
// immediately.
void RenderSync_Wait(RenderSync which)
{
    if (gRS_UpdatesFXThread == nullptr)
        return;
    AwaitSignal(which);
}

void RenderSync_Exit()
{
    if (gRS_UpdatesFXThread == nullptr)
        return;
    // The flag must be set before the signal, so that the worker sees it when it wakes. A worker
    // in the middle of an update finishes it first and then leaves its loop.
    UpdateFX_Kill = true;
    SignalIfIdle(RenderSync_Start);
    WaitForSingleObject(gRS_UpdatesFXThread, INFINITE);
    CloseHandle(gRS_UpdatesFXThread);
    gRS_UpdatesFXThread = nullptr;
    // The events are closed only after the thread has ended, since until then it may still wait on
    // them or set them.
    for (HANDLE& event : gRS_EventPool) {
        CloseHandle(event);
        event = nullptr;
    }
}

bool RenderSync_Running() { return gRS_UpdatesFXThread != nullptr; }

uint32_t RenderSync_Iterations() { return gWorkerIterations.load(); }

// ---- Start-up -------------------------------------------------------------------------------------------

namespace {

StatMonitor* gStatMonitor = nullptr;

}  // namespace

// Only stores the pointer. The "fps" channel is set up in gameRenderStartupApp, so the monitor has
// to be given before that call to get it.
void gameRenderSetStatMonitor(StatMonitor* monitor) { gStatMonitor = monitor; }

bool gameRenderStartupApp()
{
    RenderSync_Init();
    if (gStatMonitor != nullptr) {
        gStatMonitor->setChannelActive(0, true);
        gStatMonitor->setChannelName(0, "fps");
        gStatMonitor->setChannelMin(0, 0.0f);
        gStatMonitor->setChannelMax(0, 100.0f);
    }
    // Each result is stored before they are combined, so one failed start does not keep the others
    // from being tried; a plain && chain of the calls would stop at the first failure.
    const bool lights = LightManager::startup();
    const bool fog = FogManager::startup();
    const bool culling = CullFX::Startup();
    if (CmdLine::Exist("screenshotcam"))
        muiEnableScreenshotCameraMode();
    return lights && fog && culling;
}

bool gameRenderShutdownApp()
{
    // The lights are reset while the manager still exists; its shutdown comes next.
    if (LightManager* lights = LightManager::i())
        lights->resetLights();
    LightManager::shutdown();
    FogManager::shutdown();
    CullFX::Shutdown();
    RenderSync_Exit();
    return true;
}

bool gameRenderStartupGame()
{
    gameRendererViewportChanged();
    LensFlareManager::Startup();
    gameRenderFlareServicesInstall();
    // The effect clock and the first-frame log start afresh for each game. With the clock at 0,
    // the first effect step is the whole of the time then reached.
    s_lastUpdate = 0.0f;
    g_levelFrameLogged = false;
    return true;
}

// Clears what belongs to one game: live effects, the busy mark, lights, flares and the background.
// The worker thread is left running for the next game; gameRenderShutdownApp ends it.
bool gameRenderShutdownGame()
{
    if (FXManager* effects = FXManager::Instance()) {
        effects->ObjectDestroyAll();
        effects->SetBusy(false);
    }
    if (LightManager* lights = LightManager::i())
        lights->resetLights();
    LensFlareManager::Shutdown();
    if (gBackground != nullptr)
        gBackground->release();
    // Nulling the pointer keeps the next gameRender3DSetup or load from using a released
    // background.
    gBackground = nullptr;
    return true;
}

// ---- The frame ------------------------------------------------------------------------------------------

void gameRender3D_OPF_PreCamera(Camera* camera)
{
    gameRenderTrace("PreCamera");
    // The counter goes up before anything is drawn, so weapon fire and clouds are stamped with
    // this frame's number.
    ++g_renderFrameCounter;
    const float dt = taskDeltaTimeElapsed();
    if (UniverseInterp* interpolation = UniverseInterp::Instance())
        interpolation->taskFunction(dt);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->taskFunction(dt);
    if (g_pCameraDistanceTask != nullptr)
        g_pCameraDistanceTask->taskFunction(dt);
    // The subviews are updated after the camera tasks have run, so they follow this frame's
    // camera, and the listener below is placed from the primary camera after that. The cut flag is
    // passed only when a camera command exists.
    if (camera != nullptr)
        camera->updateSubviews(g_pCameraCommand != nullptr && g_pCameraCommand->m_cameraCut);
    // The listener: the primary camera's place and its two stored directions, z negated.
    const CameraInfo& primary = Camera::m_primaryCam;
    const vector3 a(primary.direction.x, primary.direction.y, -primary.direction.z);
    const vector3 b(primary.up.x, primary.up.y, -primary.up.z);
    const vector3 eye(primary.eye.x, primary.eye.y, -primary.eye.z);
    if (SoundManager* sound = SoundManager::i())
        sound->SetCamera(eye, a, b, dt);
}

void gameRender3D_OPF_PostCamera()
{
    gameRenderTrace("PostCamera");
    const float dt = taskDeltaTimeElapsed();
    // Two steps are in use: fog, interface and background filters take the plain frame time, while
    // the viewer and the visuals take the distorted one.
    const float distorted = gameRenderDistortedStep(dt);
    if (FogManager* fog = FogManager::i())
        fog->updateFog(dt);
    if (universe != nullptr)
        for (const auto& entry : universe->getSquadronIDMap())
            if (entry.second != nullptr)
                entry.second->clearRectangle();
    // Everything below needs the viewer's render lists, so without a viewer the frame ends here,
    // after fog and the squadron rectangles.
    if (g_pViewer == nullptr)
        return;
    g_pViewer->taskFunction(distorted);
    MainUI::i()->renderTimeUpdate(dt);
    // The joints of what is drawn this frame follow their objects' animation.
    for (const EntType type : {EntType::Ship, EntType::SubSystem, EntType::Missile}) {
        for (Ent* ent : g_pViewer->getRenderListType(type)) {
            // Objects marked out of view are skipped, as are null entries and objects without a
            // mesh, so joints are updated only for what can appear.
            EntWithMesh* mesh = ent != nullptr && !ent->isLocalFlagSet(Ent::LF_OutOfView) ? ent->getEntMeshPtr() : nullptr;
            if (mesh != nullptr)
                mesh->updateJointTxfm();
        }
    }
    // The visuals of what is drawn (and of what just left the drawn set or went to sleep).
    if (SimVis* visuals = SimVis::i(); visuals != nullptr && universe != nullptr && g_pCameraCommand != nullptr)
        visuals->update(*universe, universe->getCurrentPlayer(), g_pCameraCommand->getCamera(),
                        Interpolator::m_oldTime + Interpolator::m_renderTime, distorted);
    Background::updateFilters(dt);
    BgLightAnim::Update(dt);
}

void gameRender3DSetup()
{
    static const uint32_t backPre = PhaseId("PHASE_SceneBackPre");
    static const uint32_t backPost = PhaseId("PHASE_SceneBackPost");
    gameRenderTrace("3DSetup");
    // Counts calls of this setup, separately from the frame counter that
    // gameRender3D_OPF_PreCamera raises.
    ++g_renderSubviewCounter;
    Background::setupFilters(taskDeltaTimeElapsed());
    if (FogManager* fog = FogManager::i()) {
        fog->setFogActive(true);
        fog->applyFog();
    }
    GFX_filterRenderPhase(backPre);
    if (g_bDisplayBackground && gBackground != nullptr)
        gBackground->render();
    // The worker starts once the background is drawn. Without a worker (its thread could not be
    // made) the same work runs here, on the game thread.
    gameRenderTrace("worker signalled");
    // Each start signal given here is answered by one completion, which gameRender3D must consume.
    // On the fallback path the update is finished before this returns, and no signal is used.
    if (gRS_UpdatesFXThread != nullptr)
        SignalIfIdle(RenderSync_Start);
    else
        UpdateFX_Iteration();
    GFX_filterRenderPhase(backPost);
}

// Points the named value at m_saved and has the renderer fill it, so the ambient in force at
// construction is what use() falls back to and the destructor restores.
CloudAmbient::CloudAmbient()
{
    GFX_namedDataPointFloats(m_value, "ambientColour", m_saved);
    m_set.push_back(&m_value);
    GFX_globalGetData(&m_set);
}

CloudAmbient::~CloudAmbient()
{
    // Written back only if an override was applied; otherwise the global still holds the saved
    // colour.
    if (m_changed)
        GFX_globalSetDataSingle(AmbientId(), DT_Float, m_saved, 16);
}

void CloudAmbient::use(int32_t kind)
{
    // Only a change of kind does any work, so a run of records of one kind sets the ambient once.
    if (kind == m_current)
        return;
    m_current = kind;
    vector4 colour;
    const bool override = kind == kNebula ? Nebula::ambientOverride(&colour) : DustCloud::ambientOverride(&colour);
    const float values[4] = {colour.x, colour.y, colour.z, colour.w};
    // A kind without an override gets the saved colour back. If nebulae override it and dust does
    // not, the next dust record after a nebula restores the saved value, and m_changed stays set
    // so that the destructor restores it as well.
    GFX_globalSetDataSingle(AmbientId(), DT_Float, override ? values : m_saved, 16);
    m_changed = m_changed || override;
}

uint32_t CloudAmbient::AmbientId()
{
    static const uint32_t id = GFX_identGenStr("ambientColour", false);
    return id;
}

namespace {

constexpr int32_t kDustAmbient = CloudAmbient::kDust;
constexpr int32_t kNebulaAmbient = CloudAmbient::kNebula;

// The cloud pass's proxy: one record per triangle group of the dust clouds, clouds and nebulae,
// drawn back to front.
class CloudRenderProxy : public MeshRenderProxy {
public:
    struct Record {
        matrix4 world;
        vector3 centre;
        float depth = 0.0f;
        float alpha = 1.0f;
        dynHandle surface;
        uint32_t pass = 0;
        const BasicMesh::TriGroup* group = nullptr;
        uint32_t mask = 0;
        int32_t klass = 0;
    };

    void startProxy()
    {
        // The count and the list restart, but the pool keeps its storage, so last frame's records
        // are overwritten in place.
        m_used = 0;
        m_depth.clear();
        // The camera matrix is read once, before the subviews load their own, so the depths of a
        // pass are all measured in this one view. The matrix type is put back afterwards.
        const matrixType previous = GFX_matrixSetType(MATRIX_Camera);
        GFX_matrixGet(m_view);
        GFX_matrixSetType(previous);
    }

    void Render(SubMesh* subMesh, const matrix4& world, const MeshInstance* instance) override
    {
        const BasicMesh* mesh = dynamic_cast<const BasicMesh*>(subMesh);
        // A submesh of another class has no triangle groups to record and is left out of the pass.
        if (mesh == nullptr)
            return;
        vector3 low, high;
        // Without a bounding box the object's own origin stands in for the centre.
        const vector3 centre = mesh->getBoundingBox(low, high) ? (low + high) * 0.5f : vector3(0.0f, 0.0f, 0.0f);
        const vector3 at = centre * world;
        // This is the third coordinate of the centre in camera space, with points as row vectors.
        // If the view only shifts by -10 along Z, a centre at z = 4 gets depth -6. The groups of
        // one mesh share it.
        const float depth = at.x * m_view.m[2] + at.y * m_view.m[6] + at.z * m_view.m[10] + m_view.m[14];
        for (uint32_t i = 0; i < mesh->getNumTriGroups(); ++i) {
            if (m_used == m_pool.size())
                m_pool.resize(m_pool.size() + m_pool.size() / 4 + 16);
            Record& record = m_pool[m_used++];
            const BasicMesh::TriGroup& group = mesh->getTriGroup(i);
            record.world = world;
            record.centre = centre;
            record.depth = depth;
            record.alpha = 1.0f;
            record.mask = subviewMask;
            record.pass = 0;
            // The record keeps a pointer to the mesh's group, so the mesh must live until
            // DrawClouds has drawn the list.
            record.group = &group;
            record.klass = klass;
            record.surface = instance != nullptr ? instance->surface(group.surfaceIndex) : dynHandle();
            m_depth.push_back(&record);
        }
    }

    std::vector<Record*>& depthList() { return m_depth; }
    uint32_t subviewMask = 0;
    // Which ambient the object's records take (kDustAmbient or kNebulaAmbient).
    int32_t klass = 0;

private:
    matrix4 m_view;
    std::vector<Record> m_pool;
    size_t m_used = 0;
    std::vector<Record*> m_depth;
};

CloudRenderProxy cloudProxy;

// Draws the live weapon fire once per scene subview, and nothing while the sensors view is on. The
// caller must have checked g_pViewer.
void DrawWeaponFire()
{
    Selection& fire = g_pViewer->getRenderListType(EntType::WeaponFire);
    if (SensorsManager::isEnabled() || fire.size() == 0)
        return;
    gameRenderTrace("weapon fire");
    GFX_sceneMatricesPush();
    const int n = GFX_subviewsApplyMask(SUBVIEW_Scene);
    if (n > 0)
        GFX_subviewsSetCurrent(0, false);
    // The loop is also held to kMaxSubviews, so that an excess count from the renderer does not
    // index past the camera's subview table.
    for (int i = 0; i < n && i < Camera::kMaxSubviews; ++i) {
        GFX_subviewsSetCurrent(i, false);
        const CameraInfo& view = Camera::m_subviewInfos[i];
        GFX_sceneMatricesLoad(view.projection, view.view);
        for (Ent* ent : fire) {
            // An object still marked newborn is skipped.
            if (ent == nullptr || ent->isNewborn())
                continue;
            ent->setLastRenderedFrame(g_renderFrameCounter);
            InterpolEntData& pose = ent->getInterpolData();
            // The world matrix is built from the interpolated pose: the axes fill rows 0 to 2 and
            // the position row 3. Vectors are rows here, so world comes before view in the
            // product.
            matrix4 world = matrix4::ident;
            const matrix3& axes = pose.getInterpolCoordSys();
            for (int row = 0; row < 3; ++row)
                world.PutVector3InRow(row, axes.GetRow(row));
            world.PutVector3InRow(3, pose.getInterpolPosition());
            GFX_matrixSet(world);
            matrix4 modelView = world * view.view;
            ent->render(modelView);
        }
    }
    GFX_sceneMatricesPop();
}

// Larger depth sorts first: 50 is drawn before 20. At equal depth the ambient kind decides, which
// keeps records of one kind together and saves ambient changes. Equal records compare false both
// ways, as a sort needs.
bool DepthBefore(const CloudRenderProxy::Record* a, const CloudRenderProxy::Record* b)
{
    if (a->depth != b->depth)
        return a->depth > b->depth;
    return a->klass < b->klass;
}

// Collects records from the three kinds of cloud, sorts them once and draws the sorted list in
// each subview. The caller must have checked g_pViewer.
void DrawClouds()
{
    Selection& dust = g_pViewer->getRenderListType(EntType::DustCloud);
    Selection& clouds = g_pViewer->getRenderListType(EntType::Cloud);
    Selection& nebulae = g_pViewer->getRenderListType(EntType::Nebula);
    if (dust.size() == 0 && clouds.size() == 0 && nebulae.size() == 0)
        return;
    gameRenderTrace("clouds");
    cloudProxy.startProxy();
    // The billboards face the camera and fade with their distance from it.
    cloudProxy.cameraPosition = Camera::m_primaryCam.eye;
    cloudProxy.frameCounter = g_renderFrameCounter;
    // Each object draws itself as a billboard; the records remember which ambient they take.
    for (Selection* list : {&dust, &clouds, &nebulae}) {
        for (Ent* ent : *list) {
            if (ent == nullptr)
                continue;
            // The low 24 bits of the view mask are kept, one bit per subview: a mask of 5 draws
            // the object in subviews 0 and 2. Both this and klass must be set before render(),
            // which copies them into each record.
            cloudProxy.subviewMask = ent->getViewMask() & 0x00FFFFFFu;
            cloudProxy.klass = list == &nebulae ? kNebulaAmbient : kDustAmbient;
            switch (ent->getEntType()) {
            case EntType::DustCloud:
                static_cast<DustCloud*>(ent)->render(cloudProxy);
                break;
            case EntType::Nebula:
                static_cast<Nebula*>(ent)->render(cloudProxy);
                break;
            case EntType::Cloud:
                static_cast<Cloud*>(ent)->render(cloudProxy);
                break;
            default:
                break;
            }
        }
    }
    std::vector<CloudRenderProxy::Record*>& records = cloudProxy.depthList();
    if (records.empty())
        return;
    VRK::StdLib::Sort::sort(records.begin(), records.end(), DepthBefore);
    // Made only once there is something to draw; leaving the function restores the scene's
    // ambient.
    CloudAmbient ambient;
    GFX_sceneMatricesPush();
    const int n = GFX_subviewsApplyMask(SUBVIEW_Scene);
    for (int i = 0; i < n && i < Camera::kMaxSubviews; ++i) {
        GFX_subviewsSetCurrent(i, false);
        const CameraInfo& view = Camera::m_subviewInfos[i];
        GFX_sceneMatricesLoad(view.projection, view.view);
        for (const CloudRenderProxy::Record* record : records) {
            if ((record->mask & (1u << i)) == 0)
                continue;
            ambient.use(record->klass);
            // A record whose surface cannot be bound is skipped for this subview only, and the
            // rest of the list goes on.
            if (!GFX_surfInstanceBind(record->surface))
                continue;
            GFX_matrixSet(record->world);
            // Layer 0 asks for the first layer of the pass, and a result of 0 or less ends the
            // walk. A surface with no layer in this pass therefore draws nothing.
            for (int layer = GFX_surfInstanceNextLayer(0, record->pass); layer > 0;
                 layer = GFX_surfInstanceNextLayer(layer, record->pass))
                record->group->render(Interpolator::m_oldTime + Interpolator::m_renderTime);
        }
    }
    GFX_sceneMatricesPop();
}

// The debug visualisers: the universe's level paths in opaque yellow, the level volumes.
void gameRender3D_Visualizers()
{
    if (g_bRenderAIPaths && universe != nullptr)
        for (WaypointPath* path : universe->getPathList().getPaths())
            path->render(1.0f, vector4(1.0f, 1.0f, 0.0f, 1.0f));
    if (g_bRenderKasVolumes)
        renderLevelVolumes();
}

}  // namespace

void gameRender3D()
{
    static const uint32_t effectsPhase = PhaseId("PHASE_SceneEffects");
    const float dt = taskDeltaTimeElapsed();
    const float distorted = gameRenderDistortedStep(dt);
    gameRenderTrace("ships");
    // The ships are drawn while the worker is still updating effects, which is the time the
    // hand-over gains.
    renderShips();
    if (!g_levelFrameLogged) {
        const ShipPassStats& drawn = renderShipsStats();
        // Frames that draw no mesh do not count, so the line is written at the first frame with
        // something in it, once per game.
        const int meshes = drawn.opaque + drawn.translucent;
        if (meshes > 0) {
            dbTracefAux("Game Renderer: level running, its first frame with objects drew %d meshes", meshes);
            g_levelFrameLogged = true;
        }
    }
    DotManager::i()->flushPointBatch();
    if (gRS_UpdatesFXThread != nullptr) {
        gameRenderTrace("wait");
        // From here on the worker sleeps, so the effects can be used from this thread. The call
        // needs a gameRender3DSetup before it in the same frame: without a start signal no
        // completion would come and the wait would not end. Without a worker the update has
        // already run.
        Consume(RenderSync_Complete);
    }
    if (g_pViewer != nullptr) {
        DrawWeaponFire();
        DrawClouds();
    }
    GFX_filterRenderPhase(effectsPhase);
    gameRenderTrace("effects");
    FXManager* effects = FXManager::Instance();
    effects->SetFarMode(SensorsManager::isEnabled());
    effects->Display_Post();
    // Ends the busy period that the effect update opened, once the last effect drawing is done.
    effects->SetBusy(false);
    SensorsManager::drawOutlines(dt);
    // Navigation lights and engine trails follow the ships' switch, so hiding the ships hides them
    // too. The trails are also left out in the sensors view, while the lights are not.
    if (g_renderShips && g_pViewer != nullptr) {
        NavLightManager::drawAll(g_pViewer->getRenderListType(EntType::Ship), distorted);
        NavLightManager::drawAll(g_pViewer->getRenderListType(EntType::SubSystem), distorted);
        if (!SensorsManager::isEnabled())
            drawAllEngineTrails(distorted);
    }
    gameRender3D_Visualizers();
}
