// The research menu (screen "NewResearchMenu") as far as the game-misc library's shortcuts reach
// it: the one menu, whether it is shown, and what it was asked to show, kept in its log ("all",
// "facility N"). The program makes no research menu yet, so every shortcut finds none.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UI {

// stand-in: qv_commandui_prevel
class NewResearchMenu {
public:
    // The menu while one exists (set by whoever makes it), else null.
    static inline NewResearchMenu* ms_researchMenu = nullptr;

    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    void SelectShowAll() { m_log.emplace_back("all"); }
    void SelectFacility(uint32_t family) { m_log.push_back("facility " + std::to_string(family)); }
    const std::vector<std::string>& log() const { return m_log; }

private:
    bool m_active = false;
    std::vector<std::string> m_log;
};

}  // namespace UI
