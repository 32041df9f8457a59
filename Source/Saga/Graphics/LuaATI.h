// The mission scripts' tactical-overlay library "luaATI": templates of 2D items and named 2D and 3D
// interface graphics read from a Lua file, a parameter list the script fills (floats, colours,
// texts, positions, scales, graphics), and 2D drawing of a template into the debug frame "LuaATI",
// which keeps what was drawn until the script clears it. Failures are traced on "ATI".
//
// The templates, graphics and parameters are process-wide and owned here; they go when the last
// state that registered the library lets it go. Drawing only: nothing here feeds the simulation.
// One library object for the program, added by `EnsureRegistered` (the view's hooks call it). Game
// thread only.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

struct ATIParameter;
class ATITemplate;
class UIGraphic2D;
class UIGraphic3D;

class LuaATILib : public LuaLibrary {
public:
    static LuaATILib& instance();
    // Adds the library under "luaATI" unless a library of that name is there already.
    static void EnsureRegistered();

    bool Register(LuaConfig& state) override;
    // Deletes every template and graphic, empties the parameter list and clears "LuaATI".
    void DeRegister(LuaConfig& state) override;

    // What a script has loaded and set, for the drawing's owners and tests (null when unknown).
    static ATITemplate* findTemplate(const char* name);
    static UIGraphic2D* findGraphic2D(const char* name);
    static UIGraphic3D* findGraphic3D(const char* name);
    static int parameterCount();
    // Null for an index outside the list.
    static const ATIParameter* parameter(int index);
};

namespace luaATI {

// The debug frame the library draws into.
constexpr const char* kFrame = "LuaATI";

void ATI_LoadTemplates(const char* file);
void ATI_CreateParameters(int count);
// An index outside the list made by ATI_CreateParameters is traced and changes nothing.
void ATI_AddFloat(int index, float value);
void ATI_AddColour(int index, vector4 colour);
void ATI_AddString(int index, const char* text);
void ATI_AddWString(int index, const wchar_t* text);
void ATI_AddPosition(int index, vector3 position);
void ATI_AddScale(int index, vector3 scale);
void ATI_AddGraphic2D(int index, const char* name);
void ATI_AddGraphic3D(int index, const char* name);
// The rectangle is x, y, width, height in screen units.
void ATI_Display2D(const char* name, vector4 rectangle, int flags);
void ATI_Display3D(const char* name, vector3 position, vector3 direction, float number, int flags);
void ATI_Clear();

}  // namespace luaATI
