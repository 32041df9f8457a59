// The mission objectives window of the in-game menus. Stand-in of what the mission scripts ask of
// it; the menus issue completes it.
#pragma once

#include <cstdint>
#include <vector>

namespace UI {

// stand-in: qv_frontend
class ObjectivesList {
public:
    // The panel while it is shown, else null (set by whoever shows it).
    static ObjectivesList* ms_screen;

    // Selects the objective on the panel. Stand-in: records the id.
    void SelectObjective(uint32_t id);
    std::vector<uint32_t> m_selected;
};

}  // namespace UI
