/*
 * Shows one of three labels for the way a game ended. Show stores the type before it activates the
 * screen, because OnActivate reads m_type to choose the label that stays visible.
 */
#include "Source/Engine/Menus/GameMenus_gameOver.h"

#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"

namespace UI {

GameOverScreen* GameOverScreen::ms_screen = nullptr;

GameOverScreen::GameOverScreen(const char* name) : NewUIScreen(name) { ms_screen = this; }

GameOverScreen::~GameOverScreen()
{
    if (ms_screen == this)
        ms_screen = nullptr;
}

void GameOverScreen::OnPostLoad()
{
    m_lblVictory = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblVictory"));
    m_lblDefeat = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblDefeat"));
    m_lblExit = dynamic_cast<NewTextLabel*>(FindNamedElement("m_lblExit"));
}

void GameOverScreen::OnActivate(bool)
{
    // The order must match GameOverScreenType, since the index is compared with m_type: type 1
    // shows the defeat label and hides the two others. A label that was not found is skipped.
    NewTextLabel* labels[3] = {m_lblVictory, m_lblDefeat, m_lblExit};
    for (int type = 0; type < 3; ++type)
        if (labels[type] != nullptr)
            labels[type]->SetVisible(type == m_type);
}

void GameOverScreen::Show(int32_t type)
{
    NewUIScreenManager* screens = NewUIScreenManager::i();
    if (ms_screen == nullptr || screens == nullptr)
        return;
    ms_screen->m_type = static_cast<GameOverScreenType>(type);
    screens->ActivateScreen(ms_screen, ST_Add);
    screens->Flush();
}

}  // namespace UI
