// A handle that holds a lock for as long as its holder uses an object guarded by it: the session
// hands out its player links this way (Session::LockPlayerLink). An empty handle holds no lock.
// Movable, not copyable; the lock is left when the handle is released or destroyed.
#pragma once

#include "Source/FileIO/CriticalSection.h"

template <class T>
class MTAutoHandle {
public:
    MTAutoHandle() = default;
    // Adopts a lock the caller has entered (once) for this handle.
    MTAutoHandle(Plat::CriticalSection* enteredLock, T* object) : m_lock(enteredLock), m_object(object) {}
    MTAutoHandle(MTAutoHandle&& other) noexcept : m_lock(other.m_lock), m_object(other.m_object)
    {
        other.m_lock = nullptr;
        other.m_object = nullptr;
    }
    MTAutoHandle& operator=(MTAutoHandle&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_lock = other.m_lock;
            m_object = other.m_object;
            other.m_lock = nullptr;
            other.m_object = nullptr;
        }
        return *this;
    }
    MTAutoHandle(const MTAutoHandle&) = delete;
    MTAutoHandle& operator=(const MTAutoHandle&) = delete;
    ~MTAutoHandle() { Release(); }

    void Release()
    {
        if (m_lock != nullptr)
            m_lock->Leave();
        m_lock = nullptr;
        m_object = nullptr;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    Plat::CriticalSection* m_lock = nullptr;
    T* m_object = nullptr;
};

// Holds a critical section for the life of a scope.
class CSLock {
public:
    explicit CSLock(Plat::CriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~CSLock() { m_section.Leave(); }
    CSLock(const CSLock&) = delete;
    CSLock& operator=(const CSLock&) = delete;

private:
    Plat::CriticalSection& m_section;
};
