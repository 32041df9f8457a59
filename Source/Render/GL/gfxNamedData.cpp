/*
 * Keeps sets of named shader values in step by walking two identifier-sorted lists side by side,
 * so one pass over both is enough. Apply pushes bytes from a source into a destination and draws a
 * new revision for what changed; query pulls bytes back and takes over the source's revision. The
 * global functions run the same merges on the workspace's set and move its overall revision, which
 * programs compare before they look at single values. Clone and free must agree on who owns the
 * bytes.
 */
#include "Source/Render/GL/gfxNamedData.h"

#include <algorithm>
#include <cstring>

#include "Source/Render/GL/gen3WS.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

bool BytesDiffer(const namedData* a, const void* bytes, size_t count)
{
    // With nothing to compare the answer is "equal", so without force an empty value keeps its
    // revision.
    return count > 0 && std::memcmp(a->data, bytes, count) != 0;
}

}  // namespace

void GFX_namedDataSetSort(std::vector<namedData*>* set)
{
    if (set == nullptr || set->empty())
        return;
    // The sort compares the pointed-to values but moves only pointers, so addresses held elsewhere
    // stay good.
    VRK::StdLib::Sort::sort(set->begin(), set->end(),
                            [](const namedData* a, const namedData* b) { return a->identifier < b->identifier; });
}

void GFX_namedDataSetClone(std::vector<namedData*>* destination, const std::vector<namedData*>* source, bool deep)
{
    if (destination == nullptr || source == nullptr || source->empty() || !destination->empty())
        return;
    for (const namedData* value : *source) {
        // The member-wise copy still points at the source's bytes; a deep clone replaces that
        // pointer below.
        auto* copy = new namedData(*value);
        // A deep copy owns every byte it points to: a value without bytes points to none.
        if (deep && value->size <= 0)
            copy->data = nullptr;
        if (deep && value->size > 0) {
            // Allocated as a char array because GFX_namedDataSetFree releases it as one.
            auto* bytes = new char[static_cast<size_t>(value->size)];
            if (value->data != nullptr)
                std::memcpy(bytes, value->data, static_cast<size_t>(value->size));
            else
                std::memset(bytes, 0, static_cast<size_t>(value->size));
            copy->data = bytes;
        }
        destination->push_back(copy);
    }
}

bool GFX_namedDataSetApply(std::vector<namedData*>* destination, const std::vector<namedData*>* source, bool force)
{
    if (destination == nullptr || source == nullptr || destination->empty() || source->empty())
        return false;
    // The destination cursor only moves forward. With destination 2, 5, 9 and source 5, 7, the 5
    // matches, the cursor steps to 9, and 7 finds no partner.
    size_t d = 0;
    for (const namedData* value : *source) {
        while (d < destination->size() && (*destination)[d]->identifier < value->identifier)
            ++d;
        if (d == destination->size())
            break;
        namedData* target = (*destination)[d];
        if (target->identifier != value->identifier)
            continue;
        if (target->type == value->type && target->data != nullptr && value->data != nullptr) {
            // A source of 16 bytes and a target of 12 copy 12; a negative size counts as 0.
            const size_t count = static_cast<size_t>(std::max(0, std::min(value->size, target->size)));
            if (force || BytesDiffer(target, value->data, count)) {
                if (count > 0)
                    std::memcpy(target->data, value->data, count);
                target->revision = HELP_BumpRevision(target->revision);
            }
        }
        // A matched target is used up, even when its type differs, so repeated identifiers pair
        // off one to one.
        ++d;
    }
    return true;
}

void GFX_namedDataSetQuery(const std::vector<namedData*>* source, std::vector<namedData*>* destination)
{
    if (destination == nullptr || source == nullptr)
        return;
    // Here a matched source value is not used up, so several destination values with one
    // identifier all read from the same source value.
    size_t s = 0;
    for (namedData* value : *destination) {
        while (s < source->size() && (*source)[s]->identifier < value->identifier)
            ++s;
        if (s == source->size())
            break;
        const namedData* from = (*source)[s];
        if (from->identifier != value->identifier || from->type != value->type || from->size != value->size)
            continue;
        if (value->size > 0 && value->data != nullptr && from->data != nullptr)
            std::memcpy(value->data, from->data, static_cast<size_t>(value->size));
        value->revision = from->revision;
    }
}

void GFX_namedDataSetDestroy(std::vector<namedData*>* set)
{
    if (set == nullptr)
        return;
    GFX_namedDataSetFree(set, true);
    delete set;
}

void GFX_namedDataSetFree(std::vector<namedData*>* set, bool ownsData)
{
    if (set == nullptr)
        return;
    for (namedData* value : *set) {
        // Pass false for a shallow clone, or the source's bytes would be freed twice.
        if (ownsData)
            delete[] static_cast<char*>(value->data);
        delete value;
    }
    set->clear();
}

bool GFX_globalSetData(const std::vector<namedData*>* set, bool force)
{
    // Apply succeeds whenever both sets have values, so the global revision moves even if no byte
    // changed; each value's own revision then keeps it from being uploaded again.
    if (!GFX_namedDataSetApply(&gG3WS.globals, set, force))
        return false;
    gG3WS.globalRevision = HELP_BumpRevision(gG3WS.globalRevision);
    return true;
}

void GFX_globalGetData(std::vector<namedData*>* set) { GFX_namedDataSetQuery(&gG3WS.globals, set); }

bool GFX_globalSetDataSingle(unsigned identifier, dataType type, const void* data, int bytes)
{
    for (namedData* value : gG3WS.globals) {
        if (value->identifier != identifier)
            continue;
        if (value->type != type || value->size != bytes)
            return false;
        if (bytes > 0 && std::memcmp(value->data, data, static_cast<size_t>(bytes)) == 0)
            return true;
        if (bytes > 0)
            std::memcpy(value->data, data, static_cast<size_t>(bytes));
        value->revision = HELP_BumpRevision(value->revision);
        gG3WS.globalRevision = HELP_BumpRevision(gG3WS.globalRevision);
        return true;
    }
    return false;
}
