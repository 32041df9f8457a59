// A recursive lock: the owning thread may enter again and must leave as often.
#pragma once

namespace Plat {

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    struct Lock;  // the platform's critical section
    Lock* m_lock;
};

}  // namespace Plat
