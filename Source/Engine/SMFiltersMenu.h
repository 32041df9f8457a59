// The sensors view's colour legend: one row per kind of dot (own, allied, enemy, neutral, missile,
// other) with its colour and name, built once after loading. The sensors view says when it is
// shown; the key handler and the taskbar only find it. Made by the menu factory for the class
// "SMFiltersMenu". Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class SMFiltersMenu : public NewUIScreen {
public:
    explicit SMFiltersMenu(const char* name) : NewUIScreen(name) {}
    ~SMFiltersMenu() override = default;
    void OnPostLoad() override;

    // The sensors view's far view starts and ends: the legend's shown flag.
    static void Show();
    static void Hide();
    // Whether the sensors view last asked for the legend.
    static bool isShown() { return s_shown; }
    // The key handler's and the taskbar's way to reach the legend: they find it and change nothing.
    static SMFiltersMenu* Toggle();
    static SMFiltersMenu* TaskbarToggle(bool);

    bool m_shown = false;
    InterfaceElement* m_filterList = nullptr;
    InterfaceElement* m_filterItem = nullptr;

    static inline bool s_shown = false;
    static inline uint32_t s_shows = 0;
    static inline uint32_t s_hides = 0;
};

// The local player's resource units as a number, written only when they change.
class ResourceMenu : public NewUIScreen {
public:
    explicit ResourceMenu(const char* name) : NewUIScreen(name) {}
    ~ResourceMenu() override = default;
    void Update(unsigned int ms) override;
    void OnActivate(bool) override {}
    void OnPreLoadFile(LuaConfig&) override {}
    void OnLoad(LuaConfig&) override { m_lastValue = 0; }
    void OnPostLoad() override;

    InterfaceElement* m_label = nullptr;
    int32_t m_lastValue = 0;
};

}  // namespace UI
