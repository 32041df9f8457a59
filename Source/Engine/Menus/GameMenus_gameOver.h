// The game-over notice, which both editions show alike.
#pragma once

#include <cstdint>

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

class NewTextLabel;

// The game-over notice ("GameOverScreen"): victory, defeat or exit.
class GameOverScreen : public NewUIScreen {
public:
    enum GameOverScreenType : int32_t { Victory = 0, Defeat = 1, Exit = 2 };

    explicit GameOverScreen(const char* name);
    ~GameOverScreen() override;
    void OnActivate(bool active) override;
    void OnPostLoad() override;

    // With the screen made: stores the type and activates the screen on top at once (the screen
    // manager is flushed). Nothing without it.
    static void Show(int32_t type);
    GameOverScreenType GetType() const { return m_type; }

    static GameOverScreen* ms_screen;

private:
    NewTextLabel* m_lblVictory = nullptr;
    NewTextLabel* m_lblDefeat = nullptr;
    NewTextLabel* m_lblExit = nullptr;
    GameOverScreenType m_type = Victory;
};

}  // namespace UI
