/*
 * Keeps the loaded cinematics by name, gives each a serial handle and plays at most one at a time.
 * load() reads a cinematic and adopt() files it; play() then points m_playing at the filed object,
 * update() advances it on the simulation tick, and stop() releases it. The table owns the objects
 * and m_playing only borrows one, so the entry being played must not be replaced. A handle of 0
 * stands for none.
 */
#include "Source/Engine/NIS/NISManager.h"

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace nis_manager {

// Empty until startup() and again after shutdown(), and i() then returns null, so callers have to
// test for it.
std::unique_ptr<NISManager> s_manager;

}  // namespace nis_manager


// stand-in: qv_cinematics_prevel
NISManager* NISManager::i() { return nis_manager::s_manager.get(); }

// stand-in: qv_cinematics_prevel
bool NISManager::startup()
{
    StandIn::record("NISManager::startup");
    // A second startup keeps the existing manager together with everything it has loaded.
    if (!nis_manager::s_manager) nis_manager::s_manager = std::make_unique<NISManager>();
    return true;
}

// stand-in: qv_cinematics_prevel
bool NISManager::shutdown()
{
    // Stopped first, while the manager that owns the playing cinematic still exists.
    if (nis_manager::s_manager) nis_manager::s_manager->stop();
    nis_manager::s_manager.reset();
    return true;
}

NIS* NISManager::load(const char* name)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_loaded.find(key);
    // Filing a new object under this name would destroy the one m_playing points at, so the
    // request is refused before any file is read.
    if (it != m_loaded.end() && it->second.nis.get() == m_playing && m_playing != nullptr) {
        dbTracefAux("Cannot load NIS '%s', it is currently playing.\n", key.c_str());
        return nullptr;
    }
    // Read into a separate object, so a failed load leaves an earlier cinematic of that name filed
    // and usable.
    auto nis = std::make_unique<NIS>();
    if (!nis->load(key.c_str())) return nullptr;
    const uint32_t handle = adopt(key.c_str(), std::move(nis));
    return handle != 0 ? m_loaded[key].nis.get() : nullptr;
}

uint32_t NISManager::adopt(const char* name, std::unique_ptr<NIS> nis)
{
    if (!nis) return 0;
    const std::string key = name != nullptr ? name : "";
    nis->setName(key);
    Loaded& slot = m_loaded[key];
    // Tested here as well, so the rule holds without relying on load(). The refused object is
    // destroyed when the function returns.
    if (slot.nis.get() == m_playing && m_playing != nullptr) return 0;
    // Destroys any earlier cinematic of this name; pointers to it obtained from load() or
    // getLoaded() end here.
    slot.nis = std::move(nis);
    // Handles are serial numbers, never addresses: every peer gives the same one.
    slot.handle = m_nextHandle++;
    // Each adoption takes a new number, so reloading a name changes its handle and the old one no
    // longer matches.
    slot.nis->setHandle(slot.handle);
    return slot.handle;
}

// stand-in: qv_cinematics_prevel
uint32_t NISManager::play(const char* name, const vector3& position, const matrix3& orientation, bool)
{
    const std::string key = name != nullptr ? name : "";
    auto it = m_loaded.find(key);
    if (it == m_loaded.end()) {
        dbTracefAux("NISManager::play - NIS '%s' is not loaded\n", key.c_str());
        return 0;
    }
    if (m_playing != nullptr) {
        dbTracefAux("NISManager::play - NIS '%s' cannot play while another one plays\n", key.c_str());
        return 0;
    }
    // Set before start(), so the manager already reports this cinematic and its handle while it is
    // starting.
    m_playing = it->second.nis.get();
    m_playingHandle = it->second.handle;
    m_playing->start(position, orientation, 0.0f);
    return m_playingHandle;
}

// stand-in: qv_cinematics_prevel
void NISManager::update(float dt)
{
    if (m_playing == nullptr) return;
    m_playing->update(dt);
    // The end falls on the tick: the render clock never decides what the simulation does.
    if (m_playing->isOverOnTick()) stop();
}

void NISManager::renderTimeUpdate(float dt)
{
    // The result is dropped, because ending the cinematic is left to update().
    if (m_playing != nullptr) m_playing->renderTimeUpdate(dt);
}

// stand-in: qv_cinematics_prevel
void NISManager::stop()
{
    if (m_playing == nullptr) return;
    NIS* nis = m_playing;
    // Cleared before the cinematic is stopped, so a call back into stop() during that work finds
    // nothing playing and returns at once.
    m_playing = nullptr;
    m_playingHandle = 0;
    nis->stop();
}

// stand-in: qv_cinematics_prevel
bool NISManager::skip()
{
    if (m_playing == nullptr || !m_skippable) return false;
    return m_playing->skip();
}

void NISManager::seek(float t)
{
    if (m_playing != nullptr) m_playing->seek(t);
}

void NISManager::seekForward(float dt)
{
    if (m_playing != nullptr) m_playing->seekForward(dt);
}

uint32_t NISManager::getPlayingHandle(const char* name) const
{
    const NIS* nis = getLoaded(name);
    // Returns 0 both for a name that is not loaded and for a loaded cinematic that is not the one
    // playing.
    return nis != nullptr && nis == m_playing ? m_playingHandle : 0;
}

NIS* NISManager::getLoaded(const char* name) const
{
    auto it = m_loaded.find(name != nullptr ? name : "");
    return it != m_loaded.end() ? it->second.nis.get() : nullptr;
}

uint32_t NISManager::handleOf(const NIS* nis) const
{
    // A linear search by address; null, or a cinematic that is not filed, gives 0.
    for (const auto& [name, loaded] : m_loaded)
        if (nis != nullptr && loaded.nis.get() == nis) return loaded.handle;
    return 0;
}

// stand-in: qv_cinematics_prevel
bool NISManager::disableInterface(bool disable)
{
    m_disableInterface = disable;
    return true;
}

// stand-in: qv_cinematics_prevel
bool NISManager::setSkippable(bool skippable)
{
    m_skippable = skippable;
    return true;
}

// stand-in: qv_cinematics_prevel
bool NISManager::displayCard(const char* path, const vector2& from, const vector2& to, float alphaFrom,
                             float alphaTo, float startTime, float fadeTime)
{
    // The card is only queued: values are stored as given, a null path becomes an empty one, and
    // the result is true in every case.
    NISCard card;
    card.path = path != nullptr ? path : "";
    card.from = from;
    card.to = to;
    card.alphaFrom = alphaFrom;
    card.alphaTo = alphaTo;
    card.startTime = startTime;
    card.fadeTime = fadeTime;
    m_cards.push_back(card);
    return true;
}
