// The loaded string tables behind Localizer, and the memory they live in.
//
// Every table answers one id range; LocalizerImp keeps them in load order and refuses a table
// whose name or range collides with a loaded one, so every id belongs to at most one table. All
// the tables' strings and arrays come from the memory pool "Localizer".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct _HMEMPOOL;

class LocalizerImp {
public:
    class Resource {
    public:
        virtual ~Resource() = default;
        // The path the resource was loaded from.
        virtual const char* GetName() const = 0;
        virtual int RangeMin() const = 0;
        virtual int RangeMax() const = 0;
        // True and the text (at most `size` characters, terminated) when the resource has `id`.
        virtual bool GetString(wchar_t* out, uint32_t size, int id) const = 0;
    };

    struct ResEntry {
        std::shared_ptr<Resource> resource;
    };

    static LocalizerImp* s_instance;
    static int s_instanceCount;

    // The pool of every table's memory, created on first use and released at process exit.
    static _HMEMPOOL* Allocator();

    // The first resource whose range holds `id` answers; none: traced, false.
    bool GetString(wchar_t* out, uint32_t size, int id) const;
    // Adds the resource `load` makes of `path`; false (traced) on a colliding name or range.
    bool InternalResLoad(const char* path, Resource* (*load)(const char*));
    bool ResUnload(const char* name);

private:
    std::vector<ResEntry> m_entries;
};

void* LocalizerPoolAlloc(size_t bytes);
void LocalizerPoolFree(void* block);

// A standard allocator on the localiser's pool.
template <class T>
struct LocalizerAllocator {
    using value_type = T;
    LocalizerAllocator() = default;
    template <class U>
    LocalizerAllocator(const LocalizerAllocator<U>&)  // NOLINT: converts like every allocator
    {
    }
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(LocalizerPoolAlloc(n * sizeof(T)));
    }
    void deallocate(T* block, size_t) { LocalizerPoolFree(block); }
    template <class U>
    bool operator==(const LocalizerAllocator<U>&) const
    {
        return true;
    }
};

using LocWString = std::basic_string<wchar_t, std::char_traits<wchar_t>, LocalizerAllocator<wchar_t>>;
using LocNString = std::basic_string<char, std::char_traits<char>, LocalizerAllocator<char>>;
template <class T>
using LocVector = std::vector<T, LocalizerAllocator<T>>;
