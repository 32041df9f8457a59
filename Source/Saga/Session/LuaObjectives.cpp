/*
 * Binds the objective functions and their constants into a script state. Scripts hold objectives
 * by id, and no objective pointer is kept here between calls. Narrow texts pass through the
 * localiser first, while the functions ending in "w" hand wide text on as it is. With no objective
 * list, adding returns 0, and the description calls do nothing for an id that is not found.
 */
#include "Source/Saga/Session/LuaObjectives.h"

#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Objectives.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Localised texts hold at most this many wide characters.
constexpr uint32_t kTextMax = 350;

struct Constant {
    const char* name;
    int value;
};
// State and kind numbers overlap: 0 is both OS_Off and OT_Primary, so a value means something only
// beside its parameter.
const Constant kConstants[] = {
    {"OS_Complete", 2}, {"OS_Incomplete", 1}, {"OS_Failed", 3}, {"OS_Off", 0}, {"OT_Primary", 0}, {"OT_Secondary", 1},
};

// A null text becomes an empty one before the localiser sees it. The result is a copy, so it
// outlives the local buffer.
std::wstring Localised(const char* text)
{
    wchar_t out[kTextMax] = L"";
    Localizer::ConvertLocIDToLocalized(text != nullptr ? text : "", out, kTextMax);
    return out;
}

Objective* Find(uint32_t id)
{
    ObjectiveList* list = ObjectiveList::i();
    return list != nullptr ? list->GetObjective(id) : nullptr;
}

// Turns a missing objective into id 0, which the add functions also return when there is no list.
uint32_t IdOf(const Objective* objective) { return objective != nullptr ? objective->id : 0; }

uint32_t Objective_Add(const char* text, uint32_t kind)
{
    ObjectiveList* list = ObjectiveList::i();
    return list != nullptr ? IdOf(list->AddObjective(Localised(text).c_str(), kind)) : 0;
}

uint32_t Objective_Addw(const wchar_t* text, uint32_t kind)
{
    ObjectiveList* list = ObjectiveList::i();
    return list != nullptr ? IdOf(list->AddObjective(text != nullptr ? text : L"", kind)) : 0;
}

uint32_t Objective_AddPresetID(uint32_t id, const char* text, uint32_t kind)
{
    ObjectiveList* list = ObjectiveList::i();
    return list != nullptr ? IdOf(list->AddObjective(id, Localised(text).c_str(), kind)) : 0;
}

uint32_t Objective_GetState(uint32_t id)
{
    const Objective* objective = Find(id);
    // An unknown id reads as 0, the same number as OS_Off, so a script cannot tell the two apart.
    return objective != nullptr ? objective->state : 0;
}

// Unlike the description calls, this does no lookup of its own and leaves the id to the global
// function.
void SetState(uint32_t id, uint32_t state) { ::Objective_SetState(id, state); }

void AddDescription(uint32_t id, const std::wstring& text)
{
    if (Objective* objective = Find(id))
        objective->AddDescription(text.c_str());
}

void SetDescription(uint32_t id, const std::wstring& text)
{
    if (Objective* objective = Find(id))
        objective->SetDescription(text.c_str());
}

void Objective_AddDescription(uint32_t id, const char* text) { AddDescription(id, Localised(text)); }
void Objective_SetDescription(uint32_t id, const char* text) { SetDescription(id, Localised(text)); }
// A std::wstring must not be built from a null pointer, so null becomes empty text first.
void Objective_AddDescriptionw(uint32_t id, const wchar_t* text) { AddDescription(id, text != nullptr ? text : L""); }
void Objective_SetDescriptionw(uint32_t id, const wchar_t* text) { SetDescription(id, text != nullptr ? text : L""); }

void Objective_Select(uint32_t id)
{
    // Without a screen object the selection is dropped, not kept for later.
    if (UI::ObjectivesList::ms_screen != nullptr)
        UI::ObjectivesList::ms_screen->SelectObjective(id);
}

}  // namespace

bool LuaObjectivesLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    // Wide texts reach the functions as user values of this tag.
    state.AddTag("wchar_t", nullptr, nullptr);
    const auto keep = [&](const LuaBinding::Obj& obj) { StoreLuaBindingObj(state, obj); };
    keep(Bind(&state, "Objective_Add", "Objective_Add(text, kind)", Objective_Add));
    keep(Bind(&state, "Objective_Addw", "Objective_Addw(text, kind)", Objective_Addw));
    keep(Bind(&state, "Objective_AddPresetID", "Objective_AddPresetID(id, text, kind)", Objective_AddPresetID));
    keep(Bind(&state, "Objective_GetState", "Objective_GetState(id)", Objective_GetState));
    keep(Bind(&state, "Objective_SetState", "Objective_SetState(id, state)", SetState));
    keep(Bind(&state, "Objective_AddDescription", "Objective_AddDescription(id, text)", Objective_AddDescription));
    keep(Bind(&state, "Objective_SetDescription", "Objective_SetDescription(id, text)", Objective_SetDescription));
    keep(Bind(&state, "Objective_AddDescriptionw", "Objective_AddDescriptionw(id, text)", Objective_AddDescriptionw));
    keep(Bind(&state, "Objective_SetDescriptionw", "Objective_SetDescriptionw(id, text)", Objective_SetDescriptionw));
    keep(Bind(&state, "Objective_Select", "Objective_Select(id)", Objective_Select));
    for (const Constant& constant : kConstants)
        state.SetNumber(constant.name, constant.value);
    return true;
}
