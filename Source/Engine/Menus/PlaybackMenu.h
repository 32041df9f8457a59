// The playback menu: the small in-game screen shown while a recorded game plays back. Each update
// it shows how far the playback has come, whose view is shown and whether the game runs or is
// paused; its buttons' actions are bound in its screen file to the game library's playback
// functions. Every element is optional. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class PlaybackMenu : public NewUIScreen {
public:
    static constexpr const char* NAME = "PlaybackMenu";

    explicit PlaybackMenu(const char* name) : NewUIScreen(name) {}
    // The bar from 0 to the recording's last frame at the universe's frame, the viewed player's
    // name, and "btnPlay" while running or "btnPause" while paused (the other hidden and disabled).
    void Update(unsigned int ms) override;
    void OnPostLoad() override {}
};

}  // namespace UI
