// std::mapVector: a map kept as a vector of (key, value) pairs in ascending key order and searched
// by binary search; std::basicstring_less: its key order, comparing strings up to their
// terminating zero.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace std {

// a before b when strcmp of their character data is negative: characters compared as unsigned
// values up to the first zero of either string. Unlike the hash map's string order, whatever
// follows an embedded zero does not count.
template<class CharT>
struct basicstring_less {
    template<class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        return Compare(Chars(a), Chars(b)) < 0;
    }

private:
    template<class Traits, class Alloc>
    static const CharT* Chars(const std::basic_string<CharT, Traits, Alloc>& s) { return s.c_str(); }
    static const CharT* Chars(const CharT* s) { return s; }

    static int Compare(const CharT* a, const CharT* b)
    {
        using UChar = std::make_unsigned_t<CharT>;
        for (;; ++a, ++b) {
            const UChar ca = static_cast<UChar>(*a);
            const UChar cb = static_cast<UChar>(*b);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            if (ca == 0)
                return 0;
        }
    }
};

template<class Key, class Value, class Less = basicstring_less<char>, class Vector = std::vector<std::pair<Key, Value>>>
class mapVector {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = typename Vector::value_type;
    using iterator = typename Vector::iterator;
    using const_iterator = typename Vector::const_iterator;

    // Orders two pairs by their keys; the predicate of the sort.
    template<class K, class L>
    struct LessPred {
        template<class P>
        bool operator()(const P& a, const P& b) const { return L()(a.first, b.first); }
    };

    iterator begin() { return items.begin(); }
    const_iterator begin() const { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator end() const { return items.end(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

    // Brings the pairs into ascending key order, keeping of every run of equal keys the last one in
    // sorted order. Insertions keep the order, so this only works after the pairs were disturbed.
    void makesorted()
    {
        if (!dirty)
            return;
        dirty = false;
        VRK::StdLib::Sort::_Sort(items.begin(), items.end(), static_cast<int>(items.size()), LessPred<Key, Less>());
        iterator it = items.begin();
        for (;;) {
            it = FindAdjacentEqual(it);
            if (it == items.end())
                break;
            it = items.erase(it);
        }
    }

    // The pair whose key equals key, or end.
    template<class K>
    iterator find(const K& key)
    {
        makesorted();
        iterator first = items.begin();
        ptrdiff_t len = items.end() - first;
        while (0 < len) {
            const ptrdiff_t half = len / 2;
            const iterator mid = first + half;
            if (order(mid->first, key)) {
                first = mid + 1;
                len = len - half - 1;
            } else if (order(key, mid->first)) {
                len = half;
            } else {
                const iterator lower = LowerBound(first, mid, key);
                const iterator upper = UpperBound(mid + 1, first + len, key);
                return lower != upper ? lower : items.end();
            }
        }
        return items.end();
    }

    // Inserts the pair at its place in key order unless the key is present. Returns the pair with
    // the key and whether it was inserted.
    std::pair<iterator, bool> insert(value_type&& val)
    {
        makesorted();
        const iterator where = LowerBound(items.begin(), items.end(), val.first);
        if (where != items.end() && !order(val.first, where->first))
            return {where, false};
        return {items.insert(where, std::move(val)), true};
    }

    void clear()
    {
        items.clear();
        dirty = false;
    }

protected:
    iterator FindAdjacentEqual(iterator it)
    {
        if (it == items.end())
            return it;
        for (iterator next = it + 1; next != items.end(); it = next, ++next) {
            if (!order(it->first, next->first) && !order(next->first, it->first))
                return it;
        }
        return items.end();
    }
    template<class K>
    iterator LowerBound(iterator first, iterator last, const K& key)
    {
        for (ptrdiff_t len = last - first; 0 < len;) {
            const ptrdiff_t half = len / 2;
            const iterator mid = first + half;
            if (order(mid->first, key)) {
                first = mid + 1;
                len = len - half - 1;
            } else {
                len = half;
            }
        }
        return first;
    }
    template<class K>
    iterator UpperBound(iterator first, iterator last, const K& key)
    {
        for (ptrdiff_t len = last - first; 0 < len;) {
            const ptrdiff_t half = len / 2;
            const iterator mid = first + half;
            if (!order(key, mid->first)) {
                first = mid + 1;
                len = len - half - 1;
            } else {
                len = half;
            }
        }
        return first;
    }

    Vector items;
    [[no_unique_address]] Less order;
    bool dirty = false;
};

}  // namespace std
