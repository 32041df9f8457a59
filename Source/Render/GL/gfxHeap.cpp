/*
 * Keeps objects in a slot vector and hands out handles of index and serial, which are checked
 * again on each look-up. Add writes the same pair into the object's header, and Get compares that
 * header with the handle, so the two must not be changed from outside while the object is in the
 * heap. Emptied slots go on a free list and are taken from its end. The identifier heap wraps such
 * a heap and adds a map from identifier to object.
 */
#include "Source/Render/GL/gfxHeap.h"

#include <cstring>

#include "VRK3/Private/Emu/MSVC/VRK.MSVCRand.h"

void identPayload::setName(const char* text)
{
    std::memset(name, 0, sizeof(name));
    // Copies at most 127 characters; strncpy adds no terminator to a longer name, so the zero left
    // by memset in the last byte ends it.
    if (text != nullptr)
        std::strncpy(name, text, sizeof(name) - 1);
}

dynHandle dynHeap::Add(dynPayload* object)
{
    if (object == nullptr)
        return kInvalidHandle;
    int32_t index;
    if (!m_free.empty()) {
        // With three slots and slot 1 freed, the next Add takes index 1 again and the vector stays
        // at three.
        index = m_free.back();
        m_free.pop_back();
        m_slots[static_cast<size_t>(index)] = object;
    } else {
        index = static_cast<int32_t>(m_slots.size());
        m_slots.push_back(object);
    }
    // The serial only tells old handles from new ones: the drawing generator serves (visual use).
    const int16_t serial = static_cast<int16_t>(rand_wincompatible());
    object->index = index;
    object->serial = serial;
    dynHandle handle;
    handle.index = index;
    handle.serial = serial;
    return handle;
}

dynPayload* dynHeap::Get(dynHandle handle) const
{
    if (handle.index < 0 || handle.index >= static_cast<int32_t>(m_slots.size()))
        return nullptr;
    dynPayload* object = m_slots[static_cast<size_t>(handle.index)];
    if (object == nullptr || static_cast<int16_t>(object->serial) != handle.serial)
        return nullptr;
    return object;
}

dynPayload* dynHeap::Remove(dynHandle& handle)
{
    dynPayload* object = Get(handle);
    // Cleared only after Get has used it; from here on the object's own index names the slot.
    handle = kInvalidHandle;
    if (object == nullptr)
        return nullptr;
    m_slots[static_cast<size_t>(object->index)] = nullptr;
    m_free.push_back(object->index);
    return object;
}

void dynHeap::Clear()
{
    m_slots.clear();
    m_free.clear();
}

dynHandle identHeap::Add(identPayload* object)
{
    if (object != nullptr && object->identifier != 0)
        m_byIdentifier[object->identifier] = object;
    return m_heap.Add(object);
}

identPayload* identHeap::Get(dynHandle handle) const { return static_cast<identPayload*>(m_heap.Get(handle)); }

identPayload* identHeap::Remove(dynHandle& handle) { return static_cast<identPayload*>(m_heap.Remove(handle)); }

identPayload* identHeap::Find(uint32_t identifier) const
{
    const auto it = m_byIdentifier.find(identifier);
    return it != m_byIdentifier.end() ? it->second : nullptr;
}

void identHeap::Forget(const identPayload* object)
{
    if (object == nullptr)
        return;
    const auto it = m_byIdentifier.find(object->identifier);
    // Compares the object too, so forgetting an older one does not drop a later one that took over
    // its identifier.
    if (it != m_byIdentifier.end() && it->second == object)
        m_byIdentifier.erase(it);
}

void identHeap::Clear()
{
    m_heap.Clear();
    m_byIdentifier.clear();
}
