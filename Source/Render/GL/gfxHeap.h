// Handle heaps: the rendering core's resources are kept in slot tables and named by small handles
// that detect stale use.
//
// A handle is a slot index and a 16-bit serial drawn when the object went in. A slot emptied by
// Remove is reused by the next Add under a new serial, so a handle kept past its object's removal
// finds nothing (unless the new serial happens to be equal: 1 in 32768). A heap never owns its
// objects: whoever removes one deletes it. Objects of an identifier heap that carry an identifier
// are found by it as well; they are never removed one by one but live until the whole heap is
// emptied (at the workspace's shut-down), which empties the identifier map too.
//
// Game thread only; nothing here touches the device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct dynHandle {
    int32_t index = -1;
    int16_t serial = 0;
    // Carries nothing; kept zero so that handles compare and copy as 8 plain bytes.
    uint16_t spare = 0;

    bool isValid() const { return index >= 0; }
};
static_assert(sizeof(dynHandle) == 8);

inline bool operator==(const dynHandle& a, const dynHandle& b) { return a.index == b.index && a.serial == b.serial; }
inline bool operator!=(const dynHandle& a, const dynHandle& b) { return !(a == b); }

// The invalid handle {-1, 0}.
constexpr dynHandle kInvalidHandle{};

// The header every object kept in a heap begins with.
struct dynPayload {
    int32_t index = -1;
    int32_t serial = 0;
};

// The header of named objects (textures, surfaces, programs, manifest aliases).
struct identPayload : dynPayload {
    uint32_t identifier = 0;
    char name[128] = {};

    // Stores the name, cut to 127 characters (null: empty).
    void setName(const char* text);
};

class dynHeap {
public:
    // Puts the object into a free slot (the last one freed) or a new one and draws its serial.
    dynHandle Add(dynPayload* object);
    // The object the handle names, or null for an invalid, out-of-range, empty or stale handle.
    dynPayload* Get(dynHandle handle) const;
    // Takes the object out and frees its slot; null when the handle finds nothing. Either way
    // the handle becomes invalid.
    dynPayload* Remove(dynHandle& handle);
    // Forgets every slot; the objects are not touched.
    void Clear();

    // Visits every object in slot order.
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (dynPayload* object : m_slots)
            if (object != nullptr)
                visit(object);
    }
    size_t Count() const { return m_slots.size() - m_free.size(); }

private:
    std::vector<dynPayload*> m_slots;
    std::vector<int32_t> m_free;
};

class identHeap {
public:
    // Adds the object; one with a non-zero identifier becomes what Find answers for it (a later
    // one with the same identifier replaces the earlier in the map).
    dynHandle Add(identPayload* object);
    identPayload* Get(dynHandle handle) const;
    // As dynHeap::Remove; the identifier map is left as it is.
    identPayload* Remove(dynHandle& handle);
    identPayload* Find(uint32_t identifier) const;
    // Takes the object's identifier out of the map when the map names that object (for the few
    // named objects that do go one by one: the workspace's built-in textures, with their context).
    void Forget(const identPayload* object);
    // Forgets every slot and the identifier map; the objects are not touched.
    void Clear();

    template <typename Visit>
    void ForEach(Visit visit) const
    {
        m_heap.ForEach([&](dynPayload* object) { visit(static_cast<identPayload*>(object)); });
    }
    size_t Count() const { return m_heap.Count(); }

private:
    dynHeap m_heap;
    std::map<uint32_t, identPayload*> m_byIdentifier;
};
