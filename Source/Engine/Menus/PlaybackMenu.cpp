/*
 * Refreshes the playback screen's elements from the recorder and the universe, then runs the base
 * screen's update. Elements are looked up by name on each update, and one that is missing or of
 * another type is skipped. Without a universe the screen shows frame 0, an empty name and the
 * running state.
 */
#include "Source/Engine/Menus/PlaybackMenu.h"

#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/recorder.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/ProgressBar.h"

namespace UI {

void PlaybackMenu::Update(unsigned int ms)
{
    if (auto* bar = dynamic_cast<ProgressBar*>(FindNamedElement("playbackProgress"))) {
        const Recorder* recorder = Recorder::i();
        bar->m_min = 0;
        bar->m_max = recorder != nullptr ? recorder->getMaxFrame() : 0;
        bar->SetProgress(universe != nullptr ? static_cast<int>(universe->m_frameCount) : 0);
    }
    if (auto* name = dynamic_cast<TextButton*>(FindNamedElement("btnPlayer"))) {
        const Player* viewed = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        const std::wstring text = viewed != nullptr ? viewed->m_name : std::wstring();
        name->SetText(text.c_str(), false);
    }
    const bool paused = universe != nullptr && universe->isPaused();
    const struct {
        const char* name;
        bool shown;
    } buttons[2] = {{"btnPlay", !paused}, {"btnPause", paused}};
    for (const auto& entry : buttons) {
        if (auto* button = dynamic_cast<NewButton*>(FindNamedElement(entry.name))) {
            // Visibility and enabling change together, so the hidden button of the pair cannot be
            // used either.
            button->SetEnabled(entry.shown);
            button->SetVisible(entry.shown);
        }
    }
    NewUIScreen::Update(ms);
}

}  // namespace UI
