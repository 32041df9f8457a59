/*
 * Wraps a Windows critical section, which one thread may enter repeatedly, leaving once for each
 * entry.
 */
#include "Source/FileIO/CriticalSection.h"

#include "VRK3/Public/Emu/Win/windows.h"

namespace Plat {

struct CriticalSection::Lock {
    CRITICAL_SECTION section;
};

CriticalSection::CriticalSection() : m_lock(new Lock) { InitializeCriticalSection(&m_lock->section); }

// No thread may still hold the lock here or wait for it.
CriticalSection::~CriticalSection()
{
    DeleteCriticalSection(&m_lock->section);
    delete m_lock;
}

void CriticalSection::Enter() { EnterCriticalSection(&m_lock->section); }

void CriticalSection::Leave() { LeaveCriticalSection(&m_lock->section); }

}  // namespace Plat
