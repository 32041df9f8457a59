#include "Source/Engine/NIS/NISManager.h"

#include <strings.h>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/MainScreenHooks.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MainUIImpl.h"
#include "Source/Engine/NIS/LuaNIS.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISDebug.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "Source/Engine/NURBSCurve.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/SoundManager/SoundManager.h"
#include "Source/UserInterface/Movie.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

NISManager* g_manager = nullptr;
// Handles are never reused within a process, so that one kept past its cinematic names nothing.
uint32_t g_nextHandle = 1;

MainUI* Interface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

constexpr int kCountdownRegion = Subtitle::Region_Countdown;

}  // namespace

NISCard::~NISCard()
{
    if (texture != nullptr)
        if (TextureRegistry* registry = TextureRegistry::current())
            registry->releaseTexture(texture);
}

NISManager::InterfaceHooks NISManager::s_interface;

NISManager* NISManager::i() { return g_manager; }

NISManager::NISManager() { NISDebug::enable3DAll(true); }

NISManager::~NISManager()
{
    m_playing = nullptr;
    m_cards.clear();
    m_cinematics.clear();
}

// The start-up list's tests follow its order by the reports of startup and shutdown, and make the
// start-up fail in turn.
// stand-in: none
bool NISManager::startup()
{
    // A test's responder may make it fail, as a start-up of the list can.
    if (!StandIn::succeeds("NISManager::startup") || g_manager != nullptr)
        return false;
    g_manager = new NISManager();
    LuaNISLib::EnsureRegistered();
    LuaNISDebugLib::EnsureRegistered();
    BackgroundSetCameraDOFSource([](float& amount, float& distance) {
        return g_manager != nullptr && g_manager->getCameraDOF(amount, distance);
    });
    MainUIImpl::m_cinematics.isActive = [] { return g_manager != nullptr && g_manager->isActive(); };
    MainUIImpl::m_cinematics.skip = [] {
        if (g_manager != nullptr)
            g_manager->skip();
    };
    MainUIImpl::m_cinematics.resetSubtitles = [] { Subtitle::reset(); };
    UI::Movie::s_hooks.cinematicPlaying = [](unsigned id) { return g_manager != nullptr && g_manager->isPlaying(id); };
    UI::Movie::s_hooks.playCinematic = [](unsigned id, const QV2_Point* point, bool keepInterface, bool keepSettings) {
        if (g_manager != nullptr)
            g_manager->play(id, point, keepInterface, keepSettings);
    };
    MainScreenHooks::cinematicsRenderTimeUpdate = [](float dt) {
        if (g_manager != nullptr)
            g_manager->renderTimeUpdate(dt);
    };
    MainScreenHooks::cinematicsRender2D = [](float time) {
        if (g_manager != nullptr)
            g_manager->render2D(time);
    };
    MainScreenHooks::cinematicsVisualize3D = [] {
        if (g_manager != nullptr)
            g_manager->visualize3D();
    };
    MainScreenHooks::cinematicsVisualize2D = [] {
        if (g_manager != nullptr)
            g_manager->visualize2D();
    };
    return true;
}

// stand-in: none
bool NISManager::shutdown()
{
    StandIn::record("NISManager::shutdown");
    MainUIImpl::m_cinematics = MainUIImpl::CinematicHooks();
    UI::Movie::s_hooks.cinematicPlaying = nullptr;
    UI::Movie::s_hooks.playCinematic = nullptr;
    BackgroundSetCameraDOFSource(nullptr);
    MainScreenHooks::cinematicsRenderTimeUpdate = nullptr;
    MainScreenHooks::cinematicsRender2D = nullptr;
    MainScreenHooks::cinematicsVisualize3D = nullptr;
    MainScreenHooks::cinematicsVisualize2D = nullptr;
    if (g_manager == nullptr)
        return false;
    delete g_manager;
    g_manager = nullptr;
    return true;
}

// ---- Loaded cinematics and handles ----

NIS* NISManager::load(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    auto found = m_cinematics.find(key);
    if (found != m_cinematics.end()) {
        if (found->second.get() == m_playing) {
            dbTracefAux("Cannot load NIS '%s', it is currently playing.\n", key.c_str());
            return nullptr;
        }
        m_cinematics.erase(found);
    }
    auto nis = std::make_unique<NIS>();
    if (!nis->load(key.c_str())) {
        // The loader named the file and why. A game whose start loads the cinematic (its mission
        // script's OnInit) does not start without it: the start-up entry fails on this reason.
        // Later in a game the script hears 0 and goes on.
        const std::string why = "The cinematic '" + key + "' did not load: " + NISLoad::lastRefusal();
        initRefuseStartup(why.c_str());
        return nullptr;
    }
    return adopt(key.c_str(), std::move(nis));
}

NIS* NISManager::adopt(const char* name, std::unique_ptr<NIS> nis)
{
    const std::string key = name != nullptr ? name : "";
    if (nis == nullptr)
        return nullptr;
    auto found = m_cinematics.find(key);
    if (found != m_cinematics.end()) {
        if (found->second.get() == m_playing)
            return nullptr;
        m_cinematics.erase(found);
    }
    nis->setName(key);
    nis->setHandle(g_nextHandle++);
    NIS* raw = nis.get();
    m_cinematics[key] = std::move(nis);
    return raw;
}

NIS* NISManager::getLoaded(const char* name) const
{
    auto found = m_cinematics.find(name != nullptr ? name : "");
    return found != m_cinematics.end() ? found->second.get() : nullptr;
}

NIS* NISManager::findByHandle(uint32_t handle) const
{
    if (handle == 0)
        return nullptr;
    for (const auto& [name, nis] : m_cinematics)
        if (nis->getHandle() == handle)
            return nis.get();
    return nullptr;
}

uint32_t NISManager::playingHandle() const { return m_playing != nullptr ? m_playing->getHandle() : 0; }

uint32_t NISManager::getPlayingHandle(const char* name) const
{
    NIS* nis = getLoaded(name);
    return nis != nullptr && nis == m_playing ? nis->getHandle() : 0;
}

uint32_t NISManager::getAnyPlayingHandle() const
{
    return m_playing != nullptr && findByHandle(m_playing->getHandle()) == m_playing ? m_playing->getHandle() : 0;
}

uint32_t NISManager::getLoadedHandle(const char* name) const
{
    NIS* nis = getLoaded(name);
    return nis != nullptr ? nis->getHandle() : 0;
}

// ---- Playing ----

void NISManager::start(NIS* nis, const vector3& position, const matrix3& orientation)
{
    nis->start(position, orientation, m_savedFov);
}

uint32_t NISManager::play(const char* name, const vector3& position, const matrix3& orientation, bool keepSettings)
{
    NIS* nis = getLoaded(name);
    if (nis == nullptr)
        return 0;
    m_active = true;
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play(%s) - there is an NIS currently playing, wait for it to end or call "
                    "NISManager::stop() first\n",
                    name);
        return 0;
    }
    m_playing = nis;
    movieMode(true, false, false, false, keepSettings);
    start(nis, position, orientation);
    return nis->getHandle();
}

void NISManager::play(uint32_t handle, const QV2_Point* point, bool keepInterface, bool keepSettings)
{
    m_active = true;
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play - there is an NIS currently playing, wait for it to end or call "
                    "NISManager::stop() first\n");
        return;
    }
    NIS* nis = findByHandle(handle);
    if (nis == nullptr) {
        // A handle that names no loaded cinematic (never one, or one replaced since).
        dbTracefAux("NISManager::play - no NIS has the handle %u\n", handle);
        m_active = false;
        return;
    }
    m_playing = nis;
    if (universe != nullptr)
        universe->pauseUniverse(false);
    movieMode(true, keepInterface, false, false, keepSettings);
    vector3 position;
    matrix3 orientation = matrix3::ident;
    if (point != nullptr) {
        position = point->getPosition();
        orientation = point->getCoordSys();
    }
    start(nis, position, orientation);
}

void NISManager::giveOrbitBack(bool focusOnFleet)
{
    CameraCommand* camera = g_pCameraCommand;
    if (camera == nullptr)
        return;
    if (focusOnFleet && camera->getFocus() == nullptr)
        camera->focusOnFleet();
    if (camera->getFocus() != nullptr) {
        OrbitParameters& params = camera->getFocalParam();
        params.orbit = m_savedOrbit[0];
        params.declination = m_savedOrbit[1];
        params.roll = m_savedOrbit[2];
        params.distance = m_savedOrbit[3];
        params.held = false;
    }
    camera->getCamera().setRoll(m_savedOrbit[2]);
}

bool NISManager::stop()
{
    NIS* nis = m_playing;
    if (nis == nullptr)
        return false;
    if (!nis->hasEndingTransition())
        giveOrbitBack(true);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setUseInputMatrix(false);
    nis->setAtEnd();
    nis->executeOutTransition();
    const bool widescreenAtEnd = nis->getWidescreenAtEnd();
    const bool stayFaded = nis->getStayFadedAtEnd();
    nis->stop(false);
    m_playing = nullptr;
    exitMovieMode(widescreenAtEnd, stayFaded);
    m_active = false;
    return true;
}

bool NISManager::continueToNewNIS()
{
    NIS* nis = m_playing;
    if (nis == nullptr)
        return false;
    giveOrbitBack(false);
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setUseInputMatrix(false);
    nis->setAtEnd();
    nis->executeOutTransition();
    nis->stop(true);
    m_playing = nullptr;
    m_active = false;
    return true;
}

bool NISManager::skip()
{
    if (m_playing == nullptr || !m_playing->skip())
        return false;
    updateCamera();
    return true;
}

void NISManager::seek(float t)
{
    if (m_playing != nullptr)
        m_playing->seek(t);
}

void NISManager::seekForward(float dt)
{
    if (m_playing != nullptr)
        m_playing->seekForward(dt);
}

bool NISManager::pauseToggle()
{
    if (m_playing == nullptr)
        return false;
    m_playing->pause(!m_playing->isPaused());
    return m_playing->isPaused();
}

bool NISManager::disableInterface(bool disable)
{
    m_restoreInterface = !disable;
    return true;
}

bool NISManager::setSkippable(bool skippable)
{
    m_skippable = skippable;
    return true;
}

// ---- Movie mode ----

void NISManager::movieMode(bool enter, bool keepInterface, bool widescreenAtEnd, bool stayFaded, bool keepSettings)
{
    if (!enter) {
        exitMovieMode(widescreenAtEnd, stayFaded);
        return;
    }
    if (!keepInterface && s_interface.disable != nullptr)
        s_interface.disable();
    if (NavLightManager* lights = NavLightManager::instance())
        m_savedNavLightSpeed = lights->getSpeedMultiplier();
    if (MainUI* ui = Interface()) {
        ui->enableMainUI(false);
        if (!m_skippable)
            ui->disableCommand(0);
        ui->hideCursor(true);
        ui->enableMouseOver(false);
        ui->enableDrawGUI(false);
    }
    if (!keepSettings) {
        if (FogOfWarVis* fog = FogOfWarVis::Instance()) {
            m_savedFogOfWar = fog->m_enabled;
            fog->m_enabled = false;
        }
        if (AutoLOD* lod = AutoLOD::Instance()) {
            m_savedAutoLOD = lod->IsEnabled();
            lod->SetEnabled(false);
        }
        if (SoundManager* sound = SoundManager::i()) {
            m_savedSpeech = sound->GetSpeechEnabled();
            sound->EnableSpeech(false);
            m_savedVolumes[0] = sound->SFXGetVolume();
            m_savedVolumes[1] = sound->SpeechGetVolume();
            m_savedVolumes[2] = sound->MusicGetVolume();
        }
    }
    if (Subtitle* subtitles = Subtitle::instance())
        if (Subtitle_Region* region = subtitles->GetRegion(kCountdownRegion)) {
            m_savedSubtitleAlpha = region->GetTextAlphaFactor();
            region->SetTextAlphaFactor(0.0f);
        }
    m_savedFocusSelection.clear();
    m_savedFocusPoint = vector3();
    if (CameraCommand* camera = g_pCameraCommand) {
        // No timed distance change pulls the game camera while the cinematic holds it.
        camera->m_useFocusDistance = false;
        if (camera->getFocus() != nullptr) {
            const OrbitParameters& params = camera->getFocalParam();
            m_focalOrbit[0] = params.orbit;
            m_focalOrbit[1] = params.declination;
            m_focalOrbit[2] = params.roll;
            m_focalOrbit[3] = params.distance;
        }
        for (int k = 0; k < 4; ++k)
            m_savedOrbit[k] = m_focalOrbit[k];
        m_savedFov = camera->getCamera().getVerticalFOV();
        if (camera->focusedOnShips()) {
            if (const Selection* ships = camera->getFocusSelection())
                m_savedFocusSelection = *ships;
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusSelection);
        } else {
            camera->getFocusLocation(m_savedFocusPoint);
            if (m_playing != nullptr)
                m_playing->setEndFocus(m_savedFocusPoint);
        }
        camera->manualOverride(true);
        camera->useInterpolation(false);
        camera->allowControl(false);
        m_savedShipCollision = camera->useShipCollision(false);
    }
    if (universe != nullptr)
        universe->nisPauseUniverse(true);
    m_restoreInterface = true;
}

void NISManager::exitMovieMode(bool widescreenAtEnd, bool stayFaded)
{
    if (NavLightManager* lights = NavLightManager::instance())
        lights->setSpeedMultiplier(m_savedNavLightSpeed);
    MainUI* ui = Interface();
    if (ui != nullptr) {
        ui->enableMainUI(true);
        if (!m_skippable)
            ui->enableCommand(0);
        ui->showCursor(true);
        ui->enableMouseOver(true);
        if (!stayFaded)
            ui->fadeSet(0.0f);
    }
    if (!widescreenAtEnd) {
        if (ui != nullptr) {
            ui->setWidescreenValue(0.0f);
            ui->enableDrawGUI(true);
        }
        if (m_restoreInterface && s_interface.enable != nullptr)
            s_interface.enable();
    }
    if (FogOfWarVis* fog = FogOfWarVis::Instance())
        fog->m_enabled = m_savedFogOfWar;
    if (AutoLOD* lod = AutoLOD::Instance())
        lod->SetEnabled(m_savedAutoLOD);
    if (Subtitle* subtitles = Subtitle::instance())
        if (Subtitle_Region* region = subtitles->GetRegion(kCountdownRegion))
            region->SetTextAlphaFactor(m_savedSubtitleAlpha);
    if (SoundManager* sound = SoundManager::i()) {
        sound->EnableSpeech(m_savedSpeech);
        sound->SFXSetVolume(m_savedVolumes[0]);
        sound->SpeechSetVolume(m_savedVolumes[1]);
        sound->MusicSetVolume(m_savedVolumes[2]);
    }
    m_cards.clear();
    if (CameraCommand* camera = g_pCameraCommand) {
        camera->manualOverride(false);
        camera->useInterpolation(true);
        camera->allowControl(true);
        camera->useShipCollision(m_savedShipCollision);
        camera->m_useFocusDistance = true;
        camera->getCamera().setVerticalFOV(m_savedFov);
        gameRendererSetVerticalFOV(m_savedFov);
    }
    if (universe != nullptr)
        universe->nisPauseUniverse(false);
}

// ---- Steps ----

// The tick's order is checked by the session's tests.
// stand-in: none
void NISManager::update(float dt)
{
    StandIn::record("NISManager::update");
    NURBSCurve::resetStats();
    if (m_playing == nullptr)
        return;
    m_playing->update(dt);
    // The end is decided on the game's clock: ending gives back the pause, the objects and the
    // interface, which every peer must do on the same tick whatever it draws.
    if (m_playing->getTime() > m_playing->getOutEnd())
        stop();
}

void NISManager::renderTimeUpdate(float dt)
{
    if (!m_active || m_playing == nullptr)
        return;
    m_playing->renderTimeUpdate(dt);
    if (!m_cameraFree)
        updateCamera();
}

void NISManager::updateCamera()
{
    if (m_playing == nullptr)
        return;
    CameraCommand* camera = g_pCameraCommand;
    if (camera != nullptr)
        camera->getCamera().setUseInputMatrix(false);
    float fov = 0.0f;
    matrix4 view;
    if (!m_playing->getCurrentCameraParameters(fov, view))
        return;
    m_viewFov = fov;
    m_viewMatrix = view;
    if (camera == nullptr)
        return;
    camera->getCamera().setInputMatrix(view);
    camera->getCamera().setUseInputMatrix(true);
    gameRendererSetVerticalFOV(fov);
    camera->getCamera().setVerticalFOV(fov);
    camera->getCamera().update();
}

void NISManager::freeCamera(bool free)
{
    CameraCommand* camera = g_pCameraCommand;
    m_cameraFree = free;
    if (free) {
        giveOrbitBack(true);
        if (camera == nullptr)
            return;
        camera->getCamera().setUseInputMatrix(false);
        camera->manualOverride(false);
        camera->useInterpolation(true);
        camera->allowControl(true);
        return;
    }
    if (camera == nullptr)
        return;
    if (camera->getFocus() != nullptr) {
        const OrbitParameters& params = camera->getFocalParam();
        m_savedOrbit[0] = params.orbit;
        m_savedOrbit[1] = params.declination;
        m_savedOrbit[2] = params.roll;
        m_savedOrbit[3] = params.distance;
    }
    camera->manualOverride(true);
    camera->useInterpolation(false);
    camera->allowControl(false);
}

// ---- Cards and drawing ----

NISCard* NISManager::findCard(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& card : m_cards)
        if (strcasecmp(card->name.c_str(), name) == 0)
            return card.get();
    return nullptr;
}

bool NISManager::displayCard(const char* path, const vector2& position, const vector2& size, float a, float b,
                             float time, float c)
{
    if (path == nullptr)
        return false;
    NISCard* card = findCard(path);
    if (card == nullptr) {
        Texture* texture = TextureRegistry::find(path, true, true, false, nullptr);
        if (texture == nullptr)
            return false;
        texture->setWrap(static_cast<texWrap>(0), static_cast<texWrap>(0), static_cast<texWrap>(0));
        auto made = std::make_unique<NISCard>();
        made->texture = texture;
        made->name = path;
        card = made.get();
        m_cards.push_back(std::move(made));
    }
    card->position = position;
    card->size = size;
    card->values[0] = a;
    card->values[1] = b;
    card->values[2] = time;
    card->values[3] = c;
    return true;
}

void NISManager::render2D(float)
{
    if (!m_active)
        return;
    if (!m_cards.empty()) {
        // The cards' blend state, set and given back again (the cards themselves are not drawn).
        contextState state;
        state.mask = 4;
        state.blendOps[0] = BLEND_SrcAlpha;
        state.blendOps[1] = BLEND_SrcAlpha;
        state.blendOps[2] = BLEND_InvSrcAlpha;
        state.blendOps[3] = BLEND_InvSrcAlpha;
        GFX_globalSetState(&state, true);
        GFX_globalSetState(&state, false);
    }
    if (m_playing != nullptr)
        m_playing->render2D();
}

bool NISManager::getCameraDOF(float& amount, float& distance) const
{
    float a = 0.0f, b = 0.0f;
    if (m_playing == nullptr || !m_playing->getCurrentCameraDOF(a, b))
        return false;
    amount = 1.0f - a;
    distance = b;
    return true;
}

void NISManager::visualize3D()
{
    if (m_playing != nullptr)
        NISDebug::visualize3D(*m_playing);
}

void NISManager::visualize2D()
{
    if (m_playing != nullptr)
        NISDebug::visualize2D(*m_playing);
}
