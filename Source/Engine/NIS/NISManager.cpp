/*
 * Keeps loaded cinematics in a map by name, with a raw pointer marking the entry that plays, and
 * gives the saved game settings back in exitMovieMode. Startup creates the single manager and
 * connects it to the interface and main screen through hooks; shutdown disconnects and destroys
 * it. The simulation tick calls update, which advances the playing cinematic and decides its end,
 * while frames call renderTimeUpdate, which moves the camera and leaves the ending to the tick.
 * The playing pointer owns nothing, so load and adopt check it before they replace an entry.
 */
#include "Source/Engine/NIS/NISManager.h"

#include <strings.h>

#include "Source/Engine/CameraCommand.h"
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
#include "Source/Engine/renderer.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

NISManager* g_manager = nullptr;
// Handles are never reused within a process, so that one kept past its cinematic names nothing.
uint32_t g_nextHandle = 1;

// Null while no main UI exists, in which case exitMovieMode passes over the interface steps.
MainUI* MovieModeInterface() { return MainUI::isCreated() ? MainUI::i() : nullptr; }

constexpr int kMovieModeSubtitleRegion = Subtitle::Region_Countdown;

}  // namespace

NISCard::~NISCard()
{
    // The registry is looked up at this moment because a card may outlive it; with no registry
    // there is nothing to hand the texture back to.
    if (texture != nullptr)
        if (TextureRegistry* registry = TextureRegistry::current())
            registry->releaseTexture(texture);
}

NISManager::InterfaceHooks NISManager::s_interface;

NISManager* NISManager::i() { return g_manager; }

NISManager::NISManager() { NISDebug::enable3DAll(true); }

NISManager::~NISManager()
{
    // Cleared before the map, since it points at an object the map owns and would dangle once the
    // entries go.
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
    // The hooks capture nothing and look g_manager up at each call, so one called while there is
    // no manager does nothing instead of using a dead pointer.
    MainUIImpl::m_cinematics.isActive = [] { return g_manager != nullptr && g_manager->isActive(); };
    MainUIImpl::m_cinematics.skip = [] {
        if (g_manager != nullptr)
            g_manager->skip();
    };
    MainUIImpl::m_cinematics.resetSubtitles = [] { Subtitle::reset(); };
    installEditionHooks(true);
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
    // Hooks are taken out before the manager is deleted, and also when none exists; the false
    // result then just says there was nothing to destroy.
    MainUIImpl::m_cinematics = MainUIImpl::CinematicHooks();
    installEditionHooks(false);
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
        // The old cinematic goes before the new one is read, so after a failed load the name finds
        // nothing, and pointers to the old one are dead.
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

// Takes ownership in every case: when the name is playing, the cinematic passed in is destroyed on
// return. A replacement gets a fresh handle: if the first adopted has 1 and is then reloaded under
// its name, it has 2, and findByHandle(1) gives null.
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
    // Taken before the move, which leaves nis empty; it stays valid as long as the map keeps the
    // entry.
    NIS* raw = nis.get();
    m_cinematics[key] = std::move(nis);
    return raw;
}

NIS* NISManager::getLoaded(const char* name) const
{
    // Names are matched exactly, letter case included, unlike the card names in findCard. A null
    // name is looked up as the empty one.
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
    // Stricter than playingHandle: the handle must also lead back through the map to the same
    // object, otherwise the answer is 0.
    return m_playing != nullptr && findByHandle(m_playing->getHandle()) == m_playing ? m_playing->getHandle() : 0;
}

uint32_t NISManager::getLoadedHandle(const char* name) const
{
    NIS* nis = getLoaded(name);
    return nis != nullptr ? nis->getHandle() : 0;
}

// ---- Playing ----

bool NISManager::skip()
{
    if (m_playing == nullptr || !m_playing->skip())
        return false;
    // The camera follows the jump at once instead of waiting for the next frame's step.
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
    // Read back from the cinematic after the switch, so false means either that it now runs or
    // that none plays.
    return m_playing->isPaused();
}

bool NISManager::disableInterface(bool disable)
{
    // Stored inverted and acted on later: nothing is switched here, exitMovieMode reads the flag
    // when it decides whether to call the enable hook.
    m_restoreInterface = !disable;
    return true;
}

bool NISManager::setSkippable(bool skippable)
{
    m_skippable = skippable;
    return true;
}

// ---- Movie mode ----

void NISManager::exitMovieMode(bool widescreenAtEnd, bool stayFaded)
{
    // Each system is looked up and skipped when absent, so leaving works with only part of the
    // game running. The values written back are the m_saved members, which must have been filled
    // before this runs.
    if (NavLightManager* lights = NavLightManager::instance())
        lights->setSpeedMultiplier(m_savedNavLightSpeed);
    MainUI* ui = MovieModeInterface();
    if (ui != nullptr) {
        ui->enableMainUI(true);
        // The flag is read at exit, so a setSkippable call during the cinematic changes whether
        // command 0 is enabled here.
        if (!m_skippable)
            ui->enableCommand(0);
        ui->showCursor(true);
        ui->enableMouseOver(true);
        if (!stayFaded)
            ui->fadeSet(0.0f);
    }
    // With widescreenAtEnd the bars, the GUI drawing and the interface hook are left as they are,
    // whatever m_restoreInterface says.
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
    restoreDetail();
    if (Subtitle* subtitles = Subtitle::instance())
        if (Subtitle_Region* region = subtitles->GetRegion(kMovieModeSubtitleRegion))
            region->SetTextAlphaFactor(m_savedSubtitleAlpha);
    if (SoundManager* sound = SoundManager::i()) {
        sound->EnableSpeech(m_savedSpeech);
        // The saved volumes are ordered effects, speech, music; code that fills the array must
        // keep that order.
        sound->SFXSetVolume(m_savedVolumes[0]);
        sound->SpeechSetVolume(m_savedVolumes[1]);
        sound->MusicSetVolume(m_savedVolumes[2]);
    }
    // Destroying the cards releases their textures, so no card outlasts movie mode.
    m_cards.clear();
    if (CameraCommand* camera = g_pCameraCommand) {
        camera->manualOverride(false);
        camera->useInterpolation(true);
        camera->allowControl(true);
        camera->useShipCollision(m_savedShipCollision);
        releaseCameraHold(*camera);
        // The field of view is given back twice, to the game camera and to the renderer, which is
        // set by its own call.
        camera->getCamera().setVerticalFOV(m_savedFov);
        gameRendererSetVerticalFOV(m_savedFov);
    }
    setCinematicPause(false);
}

// ---- Steps ----

// The tick's order is checked by the session's tests.
// stand-in: none
void NISManager::update(float dt)
{
    StandIn::record("NISManager::update");
    NURBSCurve::resetStats();
    // Stands before the early return so that the curve statistics restart on each tick, even with
    // nothing playing.
    if (m_playing == nullptr)
        return;
    // Advanced first, then compared with the end. The comparison is strict: with an end of 12.0, a
    // time of exactly 12.0 plays on and the first tick beyond it stops.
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
    // Interpolation comes before the camera update so that the camera is set from this frame's
    // state. A freed camera skips only the second step.
    m_playing->renderTimeUpdate(dt);
    if (!m_cameraFree)
        updateCamera();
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
    // A path already on show reuses its card, ignoring letter case, so repeated calls move or
    // resize it without fetching the texture again.
    NISCard* card = findCard(path);
    if (card == nullptr) {
        Texture* texture = TextureRegistry::find(path, true, true, false, nullptr);
        if (texture == nullptr)
            return false;
        texture->setWrap({}, {}, {});
        auto made = std::make_unique<NISCard>();
        made->texture = texture;
        made->name = path;
        // Growing the vector moves the owning pointers, not the cards, so this address stays good
        // after the push.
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
