#include "Source/FileIO/CriticalSection.h"

#include <mutex>

namespace Plat {

struct CriticalSection::Lock {
    std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : m_lock(new Lock) {}

CriticalSection::~CriticalSection() { delete m_lock; }

void CriticalSection::Enter() { m_lock->mutex.lock(); }

void CriticalSection::Leave() { m_lock->mutex.unlock(); }

}  // namespace Plat
