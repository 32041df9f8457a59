// The table behind the engine's hash map: the hashing, bucket layout, placement, growth and
// iteration of the MSVC 2012 run-time library's hash containers, step by step.
//
// Where engine code walks a map (groups written into a saved game, groups handed out in map order,
// objects torn down in map order), every machine must visit the elements in the same sequence.
// That sequence follows from the hash, the buckets, where a new element goes and when the table
// grows; all four are fixed here, so two programs that perform the same operations on maps of the
// same key type visit the elements in the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace stdext::MSVC2012 {

// 32-bit FNV-1a over every byte of the string, embedded zero bytes included.
template<class Traits, class Alloc>
inline uint32_t hash_value(const std::basic_string<char, Traits, Alloc>& key)
{
    uint32_t h = 0x811c9dc5u;
    for (const char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Integer keys: their 32 bits mixed with a constant.
inline uint32_t hash_value(unsigned int key) { return key ^ 0xdeadbeefu; }
inline uint32_t hash_value(int key) { return static_cast<uint32_t>(key) ^ 0xdeadbeefu; }
inline uint32_t hash_value(wchar_t key)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters are 32-bit on this platform");
    return static_cast<uint32_t>(key) ^ 0xdeadbeefu;
}

// One step of the Park-Miller minimal-standard generator by Schrage's method:
// (16807 * q) mod 0x7fffffff for q in 0 .. 0x7fffffff, in signed 32-bit arithmetic.
inline uint32_t _Scramble(uint32_t value)
{
    const int32_t q = static_cast<int32_t>(value & 0x7fffffffu);
    const int32_t quot = q / 127773;
    const int32_t rem = q % 127773;
    int32_t v = 16807 * rem - 2836 * quot;
    if (v < 0)
        v += 0x7fffffff;
    return static_cast<uint32_t>(v);
}

// The hash function and key order of one key type. Keys are narrow strings (bytewise unsigned
// order, the shorter first on a common prefix), unsigned int, int or wchar_t.
template<class Kty, class Pr = std::less<Kty>>
class hash_compare {
public:
    // A hash value in 0 .. 0x7ffffffe.
    uint32_t operator()(const Kty& key) const { return _Scramble(hash_value(key)); }
    // True when left is ordered before right.
    bool operator()(const Kty& left, const Kty& right) const { return Pr()(left, right); }
};

}  // namespace stdext::MSVC2012

namespace std::MSVC2012::Detail {

// The table: a list of all elements in iteration order, where the elements of one bucket stand
// together in ascending key order, and two list positions (first and last element) per bucket.
template<class Traits>
class _Hash {
public:
    using key_type = typename Traits::key_type;
    using value_type = typename Traits::value_type;
    using key_compare = typename Traits::key_compare;
    using allocator_type = typename Traits::allocator_type;
    using size_type = uint32_t;

protected:
    using _Mylist = std::list<value_type, typename std::allocator_traits<allocator_type>::template rebind_alloc<value_type>>;

public:
    using iterator = typename _Mylist::iterator;
    using const_iterator = typename _Mylist::const_iterator;
    using _Pairib = std::pair<iterator, bool>;

    explicit _Hash(const key_compare& traits = key_compare(), const allocator_type& alloc = allocator_type())
        : element_list(alloc), bucket_bounds(alloc), _Traitsobj(traits)
    {
        _Init(8);
    }
    // The bucket bounds point into this object's own list: a copy or a move would leave them
    // pointing elsewhere.
    _Hash(const _Hash&) = delete;
    _Hash& operator=(const _Hash&) = delete;

    iterator begin() { return element_list.begin(); }
    const_iterator begin() const { return element_list.begin(); }
    iterator end() { return element_list.end(); }
    const_iterator end() const { return element_list.end(); }
    size_type size() const { return static_cast<size_type>(element_list.size()); }
    bool empty() const { return element_list.empty(); }

    // The element with a key equal to key, or end.
    iterator lower_bound(const key_type& key)
    {
        const size_type bucket = _Hashval(key);
        for (iterator where = _Begin(bucket); where != _End(bucket); ++where) {
            if (!_Traitsobj(Traits::_Kfn(*where), key))
                return _Traitsobj(key, Traits::_Kfn(*where)) ? end() : where;
        }
        return end();
    }
    const_iterator lower_bound(const key_type& key) const
    {
        return const_cast<_Hash*>(this)->lower_bound(key);
    }

    // Moves the pair into a new node at the front of the list and places it; an equal key already
    // present wins and the new node is dropped.
    template<class Valty>
        requires std::is_constructible_v<value_type, Valty&&>
    _Pairib insert(Valty&& val)
    {
        element_list.emplace_front(std::forward<Valty>(val));
        const iterator node = element_list.begin();
        return _Insert(*node, node);
    }

    // Removes the element and returns the one that followed it in the list.
    iterator erase(const_iterator where)
    {
        const iterator plist = element_list.erase(where, where);  // the same position, mutable
        _Erase_bucket(plist, _Hashval(Traits::_Kfn(*plist)));
        return element_list.erase(plist);
    }

    // Destroys every element and returns to the 8 buckets of a new table.
    void clear()
    {
        element_list.clear();
        _Init(8);
    }

protected:
    size_type _Hashval(const key_type& key) const { return _Traitsobj(key) & bucket_mask; }

    iterator& _Vec_lo(size_type bucket) { return bucket_bounds[2 * static_cast<size_t>(bucket)]; }
    iterator& _Vec_hi(size_type bucket) { return bucket_bounds[2 * static_cast<size_t>(bucket) + 1]; }
    iterator _Begin(size_type bucket) { return _Vec_lo(bucket); }
    // One past the bucket's last element; the list's end for an empty bucket.
    iterator _End(size_type bucket)
    {
        if (_Vec_lo(bucket) == element_list.end())
            return element_list.end();
        return std::next(_Vec_hi(bucket));
    }

    void _Init(size_type buckets)
    {
        bucket_bounds.assign(2 * static_cast<size_t>(buckets), element_list.end());
        bucket_mask = buckets - 1;
        bucket_count = buckets;
    }

    // Places a node that already stands in the list, outside every bucket: into its bucket's run
    // at its place in key order, or at the end of the list when the bucket is empty.
    _Pairib _Insert(const value_type& val, iterator node)
    {
        const size_type bucket = _Hashval(Traits::_Kfn(val));
        iterator where = _End(bucket);
        while (where != _Begin(bucket)) {
            --where;
            if (_Traitsobj(Traits::_Kfn(val), Traits::_Kfn(*where))) {
                // still above the new key
            } else if (_Traitsobj(Traits::_Kfn(*where), Traits::_Kfn(val))) {
                ++where;
                break;
            } else {
                _Destroy_if_not_nil(node);
                return _Pairib(where, false);
            }
        }
        if (where != std::next(node))
            element_list.splice(where, element_list, node);
        _Insert_bucket(node, where, bucket);
        _Check_size();
        return _Pairib(node, true);
    }

    void _Insert_bucket(iterator plist, iterator where, size_type bucket)
    {
        if (_Vec_lo(bucket) == element_list.end()) {
            _Vec_lo(bucket) = plist;
            _Vec_hi(bucket) = plist;
        } else if (_Vec_lo(bucket) == where) {
            _Vec_lo(bucket) = plist;
        } else if (std::next(_Vec_hi(bucket)) == plist) {
            _Vec_hi(bucket) = plist;
        }
    }

    // Grows when the load (in single precision) exceeds the maximum: 8 times the buckets below
    // 512, else twice; then every element is placed again.
    void _Check_size()
    {
        const float load = static_cast<float>(size()) / static_cast<float>(bucket_count);
        if (max_load_factor < load) {
            const size_type grown = bucket_count < 512 ? bucket_count * 8 : bucket_count * 2;
            _Init(grown);
            _Reinsert();
        }
    }

    // Places every element once, in the list order before growth.
    void _Reinsert()
    {
        if (element_list.empty())
            return;
        const iterator last = std::prev(element_list.end());
        for (;;) {
            const iterator first = element_list.begin();
            const bool done = first == last;
            _Insert(*first, first);
            if (done)
                break;
        }
    }

    void _Destroy_if_not_nil(iterator node) { element_list.erase(node); }

    void _Erase_bucket(iterator plist, size_type bucket)
    {
        if (_Vec_hi(bucket) == plist) {
            if (_Vec_lo(bucket) == plist) {
                _Vec_lo(bucket) = element_list.end();
                _Vec_hi(bucket) = element_list.end();
            } else {
                _Vec_hi(bucket) = std::prev(plist);
            }
        } else if (_Vec_lo(bucket) == plist) {
            _Vec_lo(bucket) = std::next(plist);
        }
    }

    _Mylist element_list;
    std::vector<iterator, typename std::allocator_traits<allocator_type>::template rebind_alloc<iterator>> bucket_bounds;
    size_type bucket_mask = 7;
    size_type bucket_count = 8;
    float max_load_factor = 1.0f;
    [[no_unique_address]] key_compare _Traitsobj;
};

}  // namespace std::MSVC2012::Detail
