// The legacy formations' patterns: each a Lua script "data:scripts\\formations\\<name>.lua" whose
// formationSlot(position, forward, up) calls make the pattern's slots, slot k the k-th call. The
// manager loads a pattern the first time a formation asks for it by name (names compared byte for
// byte, so names differing in case are different files) and keeps it until it is released. A
// pattern that cannot be had (no file, a script that fails, a script that makes no slot, a name
// too long for a path) is reported once, naming the file, and gives no pattern; the asking formation
// keeps the one it had. The manager owns its patterns; a pattern lives until resetPatterns or release.
// Game thread only.
#pragma once

#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"

class FormationPattern {
public:
    // One slot: the position in units of the ship type's formation spacing along the formation's
    // local axes (x = up x forward, y up, z forward), and the ship's forward and up there (unit).
    struct FormationSlot {
        vector3 position;
        vector3 forward;
        vector3 up;
    };

    explicit FormationPattern(const std::string& name) : m_name(name) {}

    const std::string& getName() const { return m_name; }
    // The slots in the order the script made them; the index is the slot number.
    const std::vector<FormationSlot>& getSlots() const { return m_slots; }
    unsigned getNumberOfSlots() const { return static_cast<unsigned>(m_slots.size()); }
    const FormationSlot& getSlot(unsigned k) const { return m_slots[k]; }
    // Appends a slot as given (the native formationSlot normalises the directions first).
    void addSlot(const FormationSlot& slot) { m_slots.push_back(slot); }

private:
    std::string m_name;
    std::vector<FormationSlot> m_slots;
};

class FormationPatternManager {
public:
    // The longest pattern name a path is made for; a longer one is refused.
    static constexpr unsigned kMaxPatternNameLength = 200;

    // The instance, made empty on first use.
    static FormationPatternManager* getInstance();
    // Deletes every pattern and the instance; true.
    static bool release();

    FormationPatternManager(const FormationPatternManager&) = delete;
    FormationPatternManager& operator=(const FormationPatternManager&) = delete;

    // The loaded pattern of exactly that name (the first loaded), else loadPattern(name); null when
    // it cannot be had.
    const FormationPattern* getPattern(const std::string& name);
    // Loads the script of that name into a new pattern kept by the manager; null (reported, naming
    // the file) when the name is too long, the file is missing, the script fails or makes no slot.
    const FormationPattern* loadPattern(const std::string& name);
    // Deletes every loaded pattern (pointers handed out before are no longer valid).
    void resetPatterns();

    // The patterns in the order they were loaded.
    const std::vector<FormationPattern*>& getPatterns() const { return m_patterns; }

private:
    FormationPatternManager() = default;
    ~FormationPatternManager();

    std::vector<FormationPattern*> m_patterns;
    // The names that could not be had: reported once, then answered with no pattern at once (the
    // files are not read again while the patterns are kept).
    std::vector<std::string> m_failed;
    static FormationPatternManager* s_instance;
};

// The start-up list's entry "formationPatternManager": the instance when there is none; true.
bool formationPatternManagerStartup();
// Releases the manager; true.
bool formationPatternManagerShutdown();
