// The legacy game's result: its own record, which the game reads (the rubric at its end, a
// campaign level's outcome), and the application's, which the front end reads when the game is
// left (a game left under way goes back to the menu, a finished one to its statistics).
#include "Source/Engine/GameObj.h"

#include "Source/Engine/gameSettings.h"

namespace {

// The rules format the front end reads for a rubric: a campaign 0, multiplayer 2, anything else a
// skirmish.
int32_t RulesFormatOf(int32_t rubric)
{
    switch (rubric) {
    case GameSettings::GR_CAMPAIGN: return 0;
    case GameSettings::GR_MULTIPLAYER: return 2;
    default: return 1;
    }
}

}  // namespace

void GameObj::RecordResult(int32_t kind, bool success)
{
    m_gameResult.kind = kind;
    m_gameResult.scenarioSuccess = success;
    hooks().recordResult(kind, success, RulesFormatOf(m_gameResult.rubric),
                         GameSettings::Started() ? GameSettings::Instance()->getMultiplayerType() : 0);
}
