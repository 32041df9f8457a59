// Row builders of the member tables, included by the save container's header once its class is
// complete (the container rows write through it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Source/Engine/SaveGameData.h"

// Row builders. Offsets come from QV_SAVE_OFFSET, which takes the offset of a member of a class
// with virtual functions (GCC lays such classes out predictably; the warning is silenced here).
#define QV_SAVE_OFFSET(Class, member)                                                  \
    ([]() constexpr {                                                                  \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") \
        return static_cast<uintptr_t>(offsetof(Class, member));                        \
        _Pragma("GCC diagnostic pop")                                                  \
    }())

namespace SaveRow {

namespace Detail {

// An embedded member's address is the object itself. The cast to T* comes first so that the
// conversion to Saveable* can shift the pointer when Saveable is not T's first base; casting the
// void* straight to Saveable* would miss that shift.
template <class T>
struct SaveableOps {
    static Saveable* Get(void* element) { return static_cast<T*>(element); }
    static constexpr SaveRowOps ops{&Get};
};

// Here the element is a T* slot inside the owner, not the object, so every access goes through one
// more indirection than in SaveableOps.
template <class T>
struct OwnedOps {
    static Saveable* Get(void* element) { return *static_cast<T**>(element); }
    // Fills the slot with a new object without looking at the pointer it held, so an earlier
    // object is not deleted here.
    static Saveable* Create(void* element)
    {
        T* made = new T;
        *static_cast<T**>(element) = made;
        return made;
    }
    static constexpr SaveRowOps ops{&Get, &Create};
};

template <class T>
struct PtrOps {
    static SaveObject* Get(const void* element) { return *static_cast<T* const*>(element); }
    // Null is a valid reference and is stored as such. An object of another class returns false
    // and leaves the slot as it was.
    static bool Set(void* element, SaveObject* object)
    {
        T* typed = object != nullptr ? dynamic_cast<T*>(object) : nullptr;
        // A null `typed` has two causes, a null object or a failed cast; only the second is an
        // error.
        if (object != nullptr && typed == nullptr)
            return false;
        *static_cast<T**>(element) = typed;
        return true;
    }
    static constexpr SaveRowOps ops{nullptr, nullptr, &Get, &Set};
};

template <class C>
struct ContainerOps {
    using T = std::remove_pointer_t<typename C::value_type>;
    static uint32_t Size(const void* c) { return static_cast<uint32_t>(static_cast<const C*>(c)->size()); }
    // Null elements are passed to `fn` as well, so the callback must accept them and sees exactly
    // Size() calls.
    static void ForEach(const void* c, void* context, void (*fn)(void*, SaveObject*))
    {
        for (T* element : *static_cast<const C*>(c))
            fn(context, element);
    }
    static void Clear(void* c) { static_cast<C*>(c)->clear(); }
    // A null is appended as a null element, which keeps the count and the later positions; an
    // object of the wrong class returns false with nothing appended.
    static bool Append(void* c, SaveObject* object)
    {
        T* typed = object != nullptr ? dynamic_cast<T*>(object) : nullptr;
        if (object != nullptr && typed == nullptr)
            return false;
        static_cast<C*>(c)->push_back(typed);
        return true;
    }
    // Writes the count first, then one id per element in container order, nulls included, so the
    // count always equals the number of ids that follow.
    static void WriteIds(const void* c, SaveGameData* data, const char* rowName)
    {
        const C& container = *static_cast<const C*>(c);
        data->getStream()->Write(static_cast<uint32_t>(container.size()));
        for (const T* element : container)
            data->writeContainerId(rowName, element);
    }
    static void WriteSelection(const void* c, SaveGameData* data, const char* rowName)
    {
        data->writeSelectionIds(rowName, *static_cast<const C*>(c));
    }
    static constexpr SaveRowOps ops = [] {
        // The eight positional values end at `append`. The word-block members that follow keep
        // their defaults, and the two writers after them are set by name.
        SaveRowOps made{nullptr, nullptr, nullptr, nullptr, &Size, &ForEach, &Clear, &Append};
        made.writeIds = &WriteIds;
        made.writeSelection = &WriteSelection;
        return made;
    }();
};

}  // namespace Detail

// Takes size before count, while Kind takes count before size; both are uint32_t, so the compiler
// accepts them swapped. Three 4-byte values are Plain(name, offset, 4, 3, flags).
constexpr SaveData Plain(const char* name, uintptr_t offset, uint32_t size, uint32_t count, uint32_t flags)
{
    return {name, count, size, offset, SDT_Plain, flags, nullptr, nullptr, nullptr};
}
constexpr SaveData Kind(const char* name, uintptr_t offset, uint32_t type, uint32_t count, uint32_t size, uint32_t flags)
{
    return {name, count, size, offset, type, flags, nullptr, nullptr, nullptr};
}
// The size is also the step between array elements: with a 48-byte T, element 2 lies at offset +
// 96.
template <class T>
constexpr SaveData Embedded(const char* name, uintptr_t offset, uint32_t count, uint32_t flags, bool laterPostRestore = false)
{
    return {name, count, static_cast<uint32_t>(sizeof(T)), offset,
            laterPostRestore ? SDT_SaveableLater : SDT_Saveable, flags, nullptr, nullptr, &Detail::SaveableOps<T>::ops};
}
// The step is the size of a pointer, since the row covers an array of T* slots and not the objects
// they point to.
template <class T>
constexpr SaveData Owned(const char* name, uintptr_t offset, uint32_t count, uint32_t flags)
{
    return {name, count, static_cast<uint32_t>(sizeof(T*)), offset, SDT_SelectionPtr, flags, nullptr, nullptr,
            &Detail::OwnedOps<T>::ops};
}
template <class T>
constexpr SaveData Pointer(const char* name, uintptr_t offset, uint32_t count, uint32_t flags)
{
    return {name, count, static_cast<uint32_t>(sizeof(T*)), offset, SDT_ObjPtr, flags, nullptr, nullptr,
            &Detail::PtrOps<T>::ops};
}
// C is std::vector, std::list or std::deque of pointers to a SaveObject class.
template <class C>
constexpr SaveData Pointers(const char* name, uintptr_t offset, uint32_t type, uint32_t flags)
{
    // The count is 1 because the row is one container, however many pointers it holds. The
    // caller's `type` must suit C, as saving and loading choose their path by it.
    return {name, 1, static_cast<uint32_t>(sizeof(C)), offset, type, flags, nullptr, nullptr,
            &Detail::ContainerOps<C>::ops};
}
// The size is 0 because only the two functions know the member's layout; they receive its address
// and do all the work.
constexpr SaveData Custom(const char* name, uintptr_t offset, SaveFunction save, LoadFunction load, uint32_t flags)
{
    return {name, 1, 0, offset, SDT_Custom, flags, save, load, nullptr};
}
// The row carries SDF_Determ because SaveTable's MakePlan drops non-deterministic rows before it
// tests for the end; without the flag, a deterministic plan would run on into the rows after it.
constexpr SaveData End() { return {"Nothing", 0, 0, 0, SDT_End, SDF_Determ, nullptr, nullptr, nullptr}; }

}  // namespace SaveRow
