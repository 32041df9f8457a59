// The statistics screen "Stats" after a game, as far as the front end reaches it: a plain screen
// (its description's Back button returns to the main menu) that keeps the rubric of the game
// just played. Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// stand-in: qv_frontend_prevel
class Statistics : public NewUIScreen {
public:
    enum LastGameRubric {
        LGR_Skirmish = 0,
        LGR_Campaign = 1,
        LGR_LanGame = 2,
        LGR_SteamLobbyGame = 3,
        LGR_DirectGame = 4,
    };

    explicit Statistics(const char* name);
    ~Statistics() override;

    void SetLastGameRubric(LastGameRubric rubric);
    LastGameRubric GetLastGameRubric() const { return m_lastGameRubric; }

private:
    LastGameRubric m_lastGameRubric = LGR_Skirmish;
};

}  // namespace UI
