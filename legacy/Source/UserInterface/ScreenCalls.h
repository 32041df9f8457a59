// What the legacy screen manager asks of a screen: its active flag and regions, the per-frame
// update and draw, its settings `callUpdateWhenInactive` and click-through, and the focus and
// post-activation notices. Tests follow the notices through an observer.
#pragma once

#include <cstdint>

struct region;

namespace UI {

class InterfaceElement;
class NewUIScreen;

// stand-in: qv_uitoolkit_prevel
// The legacy screen keeps none of this yet: the calls keep it beside each screen and give a screen
// one region over its rectangle while it is active.
class ScreenCalls {
public:
    struct Settings {
        bool callUpdateWhenInactive = false;
        bool clickThrough = false;
    };

    static bool IsActive(const NewUIScreen& screen);
    // Active: its region made in front of the manager region's other children, `OnActivate`;
    // inactive: its region deleted. Nothing when the screen is already so.
    static void SetActive(NewUIScreen& screen, bool active);
    // The root's tree gets `Update` with the milliseconds, depth-first, parents first.
    static void Update(NewUIScreen& screen, unsigned int ms);
    // The root drawn at the screen's position, cut to the 800 x 600 interface.
    static void Draw(NewUIScreen& screen);
    static void OnFocus(NewUIScreen& screen, bool focus);
    static void OnPostActivate(NewUIScreen& screen, bool active);
    // The screen's first region (null while it has none).
    static region* FirstRegion(const NewUIScreen& screen);
    // Whether (x, y), in interface units, lies in one of its regions.
    static bool RegionsContainPoint(const NewUIScreen& screen, int32_t x, int32_t y);
    static Settings& SettingsOf(const NewUIScreen& screen);
    // The element being destroyed was a screen's root (the screen is going): its record and
    // region go.
    static void ForgetRoot(const InterfaceElement* root);

    // Told of each notice: "SetActive", "OnFocus", "OnPostActivate", "Update", "Draw".
    static void (*ms_observer)(NewUIScreen* screen, const char* notice, bool on);
};

}  // namespace UI
