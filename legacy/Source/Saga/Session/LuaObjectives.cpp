// This edition's objectives library "luaobjectives": objectives added with a localised title,
// their state asked and set (state 0 keeps the objective in the list, switched off), description
// lines added and an objective selected on the objectives screen.
#include "Source/Saga/Session/LuaObjectives.h"

#include <string>

#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Objectives.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Localised texts hold at most this many wide characters.
constexpr uint32_t kObjectiveTextMax = 350;

const struct {
    const char* name;
    int value;
} kObjectiveConstants[] = {
    {"OS_Complete", 2}, {"OS_Incomplete", 1}, {"OS_Failed", 3}, {"OS_Off", 0}, {"OT_Primary", 0}, {"OT_Secondary", 1},
};

std::wstring LocalisedText(const char* text)
{
    wchar_t out[kObjectiveTextMax] = L"";
    Localizer::ConvertLocIDToLocalized(text != nullptr ? text : "", out, kObjectiveTextMax);
    return out;
}

Objective* FindObjective(uint32_t index)
{
    ObjectiveList* list = ObjectiveList::i();
    return list != nullptr ? list->GetObjective(index) : nullptr;
}

uint32_t Objective_Add(const char* text, uint32_t type)
{
    ObjectiveList* list = ObjectiveList::i();
    const Objective* added = list != nullptr ? list->AddObjective(LocalisedText(text).c_str(), type) : nullptr;
    return added != nullptr ? added->id : 0;
}

uint32_t Objective_GetState(uint32_t index)
{
    const Objective* objective = FindObjective(index);
    return objective != nullptr ? objective->state : 0;
}

// Any state, 0 included, is the objective's: it stays in the list.
void SetObjectiveState(uint32_t index, uint32_t state)
{
    if (Objective* objective = FindObjective(index))
        objective->SetState(state);
}

void Objective_AddDescription(uint32_t index, const char* text)
{
    if (Objective* objective = FindObjective(index))
        objective->AddDescription(LocalisedText(text).c_str());
}

void Objective_Select(uint32_t index)
{
    if (UI::ObjectivesList::ms_screen != nullptr)
        UI::ObjectivesList::ms_screen->SelectObjective(index);
}

}  // namespace

bool LuaObjectivesLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    for (const auto& constant : kObjectiveConstants)
        state.SetNumber(constant.name, constant.value);
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Objective_Add, "Objective_Add(text, type)");
    QV_BIND(Objective_GetState, "Objective_GetState(index)");
    StoreLuaBindingObj(state, Bind(&state, "Objective_SetState", "Objective_SetState(index, state)", SetObjectiveState));
    QV_BIND(Objective_AddDescription, "Objective_AddDescription(index, text)");
    QV_BIND(Objective_Select, "Objective_Select(index)");
#undef QV_BIND
    return true;
}
