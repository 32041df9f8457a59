// The main game interface switched off and back on around scripted sequences (a cinematic's movie
// mode, the letterbox without interface): every loaded screen disabled and the screen manager's
// state pushed, the subtitle screen kept on top when it was showing; back on, every screen enabled
// and the states popped. Both editions' screens.
#include "Source/Engine/Menus/MenuSupport.h"

#include "Source/Engine/Menus/SubtitleScreen.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace MenuSupport {

void DisableQV2Interface()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    screens->SetAllScreensEnabled(false);
    UI::NewUIScreen* subtitles = UI::SubtitleScreen::NAME.empty() ? nullptr : screens->FindScreen(UI::SubtitleScreen::NAME.c_str(), false);
    bool subtitlesActive = false;
    if (subtitles != nullptr) {
        if (subtitles->Root() != nullptr)
            subtitles->Root()->SetEnabled(true);
        subtitlesActive = screens->IsActive(UI::SubtitleScreen::NAME.c_str());
    }
    screens->PushState();
    if (subtitlesActive)
        screens->ActivateScreen(subtitles, UI::ST_Add);
}

void EnableQV2Interface()
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    if (screens == nullptr || !screens->IsCreated())
        return;
    screens->SetAllScreensEnabled(true);
    screens->PopAll();
}

}  // namespace MenuSupport
