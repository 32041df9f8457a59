/*
 * Keeps the rubric of the last game for the statistics screen, recording each value as an unsigned
 * number before storing it.
 */
#include "Source/Engine/Menus/Statistics.h"

#include "Source/Engine/StandIn.h"

namespace UI {

// stand-in: qv_frontend_prevel
Statistics::Statistics(const char* name) : NewUIScreen(name) {}

Statistics::~Statistics() = default;

// stand-in: qv_frontend_prevel
void Statistics::SetLastGameRubric(LastGameRubric rubric)
{
    StandIn::record("Statistics::SetLastGameRubric", static_cast<uint32_t>(rubric));
    m_lastGameRubric = rubric;
}

}  // namespace UI
