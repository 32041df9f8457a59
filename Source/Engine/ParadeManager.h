// Parade layouts: the slot types of a parade script, and the process-wide manager that reads each
// script once and keeps it for every ship type that names it.
//
// A parade script ("data:scripts\Formations\<name>.lua") calls paradeSlot(name, position, heading,
// growth, spacing) once per slot type. Slot 0 of a type sits at its position in the host's body
// space and slot k at k spacings along its growth direction. Game thread only.
#pragma once

#include <string>

#include "Source/Mathlib/vector3.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

struct StaticParadeSlotData {
    vector3 position;
    vector3 heading = vector3(0.0f, 0.0f, 1.0f);
    vector3 growth = vector3(0.0f, 0.0f, 1.0f);
    float spacing = 0.0f;
};

class StaticParadeData {
public:
    // Stored under the upper-cased name, replacing an earlier entry.
    void addSlotData(const std::string& name, const StaticParadeSlotData& slot);
    // The name as stored (callers pass upper-case names).
    bool isInParadeData(const std::string& name) const;
    // The entry of the name, else of "MISC"; neither: a fatal report naming the slot type, false and
    // the outputs untouched.
    bool getSlotData(const std::string& name, vector3& position, vector3& heading, vector3& growth, float& spacing) const;
    size_t size() const { return m_slots.size(); }

private:
    stdext::MSVC2012::hash_map<std::string, StaticParadeSlotData> m_slots;
};

class ParadeManager {
public:
    // The start-up entry: the singleton exists afterwards.
    static bool startup();
    static bool shutdown();
    static ParadeManager* create();
    static ParadeManager* instance();
    // Deletes the singleton and every layout it holds.
    static void release();

    // The layout of the script of that name, read on first use; null (and a fatal report naming
    // the path) when the script does not load. A failed name is tried again on the next ask.
    static const StaticParadeData* getStaticParadeData(const std::string& name);
    // Reads "data:scripts\Formations\<name>.lua" into a new layout; null when it does not load.
    StaticParadeData* loadStaticParadeData(const std::string& name);

    // The layout being read; paradeSlot fills it.
    StaticParadeData* currentParadeData = nullptr;

private:
    ParadeManager() = default;
    ~ParadeManager();

    stdext::MSVC2012::hash_map<std::string, StaticParadeData*> m_data;
};
