/*
 * Picks which effect to show for a requested one by its distance from the camera, and decides
 * whether an effect is worth starting at all. LodFX reads one Lua table per effect name on first
 * use, keeps it until Flush, and searches it by distance. CullFX is separate: it looks up the
 * effect's type, asks its predicates in turn and counts the outcome. The two share only the camera
 * position, which comes from a replaceable source.
 */
#include "Source/Engine/SimVis/LodFX.h"

#include <cfloat>
#include <cstdio>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::unique_ptr<LodFX> s_lodFX;
std::unique_ptr<CullFX> s_cullFX;

bool GameCamera(vector3& position)
{
    if (g_pCameraCommand == nullptr)
        return false;
    position = g_pCameraCommand->getCamera().getPosition();
    return true;
}

LodFX::CameraSource s_cameraSource = &GameCamera;

}  // namespace

// EffectLod -----------------------------------------------------------------------------------

void EffectLod::Add(const char* fx, float distance)
{
    m_entries.push_back(Entry{fx != nullptr ? fx : "", distance});
    // Find searches by halves and relies on this order, so the entries are sorted again after
    // every addition, whatever order the file lists them in.
    VRK::StdLib::Sort::sort(m_entries.begin(), m_entries.end(),
                            [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
}

const EffectLod::Entry* EffectLod::Find(float distance) const
{
    // Finds the first entry whose distance is not below the one asked for, so each distance is an
    // inclusive upper limit. With entries at 500 and 2000, 500 gives the first, 501 the second,
    // and 2001 gives null: beyond the last entry there is no effect.
    size_t low = 0, high = m_entries.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (m_entries[middle].distance < distance)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_entries.size() ? &m_entries[low] : nullptr;
}

void EffectLod::PrecacheFX() const
{
    for (const Entry& entry : m_entries)
        FXManager::TypePrecache(entry.fx.c_str());
}

// LodFX ---------------------------------------------------------------------------------------

bool LodFX::Startup()
{
    if (s_lodFX != nullptr)
        return false;
    s_lodFX.reset(new LodFX);
    return true;
}

bool LodFX::Shutdown()
{
    if (s_lodFX != nullptr)
        s_lodFX->Flush();
    s_lodFX.reset();
    return true;
}

LodFX* LodFX::Instance() { return s_lodFX.get(); }

void LodFX::SetCameraSource(CameraSource source) { s_cameraSource = source != nullptr ? source : &GameCamera; }

bool LodFX::CameraPosition(vector3& position) { return s_cameraSource(position); }

std::unique_ptr<EffectLod> LodFX::LoadLod(const char* fx)
{
    auto table = std::make_unique<EffectLod>();
    table->SetName(fx);
    char path[400];
    // The name is cut at 349 characters. With the 15 before it and the 4 after it the path has at
    // most 368, which fits the buffer with its terminator.
    std::snprintf(path, sizeof path, "data:art/fxlod/%.349s.lod", fx);
    LuaConfig config(nullptr);
    // A file that is absent or does not load falls back to the plain effect. A file that loads but
    // has the wrong shape returns null instead, and the effect is not shown.
    if (!FilePath::FileExists(path) || !config.LoadFile(path)) {
        // No table: the effect itself at every distance.
        table->Add(fx, FLT_MAX);
        return table;
    }
    if (config.GetType("lods") != LuaConfig::LT_Table) {
        dbWarningfAux(0, "%s: no table 'lods'; the effect is not shown", path);
        return nullptr;
    }
    config.PushTable("lods");
    LuaConfig::Iterator it;
    bool ok = true;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table) {
            // The entry's own table has not been pushed yet, so leaving the loop here still needs
            // just the one PopTable after it.
            ok = false;
            break;
        }
        config.PushTable(it.name.c_str());
        std::string name;
        if (config.GetType("fx") == LuaConfig::LT_String)
            config.GetString("fx", name);
        float distance = 0.0f;
        if (config.GetType("distance") == LuaConfig::LT_Number)
            config.GetFloat("distance", distance);
        config.PopTable();
        // A missing field does not reject the entry: without "fx" the name is empty, and without
        // "distance" the limit is 0, which matches only a distance of 0 or less.
        table->Add(name.c_str(), distance);
    }
    config.PopTable();
    if (!ok) {
        dbWarningfAux(0, "%s: an entry of 'lods' is not a table; the effect is not shown", path);
        return nullptr;
    }
    return table;
}

const EffectLod* LodFX::tableFor(const char* fx)
{
    // The table belongs to m_lookup, so the pointer returned, and any effect name taken from it,
    // lasts only until Flush or Shutdown.
    const uint32_t key = m_names.GetKey(fx);
    const auto found = m_lookup.find(key);
    if (found != m_lookup.end())
        return found->second.get();
    std::unique_ptr<EffectLod> table = LoadLod(fx);
    if (table == nullptr)
        return nullptr;  // not kept: read again next time, so a mended file counts
    return (m_lookup[key] = std::move(table)).get();
}

const char* LodFX::CalcFX(const EffectLod& table, float distance) const
{
    // Forcing full detail searches as if the camera were at the effect, so the entry with the
    // smallest limit of 0 or more is chosen at every distance.
    const EffectLod::Entry* entry = table.Find(m_forceFull ? 0.0f : distance);
    return entry != nullptr ? entry->fx.c_str() : nullptr;
}

const char* LodFX::GetFXAtDistance(const char* fx, float distance)
{
    if (fx == nullptr || fx[0] == '\0')
        return nullptr;
    const EffectLod* table = tableFor(fx);
    return table != nullptr ? CalcFX(*table, distance) : nullptr;
}

const char* LodFX::GetFX(const char* fx, const vector3& position)
{
    vector3 camera;
    if (fx == nullptr || fx[0] == '\0' || !CameraPosition(camera))
        return nullptr;
    // Without a camera position this is never reached and the result is null, unlike SimpleCull,
    // which lets an effect pass when there is no camera.
    return GetFXAtDistance(fx, (position - camera).length());
}

void LodFX::Precache(const char* fx)
{
    if (fx == nullptr || fx[0] == '\0')
        return;
    const uint32_t key = m_names.GetKey(fx);
    // A name that already has a table is left alone, so the effects of a table are precached only
    // when this call is the one that loads it.
    if (m_lookup.count(key) != 0)
        return;
    std::unique_ptr<EffectLod> table = LoadLod(fx);
    if (table == nullptr)
        return;
    table->PrecacheFX();
    m_lookup[key] = std::move(table);
}

void LodFX::Flush() { m_lookup.clear(); }

namespace {

int FX_FlushLod(lua_State*)
{
    if (LodFX* lod = LodFX::Instance())
        lod->Flush();
    return 0;
}

int LODFX_ForceFull(lua_State* state)
{
    // Reads its argument as FOWVis does: 0 and nil switch it off, another number or kind of value
    // switches it on.
    if (LodFX* lod = LodFX::Instance())
        lod->ForceFull(lua_isnumber(state, 1) ? lua_tonumber(state, 1) != 0 : !lua_isnil(state, 1));
    return 0;
}

}  // namespace

void LodFX::RegisterScriptFunctions(lua_State* state)
{
    if (state == nullptr)
        return;
    lua_register(state, "FX_FlushLod", FX_FlushLod);
    lua_register(state, "LODFX_ForceFull", LODFX_ForceFull);
}

// CullFX --------------------------------------------------------------------------------------

bool CullFX::Startup()
{
    // Starting again replaces the previous object, so the three counts and the list of predicates
    // begin afresh.
    s_cullFX.reset(new CullFX);
    s_cullFX->RegisterCullPred(new SimpleCull);
    return true;
}

bool CullFX::Shutdown()
{
    s_cullFX.reset();
    return true;
}

CullFX* CullFX::Instance() { return s_cullFX.get(); }

float CullFX::GetStat(unsigned long index)
{
    const CullFX* cull = s_cullFX.get();
    if (cull == nullptr)
        return 0.0f;
    switch (index) {
    case 0: return cull->m_passed;
    case 1: return cull->m_culled;
    case 2: return cull->m_missing;
    default: return 0.0f;
    }
}

void CullFX::RegisterCullPred(CullPred* predicate)
{
    if (predicate != nullptr)
        m_predicates.emplace_back(predicate);
}

bool CullFX::Test(const char* fx, const vector3& position, float radius)
{
    // An unknown effect type fails before any predicate is asked and is counted as missing, not as
    // culled.
    const FXManager::Type* type = FXManager::Instance()->TypeGet(fx, true);
    if (type == nullptr) {
        m_missing += 1.0f;
        return false;
    }
    for (const auto& predicate : m_predicates) {
        // The first predicate to refuse ends the test, so an effect adds to exactly one of the
        // three counts however many predicates there are.
        if (!predicate->Test(type, position, radius)) {
            m_culled += 1.0f;
            return false;
        }
    }
    m_passed += 1.0f;
    return true;
}

bool SimpleCull::Test(const FXManager::Type* type, const vector3& position, float) const
{
    vector3 camera;
    // Only effects shorter than 6 seconds can be culled; longer ones pass at any distance.
    if (type == nullptr || type->GetMaximumDuration() >= 6.0f || !LodFX::CameraPosition(camera))
        return true;
    // The limit is 3000 squared, which spares a square root. A 3-second effect passes at 3000
    // units from the camera and is refused at 3001. The radius is not taken into account.
    return (position - camera).lengthSquared() <= 9000000.0f;
}
