// The pings' templates, their making and the manager's lists and setters; both editions' views
// draw, expire and move them in their own file (PingManager_view.cpp), and saving is in
// PingManager_save.cpp.
#include "Source/Engine/Network/PingManager.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "Source/Engine/Ent.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// The value here holds when Pings.lua cannot be loaded or gives no usable rate. Otherwise the
// manager's constructor replaces it with the reciprocal of PingManagerUpdateRate, so a rate of 4
// gives 0.25.
float PingManagerUpdatePeriod = 2.0f;

namespace {

// Null until Startup and again after Shutdown, so users of Instance have to expect null outside
// that span.
PingManager* gPingManager = nullptr;

constexpr const char* kPingsFile = "data:UI\\Pings\\Pings.lua";

// The manager adds this table in its constructor and takes it out in its destructor. The entry
// with the null name closes it, so new flags go before that one.
ATIPossibleVisFlag kPingVisibilityFlags[] = {
    {"PVF_Pinging", PVF_Pinging},
    {"PVF_Release", PVF_Release},
    {"PVF_SensorsManager", PVF_SensorsManager},
    {"PVF_MainGameView", PVF_MainGameView},
    {"PVF_Label", PVF_Label},
    {"PVF_MouseOver", PVF_MouseOver},
    {"PVF_MouseOverFoot", PVF_MouseOverFoot},
    {"PVF_MovementMode", PVF_MovementMode},
    {"PVF_BattleGood", PVF_BattleGood},
    {"PVF_BattleBad", PVF_BattleBad},
    {"PVF_PingSize", PVF_PingSize},
    {"PVF_RadiusSize", PVF_RadiusSize},
    {"PVF_Description0", PVF_Description0},
    {"PVF_Description1", PVF_Description1},
    {"PVF_Description2", PVF_Description2},
    {"PVF_Description3", PVF_Description3},
    {nullptr, 0},
};

// Widens [lo, hi] to at least `size`, keeping its centre.
void Widen(float& lo, float& hi, float size)
{
    if (size > hi - lo) {
        const float centre = 0.5f * (lo + hi);
        lo = centre - 0.5f * size;
        hi = centre + 0.5f * size;
    }
}

// Components that the call does not write stay zero.
vector4 ReadColour(LuaConfig& config, const char* key)
{
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    config.GetFloatArray(key, rgba, 4);
    return vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// A missing or empty name leaves `out` untouched, so the sound is optional in the file.
void LoadPatch(LuaConfig& config, const char* key, PatchID& out)
{
    std::string name;
    if (config.GetString(key, name) && !name.empty())
        out.Load(name.c_str());
}

}  // namespace

// ---- Templates ----

ATITemplatePing::ATITemplatePing(LuaConfig& config, const char* key) : ATITemplate(config, key), name(key)
{
    // The table pushed here must be popped at the end: the manager's constructor is still
    // iterating over the enclosing "templates" table with the same config.
    config.PushTable(key);
    config.GetFloat("minGrowSize", minGrowSize);
    config.GetFloat("maxGrowSize", maxGrowSize);
    config.GetFloat("minWorldSize", minWorldSize);
    config.GetFloat("growTime", growTime);
    config.GetFloat("pauseTime", pauseTime);
    config.GetFloat("lifespan", lifespan);
    footColour = ReadColour(config, "footColour");
    mouseOverFootColour = ReadColour(config, "mouseOverFootColour");
    config.GetFloat("metaSelPriority", metaSelPriority);
    config.GetFloat("metaSelPrioritySM", metaSelPrioritySM);
    config.GetFloat("battleStatusGood", battleStatusGood);
    config.GetFloat("battleStatusBad", battleStatusBad);
    config.GetFloat("minWidth", minWidth);
    config.GetFloat("minHeight", minHeight);
    config.GetFloat("maxWidth", maxWidth);
    config.GetFloat("maxHeight", maxHeight);
    LoadPatch(config, "pingSfxPatch", pingSfxPatch);
    LoadPatch(config, "battleGoodPatch", battleGoodPatch);
    LoadPatch(config, "battleBadPatch", battleBadPatch);
    LoadPatch(config, "emitterSfxPatch", emitterSfxPatch);
    config.PopTable();
}

// ---- Pings ----

PingBase::PingBase(const std::wstring& label, const ATITemplatePing* look) : SaveObject(true), m_name(label), m_template(look)
{
    m_creationTime = PingManager::now();
    m_radius = look->minWorldSize;
    m_expandRadius = look->maxGrowSize;
    // A ping made at 100 with a lifespan of 15 expires at 115. A lifespan of zero or less gives
    // the largest float, which in effect means no expiry.
    m_expireTime = look->lifespan > 0.0f ? m_creationTime + look->lifespan : 3.4028235e38f;
    if (SoundManager* sound = SoundManager::i())
        m_emitter = sound->AddEmmiter(look->emitterSfxPatch, m_position);
}

// Used by MakePing when a save is loaded. It sets neither template nor emitter, which is why
// evaluateSize and computeBounds test m_template for null.
PingBase::PingBase(SaveGameData*) : SaveObject(true) {}

// The ping owns its emitter. The sound manager is tested again because it may be gone by the time
// the ping is deleted.
PingBase::~PingBase()
{
    if (m_emitter != SoundEntityHandle::Invalid) {
        if (SoundManager* sound = SoundManager::i())
            sound->RemoveEmmiter(m_emitter, false);
    }
}

void PingBase::moveEmitter()
{
    if (m_emitter != SoundEntityHandle::Invalid) {
        if (SoundManager* sound = SoundManager::i())
            sound->EmmiterSetPosition(m_emitter, m_position);
    }
}

// Gives the pulse's size as a fraction of m_expandRadius, and 0 during the pause. With growTime 2,
// pauseTime 1, minGrowSize 5 and m_expandRadius 20, an elapsed time of 7 gives phase 1 and (5 + 15
// * 1 / 2) / 20 = 0.625; at 8.5 the phase is 2.5 and the result 0.
float PingBase::evaluateSize(float time) const
{
    if (m_template == nullptr)
        return 0.0f;
    const float cycle = m_template->growTime + m_template->pauseTime;
    // These tests guard the fmod and the division below. Written as a negation, the first one also
    // turns away a cycle that is not a number.
    if (!(cycle > 0.0f) || !(m_expandRadius != 0.0f))
        return 0.0f;
    const float phase = std::fmod(time - m_creationTime, cycle);
    if (!(phase < m_template->growTime))
        return 0.0f;
    return (m_template->minGrowSize + (m_expandRadius - m_template->minGrowSize) * phase / m_template->growTime) /
           m_expandRadius;
}

// Prepares one draw: it adds PVF_Pinging while the pulse grows, asks for a sound where a pulse
// starts, and widens the rectangle to the template's minimum. It needs a template and changes
// `flags`, `sound` and `radius` for the caller.
float PingBase::startDraw(float time, uint32_t& flags, bool& sound, PingProjection& radius)
{
    const float size = evaluateSize(time);
    sound = false;
    if (size > 0.0f) {
        // The sound is due only on the step from zero to a positive size, so a pulse drawn over
        // many frames asks for it once. This must come before m_lastSize is overwritten. Without a
        // pause the size may never return to zero, and then no later pulse sounds.
        sound = (flags & PVF_SensorsManager) != 0 && !(m_lastSize > 0.0f);
        flags |= PVF_Pinging;
    }
    m_lastSize = size;
    Widen(radius.rect[0], radius.rect[2], m_template->minWidth);
    Widen(radius.rect[1], radius.rect[3], m_template->minHeight);
    return size;
}

// The slots are fixed: 0 scale, 1 label, 2 height, 3 foot colour, 4 to 7 description lines. Slots
// for an absent label or empty line are not written. The parameters hold pointers to the
// arguments, the ping's strings and its template, so they are valid only while those live
// unchanged.
uint32_t PingBase::fillParameters(ATIParameter (&params)[8], const vector3& scale, const vector3& height,
                                  uint32_t flags) const
{
    params[0].kind = ATIParameter::Scale;
    params[0].value.p = &scale;
    if (m_bLabel) {
        params[1].kind = ATIParameter::Text;
        params[1].value.p = m_name.c_str();
        flags |= PVF_Label;
    }
    params[2].kind = ATIParameter::Scale;
    params[2].value.p = &height;
    params[3].kind = ATIParameter::Colour;
    params[3].value.p = (flags & PVF_MouseOverFoot) != 0 ? &m_template->mouseOverFootColour : &m_template->footColour;
    for (int line = 0; line < 4; ++line) {
        if (m_description[line].empty())
            continue;
        params[4 + line].kind = ATIParameter::Text;
        params[4 + line].value.p = m_description[line].c_str();
        flags |= PVF_Description0 << line;
    }
    // Both comparisons are strict, so a value equal to a threshold or between the two sets neither
    // flag.
    if (m_parameter > m_template->battleStatusGood)
        flags |= PVF_BattleGood;
    else if (m_parameter < m_template->battleStatusBad)
        flags |= PVF_BattleBad;
    return flags;
}

// Expects the flags that fillParameters returned, since the battle bits are set there. The
// reference points into the template.
const PatchID& PingBase::pulsePatch(uint32_t flags) const
{
    return (flags & PVF_BattleGood) != 0  ? m_template->battleGoodPatch
           : (flags & PVF_BattleBad) != 0 ? m_template->battleBadPatch
                                           : m_template->pingSfxPatch;
}

PingPoint::PingPoint(const std::wstring& label, const ATITemplatePing* look, const vector3& position,
                     const matrix3* orientation)
    : PingBase(label, look)
{
    m_position = position;
    if (orientation != nullptr) {
        m_orientation = *orientation;
        m_bUseOrientation = true;
    }
    // The base constructor placed the emitter before the position was known, so it is moved here.
    moveEmitter();
}

// `object` must not be null. Its id is kept in place of a pointer, so the ping can outlast the
// object.
PingOwner::PingOwner(const std::wstring& label, const ATITemplatePing* look, Ent* object) : PingBase(label, look)
{
    m_position = object->getPosition();
    m_entID = object->getEntID();
}

PingSelection::PingSelection(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
    : PingBase(label, look), m_selection(selection)
{
    computeBounds();
}

// The radius follows the extents of the group but does not fall below minWorldSize, so a single
// small object still gets a visible ring.
void PingSelection::computeBounds()
{
    vector3 centre;
    const float radius = m_selection.getInterpolatedExtents(nullptr, nullptr, &centre);
    m_position = centre;
    m_radius = std::max(radius, m_template != nullptr ? m_template->minWorldSize : 0.0f);
}

PingSelectionList::PingSelectionList(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
    : PingBase(label, look), m_selection(selection)
{
    if (!m_selection.empty()) {
        m_entID = m_selection[0]->getEntID();
        m_position = m_selection[0]->getPosition();
    }
}

// When the followed object no longer exists, the ping passes to the first one in the selection.
// False means that the selection is empty and there is nothing left to follow; the position then
// keeps its last value.
bool PingSelectionList::refresh()
{
    if (m_entID.getEntPtr() == nullptr) {
        if (m_selection.empty())
            return false;
        m_entID = m_selection[0]->getEntID();
    }
    m_position = m_entID.getEntPtr()->getPosition();
    return true;
}

// ---- The manager ----

PingManager* PingManager::Instance() { return gPingManager; }

// Gives the registry one plain function per ping kind; the new object belongs to the caller.
template <class T>
SaveObject* MakePing(SaveGameData* data)
{
    return new T(data);
}

namespace {

// The saved-game registry knows the pings from the program's start: a load builds the objects of
// its id map long before the game's list starts this module.
const bool kPingsRegistered = [] {
    // The string is the key under which the registry knows the class. A new ping kind that can be
    // saved needs its own line here.
    SaveGameObjectRegistry::registerClass("PingPoint", &MakePing<PingPoint>);
    SaveGameObjectRegistry::registerClass("PingOwner", &MakePing<PingOwner>);
    SaveGameObjectRegistry::registerClass("PingSelection", &MakePing<PingSelection>);
    SaveGameObjectRegistry::registerClass("PingSelectionList", &MakePing<PingSelectionList>);
    return true;
}();

}  // namespace

// A second call keeps the existing manager with its pings, but sets the view defaults again.
bool PingManager::Startup()
{
    (void)kPingsRegistered;
    if (gPingManager == nullptr)
        gPingManager = new PingManager;
    installViewDefaults();
    return true;
}

// Deleting null is allowed, so this may be called without a Startup. Resetting the pointer lets a
// later Startup build a fresh manager.
bool PingManager::Shutdown()
{
    delete gPingManager;
    gPingManager = nullptr;
    return true;
}

PingManager::PingManager()
{
    // The flag names are added before the file is read, so they are already known while the
    // templates are built.
    ATIPossibleVisFlagsAdd(kPingVisibilityFlags);
    LuaConfig config("");
    // Without the file the manager still exists, but has no templates, and each add by name ends
    // in findTemplate's error.
    if (!config.LoadFile(kPingsFile))
        return;
    if (config.GetType("templates") == LuaConfig::LT_Table) {
        config.PushTable("templates");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            // The first entry that is not a table ends the reading, so templates after it are not
            // loaded. The break still reaches PopTable, which keeps the config's stack balanced.
            if (it.type != LuaConfig::LT_Table)
                break;
            m_templates.push_back(new ATITemplatePing(config, it.name.c_str()));
        }
        config.PopTable();
    }
    float rate = 0.0f;
    // The test keeps zero, negative and infinite rates away from the division, which would give an
    // unusable period.
    if (config.GetFloat("PingManagerUpdateRate", rate) && rate > 0.0f && std::isfinite(rate))
        PingManagerUpdatePeriod = 1.0f / rate;
}

PingManager::~PingManager()
{
    // The pings go first because they hold bare pointers to the templates.
    for (auto& entry : m_pings)
        delete entry.second;
    m_pings.clear();
    for (ATITemplatePing* look : m_templates)
        delete look;
    m_templates.clear();
    ATIPossibleVisFlagsRemove(kPingVisibilityFlags);
}

// Ignores case, and the first of several equal names wins. The null returned after the error
// report becomes ping id 0 in the add methods.
const ATITemplatePing* PingManager::findTemplate(const char* name) const
{
    for (const ATITemplatePing* look : m_templates) {
        if (name != nullptr && strcasecmp(look->name.c_str(), name) == 0)
            return look;
    }
    dbFatalfAux("Can't find ping template '%s'", name != nullptr ? name : "");
    return nullptr;
}

// Hands the ping over to the manager, which deletes it in removePing or in its destructor. The
// counter rises before use and is not wound back on removal, so a stale id does not reach a newer
// ping; 0 is left to mean that no ping was made.
uint32_t PingManager::file(PingBase* ping)
{
    m_pings[++m_pingID] = ping;
    return m_pingID;
}

uint32_t PingManager::addPointPing(const std::wstring& label, const ATITemplatePing* look, const vector3& position,
                                   const matrix3* orientation)
{
    return look != nullptr ? file(new PingPoint(label, look, position, orientation)) : 0;
}

uint32_t PingManager::addPointPing(const std::wstring& label, const char* look, const vector3& position,
                                   const matrix3* orientation)
{
    return addPointPing(label, findTemplate(look), position, orientation);
}

uint32_t PingManager::addOwnerPing(const std::wstring& label, const ATITemplatePing* look, Ent* object, bool)
{
    // Both pointers are tested before the ping is made, because its constructors dereference them.
    // The unnamed bool has no effect.
    return look != nullptr && object != nullptr ? file(new PingOwner(label, look, object)) : 0;
}

uint32_t PingManager::addOwnerPing(const std::wstring& label, const char* look, Ent* object, bool unused)
{
    // Tested before the name is looked up, so a missing object gives 0 without reporting an
    // unknown template.
    if (object == nullptr)
        return 0;
    return addOwnerPing(label, findTemplate(look), object, unused);
}

uint32_t PingManager::addSelectionPing(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
{
    // An empty selection is accepted here, unlike in addSelectionPingList.
    return look != nullptr ? file(new PingSelection(label, look, selection)) : 0;
}

uint32_t PingManager::addSelectionPing(const std::wstring& label, const char* look, const Selection& selection)
{
    return addSelectionPing(label, findTemplate(look), selection);
}

uint32_t PingManager::addSelectionPingList(const std::wstring& label, const ATITemplatePing* look,
                                           const Selection& selection)
{
    // A list ping follows one object of the group: an empty group gives none.
    return look != nullptr && !selection.empty() ? file(new PingSelectionList(label, look, selection)) : 0;
}

uint32_t PingManager::addSelectionPingList(const std::wstring& label, const char* look, const Selection& selection)
{
    return addSelectionPingList(label, findTemplate(look), selection);
}

// The manager keeps ownership; the pointer is valid only until the ping is removed.
PingBase* PingManager::getPing(uint32_t id) const
{
    auto it = m_pings.find(id);
    return it != m_pings.end() ? it->second : nullptr;
}

bool PingManager::removePing(uint32_t id)
{
    auto it = m_pings.find(id);
    if (it == m_pings.end())
        return false;
    // Deleting the ping also removes its sound emitter.
    delete it->second;
    m_pings.erase(it);
    return true;
}

bool PingManager::setPingLabel(uint32_t id, bool on)
{
    PingBase* ping = getPing(id);
    if (ping == nullptr)
        return false;
    ping->m_bLabel = on;
    return true;
}

bool PingManager::setPingParameter(uint32_t id, PingParameter parameter, float value)
{
    PingBase* ping = getPing(id);
    // PP_BattleStatus is the only parameter accepted. The value takes effect when fillParameters
    // next compares it with the template's two thresholds.
    if (ping == nullptr || parameter != PP_BattleStatus)
        return false;
    ping->m_parameter = value;
    return true;
}

bool PingManager::setPingDescription(uint32_t id, uint32_t index, const std::wstring& text)
{
    PingBase* ping = getPing(id);
    // The four lines have indices 0 to 3. An empty text hides its line, since fillParameters skips
    // it.
    if (ping == nullptr || index > 3)
        return false;
    ping->m_description[index] = text;
    return true;
}
