// The save-game container. Only what the init lists call exists so far: the kind of save and the
// post-restore step that follows each module's restore.
#pragma once

#include <cstdint>

enum SaveType : int32_t {
    SaveType_Full = 0,
    SaveType_Deterministic = 1,
};

class SaveGameData {
public:
    explicit SaveGameData(SaveType type = SaveType_Full) : m_type(type) {}

    bool isDeterministic() const { return m_type == SaveType_Deterministic; }
    // Runs the post-restore step of the objects restored so far.
    void saveablesPostRestore() { ++m_postRestoreRuns; }
    // How often the post-restore step has run.
    int32_t postRestoreRuns() const { return m_postRestoreRuns; }

private:
    SaveType m_type;
    int32_t m_postRestoreRuns = 0;
};
