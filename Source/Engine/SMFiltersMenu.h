// The sensors view's filter menu: which kinds of object the view shows. Least form: keeps whether
// it is shown and counts the calls; the in-game interface issue completes it.
#pragma once

#include <cstdint>

namespace UI {

// stand-in: qv_commandui
class SMFiltersMenu {
public:
    static void Show()
    {
        s_shown = true;
        ++s_shows;
    }
    static void Hide()
    {
        s_shown = false;
        ++s_hides;
    }
    static bool isShown() { return s_shown; }

    static inline bool s_shown = false;
    static inline uint32_t s_shows = 0;
    static inline uint32_t s_hides = 0;
};

}  // namespace UI
