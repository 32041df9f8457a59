// The base of the objects that are numbered in a save's id map, and their global list.
//
// Ownership: a SaveObject does not own its place in the global list; it enters the list when it
// is linked and leaves it when it is unlinked or destroyed. The list is process-wide and
// unguarded: objects link and unlink themselves on the game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "Source/Engine/Saveable.h"

class SaveObject : public Saveable {
public:
    // With `link` the object is saveable and enters the global list at once.
    explicit SaveObject(bool link);
    ~SaveObject() override;
    SaveObject(const SaveObject&) = delete;
    SaveObject& operator=(const SaveObject&) = delete;

    // Appends the object to the global list (without testing whether it is there already).
    void Link();
    // Takes the object out of the list when it is in it.
    void Unlink();

    bool isSaveable() const { return m_saveable; }
    void setSaveable(bool saveable)
    {
        if (m_linked && saveable != m_saveable) {
            if (saveable)
                --s_linkedUnsaveable;
            else
                ++s_linkedUnsaveable;
        }
        m_saveable = saveable;
    }
    bool isLinked() const { return m_linked; }
    // Asking ahead for what the object's save reads, for a save that walks the objects (hints,
    // which change nothing): the bytes from the object's start, its class's whole size where the
    // class says so, are asked for a few objects before its turn; the parts it reaches through
    // pointers a little later, once the object's own bytes are there to say where they lie.
    virtual uint32_t saveSpan() const { return kSaveSpanUnknown; }
    virtual void prefetchSaveParts() const {}
    // The bytes asked for of a class that does not say its size.
    static constexpr uint32_t kSaveSpanUnknown = 512;

    // Every linked object, in the order of linking.
    static std::list<SaveObject*> s_list;
    // The same objects in the same order in one array, with a null where one was unlinked: a walk
    // over all of them (a save numbers them all) reads this instead of the list's nodes, which lie
    // all over the heap. Skip the nulls.
    static const std::vector<SaveObject*>& linkedInOrder() { return s_order; }
    // Counts every link and unlink since the start: one that numbered the list knows by it whether
    // the list is still the one it numbered.
    static uint64_t listChanges() { return s_listChanges; }
    // How many linked objects are not saveable. While there are none, an object a save numbered
    // is saveable, and the save need not look at each object a pointer names to know.
    static uint64_t linkedUnsaveable() { return s_linkedUnsaveable; }
    // How many times an object already linked was linked again since the start. While none was,
    // each linked object stands once in linkedInOrder(), at its orderIndex().
    static uint64_t linkedAgain() { return s_linkedAgain; }
    // Where a linked object stands in linkedInOrder() (stale once it is unlinked).
    std::size_t orderIndex() const { return m_orderAt; }

private:
    // Squeezes the nulls out of s_order once they are as many as the objects.
    static void SqueezeOrder();

    static uint64_t s_listChanges;
    static uint64_t s_linkedUnsaveable;
    static uint64_t s_linkedAgain;
    static std::vector<SaveObject*> s_order;
    static std::size_t s_orderNulls;
    bool m_saveable;
    bool m_linked = false;
    std::list<SaveObject*>::iterator m_node;
    // Where the object's latest link stands in s_order.
    std::size_t m_orderAt = 0;
};
