/*
 * Keeps what scripts load and set in one process-wide store and draws from it. ATI_LoadTemplates
 * reads a Lua file into name-keyed maps that own the templates and graphics; ATI_CreateParameters
 * sizes a list whose slots the ATI_Add functions then fill; ATI_Display2D looks a template up and
 * hands it that list. Slots hold plain pointers, to values kept beside them or to graphics in the
 * maps, so the list is made before it is filled and emptied before the graphics go. LuaATILib
 * binds these functions into a script state and empties the store in DeRegister.
 */
#include "Source/Saga/Graphics/LuaATI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/PrimRectangle.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/luaRender.h"
#include "Source/Render/GL/DebugRender.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kATILibrary = "luaATI";
constexpr const char* kATIChannel = "ATI";
// Localised parameter texts keep at most this many wide characters.
constexpr uint32_t kATITextSize = 350;

// A std::string key built from a null pointer is undefined, as is a null given to %s, so lookups
// and traces pass their names through here.
const char* ATIText(const char* text) { return text != nullptr ? text : ""; }

// The parameter list and the values its slots point at. Each slot has its own kept colour,
// position, scale and text, so a slot set again never moves what another slot points at.
struct ATIParameters {
    std::vector<ATIParameter> slots;
    std::vector<vector4> colours;
    std::vector<vector3> positions;
    std::vector<vector3> scales;
    std::vector<std::wstring> texts;

    // Resets the slots and their kept values together, because resizing a vector may move what the
    // slots point at. A count of 3 allows indices 0 to 2; zero or a negative count leaves an empty
    // list.
    void make(int count)
    {
        const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
        slots.assign(n, ATIParameter());
        colours.assign(n, vector4());
        positions.assign(n, vector3());
        scales.assign(n, vector3());
        texts.assign(n, std::wstring());
    }
};

// The maps own their objects through unique_ptr; a graphic slot in the parameters only borrows
// from them.
struct ATIState {
    std::map<std::string, std::unique_ptr<ATITemplate>> templates;
    std::map<std::string, std::unique_ptr<UIGraphic2D>> graphics2D;
    std::map<std::string, std::unique_ptr<UIGraphic3D>> graphics3D;
    ATIParameters parameters;
};

// Built on first use and shared by the script functions and the LuaATILib lookups.
ATIState& State()
{
    static ATIState state;
    return state;
}

// The slot of a script index; null (with a trace naming the call) outside the list.
ATIParameter* Slot(const char* caller, int index)
{
    ATIParameters& list = State().parameters;
    if (index < 0 || static_cast<size_t>(index) >= list.slots.size()) {
        sagaTracef(kATIChannel, "%s: parameter %d outside the %d made", caller, index,
                   static_cast<int>(list.slots.size()));
        return nullptr;
    }
    return &list.slots[static_cast<size_t>(index)];
}

void ClearFrame() { DebugRender::Clear(luaATI::kFrame, -1.0f, DebugRender::kAllFlags); }

// Calls `make` with the entry's own table pushed, so it reads fields relative to that entry.
// `make` returns a new object, which the map then owns, or null, which leaves the map alone; a
// later entry of the same name replaces the earlier one. Pushes and pops must stay paired, or the
// iteration goes on in the wrong table.
template <class Graphic, class Map>
void ReadGraphics(LuaConfig& config, const char* table, Map& into, Graphic* (*make)(LuaConfig&))
{
    if (config.GetType(table) != LuaConfig::LT_Table)
        return;
    config.PushTable(table);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        if (Graphic* graphic = make(config))
            into[it.name] = std::unique_ptr<Graphic>(graphic);
        config.PopTable();
    }
    config.PopTable();
}

// One 2D graphic from its entry: a "mesh", else a "text", else a "texture"; none of them, none.
UIGraphic2D* MakeGraphic2D(LuaConfig& config)
{
    // The order is the precedence: an entry with both a "mesh" and a "text" table becomes a mesh.
    static const char* const kinds[] = {"mesh", "text", "texture"};
    for (const char* kind : kinds) {
        if (config.GetType(kind) != LuaConfig::LT_Table)
            continue;
        config.PushTable(kind);
        UIGraphic2D* graphic = nullptr;
        // Comparing pointers is enough here, since `kind` is copied from this very array.
        if (kind == kinds[0])
            graphic = new UIGraphicMesh2D(config);
        else if (kind == kinds[1])
            graphic = new UIGraphicText2D(config);
        else
            graphic = new UIGraphicTexture2D(config);
        config.PopTable();
        return graphic;
    }
    return nullptr;
}

UIGraphic3D* MakeGraphic3D(LuaConfig& config)
{
    if (config.GetType("mesh") != LuaConfig::LT_Table)
        return nullptr;
    config.PushTable("mesh");
    UIGraphic3D* graphic = new UIGraphicMesh(config, true);
    config.PopTable();
    return graphic;
}

}  // namespace

namespace luaATI {

void ATI_LoadTemplates(const char* file)
{
    LuaRenderLib::instance();
    LuaConfig config("ATI");
    // Registered before the file is loaded, so the file's code can use it while it runs, and let
    // go once the graphics are read.
    config.RegisterLibrary("luarender");
    // A file that fails to load may still have set some of its tables before the failure.
    if (!config.LoadFile(ATIText(file)))
        sagaTracef(kATIChannel, "Can't load ATI templates from '%s'", ATIText(file));
    ATIState& state = State();
    if (config.GetType("SAGA_ATITemplates") == LuaConfig::LT_Table) {
        config.PushTable("SAGA_ATITemplates");
        LuaConfig::Iterator it;
        while (config.NextEntry(it)) {
            // A template name of 255 characters is kept, one of 256 is skipped without a trace.
            if (it.type != LuaConfig::LT_Table || it.name.size() > 255)
                continue;
            // Loading adds to what earlier files brought; a template of the same name is replaced.
            state.templates[it.name] = std::make_unique<ATITemplate>(config, it.name.c_str());
        }
        config.PopTable();
    }
    ReadGraphics<UIGraphic2D>(config, "SAGA_UIGraphic2D", state.graphics2D, &MakeGraphic2D);
    ReadGraphics<UIGraphic3D>(config, "SAGA_UIGraphic3D", state.graphics3D, &MakeGraphic3D);
    config.DeRegisterLibrary("luarender");
}

void ATI_CreateParameters(int count) { State().parameters.make(count); }

// The number is stored in the slot itself, so unlike the other kinds it needs no kept copy.
void ATI_AddFloat(int index, float value)
{
    if (ATIParameter* slot = Slot("ATI_AddFloat", index)) {
        slot->kind = ATIParameter::Float;
        slot->value.f = value;
    }
}

void ATI_AddColour(int index, vector4 colour)
{
    if (ATIParameter* slot = Slot("ATI_AddColour", index)) {
        // The argument dies when the call returns, so the slot points at the list's copy. Slot has
        // already checked the index, and the vectors have equal lengths, so it is valid here too.
        vector4& kept = State().parameters.colours[static_cast<size_t>(index)];
        kept = colour;
        slot->kind = ATIParameter::Colour;
        slot->value.p = &kept;
    }
}

void ATI_AddWString(int index, const wchar_t* text)
{
    if (ATIParameter* slot = Slot("ATI_AddWString", index)) {
        std::wstring& kept = State().parameters.texts[static_cast<size_t>(index)];
        kept = text != nullptr ? text : L"";
        slot->kind = ATIParameter::Text;
        // Taken after the assignment, which may move the string's buffer. The text isn't shortened
        // here; only ATI_AddString applies the length limit.
        slot->value.p = kept.c_str();
    }
}

// Converts to wide text and stores it through ATI_AddWString. The slot is checked first so that a
// bad index is traced under this function's name and costs no conversion.
void ATI_AddString(int index, const char* text)
{
    if (Slot("ATI_AddString", index) == nullptr)
        return;
    const char* narrow = ATIText(text);
    std::wstring wide;
    // A leading '$' marks a localisation id: "$12" is looked up, while "Hull" is only widened.
    if (narrow[0] == '$') {
        // One character longer than the size passed on and filled with zeros, so the text still
        // ends in a terminator if all 350 characters are written.
        std::vector<wchar_t> buffer(kATITextSize + 1, L'\0');
        Localizer::ConvertLocIDToLocalized(narrow, buffer.data(), kATITextSize);
        wide = buffer.data();
    } else {
        wide = Localizer::String2LocString(narrow);
    }
    // The widened branch has no limit of its own: a text of 400 characters is cut to 350 here.
    if (wide.size() > kATITextSize)
        wide.resize(kATITextSize);
    ATI_AddWString(index, wide.c_str());
}

void ATI_AddPosition(int index, vector3 position)
{
    if (ATIParameter* slot = Slot("ATI_AddPosition", index)) {
        // Kept apart from the scales, so a slot given a scale and then a position uses separate
        // storage for the two.
        vector3& kept = State().parameters.positions[static_cast<size_t>(index)];
        kept = position;
        slot->kind = ATIParameter::Position;
        slot->value.p = &kept;
    }
}

void ATI_AddScale(int index, vector3 scale)
{
    if (ATIParameter* slot = Slot("ATI_AddScale", index)) {
        vector3& kept = State().parameters.scales[static_cast<size_t>(index)];
        kept = scale;
        slot->kind = ATIParameter::Scale;
        slot->value.p = &kept;
    }
}

// The slot borrows the graphic from the map. An unknown name is traced and leaves the slot with
// whatever it held before.
void ATI_AddGraphic2D(int index, const char* name)
{
    ATIParameter* slot = Slot("ATI_AddGraphic2D", index);
    if (slot == nullptr)
        return;
    UIGraphic2D* graphic = LuaATILib::findGraphic2D(name);
    if (graphic == nullptr) {
        sagaTracef(kATIChannel, "2D graphic parameter '%s' not found", ATIText(name));
        return;
    }
    slot->kind = ATIParameter::Graphic2D;
    slot->value.p = graphic;
}

void ATI_AddGraphic3D(int index, const char* name)
{
    ATIParameter* slot = Slot("ATI_AddGraphic3D", index);
    if (slot == nullptr)
        return;
    UIGraphic3D* graphic = LuaATILib::findGraphic3D(name);
    if (graphic == nullptr) {
        sagaTracef(kATIChannel, "3D graphic parameter '%s' not found", ATIText(name));
        return;
    }
    slot->kind = ATIParameter::Graphic3D;
    slot->value.p = graphic;
}

// Draws with the whole parameter list as it stands, so a script sets its parameters before this
// call. They are not used up: a second call draws with the same values unless they are set again.
void ATI_Display2D(const char* name, vector4 rectangle, int flags)
{
    ATITemplate* found = LuaATILib::findTemplate(name);
    if (found == nullptr) {
        sagaTracef(kATIChannel, "Template %s not found", ATIText(name));
        return;
    }
    ATIParameters& list = State().parameters;
    const PrimRectangle reference{rectangle.x, rectangle.y, rectangle.z, rectangle.w};
    // The frame is a setting shared by the whole class, so it is set just for this drawing and
    // changed back afterwards.
    UIGraphic2D::setDebugRenderFrame(kFrame);
    // With automatic clearing off, successive calls add to the frame until ATI_Clear empties it.
    DebugRender::SetAutoClear(kFrame, false);
    found->display2D(&reference, list.slots.data(), static_cast<int>(list.slots.size()), static_cast<unsigned>(flags),
                     0.0f);
    UIGraphic2D::setDebugRenderFrame("");
}

void ATI_Display3D(const char*, vector3, vector3, float, int) {}

void ATI_Clear()
{
    ClearFrame();
    DebugRender::SetAutoClear(kFrame, false);
}

}  // namespace luaATI

LuaATILib& LuaATILib::instance()
{
    static LuaATILib library;
    return library;
}

// Repeated calls are harmless: the name is looked up first. The manager receives a pointer to the
// static object, which isn't its to delete.
void LuaATILib::EnsureRegistered()
{
    if (LuaLibMan::GetLibrary(kATILibrary) == nullptr)
        LuaLibMan::AddLibrary(kATILibrary, &instance());
}

// The pointer stays owned by the map, so it must not be deleted or held past DeRegister.
ATITemplate* LuaATILib::findTemplate(const char* name)
{
    auto it = State().templates.find(ATIText(name));
    return it != State().templates.end() ? it->second.get() : nullptr;
}

UIGraphic2D* LuaATILib::findGraphic2D(const char* name)
{
    auto it = State().graphics2D.find(ATIText(name));
    return it != State().graphics2D.end() ? it->second.get() : nullptr;
}

UIGraphic3D* LuaATILib::findGraphic3D(const char* name)
{
    auto it = State().graphics3D.find(ATIText(name));
    return it != State().graphics3D.end() ? it->second.get() : nullptr;
}

int LuaATILib::parameterCount() { return static_cast<int>(State().parameters.slots.size()); }

// Unlike Slot, an index outside the list gives null without a trace.
const ATIParameter* LuaATILib::parameter(int index)
{
    const ATIParameters& list = State().parameters;
    return index >= 0 && static_cast<size_t>(index) < list.slots.size() ? &list.slots[static_cast<size_t>(index)] : nullptr;
}

bool LuaATILib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luaATI;
// The script name is made from the function's own identifier, so renaming a function here also
// renames it for scripts.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(ATI_LoadTemplates, "ATI_LoadTemplates(file)");
    QV_BIND(ATI_CreateParameters, "ATI_CreateParameters(count)");
    QV_BIND(ATI_AddFloat, "ATI_AddFloat(index, value)");
    QV_BIND(ATI_AddColour, "ATI_AddColour(index, {r, g, b, a})");
    QV_BIND(ATI_AddString, "ATI_AddString(index, text)");
    QV_BIND(ATI_AddWString, "ATI_AddWString(index, wtext)");
    QV_BIND(ATI_AddPosition, "ATI_AddPosition(index, {x, y, z})");
    QV_BIND(ATI_AddScale, "ATI_AddScale(index, {x, y, z})");
    QV_BIND(ATI_AddGraphic2D, "ATI_AddGraphic2D(index, name)");
    QV_BIND(ATI_AddGraphic3D, "ATI_AddGraphic3D(index, name)");
    QV_BIND(ATI_Display2D, "ATI_Display2D(template, {x, y, width, height}, flags)");
    QV_BIND(ATI_Display3D, "ATI_Display3D(template, {x, y, z}, {x, y, z}, number, flags)");
    QV_BIND(ATI_Clear, "ATI_Clear()");
#undef QV_BIND
    return true;
}

void LuaATILib::DeRegister(LuaConfig& state)
{
    ClearLuaBindingObj(state);
    ATIState& all = State();
    // Emptied before the graphics are deleted, because slots may point at them.
    all.parameters.make(0);
    all.templates.clear();
    all.graphics2D.clear();
    all.graphics3D.clear();
    ClearFrame();
}
