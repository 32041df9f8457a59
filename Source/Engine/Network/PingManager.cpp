#include "Source/Engine/Network/PingManager.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Ent.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/savestream.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/SoundManager/SoundManager.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

float PingManagerUpdatePeriod = 2.0f;

namespace {

PingManager* gPingManager = nullptr;
PingProjector gProjector = nullptr;
PingViewHooks gViewHooks;
float gMovementOriginY = 0.0f;

constexpr const char* kPingsFile = "data:UI\\Pings\\Pings.lua";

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

vector4 ReadColour(LuaConfig& config, const char* key)
{
    float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    config.GetFloatArray(key, rgba, 4);
    return vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void LoadPatch(LuaConfig& config, const char* key, PatchID& out)
{
    std::string name;
    if (config.GetString(key, name) && !name.empty())
        out.Load(name.c_str());
}

// Widens [lo, hi] to at least `size`, keeping its centre.
void Widen(float& lo, float& hi, float size)
{
    if (size > hi - lo) {
        const float centre = 0.5f * (lo + hi);
        lo = centre - 0.5f * size;
        hi = centre + 0.5f * size;
    }
}

}  // namespace

// ---- Templates ----

ATITemplatePing::ATITemplatePing(LuaConfig& config, const char* key) : ATITemplate(config, key), name(key)
{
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
    m_expireTime = look->lifespan > 0.0f ? m_creationTime + look->lifespan : 3.4028235e38f;
    if (SoundManager* sound = SoundManager::i())
        m_emitter = sound->AddEmmiter(look->emitterSfxPatch, m_position);
}

PingBase::PingBase(SaveGameData*) : SaveObject(true) {}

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

bool PingBase::update(float time) { return !(time > m_expireTime); }

float PingBase::evaluateSize(float time) const
{
    if (m_template == nullptr)
        return 0.0f;
    const float cycle = m_template->growTime + m_template->pauseTime;
    if (!(cycle > 0.0f) || !(m_expandRadius != 0.0f))
        return 0.0f;
    const float phase = std::fmod(time - m_creationTime, cycle);
    if (!(phase < m_template->growTime))
        return 0.0f;
    return (m_template->minGrowSize + (m_expandRadius - m_template->minGrowSize) * phase / m_template->growTime) /
           m_expandRadius;
}

bool PingBase::render(float time, float, uint32_t flags)
{
    PingProjector project = PingManager::projector();
    PingProjection radius;
    if (m_template == nullptr || project == nullptr || !project(m_position, m_radius, radius))
        return false;
    const float size = evaluateSize(time);
    bool sound = false;
    if (size > 0.0f) {
        sound = (flags & PVF_SensorsManager) != 0 && !(m_lastSize > 0.0f);
        flags |= PVF_Pinging;
    }
    m_lastSize = size;
    Widen(radius.rect[0], radius.rect[2], m_template->minWidth);
    Widen(radius.rect[1], radius.rect[3], m_template->minHeight);

    ATIParameter params[8];
    const vector3 scale(size, 0.0f, size);
    params[0].kind = ATIParameter::Scale;
    params[0].value.p = &scale;
    if (m_bLabel) {
        params[1].kind = ATIParameter::Text;
        params[1].value.p = m_name.c_str();
        flags |= PVF_Label;
    }
    // In movement mode the foot stands on the movement plane.
    const float foot = (flags & PVF_MovementMode) != 0 ? m_position.y - PingManager::movementOriginY() : m_position.y;
    const vector3 height(1.0f, foot, 1.0f);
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
    if (m_parameter > m_template->battleStatusGood)
        flags |= PVF_BattleGood;
    else if (m_parameter < m_template->battleStatusBad)
        flags |= PVF_BattleBad;

    auto* look = const_cast<ATITemplatePing*>(m_template);
    PrimRectangle first{radius.rect[0], radius.rect[1], radius.rect[2], radius.rect[3]};
    look->display2D(&first, params, 8, flags | PVF_RadiusSize, time);
    PingProjection expand;
    if (project(m_position, m_expandRadius, expand)) {
        PrimRectangle second{expand.rect[0], expand.rect[1], expand.rect[2], expand.rect[3]};
        look->display2D(&second, params, 8, flags | PVF_PingSize, time);
        const vector3 extent(m_expandRadius, m_expandRadius, m_expandRadius);
        look->display3D(&m_position, &extent, (expand.rect[2] - expand.rect[0]) * (expand.rect[3] - expand.rect[1]),
                        params, 8, flags, time);
    }
    if (sound) {
        const PatchID& patch = (flags & PVF_BattleGood) != 0 ? m_template->battleGoodPatch
                               : (flags & PVF_BattleBad) != 0 ? m_template->battleBadPatch
                                                                : m_template->pingSfxPatch;
        if (SoundManager* manager = SoundManager::i())
            manager->PlayPatch(patch, m_position, -1, -1, false);
    }
    return sound;
}

namespace {

constexpr SaveData kBaseRows[10] = {
    SaveRow::Kind("m_name", QV_SAVE_OFFSET(PingBase, m_name), SDT_WString, 1, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_position", QV_SAVE_OFFSET(PingBase, m_position), 4, 3, SDF_None),
    SaveRow::Plain("m_radius", QV_SAVE_OFFSET(PingBase, m_radius), 4, 1, SDF_None),
    SaveRow::Plain("m_expandRadius", QV_SAVE_OFFSET(PingBase, m_expandRadius), 4, 1, SDF_None),
    SaveRow::Plain("m_creationTime", QV_SAVE_OFFSET(PingBase, m_creationTime), 4, 1, SDF_None),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(PingBase, m_expireTime), 4, 1, SDF_None),
    SaveRow::Kind("m_description", QV_SAVE_OFFSET(PingBase, m_description), SDT_WString, 4, sizeof(std::wstring), SDF_None),
    SaveRow::Plain("m_bLabel", QV_SAVE_OFFSET(PingBase, m_bLabel), 1, 1, SDF_None),
    SaveRow::Plain("m_expireTime", QV_SAVE_OFFSET(PingBase, m_expireTime), 4, 1, SDF_None),
    SaveRow::Kind("m_template", QV_SAVE_OFFSET(PingBase, m_templateName), SDT_String, 1, sizeof(std::string), SDF_None),
};

const SaveData kPointRows[2] = {
    SaveRow::Plain("m_bUseOrientation", QV_SAVE_OFFSET(PingPoint, m_bUseOrientation), 1, 1, SDF_None),
    SaveRow::Plain("m_orientation", QV_SAVE_OFFSET(PingPoint, m_orientation), 4, 9, SDF_None),
};

const SaveData kOwnerRows[2] = {
    SaveRow::Plain("m_bUseOrientation", QV_SAVE_OFFSET(PingOwner, m_bUseOrientation), 1, 1, SDF_None),
    SaveRow::Kind("m_entID", QV_SAVE_OFFSET(PingOwner, m_entID), SDT_EntID, 1, 4, SDF_None),
};

const SaveData kSelectionRows[1] = {
    SaveRow::Embedded<Selection>("m_selection", QV_SAVE_OFFSET(PingSelection, m_selection), 1, SDF_None),
};

const SaveData kSelectionListRows[2] = {
    SaveRow::Kind("m_entID", QV_SAVE_OFFSET(PingSelectionList, m_entID), SDT_EntID, 1, 4, SDF_None),
    SaveRow::Embedded<Selection>("m_selection", QV_SAVE_OFFSET(PingSelectionList, m_selection), 1, SDF_None),
};

}  // namespace

bool PingBase::saveKind(SaveGameData* data, SaveType type, const char* chunk, std::span<const SaveData> rows)
{
    if (type == SaveType_Deterministic)
        return true;
    m_templateName = m_template != nullptr ? m_template->name : std::string();
    if (m_templateName.size() > 255)
        m_templateName.resize(255);
    return data->saveChunksOf(*this, chunk, this, rows, type) && PingBase::save(data, type);
}

bool PingBase::restoreKind(SaveGameData* data, const char* chunk, std::span<const SaveData> rows)
{
    if (data->isDeterministic())
        return true;
    return data->readChunksOf(*this, chunk, this, rows) && PingBase::restore(data);
}

bool PingBase::save(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic)
        return true;
    return SaveTable::saveOf<kBaseRows>(data, *this, "PingBase", this, type);
}

bool PingBase::restore(SaveGameData* data)
{
    if (data->isDeterministic())
        return true;
    if (!data->readChunksOf(*this, "PingBase", this, kBaseRows))
        return false;
    m_template = gPingManager != nullptr ? gPingManager->findTemplate(m_templateName.c_str()) : nullptr;
    return true;
}

void PingBase::postRestore(SaveGameData*)
{
    if (m_template != nullptr && m_emitter == SoundEntityHandle::Invalid) {
        if (SoundManager* sound = SoundManager::i())
            m_emitter = sound->AddEmmiter(m_template->emitterSfxPatch, m_position);
    }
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
    moveEmitter();
}

bool PingPoint::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingPoint", kPointRows); }
bool PingPoint::restore(SaveGameData* data) { return restoreKind(data, "PingPoint", kPointRows); }

PingOwner::PingOwner(const std::wstring& label, const ATITemplatePing* look, Ent* object) : PingBase(label, look)
{
    m_position = object->getPosition();
    m_entID = object->getEntID();
}

bool PingOwner::update(float time)
{
    Ent* object = m_entID.getEntPtr();
    if (object == nullptr)
        return false;
    m_position = object->getPosition();
    moveEmitter();
    return PingBase::update(time);
}

bool PingOwner::render(float time, float extra, uint32_t flags)
{
    return m_entID.getEntPtr() != nullptr && PingBase::render(time, extra, flags);
}

bool PingOwner::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingOwner", kOwnerRows); }
bool PingOwner::restore(SaveGameData* data) { return restoreKind(data, "PingOwner", kOwnerRows); }

PingSelection::PingSelection(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
    : PingBase(label, look), m_selection(selection)
{
    computeBounds();
}

void PingSelection::computeBounds()
{
    vector3 centre;
    const float radius = m_selection.getInterpolatedExtents(nullptr, nullptr, &centre);
    m_position = centre;
    m_radius = std::max(radius, m_template != nullptr ? m_template->minWorldSize : 0.0f);
}

bool PingSelection::update(float time)
{
    if (m_selection.empty())
        return false;
    moveEmitter();
    return PingBase::update(time);
}

bool PingSelection::render(float time, float extra, uint32_t flags)
{
    if (m_selection.empty())
        return false;
    computeBounds();
    return PingBase::render(time, extra, flags);
}

bool PingSelection::save(SaveGameData* data, SaveType type) { return saveKind(data, type, "PingSelection", kSelectionRows); }
bool PingSelection::restore(SaveGameData* data) { return restoreKind(data, "PingSelection", kSelectionRows); }

PingSelectionList::PingSelectionList(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
    : PingBase(label, look), m_selection(selection)
{
    if (!m_selection.empty()) {
        m_entID = m_selection[0]->getEntID();
        m_position = m_selection[0]->getPosition();
    }
}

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

bool PingSelectionList::update(float time)
{
    if (!refresh())
        return false;
    moveEmitter();
    return PingBase::update(time);
}

bool PingSelectionList::render(float time, float extra, uint32_t flags)
{
    return refresh() && PingBase::render(time, extra, flags);
}

bool PingSelectionList::save(SaveGameData* data, SaveType type)
{
    return saveKind(data, type, "PingSelectionList", kSelectionListRows);
}
bool PingSelectionList::restore(SaveGameData* data) { return restoreKind(data, "PingSelectionList", kSelectionListRows); }

// ---- The manager ----

PingManager* PingManager::Instance() { return gPingManager; }

template <class T>
SaveObject* MakePing(SaveGameData* data)
{
    return new T(data);
}

namespace {

// The saved-game registry knows the pings from the program's start: a load builds the objects of
// its id map long before the game's list starts this module.
const bool kPingsRegistered = [] {
    SaveGameObjectRegistry::registerClass("PingPoint", &MakePing<PingPoint>);
    SaveGameObjectRegistry::registerClass("PingOwner", &MakePing<PingOwner>);
    SaveGameObjectRegistry::registerClass("PingSelection", &MakePing<PingSelection>);
    SaveGameObjectRegistry::registerClass("PingSelectionList", &MakePing<PingSelectionList>);
    return true;
}();

}  // namespace

bool PingManager::Startup()
{
    (void)kPingsRegistered;
    if (gPingManager == nullptr)
        gPingManager = new PingManager;
    // The game's view: the primary camera's projection, every render output, the cursor.
    if (gProjector == nullptr)
        gProjector = &PingScreenProjection;
    if (gViewHooks.setOutputs == nullptr)
        gViewHooks.setOutputs = [] { GFX_outputsSetCurrent(-1, true); };
    if (gViewHooks.cursor == nullptr)
        gViewHooks.cursor = [](float& x, float& y) {
            x = y = 0.0f;
            // The window's normalised cursor runs down from the top; the projection runs up.
            if (const CoreInput* input = CoreInput::i(); input != nullptr && input->CursorPosGet(CI_SPACE_NORMALISED, x, y))
                y = 1.0f - y;
        };
    return true;
}

bool PingManager::Shutdown()
{
    delete gPingManager;
    gPingManager = nullptr;
    return true;
}

void PingManager::setProjector(PingProjector projector) { gProjector = projector; }
PingProjector PingManager::projector() { return gProjector; }
void PingManager::setViewHooks(const PingViewHooks& hooks) { gViewHooks = hooks; }
const PingViewHooks& PingManager::viewHooks() { return gViewHooks; }
float PingManager::movementOriginY() { return gMovementOriginY; }

bool PingScreenProjection(const vector3& centre, float radius, PingProjection& out)
{
    const CameraInfo& camera = Camera::m_primaryCam;
    const vector4 seen = vector4(centre.x, centre.y, centre.z, 1.0f) * camera.view;
    const vector4 clip = seen * camera.projection;
    if (!(clip.w > camera.nearClip) || !(clip.w > 0.0f))
        return false;
    // Screen units from the bottom left; the sphere's screen radius from the projection's scale.
    out.x = (clip.x / clip.w) * 0.5f + 0.5f;
    out.y = (clip.y / clip.w) * 0.5f + 0.5f;
    const float rx = radius * camera.projection.m[0] * 0.5f / clip.w;
    const float ry = radius * camera.projection.m[5] * 0.5f / clip.w;
    out.radius = std::max(std::fabs(rx), std::fabs(ry));
    out.depth = clip.w;
    out.rect[0] = out.x - std::fabs(rx);
    out.rect[1] = out.y - std::fabs(ry);
    out.rect[2] = out.x + std::fabs(rx);
    out.rect[3] = out.y + std::fabs(ry);
    return out.rect[2] >= 0.0f && out.rect[0] <= 1.0f && out.rect[3] >= 0.0f && out.rect[1] <= 1.0f;
}
float PingManager::now() { return Interpolator::m_lastTime + Interpolator::m_realRenderTime; }

PingManager::PingManager()
{
    ATIPossibleVisFlagsAdd(kPingVisibilityFlags);
    LuaConfig config("");
    if (!config.LoadFile(kPingsFile))
        return;
    if (config.GetType("templates") == LuaConfig::LT_Table) {
        config.PushTable("templates");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            if (it.type != LuaConfig::LT_Table)
                break;
            m_templates.push_back(new ATITemplatePing(config, it.name.c_str()));
        }
        config.PopTable();
    }
    float rate = 0.0f;
    if (config.GetFloat("PingManagerUpdateRate", rate) && rate > 0.0f && std::isfinite(rate))
        PingManagerUpdatePeriod = 1.0f / rate;
}

PingManager::~PingManager()
{
    for (auto& entry : m_pings)
        delete entry.second;
    m_pings.clear();
    for (ATITemplatePing* look : m_templates)
        delete look;
    m_templates.clear();
    ATIPossibleVisFlagsRemove(kPingVisibilityFlags);
}

const ATITemplatePing* PingManager::findTemplate(const char* name) const
{
    for (const ATITemplatePing* look : m_templates) {
        if (name != nullptr && strcasecmp(look->name.c_str(), name) == 0)
            return look;
    }
    dbFatalfAux("Can't find ping template '%s'", name != nullptr ? name : "");
    return nullptr;
}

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
    return look != nullptr && object != nullptr ? file(new PingOwner(label, look, object)) : 0;
}

uint32_t PingManager::addOwnerPing(const std::wstring& label, const char* look, Ent* object, bool unused)
{
    if (object == nullptr)
        return 0;
    return addOwnerPing(label, findTemplate(look), object, unused);
}

uint32_t PingManager::addSelectionPing(const std::wstring& label, const ATITemplatePing* look, const Selection& selection)
{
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
    if (ping == nullptr || parameter != PP_BattleStatus)
        return false;
    ping->m_parameter = value;
    return true;
}

bool PingManager::setPingDescription(uint32_t id, uint32_t index, const std::wstring& text)
{
    PingBase* ping = getPing(id);
    if (ping == nullptr || index > 3)
        return false;
    ping->m_description[index] = text;
    return true;
}

int PingManager::taskFunction(float)
{
    if (m_pings.empty())
        return 0;
    const float time = now();
    for (auto it = m_pings.begin(); it != m_pings.end();) {
        if (it->second->update(time)) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_pings.erase(it);
    }
    return 0;
}

namespace {

// Whether a ping's object (owner, current list object, any of a selection) is under the mouse.
bool ObjectUnderMouse(const PingBase& ping, bool (*mouseOver)(const Ent*))
{
    if (mouseOver == nullptr)
        return false;
    switch (ping.getType()) {
    case PingBase::Owner:
        return mouseOver(static_cast<const PingOwner&>(ping).m_entID.getEntPtr());
    case PingBase::SelectionList:
        return mouseOver(static_cast<const PingSelectionList&>(ping).m_entID.getEntPtr());
    case PingBase::SelectionKind:
        for (Ent* object : static_cast<const PingSelection&>(ping).m_selection)
            if (mouseOver(object))
                return true;
        return false;
    default:
        return false;
    }
}

}  // namespace

void PingManager::render(float fade)
{
    m_hovered = 0;
    if (m_pings.empty())
        return;
    const PingViewHooks& hooks = viewHooks();
    if (hooks.setOutputs != nullptr)
        hooks.setOutputs();
    const float time = now();
    uint32_t flags = fade > 0.0f ? PVF_SensorsManager : PVF_MainGameView;
    float originY = 0.0f;
    if (hooks.movementMode != nullptr && hooks.movementMode(originY)) {
        flags |= PVF_MovementMode;
        gMovementOriginY = originY;
    }
    float cursorX = 0.0f, cursorY = 0.0f;
    if (hooks.cursor != nullptr)
        hooks.cursor(cursorX, cursorY);
    const bool moving = hooks.cameraMoving != nullptr && hooks.cameraMoving();
    PingProjector project = projector();
    uint32_t nearest = 0, byObject = 0;
    float nearestDepth = 3.4028235e38f;
    for (const auto& entry : m_pings) {
        const PingBase& ping = *entry.second;
        PingProjection sphere;
        if (!moving && project != nullptr && project(ping.m_position, ping.m_expandRadius, sphere) && sphere.radius > 0.0f) {
            const float dx = cursorX - sphere.x, dy = cursorY - sphere.y;
            if (dx * dx + dy * dy <= sphere.radius * sphere.radius && sphere.depth < nearestDepth) {
                nearestDepth = sphere.depth;
                nearest = entry.first;
            }
        }
        if (ObjectUnderMouse(ping, hooks.mouseOver))
            byObject = entry.first;
    }
    m_hovered = byObject != 0 ? byObject : nearest;
    for (auto& entry : m_pings)
        entry.second->render(time, 0.0f, flags | (entry.first == m_hovered ? PVF_MouseOver : 0u));
}

void PingManager::addMetaSelTargs(bool inSensorsManager)
{
    const PingViewHooks& hooks = viewHooks();
    PingProjector project = projector();
    if (hooks.addMetaSelTarg == nullptr || project == nullptr)
        return;
    for (const auto& entry : m_pings) {
        if (entry.second->getType() != PingBase::SelectionKind || entry.second->m_template == nullptr)
            continue;
        const auto& ping = static_cast<const PingSelection&>(*entry.second);
        PingProjection sphere;
        if (!project(ping.m_position, std::max(ping.m_expandRadius, ping.m_radius), sphere))
            continue;
        const float priority = inSensorsManager ? ping.m_template->metaSelPrioritySM : ping.m_template->metaSelPriority;
        if (priority > 0.0f)
            hooks.addMetaSelTarg(ping.m_selection, sphere.x, sphere.y, sphere.radius, sphere.depth, 8,
                                 static_cast<uint32_t>(priority));
    }
}

// ---- Saving ----

namespace {

bool SavePingMap(void* member, SaveGameData* data, SaveType)
{
    const auto& pings = *static_cast<const std::map<uint32_t, PingBase*>*>(member);
    SaveStream* s = data->getStream();
    s->Write(static_cast<uint32_t>(pings.size()));
    for (const auto& entry : pings) {
        s->Write(entry.first);
        if (!data->writeSaveObjPtr("SaveBase", entry.second))
            return false;
    }
    return true;
}

// Caps what a damaged file can make us walk.
constexpr uint32_t kMaxSavedPings = 1u << 20;

bool RestorePingMap(void* member, SaveGameData* data)
{
    auto& pings = *static_cast<std::map<uint32_t, PingBase*>*>(member);
    for (auto& entry : pings)
        delete entry.second;
    pings.clear();
    SaveStream* s = data->getStream();
    uint32_t count = 0;
    s->Read(count);
    if (count > kMaxSavedPings) {
        dbFatalfAux("Pings: the saved game names %u pings", count);
        return false;
    }
    for (uint32_t i = 0; i < count && !s->overran(); ++i) {
        uint32_t id = 0;
        s->Read(id);
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("PingBase", object))
            return false;
        auto* ping = dynamic_cast<PingBase*>(object);
        if (object != nullptr && ping == nullptr) {
            dbFatalfAux("Pings: the saved ping %u is an object of another kind", id);
            return false;
        }
        // The pings are built and not read yet (the object database comes later): every one is
        // kept, as the id map holds it. (One naming a template the data no longer has is reported
        // when it is read, which refuses the load.)
        if (ping != nullptr)
            pings[id] = ping;
    }
    return !s->overran();
}

}  // namespace

struct PingManagerSaveRows {
    static const SaveData rows[2];
};

const SaveData PingManagerSaveRows::rows[2] = {
    SaveRow::Custom("m_pings", QV_SAVE_OFFSET(PingManager, m_pings), &SavePingMap, &RestorePingMap, SDF_None),
    SaveRow::Plain("m_pingID", QV_SAVE_OFFSET(PingManager, m_pingID), 4, 1, SDF_None),
};

bool PingManager::SaveModule(SaveGameData* data, SaveType type)
{
    if (type == SaveType_Deterministic || gPingManager == nullptr)
        return true;
    return data->saveChunks("PingManager", gPingManager, PingManagerSaveRows::rows, type);
}

bool PingManager::RestoreModule(SaveGameData* data)
{
    Startup();
    if (data->isDeterministic())
        return true;
    return data->readChunks("PingManager", gPingManager, PingManagerSaveRows::rows);
}
