// Effects thinned out with distance.
//
// EffectLod: the distance table of one effect, read from "data:art/fxlod/<effect>.lod": a Lua
// table `lods` of entries {fx = name, distance = d}; an entry serves camera distances above the
// previous entry's distance up to its own, and beyond the last entry there is no effect. A missing
// file means the effect itself at every distance; a malformed one means none. LodFX looks the
// tables up by effect name without regard to case and keeps them until flushed. CullFX refuses to
// create effects at all: an effect type that does not exist, and (the simple cull) effects shorter
// than 6 seconds more than 3000 units from the camera. Display side only. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Util/Dictionary.h"

class EffectLod {
public:
    struct Entry {
        std::string fx;
        float distance = 0.0f;
    };

    void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    const std::string& GetName() const { return m_name; }
    // Appends and keeps the entries sorted by distance (equal distances in the compatible sort's
    // order).
    void Add(const char* fx, float distance);
    // The first entry whose distance is not below `distance`, or null beyond the last.
    const Entry* Find(float distance) const;
    void PrecacheFX() const;
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::string m_name;
    std::vector<Entry> m_entries;
};

class LodFX {
public:
    // The application's "LodFX" entry: false when the service exists already.
    static bool Startup();
    static bool Shutdown();
    static LodFX* Instance();

    // The effect to use for `fx` at `position` (from the game camera), or null: no name, no
    // camera, a malformed table, or a camera beyond the table.
    const char* GetFX(const char* fx, const vector3& position);
    // The same for a given distance (through the table of `fx`).
    const char* GetFXAtDistance(const char* fx, float distance);
    // The name of the entry serving `distance` (the nearest entry with force-full), or null.
    const char* CalcFX(const EffectLod& table, float distance) const;
    // Reads the table of an effect; null when the file is malformed.
    std::unique_ptr<EffectLod> LoadLod(const char* fx);
    // Loads the table ahead of use and precaches its effects (once per name).
    void Precache(const char* fx);
    // Forgets every table, so that edited files are read again.
    void Flush();
    void ForceFull(bool on) { m_forceFull = on; }
    bool isForceFull() const { return m_forceFull; }
    size_t tableCount() const { return m_lookup.size(); }

    // Where the camera is, for the distances (the game camera by default); false without one.
    typedef bool (*CameraSource)(vector3& position);
    static void SetCameraSource(CameraSource source);
    static bool CameraPosition(vector3& position);

    // The Lua functions FX_FlushLod and LODFX_ForceFull(on) on a script state.
    static void RegisterScriptFunctions(struct lua_State* state);

private:
    LodFX() : m_names(false) {}
    const EffectLod* tableFor(const char* fx);

    Dictionary m_names;
    std::map<uint32_t, std::unique_ptr<EffectLod>> m_lookup;
    bool m_forceFull = false;
};

class CullFX {
public:
    class CullPred {
    public:
        virtual ~CullPred() = default;
        // True keeps the effect.
        virtual bool Test(const FXManager::Type* type, const vector3& position, float radius) const = 0;
    };

    // Called from the game renderer's application start-up and shut-down.
    static bool Startup();
    static bool Shutdown();
    static CullFX* Instance();

    // Owned; null ignored.
    void RegisterCullPred(CullPred* predicate);
    // False for an effect type that does not exist or that a predicate refuses.
    bool Test(const char* fx, const vector3& position, float radius);
    // The counters of the tests: 0 passed, 1 refused by a predicate, 2 missing type; 0 for any
    // other index and while the service is down.
    static float GetStat(unsigned long index);

    float m_passed = 0.0f;
    float m_culled = 0.0f;
    float m_missing = 0.0f;

private:
    std::vector<std::unique_ptr<CullPred>> m_predicates;
};

// Refuses effects shorter than 6 seconds more than 3000 units from the camera.
class SimpleCull : public CullFX::CullPred {
public:
    bool Test(const FXManager::Type* type, const vector3& position, float radius) const override;
};
