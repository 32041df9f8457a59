/*
 * Builds overlay templates from Lua tables and draws their items with values the caller supplies
 * at each draw. The constructor walks the named table, and each usable entry becomes a 2D or 3D
 * item that reads its slot numbers, its placement and its own graphic. A draw is first recorded if
 * a recorder is set; then each item resolves its slots, asks its placement for a position, writes
 * the live values into the graphic and renders it. Visibility names turn into bits while a
 * template is read, so their tables must be registered before that. Reports take their location
 * from one shared context string that nested scopes extend and cut back.
 */
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/ATITemplateReading.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <strings.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Cursor.h"
#include "Source/Engine/UIGraphic.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// Both display functions test this after recording, so a hidden overlay still leaves its draw
// records.
bool ATIGlobalVisibility = true;

void ATISetVisible(bool visible) { ATIGlobalVisibility = visible; }

namespace {

constexpr uint32_t kWarnOverlay = 0x41544920;  // 'ATI '

std::vector<ATIPossibleVisFlag*>& VisFlagTables()
{
    // Built on first use, so a table registered during static initialisation also finds a
    // constructed vector.
    static std::vector<ATIPossibleVisFlag*> tables;
    return tables;
}

}  // namespace

namespace ATIReading {

// The template and item being read, for reports ("friendly.healthBar").
std::string& ReadingContext()
{
    static std::string context;
    return context;
}

// The length is saved before anything is appended, and the destructor cuts back to it. Within
// "friendly", a scope for "healthBar" makes the context "friendly.healthBar"; the first part gets
// no dot.
ContextScope::ContextScope(const char* part) : m_length(ReadingContext().size())
{
    std::string& context = ReadingContext();
    if (!context.empty())
        context += '.';
    context += part;
}

// Takes off the part and its dot together. This relies on scopes ending in the reverse order of
// their start, as local objects do.
ContextScope::~ContextScope() { ReadingContext().resize(m_length); }

void Report(LuaConfig& config, const char* key, const char* problem)
{
    const char* file = config.GetName();
    dbWarningfAux(kWarnOverlay, "Overlay file '%s', %s: '%s' %s.",
                  file != nullptr && file[0] != '\0' ? file : "(no file)", ReadingContext().c_str(), key, problem);
}

// Separates a missing key, which keeps its default silently, from one of the wrong type, which the
// readers report.
bool Present(LuaConfig& config, const char* key) { return config.GetType(key) != LuaConfig::LT_Nil; }

void ReadFloat(LuaConfig& config, const char* key, float& out)
{
    if (Present(config, key) && !config.GetFloat(key, out))
        Report(config, key, "is not a number; the default is kept");
}

void ReadFloats(LuaConfig& config, const char* key, float* out, uint32_t count)
{
    if (!Present(config, key))
        return;
    // Values land in a buffer first, so a failed read leaves the default untouched. The buffer
    // holds four, so count must not exceed 4.
    float values[4];
    const uint32_t read = config.GetType(key) == LuaConfig::LT_Table ? config.GetFloatArray(key, values, count) : 0;
    if (read == 0) {
        Report(config, key,
               count == 3 ? "is not a list of one to three numbers; the default is kept"
                          : "is not a list of one to four numbers; the default is kept");
        return;
    }
    // A short list replaces only its leading components: {2} read over a scale of (1, 1, 1) gives
    // (2, 1, 1).
    for (uint32_t i = 0; i < read; ++i)
        out[i] = values[i];
}

// Passing the address of x relies on the components lying next to each other as floats, in order.
void ReadVector3(LuaConfig& config, const char* key, vector3& out) { ReadFloats(config, key, &out.x, 3); }
void ReadColour(LuaConfig& config, const char* key, vector4& out) { ReadFloats(config, key, &out.x, 4); }

}  // namespace ATIReading

namespace {

using namespace ATIReading;

void ReadSlot(LuaConfig& config, const char* key, int32_t& out)
{
    int value = 0;
    if (!Present(config, key))
        return;
    if (config.GetInt(key, value))
        out = value;
    else
        Report(config, key, "is not a number; the item keeps no slot for it");
}

// The bits of a visibility flag name, looked up in every registered table in order.
bool LookUpVisFlag(const std::string& name, uint32_t& bits)
{
    // The first table that knows the name wins, so registration order decides between duplicates.
    // The comparison is case-sensitive, unlike that of placement flags.
    for (const ATIPossibleVisFlag* table : VisFlagTables()) {
        for (const ATIPossibleVisFlag* f = table; f->name != nullptr; ++f) {
            if (name == f->name) {
                bits = f->bits;
                return true;
            }
        }
    }
    return false;
}

// A list of integers and flag names or-ed into a mask that starts at 0.
void ReadMask(LuaConfig& config, const char* key, uint32_t& mask)
{
    const int type = config.GetType(key);
    if (type == LuaConfig::LT_Nil)
        return;
    if (type != LuaConfig::LT_Table) {
        Report(config, key, "is not a list; the default is kept");
        return;
    }
    // A list replaces the default instead of adding to it: entries 1 and 4 give 5. An empty list,
    // or one with only unknown names, gives 0. For a required mask that means no flag is demanded,
    // whereas a missing key keeps all bits required.
    mask = 0;
    config.PushTable(key);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type == LuaConfig::LT_Number) {
            unsigned bits = 0;
            config.GetInt(it.name.c_str(), bits, 0u);
            mask |= bits;
        } else if (it.type == LuaConfig::LT_String) {
            std::string name;
            config.GetString(it.name.c_str(), name);
            uint32_t bits = 0;
            // A name no table gives adds nothing.
            if (LookUpVisFlag(name, bits))
                mask |= bits;
        } else {
            // The key reported here is the entry's own, so the list's name has to come from the
            // context.
            ContextScope scope(key);
            Report(config, it.name.c_str(), "is neither a number nor a flag name; it is left out");
        }
    }
    config.PopTable();
}

struct PlacementFlagName {
    const char* name;
    uint32_t bit;
};

// One name per bit of ATIPlacementFlags; a flag without an entry here cannot be set from a file.
const PlacementFlagName kPlacementFlags[] = {
    {"clampCentre", ATI_ClampCentre},   {"orthogonal", ATI_Orthogonal},     {"absolute", ATI_Absolute},
    {"scaledPos", ATI_ScaledPos},       {"attachToMouse", ATI_AttachToMouse}, {"spriteXAxis", ATI_SpriteXAxis},
    {"spriteYAxis", ATI_SpriteYAxis},   {"spriteZAxis", ATI_SpriteZAxis},   {"sprite3Axis", ATI_Sprite3Axis},
    {"scaleToGraphic", ATI_ScaleToGraphic},
};

// Names compared without regard to case, up to the first entry that is not a string.
uint32_t ReadPlacementFlags(LuaConfig& config)
{
    const int type = config.GetType("placementFlags");
    if (type == LuaConfig::LT_Nil)
        return 0;
    if (type != LuaConfig::LT_Table) {
        Report(config, "placementFlags", "is not a list; no flags are set");
        return 0;
    }
    uint32_t flags = 0;
    config.PushTable("placementFlags");
    // Walks the list by index, as Lua lists start at 1. The first gap or non-string ends it, so
    // {"absolute", 5, "orthogonal"} sets ATI_Absolute alone.
    for (int i = 1;; ++i) {
        const std::string index = std::to_string(i);
        if (config.GetType(index.c_str()) != LuaConfig::LT_String)
            break;
        std::string name;
        config.GetString(index.c_str(), name);
        bool known = false;
        for (const PlacementFlagName& f : kPlacementFlags) {
            if (strcasecmp(name.c_str(), f.name) == 0) {
                flags |= f.bit;
                known = true;
            }
        }
        if (!known) {
            ContextScope scope("placementFlags");
            Report(config, name.c_str(), "is not a placement flag; it is left out");
        }
    }
    config.PopTable();
    return flags;
}

// Parses placement `key` of the item table on top, when it is a table.
template <class Placement>
void ParsePlacement(LuaConfig& config, const char* key, Placement& placement)
{
    // Anything but a table leaves the placement at its class defaults. The template constructor
    // has already reported a wrong type before it gets to build an item.
    if (config.GetType(key) != LuaConfig::LT_Table)
        return;
    ContextScope scope(key);
    config.PushTable(key);
    placement.parse(config);
    config.PopTable();
}

const ATIParameter* SlotOf(const ATIParameter* params, int count, int32_t slot)
{
    // Slot -1, a number at or past count and a null array all give null, which SlotIs accepts.
    // Callers can therefore chain the two without checks of their own.
    return params != nullptr && slot >= 0 && slot < count ? &params[slot] : nullptr;
}

// The kind has to be checked before the value is read, since it tells which member of the union is
// in use.
bool SlotIs(const ATIParameter* p, ATIParameter::Kind kind) { return p != nullptr && p->kind == kind; }

// A float slot sets the graphic's value and a colour slot its colour.
template <class Graphic>
void SetValueAndColour(Graphic& graphic, const ATIItem& item, const ATIParameter* params, int count)
{
    // An empty slot or one of another kind changes nothing, so the graphic keeps the value or
    // colour it already holds, including one from an earlier draw.
    const ATIParameter* f = SlotOf(params, count, item.slots[ATIItem::FloatSlot]);
    if (SlotIs(f, ATIParameter::Float))
        graphic.value = f->value.f;
    const ATIParameter* c = SlotOf(params, count, item.slots[ATIItem::ColourSlot]);
    if (SlotIs(c, ATIParameter::Colour) && c->value.p != nullptr)
        graphic.colour = *static_cast<const vector4*>(c->value.p);
}


// The draw as its caller asked it, while a recorder is set.
void Record(const ATITemplate* look, bool is3D, const PrimRectangle* rect, const vector3* position, const vector3* scale,
            float area, const ATIParameter* params, int count, unsigned flags)
{
    std::vector<ATIDrawRecord>* recorder = ATITemplate::s_recorder;
    if (recorder == nullptr)
        return;
    ATIDrawRecord r;
    r.look = look;
    r.is3D = is3D;
    // Null arguments leave the record's defaults in place, so a record does not tell a null
    // position from a default one.
    if (rect != nullptr)
        r.rect = *rect;
    if (position != nullptr)
        r.position = *position;
    if (scale != nullptr)
        r.scale = *scale;
    r.area = area;
    r.flags = flags;
    for (int k = 0; params != nullptr && k < count; ++k) {
        ATIDrawRecord::Slot slot;
        slot.kind = params[k].kind;
        // Only a float is held in the union itself; the other kinds are read as a pointer, and
        // colours and texts are then copied through it.
        if (slot.kind == ATIParameter::Float)
            slot.f = params[k].value.f;
        else
            slot.pointer = params[k].value.p;
        if (slot.kind == ATIParameter::Colour && slot.pointer != nullptr)
            slot.colour = *static_cast<const vector4*>(slot.pointer);
        if (slot.kind == ATIParameter::Text && slot.pointer != nullptr)
            slot.text = static_cast<const wchar_t*>(slot.pointer);
        r.slots.push_back(slot);
    }
    recorder->push_back(r);
}

}  // namespace

// Whoever sets the recorder owns the vector. Draws only append to it, so it must stay alive until
// the pointer is changed or cleared.
std::vector<ATIDrawRecord>* ATITemplate::s_recorder = nullptr;

void ATIPossibleVisFlagsAdd(ATIPossibleVisFlag* table)
{
    // Only the pointer is kept, so the table must outlive its registration. Adding it twice stores
    // it twice, and each removal takes out one.
    if (table != nullptr)
        VisFlagTables().push_back(table);
}

void ATIPossibleVisFlagsRemove(ATIPossibleVisFlag* table)
{
    std::vector<ATIPossibleVisFlag*>& tables = VisFlagTables();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (*it == table) {
            // Erasing invalidates the iterator, so the loop has to end here. Templates already
            // read are unaffected, since they hold bits and not names.
            tables.erase(it);
            return;
        }
    }
}

// ----- visibility -----


void ATIVisibility::parse(LuaConfig& config)
{
    // The unnumbered keys fill clause 0 first, so "visibility0" or "invisibility0" replaces them
    // when both are given. An "invisibility" list alone does not open a clause, because its
    // required mask still asks for all bits.
    ReadMask(config, "visibility", required[0]);
    ReadMask(config, "invisibility", excluded[0]);
    // The longest key, "invisibility3", takes 14 bytes with its terminator.
    char key[16];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(key, sizeof key, "visibility%d", i);
        ReadMask(config, key, required[i]);
        std::snprintf(key, sizeof key, "invisibility%d", i);
        ReadMask(config, key, excluded[i]);
    }
}

// ----- placements -----

void ATIPlacement2D::parse(LuaConfig& config)
{
    *this = ATIPlacement2D();
    // The object was just reset, so keys missing from the table take the class defaults and
    // nothing survives from an earlier parse.
    ReadFloat(config, "factorX", factorX);
    ReadFloat(config, "factorY", factorY);
    ReadFloat(config, "plusX", plusX);
    ReadFloat(config, "plusY", plusY);
    ReadFloat(config, "factorWidth", factorWidth);
    ReadFloat(config, "factorHeight", factorHeight);
    ReadFloat(config, "plusWidth", plusWidth);
    ReadFloat(config, "plusHeight", plusHeight);
    ReadFloat(config, "minWidth", minWidth);
    ReadFloat(config, "minHeight", minHeight);
    ReadFloat(config, "maxWidth", maxWidth);
    ReadFloat(config, "maxHeight", maxHeight);
    ReadFloat(config, "maxATIArea", maxATIArea);
    ReadFloat(config, "minATIArea", minATIArea);
    visibility.parse(config);
    placementFlags = ReadPlacementFlags(config);
    // Tested once both values are known. getPlacement skips the ratio under the same condition,
    // and the height then keeps its own factor and limits.
    if ((placementFlags & ATI_Orthogonal) && factorWidth == 0.0f)
        Report(config, "orthogonal", "needs a factorWidth other than 0; the height is not made proportional");
}


void ATIPlacement3D::parse(LuaConfig& config)
{
    *this = ATIPlacement3D();
    ReadVector3(config, "position", position);
    ReadVector3(config, "scale", scale);
    ReadFloat(config, "minArea", minArea);
    ReadFloat(config, "maxArea", maxArea);
    visibility.parse(config);
    placementFlags = ReadPlacementFlags(config);
}


// ----- items -----

ATIItem::ATIItem(LuaConfig& config, const char* itemName) : name(itemName != nullptr ? itemName : "")
{
    // The order must match ATIItem::Slot, because one index picks both the key and the slot it
    // fills.
    static const char* const kSlotKeys[SlotCount] = {"floatParam",    "colourParam", "stringParam",
                                                     "positionParam", "scaleParam",  "graphicParam"};
    for (int i = 0; i < SlotCount; ++i)
        ReadSlot(config, kSlotKeys[i], slots[i]);
}

ATIItem2D::ATIItem2D(LuaConfig& config, const char* itemName) : ATIItem(config, itemName)
{
    // The base constructor has already read the slot numbers from this same table, which must stay
    // on top of the stack until the constructor ends.
    ParsePlacement(config, "placement2D", placement);
    const char* kinds[] = {"mesh", "text", "texture"};
    // The first kind that is a table becomes the graphic and ends the search. One of the wrong
    // type is reported and the next is tried, so a bad "mesh" still lets "text" through.
    for (const char* kind : kinds) {
        const int type = config.GetType(kind);
        if (type == LuaConfig::LT_Nil)
            continue;
        if (type != LuaConfig::LT_Table) {
            Report(config, kind, "is not a graphic description; it is left out");
            continue;
        }
        config.PushTable(kind);
        // Compares pointers, not text. That works because kind is copied from this very array.
        if (kind == kinds[0])
            graphic = new UIGraphicMesh2D(config);
        else if (kind == kinds[1])
            graphic = new UIGraphicText2D(config);
        else
            graphic = new UIGraphicTexture2D(config);
        config.PopTable();
        break;
    }
}

// Only the graphic built from the item's own table is deleted. One supplied through a graphic slot
// is never stored in the item, so it remains the caller's.
ATIItem2D::~ATIItem2D() { delete graphic; }

ATIItem3D::ATIItem3D(LuaConfig& config, const char* itemName) : ATIItem(config, itemName)
{
    ParsePlacement(config, "placement3D", placement);
    // Without a mesh the item is still kept, since a graphic slot can supply one at draw time.
    const int type = config.GetType("mesh");
    if (type == LuaConfig::LT_Table) {
        config.PushTable("mesh");
        graphic = new UIGraphicMesh(config, true);
        config.PopTable();
    } else if (type != LuaConfig::LT_Nil) {
        Report(config, "mesh", "is not a graphic description; the item has no graphic");
    }
}

ATIItem3D::~ATIItem3D() { delete graphic; }

// ----- templates -----

ATITemplate::ATITemplate(LuaConfig& config, const char* name)
{
    if (name == nullptr)
        return;
    const int type = config.GetType(name);
    if (type != LuaConfig::LT_Table) {
        if (type != LuaConfig::LT_Nil) {
            // No item is being read yet, so this gives the report a location.
            ContextScope scope("template");
            Report(config, name, "is not a table; the template is empty");
        }
        return;
    }
    ContextScope scope(name);
    config.PushTable(name);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        // Entries that are not tables are skipped without a report, so a template table can hold
        // plain values beside its items.
        if (it.type != LuaConfig::LT_Table)
            continue;
        ContextScope item(it.name.c_str());
        config.PushTable(it.name.c_str());
        const int placement2D = config.GetType("placement2D");
        const int placement3D = config.GetType("placement3D");
        // "placement2D" decides first: an item with both placements becomes a 2D item, and a
        // malformed "placement2D" drops the item even if "placement3D" is good. A table with
        // neither key is passed over silently.
        if (placement2D == LuaConfig::LT_Table) {
            items2D.push_back(new ATIItem2D(config, it.name.c_str()));
        } else if (placement2D != LuaConfig::LT_Nil) {
            Report(config, "placement2D", "is not a table; the item is left out");
        } else if (placement3D == LuaConfig::LT_Table) {
            items3D.push_back(new ATIItem3D(config, it.name.c_str()));
        } else if (placement3D != LuaConfig::LT_Nil) {
            Report(config, "placement3D", "is not a table; the item is left out");
        }
        // Reached on each path above, so the template's table is back on top before the next entry
        // is fetched.
        config.PopTable();
    }
    config.PopTable();
}

ATITemplate::~ATITemplate()
{
    // The template owns its items, and each item's destructor deletes its own graphic.
    for (ATIItem2D* item : items2D)
        delete item;
    for (ATIItem3D* item : items3D)
        delete item;
}

void ATITemplate::display2D(const PrimRectangle* reference, ATIParameter* params, int count, unsigned flags, float extra)
{
    Record(this, false, reference, nullptr, nullptr, 0.0f, params, count, flags);
    if (!ATIGlobalVisibility || items2D.empty() || reference == nullptr)
        return;
    // The plain area goes to the graphic's render. The placement works out its own, widened on
    // wide windows, for its range test.
    const float area = reference->width * reference->height;
    for (ATIItem2D* item : items2D) {
        vector2 scale(1.0f, 1.0f);
        const ATIParameter* scaleSlot = SlotOf(params, count, item->slots[ATIItem::ScaleSlot]);
        if (SlotIs(scaleSlot, ATIParameter::Scale) && scaleSlot->value.p != nullptr) {
            const vector3& s = *static_cast<const vector3*>(scaleSlot->value.p);
            // The 2D scale takes x and z of the vector: (2, 9, 3) scales the width by 2 and the
            // height by 3.
            scale = vector2(s.x, s.z);
        }
        UIGraphic2D* const own = item->graphic;
        const ATIParameter* graphicSlot = SlotOf(params, count, item->slots[ATIItem::GraphicSlot]);
        UIGraphic2D* graphic = own;
        // A graphic slot replaces the item's own graphic even when its pointer is null, and the
        // item is then not drawn.
        if (SlotIs(graphicSlot, ATIParameter::Graphic2D))
            graphic = static_cast<UIGraphic2D*>(const_cast<void*>(graphicSlot->value.p));
        if (graphic == nullptr)
            continue;
        vector2 size;
        // Fetched before placing, because ATI_ScaleToGraphic sizes the rectangle from it.
        graphic->getScale(size);
        PrimRectangle placed;
        // Placement comes before the live values, so an item that is not shown leaves its graphic
        // unchanged.
        if (!item->placement.getPlacement(&placed, reference, &scale, &size, flags))
            continue;
        SetValueAndColour(*graphic, *item, params, count);
        const ATIParameter* t = SlotOf(params, count, item->slots[ATIItem::StringSlot]);
        if (SlotIs(t, ATIParameter::Text))
            graphic->text = static_cast<const wchar_t*>(t->value.p);
        graphic->render(&placed, area, extra);
    }
}

void ATITemplate::display3D(const vector3* position, const vector3* scale, float area, ATIParameter* params, int count,
                            unsigned flags, float extra)
{
    display3D(nullptr, position, scale, area, params, count, flags, extra);
}

void ATITemplate::display3D(const Camera* camera, const vector3* position, const vector3* scale, float area,
                            ATIParameter* params, int count, unsigned flags, float extra)
{
    Record(this, true, nullptr, position, scale, area, params, count, flags);
    if (!ATIGlobalVisibility)
        return;
    for (ATIItem3D* item : items3D) {
        // A filled position or scale slot overrides the draw's own argument for this item. The
        // placement then combines the result with its settings, or ignores it under ATI_Absolute.
        vector3 p = position != nullptr ? *position : vector3::zero;
        vector3 s = scale != nullptr ? *scale : vector3(1.0f, 1.0f, 1.0f);
        const ATIParameter* ps = SlotOf(params, count, item->slots[ATIItem::PositionSlot]);
        if (SlotIs(ps, ATIParameter::Position) && ps->value.p != nullptr)
            p = *static_cast<const vector3*>(ps->value.p);
        const ATIParameter* ss = SlotOf(params, count, item->slots[ATIItem::ScaleSlot]);
        if (SlotIs(ss, ATIParameter::Scale) && ss->value.p != nullptr)
            s = *static_cast<const vector3*>(ss->value.p);
        matrix4 transform;
        if (!item->placement.getPlacement(&transform, camera, area, &p, &s, flags))
            continue;
        UIGraphic3D* graphic = item->graphic;
        const ATIParameter* gs = SlotOf(params, count, item->slots[ATIItem::GraphicSlot]);
        // As in 2D, the slot's graphic wins over the item's own, and a null one skips the item.
        if (SlotIs(gs, ATIParameter::Graphic3D))
            graphic = static_cast<UIGraphic3D*>(const_cast<void*>(gs->value.p));
        if (graphic == nullptr)
            continue;
        SetValueAndColour(*graphic, *item, params, count);
        // Reached only by an item that passed its placement and has a graphic, so a string slot on
        // a hidden item goes unnoticed. Returning also drops the items that follow in the list.
        if (item->slots[ATIItem::StringSlot] != -1) {
            // Texts are not drawn in 3D: the end of this draw.
            dbFatalfAux("No string parameters in 3D yet");
            return;
        }
        ATIRenderItem3D(*graphic, camera, transform, area, extra);
    }
}
