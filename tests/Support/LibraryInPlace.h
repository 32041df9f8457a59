// A test's script library under a name the program's libraries may already hold. The manager's
// list outlives every host, answers the first library of a name and takes out the first of a name,
// so a test library simply added behind one that an earlier host registered would never be asked,
// and taking it out again would take out the other and leave an entry pointing at the test's. While
// it lives this one is the only library of its name; the ones it put aside go back when it goes.
#pragma once

#include <vector>

#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace QvTest {

class LibraryInPlace : public LuaLibrary {
public:
    explicit LibraryInPlace(const char* name) : m_name(name)
    {
        while (LuaLibrary* other = LuaLibMan::GetLibrary(name)) {
            m_asides.push_back(other);
            LuaLibMan::RemLibrary(name, other);
        }
        LuaLibMan::AddLibrary(name, this);
    }
    ~LibraryInPlace() override
    {
        LuaLibMan::RemLibrary(m_name, this);
        for (LuaLibrary* other : m_asides)
            LuaLibMan::AddLibrary(m_name, other);
    }
    LibraryInPlace(const LibraryInPlace&) = delete;
    LibraryInPlace& operator=(const LibraryInPlace&) = delete;

protected:
    const char* m_name;

private:
    std::vector<LuaLibrary*> m_asides;
};

}  // namespace QvTest
