#include "Source/Engine/Menus/ObjectivesList.h"

#include "Source/Engine/StandIn.h"

namespace UI {

ObjectivesList* ObjectivesList::ms_screen = nullptr;

// stand-in: qv_frontend
void ObjectivesList::SelectObjective(uint32_t id)
{
    StandIn::record("UI::ObjectivesList::SelectObjective", id);
    m_selected.push_back(id);
}

}  // namespace UI
