// The statistics screen shown after a game, "Stats": which rubric of the last game it opens on
// (0 skirmish, 2 LAN game, 3 internet game, 4 direct-connection game). Game thread only.
#pragma once

#include "Source/UserInterface/NewUIScreen.h"

namespace UI {

// stand-in: qv_frontend
class Statistics : public NewUIScreen {
public:
    explicit Statistics(const char* name) : NewUIScreen(name) {}

    void SetLastGameRubric(int rubric) { m_lastGameRubric = rubric; }
    int GetLastGameRubric() const { return m_lastGameRubric; }

private:
    int m_lastGameRubric = -1;
};

}  // namespace UI
