// The legacy overlay templates' flat items: read from the template's table, drawn through the
// renderer's table as filled rectangles (2D) and rings (3D).
#include "Source/Engine/ATITemplate.h"

#include <cmath>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Mesh.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The list is built on the first call, so a table can be registered while other files' statics are
// still being set up. It holds bare pointers: a table must outlive its registration.
std::vector<ATIPossibleVisFlag*>& VisFlagTables()
{
    static std::vector<ATIPossibleVisFlag*> tables;
    return tables;
}

// A flag's bits by name over the registered tables; 0 (reported) for an unknown name.
uint32_t VisFlagBits(const std::string& name)
{
    // Tables are searched in registration order and the first match wins. An entry with a null
    // name ends each table; without it the inner loop would run past the end.
    for (ATIPossibleVisFlag* table : VisFlagTables())
        for (ATIPossibleVisFlag* flag = table; flag->name != nullptr; ++flag)
            if (name == flag->name)
                return flag->bits;
    dbWarningfAux(0, "overlay template: unknown visibility flag '%s' is ignored", name.c_str());
    return 0;
}

// A mask: a number, or a list of flag names.
void ReadMask(LuaConfig& config, const char* key, uint32_t& out)
{
    const int type = config.GetType(key);
    if (type == LuaConfig::LT_Number) {
        int bits = 0;
        config.GetInt(key, bits);
        // The cast keeps the bit pattern, so -1 in the file sets all 32 bits.
        out = static_cast<uint32_t>(bits);
        return;
    }
    // Any other type, an absent key included, leaves the caller's default mask as it was.
    if (type != LuaConfig::LT_Table)
        return;
    // A list replaces the default instead of adding to it: names worth 1 and 4 give 5, and an
    // empty list gives 0.
    out = 0;
    config.PushTable(key);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        std::string name;
        if (it.type == LuaConfig::LT_String && config.GetString(it.name.c_str(), name))
            out |= VisFlagBits(name);
    }
    config.PopTable();
}

void SetVertex(FatVertex& v, float x, float y, float z, const vector4& colour)
{
    // Only position and colour are written below, so the rest of the vertex is zeroed rather than
    // left as stack contents.
    std::memset(&v, 0, sizeof v);
    v.values[kFatPosition + 0] = x;
    v.values[kFatPosition + 1] = y;
    v.values[kFatPosition + 2] = z;
    v.values[kFatPosition + 3] = 1.0f;
    v.values[kFatColour + 0] = colour.x;
    v.values[kFatColour + 1] = colour.y;
    v.values[kFatColour + 2] = colour.z;
    v.values[kFatColour + 3] = colour.w;
}

// The result refers either to the caller's parameter or to the item, so it lasts only as long as
// they do. Null params need a count of 0, which puts every slot out of range before params is
// read.
const vector4& ItemColour(const ATITemplate::Item& item, const ATIParameter* params, int count)
{
    if (item.colourSlot >= 0 && item.colourSlot < count && params[item.colourSlot].kind == ATIParameter::Colour &&
        params[item.colourSlot].value.p != nullptr)
        return *static_cast<const vector4*>(params[item.colourSlot].value.p);
    return item.colour;
}

constexpr int kRingSegments = 32;

// Keeps a copy of one display call's arguments while a recorder is set, and does nothing
// otherwise.
void Record(const ATITemplate* look, bool is3D, const PrimRectangle* rect, const vector3* position, const vector3* scale,
            float area, const ATIParameter* params, int count, unsigned flags)
{
    std::vector<ATIDrawRecord>* recorder = ATITemplate::s_recorder;
    if (recorder == nullptr)
        return;
    ATIDrawRecord r;
    r.look = look;
    r.is3D = is3D;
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
        // The kind decides which member of the value is read: the number for Float, the pointer
        // for every other kind.
        if (slot.kind == ATIParameter::Float)
            slot.f = params[k].value.f;
        else
            slot.pointer = params[k].value.p;
        // The colour is kept by value beside its pointer, so the record still holds the colour as
        // drawn if the caller's vector later changes or goes away.
        if (slot.kind == ATIParameter::Colour && slot.pointer != nullptr)
            slot.colour = *static_cast<const vector4*>(slot.pointer);
        if (slot.kind == ATIParameter::Text && slot.pointer != nullptr)
            slot.text = static_cast<const wchar_t*>(slot.pointer);
        r.slots.push_back(slot);
    }
    recorder->push_back(r);
}

}  // namespace

// Null turns recording off. The vector belongs to whoever sets the pointer.
std::vector<ATIDrawRecord>* ATITemplate::s_recorder = nullptr;

// Duplicates are not filtered, so a table added twice needs removing twice. The table must not be
// null, as the name search reads its first entry.
void ATIPossibleVisFlagsAdd(ATIPossibleVisFlag* table) { VisFlagTables().push_back(table); }

void ATIPossibleVisFlagsRemove(ATIPossibleVisFlag* table)
{
    auto& tables = VisFlagTables();
    for (auto it = tables.begin(); it != tables.end(); ++it)
        if (*it == table) {
            // Erasing invalidates the iterator, so the search ends here. A table that was never
            // added falls through with no effect.
            tables.erase(it);
            return;
        }
}

// Walks the entries of the template's own table and turns each sub-table that has a placement into
// an item. Every table pushed is popped again, so a derived constructor can open the same name
// afterwards.
ATITemplate::ATITemplate(LuaConfig& config, const char* name)
{
    if (name == nullptr || config.GetType(name) != LuaConfig::LT_Table)
        return;
    config.PushTable(name);
    LuaConfig::Iterator it;
    while (config.NextEntry(it)) {
        if (it.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(it.name.c_str());
        const bool flat = config.GetType("placement2D") == LuaConfig::LT_Table;
        const bool world = config.GetType("placement3D") == LuaConfig::LT_Table;
        // Sub-tables without a placement are not items; a template's colour lists, which are
        // tables too, drop out here.
        if (flat || world) {
            Item item;
            item.name = it.name;
            // With both placements present the 2D one wins, and only that one is read.
            item.world = !flat;
            config.GetInt("colourParam", item.colourSlot);
            float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            // All four numbers or none: a list of three leaves the item's default colour.
            if (config.GetFloatArray("colour", rgba, 4) == 4)
                item.colour = vector4(rgba[0], rgba[1], rgba[2], rgba[3]);
            config.PushTable(flat ? "placement2D" : "placement3D");
            // Both masks are looked up inside the placement table, not beside the item's colour.
            ReadMask(config, "visibility", item.required);
            ReadMask(config, "invisibility", item.excluded);
            if (flat) {
                config.GetFloat("factorX", item.factorX);
                config.GetFloat("factorY", item.factorY);
                config.GetFloat("plusX", item.plusX);
                config.GetFloat("plusY", item.plusY);
                config.GetFloat("factorWidth", item.factorWidth);
                config.GetFloat("factorHeight", item.factorHeight);
                config.GetFloat("plusWidth", item.plusWidth);
                config.GetFloat("plusHeight", item.plusHeight);
            } else {
                float scale[3] = {1.0f, 1.0f, 1.0f};
                if (config.GetFloatArray("scale", scale, 3) == 3)
                    item.scale = vector3(scale[0], scale[1], scale[2]);
            }
            config.PopTable();
            items.push_back(item);
        }
        config.PopTable();
    }
    config.PopTable();
}

void ATITemplate::display2D(const PrimRectangle* reference, ATIParameter* params, int count, unsigned flags, float)
{
    // Recorded ahead of the early return, so a call is captured even with no renderer or no
    // rectangle.
    Record(this, false, reference, nullptr, nullptr, 0.0f, params, count, flags);
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || reference == nullptr)
        return;
    // The matrices are touched only once an item passes its flags; this also tells the end of the
    // call whether there is anything to pop.
    bool begun = false;
    for (const Item& item : items) {
        if (item.world || !item.passes(flags))
            continue;
        if (!begun) {
            // Screen units: 0 to 1 from the bottom left.
            gl->setMatrixMode(projectionMatrix);
            gl->pushMatrix();
            gl->setIdentity();
            gl->multOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
            gl->setMatrixMode(modelviewMatrix);
            gl->pushMatrix();
            gl->setIdentity();
            begun = true;
        }
        // Factors scale with the reference, plus terms are fixed screen fractions. Reference x 0.4
        // and width 0.2 with factorX 0.5 and plusX 0.01 give 0.4 + 0.1 + 0.01 = 0.51. This is the
        // quad's left edge, not its centre.
        const float x = reference->x + reference->width * item.factorX + item.plusX;
        const float y = reference->y + reference->height * item.factorY + item.plusY;
        const float w = reference->width * item.factorWidth + item.plusWidth;
        const float h = reference->height * item.factorHeight + item.plusHeight;
        const vector4& colour = ItemColour(item, params, count);
        FatVertex quad[4];
        SetVertex(quad[0], x, y, 0.0f, colour);
        SetVertex(quad[1], x + w, y, 0.0f, colour);
        SetVertex(quad[2], x + w, y + h, 0.0f, colour);
        SetVertex(quad[3], x, y + h, 0.0f, colour);
        gl->renderPrimitive(quadPrim, 4, quad, kVertexPosition | kVertexColour);
    }
    if (begun) {
        // Each pop needs the mode its push was made in. The call ends in model-view mode, whatever
        // mode it began in.
        gl->setMatrixMode(projectionMatrix);
        gl->popMatrix();
        gl->setMatrixMode(modelviewMatrix);
        gl->popMatrix();
    }
}

void ATITemplate::display3D(const Camera* camera, const vector3* position, const vector3* scale, float area,
                            ATIParameter* params, int count, unsigned flags, float)
{
    Record(this, true, nullptr, position, scale, area, params, count, flags);
    rndTable* gl = Core::m_gl;
    if (gl == nullptr || camera == nullptr || position == nullptr)
        return;
    bool begun = false;
    for (const Item& item : items) {
        if (!item.world || !item.passes(flags))
            continue;
        if (!begun) {
            gl->setMatrixMode(projectionMatrix);
            gl->pushMatrix();
            gl->setMatrix(camera->getProjectionMatrix());
            gl->setMatrixMode(modelviewMatrix);
            gl->pushMatrix();
            // The view matrix alone goes on the model-view stack, because the ring's vertices are
            // already in world coordinates.
            gl->setMatrix(camera->getViewMatrix());
            begun = true;
        }
        // Only the x of either scale counts: an item scale of 2 with a passed scale of 150 gives a
        // radius of 300. A null scale counts as 1.
        const float radius = item.scale.x * (scale != nullptr ? scale->x : 1.0f);
        const vector4& colour = ItemColour(item, params, count);
        // A ring flat on the ping's plane through its position.
        FatVertex ring[kRingSegments];
        for (int k = 0; k < kRingSegments; ++k) {
            // Steps of 11.25 degrees, with k = 8 a quarter turn, at +z. The last vertex is at
            // 348.75 degrees and the line loop closes the gap, so the first is not repeated.
            const float a = 6.2831853f * float(k) / float(kRingSegments);
            SetVertex(ring[k], position->x + radius * std::cos(a), position->y, position->z + radius * std::sin(a), colour);
        }
        gl->renderPrimitive(lineLoopPrim, kRingSegments, ring, kVertexPosition | kVertexColour);
    }
    if (begun) {
        gl->setMatrixMode(projectionMatrix);
        gl->popMatrix();
        gl->setMatrixMode(modelviewMatrix);
        gl->popMatrix();
    }
}
