// The build menu (screen "NewBuildMenu") as far as the game-misc library's shortcuts reach it: the
// one menu, whether it is shown, the ship building through it and the families that ship builds,
// the family shown, and the hot keys it is sent, each kept in its log in the order they came
// ("all", "facility N", "build N", "cancel ship", "cancel subsystem", "pause ship",
// "pause subsystem"). The program makes no build menu yet, so every shortcut finds none.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Ship;

namespace UI {

// stand-in: qv_commandui_prevel
class FinalBuildMenu {
public:
    // The menu while one exists (set by whoever makes it), else null.
    static inline FinalBuildMenu* ms_buildMenu = nullptr;

    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    // Shows the menu when hidden and hides it when shown; nothing without a menu.
    static void Toggle()
    {
        if (ms_buildMenu != nullptr)
            ms_buildMenu->m_active = !ms_buildMenu->m_active;
    }

    // The ship building through the menu and the display families its build queue builds.
    Ship* GetCurrentBuildShipPtr() const { return m_builder; }
    void SetBuilder(Ship* ship, std::set<uint32_t> families)
    {
        m_builder = ship;
        m_families = std::move(families);
    }
    bool CanBuildDisplayFamily(uint32_t family) const { return m_builder != nullptr && m_families.count(family) != 0; }

    void SelectShowAll() { m_log.emplace_back("all"); }
    void SelectFacility(uint32_t family) { m_log.push_back("facility " + std::to_string(family)); }

    static void HotKeySendBuildOrder(uint32_t index) { Note("build " + std::to_string(index)); }
    static void HotKeyCancelBuildShip() { Note("cancel ship"); }
    static void HotKeyCancelBuildSubSystem() { Note("cancel subsystem"); }
    static void HotKeySendPauseShipOrder() { Note("pause ship"); }
    static void HotKeySendPauseSubSystemOrder() { Note("pause subsystem"); }

    const std::vector<std::string>& log() const { return m_log; }

private:
    static void Note(std::string what)
    {
        if (ms_buildMenu != nullptr)
            ms_buildMenu->m_log.push_back(std::move(what));
    }

    bool m_active = false;
    Ship* m_builder = nullptr;
    std::set<uint32_t> m_families;
    std::vector<std::string> m_log;
};

}  // namespace UI
