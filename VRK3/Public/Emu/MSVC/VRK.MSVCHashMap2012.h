// The engine's hash map from a key to a mapped value, with the element order of the MSVC 2012
// run-time library's hash_map (see VRK.MSVCXhash2012.h for the table).
#pragma once

#include "VRK3/Public/Emu/MSVC/VRK.MSVCXhash2012.h"

namespace stdext::MSVC2012 {

// Binds key, mapped value, hash-compare, allocator and the equal-keys flag for the table.
template<class Kty, class Ty, class Tr, class Alloc, bool Mfl>
class _Hmap_traits {
public:
    static_assert(!Mfl, "the engine's hash maps keep unique keys");

    using key_type = Kty;
    using mapped_type = Ty;
    using value_type = std::pair<const Kty, Ty>;
    using key_compare = Tr;
    using allocator_type = Alloc;
    static constexpr bool _Multi = Mfl;

    static const Kty& _Kfn(const value_type& val) { return val.first; }
};

template<class Kty, class Ty, class Tr = hash_compare<Kty, std::less<Kty>>,
         class Alloc = std::allocator<std::pair<const Kty, Ty>>>
class hash_map : public std::MSVC2012::Detail::_Hash<_Hmap_traits<Kty, Ty, Tr, Alloc, false>> {
    using _Mybase = std::MSVC2012::Detail::_Hash<_Hmap_traits<Kty, Ty, Tr, Alloc, false>>;

public:
    using key_type = Kty;
    using mapped_type = Ty;
    using value_type = typename _Mybase::value_type;
    using key_compare = Tr;
    using allocator_type = Alloc;
    using iterator = typename _Mybase::iterator;
    using const_iterator = typename _Mybase::const_iterator;

    explicit hash_map(const key_compare& traits = key_compare(), const allocator_type& alloc = allocator_type())
        : _Mybase(traits, alloc)
    {
    }
    ~hash_map() = default;

    // The mapped value of key; a missing key is first inserted with a value-initialised mapped
    // value (zero, null, false, empty, or the class's default state).
    mapped_type& operator[](const key_type& key)
    {
        iterator where = this->lower_bound(key);
        if (where == this->end()) {
            std::pair<key_type, mapped_type> val(key, mapped_type());
            where = this->insert(std::move(val)).first;
        }
        return where->second;
    }
    mapped_type& operator[](key_type&& key)
    {
        iterator where = this->lower_bound(key);
        if (where == this->end()) {
            std::pair<key_type, mapped_type> val(std::move(key), mapped_type());
            where = this->insert(std::move(val)).first;
        }
        return where->second;
    }
};

}  // namespace stdext::MSVC2012
