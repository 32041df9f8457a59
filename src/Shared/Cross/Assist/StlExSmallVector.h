// std::smallvector: a vector that keeps its first N elements inside the object and moves to the
// heap only when it outgrows them; std::vector_eraseback: constant-time removal from a standard
// vector by moving its last element into the gap.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace std {

// Holds key combinations, selections, archive handles and similar short lists. Growth on insertion
// goes to the next power of two; reserve, resize and assign allocate exactly what they are asked
// for. The storage never shrinks and never moves back inline.
template<class T, uint32_t N, class Alloc = std::allocator<T>>
class smallvector {
public:
    using value_type = T;
    using size_type = uint32_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;
    using allocator_type = Alloc;

    smallvector() noexcept : mData(InlineData()), mSize(0), mCapacity(N) {}
    smallvector(const smallvector& other) : smallvector()
    {
        if (this != &other)
            assign(other.begin(), other.end());
    }
    smallvector& operator=(const smallvector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    ~smallvector()
    {
        erase(begin(), end());
        Release();
    }

    iterator begin() { return mData; }
    const_iterator begin() const { return mData; }
    iterator end() { return mData + mSize; }
    const_iterator end() const { return mData + mSize; }
    T* data() { return mData; }
    const T* data() const { return mData; }
    size_type size() const { return mSize; }
    size_type capacity() const { return mCapacity; }
    bool empty() const { return mSize == 0; }
    T& operator[](size_type i) { return mData[i]; }
    const T& operator[](size_type i) const { return mData[i]; }
    T& front() { return mData[0]; }
    const T& front() const { return mData[0]; }
    T& back() { return mData[mSize - 1]; }
    const T& back() const { return mData[mSize - 1]; }
    // True while the elements live in the object itself.
    bool uses_inline_storage() const { return mData == InlineData(); }

    // Inserts a copy of x before pos and returns the inserted element.
    iterator insert(iterator pos, const T& x)
    {
        const size_type index = static_cast<size_type>(pos - mData);
        if (Holds(x)) {  // x would move or vanish under our feet
            const T copy(x);
            return insert(mData + index, copy);
        }
        if (mCapacity < mSize + 1) {
            size_type grown = 1;
            while (grown < mSize + 1)
                grown *= 2;
            reserve(grown);
        }
        if (index == mSize) {
            ::new (static_cast<void*>(mData + mSize)) T(x);
            ++mSize;
            return mData + index;
        }
        ::new (static_cast<void*>(mData + mSize)) T(mData[mSize - 1]);
        ++mSize;
        std::copy_backward(mData + index, mData + mSize - 2, mData + mSize - 1);
        mData[index] = x;
        return mData + index;
    }

    // Makes the capacity at least n; a new block holds exactly n elements.
    void reserve(size_type n)
    {
        if (mCapacity >= n)
            return;
        T* block = std::allocator_traits<Alloc>::allocate(mAlloc, n);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (mSize != 0)
                std::memcpy(static_cast<void*>(block), static_cast<const void*>(mData), mSize * sizeof(T));
        } else {
            try {
                std::uninitialized_copy(mData, mData + mSize, block);
            } catch (...) {
                std::allocator_traits<Alloc>::deallocate(mAlloc, block, n);
                throw;
            }
            std::destroy(mData, mData + mSize);
        }
        Release();
        mData = block;
        mCapacity = n;
    }

    // Grows with copies of fill (reserving exactly n) or shrinks; the capacity never shrinks.
    void resize(size_type n, const T& fill)
    {
        if (mSize < n) {
            if (Holds(fill)) {
                const T copy(fill);
                resize(n, copy);
                return;
            }
            reserve(n);
            for (; mSize < n; ++mSize)
                ::new (static_cast<void*>(mData + mSize)) T(fill);
        } else if (n < mSize) {
            erase(mData + n, mData + mSize);
        }
    }
    void resize(size_type n) { resize(n, T()); }

    // Replaces the contents with copies of [first, last).
    template<class FwdIt>
    void assign(FwdIt first, FwdIt last)
    {
        const size_type count = static_cast<size_type>(std::distance(first, last));
        if (mSize < count) {
            reserve(count);
            FwdIt mid = std::next(first, mSize);
            std::copy(first, mid, mData);
            std::uninitialized_copy(mid, last, mData + mSize);
            mSize = count;
        } else {
            erase(mData + count, mData + mSize);
            std::copy(first, last, mData);
        }
    }

    // Removes [first, last), keeping the order of the rest; returns first.
    iterator erase(iterator first, iterator last)
    {
        const size_type count = static_cast<size_type>(last - first);
        if (count == 0)
            return first;
        T* const newEnd = std::copy(last, end(), first);
        std::destroy(newEnd, end());
        mSize -= count;
        return first;
    }

private:
    T* InlineData() { return reinterpret_cast<T*>(inline_storage); }
    const T* InlineData() const { return reinterpret_cast<const T*>(inline_storage); }
    bool Holds(const T& x) const
    {
        return !std::less<const T*>()(&x, mData) && std::less<const T*>()(&x, mData + mSize);
    }
    void Release()
    {
        if (mData != InlineData())
            std::allocator_traits<Alloc>::deallocate(mAlloc, mData, mCapacity);
    }

    T* mData;
    size_type mSize;
    size_type mCapacity;
    alignas(T) unsigned char inline_storage[N * sizeof(T)];
    [[no_unique_address]] Alloc mAlloc;
};

// Removes the element at it by copying the last element over it; returns the position at which a
// caller walking the vector continues (without advancing), so the moved element is visited too.
// The order of the remaining elements changes.
template<class T, class A>
inline typename std::vector<T, A>::iterator vector_eraseback(std::vector<T, A>& v, typename std::vector<T, A>::iterator it)
{
    if (it + 1 == v.end()) {
        v.pop_back();
        return v.end();
    }
    *it = v.back();
    v.pop_back();
    return it;
}

}  // namespace std
