// The legacy built-in library table: which name loads which row, what freeing does, the "GL" row's
// registration by the renderer, and the set-up of a library's function table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/SharedLibraryGL.h"

namespace {

// Tests the built-in library table with a fake GL library in its first row. The fixture registers
// FakeGetProcAddress and two counting callbacks, then starts SharedLibraryImpl; each test calls
// that object and reads the counters to see whether the row was really loaded or freed. The values
// the fakes answer with are shared statics that a test changes before a call, and SetUp resets
// them all.
int sLoads = 0;
int sFrees = 0;
uint32_t sIdentifier = 0;
bool sSetupResult = true;
void* sTableSeen = nullptr;

uint32_t FakeLibraryId() { return sIdentifier; }
// Stores the table pointer before answering, so a test can check that the caller's own table
// arrived.
bool FakeSetup(void* table)
{
    sTableSeen = table;
    return sSetupResult;
}

// Stands in for the library's symbol look-up: the set-up finds the identifier and table functions
// by these two names, and another name gives null.
void* FakeGetProcAddress(const char* name)
{
    if (std::strcmp(name, "getLibraryID") == 0)
        return reinterpret_cast<void*>(&FakeLibraryId);
    if (std::strcmp(name, "setupFunctionTable") == 0)
        return reinterpret_cast<void*>(&FakeSetup);
    return nullptr;
}

// The GL functions are registered before startup and cleared after shutdown, so no test inherits
// another's registration. The lambdas capture nothing and touch only file-level counters.
class LegacySharedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sLoads = sFrees = 0;
        sIdentifier = 0;
        sSetupResult = true;
        sTableSeen = nullptr;
        SharedLibraryGLFunctions gl;
        gl.getProcAddress = FakeGetProcAddress;
        gl.load = [] { ++sLoads; };
        gl.free = [] { ++sFrees; };
        SharedLibraryRegisterGL(gl);
        SharedLibraryImpl::startup();
    }
    void TearDown() override
    {
        SharedLibraryImpl::shutdown();
        SharedLibraryRegisterGL({});
    }
    // Turns the returned pointer into a number, because a handle here is the row's position
    // counted from 1, with 0 for no match.
    static uintptr_t Handle(const char* name)
    {
        return reinterpret_cast<uintptr_t>(SharedLibraryImpl::i()->loadSharedLibrary(name));
    }
};

TEST_F(LegacySharedLibraryTest, NamesLoadTheFirstRowTheyContain)
{
    // A row matches when its name occurs anywhere in the given name, whatever the case:
    // "opengl32.dll" contains "gl" and gives 1. Table order decides between two matches, not
    // position in the text, so "dcdefaultGL" gives 1 too. "DCDefaul" is one letter short and gives
    // 0.
    const struct {
        const char* name;
        uintptr_t handle;
    } cases[] = {
        {"GL", 1},
        {"opengl32.dll", 1},
        {"rGLDrv", 1},
        {"OpenGL_DCDefault", 1},  // both names: "GL" is the first row
        {"dcdefaultGL", 1},
        {"DCDefault", 2},
        {"libdcdefault.so", 2},
        {"DCDefaul", 0},
        {"sound", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Handle(c.name), c.handle);
        EXPECT_EQ(SharedLibraryImpl::i()->findSharedLibrary(c.name), c.handle != 0);
    }
    EXPECT_EQ(SharedLibraryImpl::i()->loadSharedLibrary(nullptr), nullptr);
}

TEST_F(LegacySharedLibraryTest, FreeingCallsTheRowOnly)
{
    ASSERT_EQ(Handle("GL"), 1u);
    EXPECT_EQ(sLoads, 1);
    EXPECT_FALSE(SharedLibraryImpl::i()->freeSharedLibrary(nullptr));
    // Handle 7 belongs to no row: freeing it still answers true, but no callback runs. Only null
    // is answered with false.
    EXPECT_TRUE(SharedLibraryImpl::i()->freeSharedLibrary(reinterpret_cast<void*>(7)));
    EXPECT_EQ(sFrees, 0);
    EXPECT_TRUE(SharedLibraryImpl::i()->freeSharedLibrary(reinterpret_cast<void*>(1)));
    EXPECT_EQ(sFrees, 1);
    EXPECT_EQ(SharedLibraryImpl::i()->getSharedLibraryFunctionAddress(reinterpret_cast<void*>(7), "getLibraryID", false),
              nullptr);
}

TEST_F(LegacySharedLibraryTest, GLRowBeforeTheRendererRegistersLoadsNothing)
{
    // Undoes the registration made in SetUp. The row still matches and gives handle 1, but there
    // is no load callback to run and no function address to find.
    SharedLibraryRegisterGL({});
    EXPECT_EQ(Handle("GL"), 1u);
    EXPECT_EQ(sLoads, 0);
    EXPECT_EQ(SharedLibraryImpl::i()->getSharedLibraryFunctionAddress(reinterpret_cast<void*>(1), "glClear", false),
              nullptr);
    EXPECT_TRUE(SharedLibraryImpl::i()->freeSharedLibrary(reinterpret_cast<void*>(1)));
}

TEST_F(LegacySharedLibraryTest, SetupChecksIdentifierAndTable)
{
    int table = 0;
    sIdentifier = 42;
    EXPECT_EQ(SharedLibraryImpl::i()->loadAndSetupSharedLibrary("GL", &table, 42), reinterpret_cast<void*>(1));
    EXPECT_EQ(sTableSeen, &table);
    EXPECT_EQ(sFrees, 0);

    // The library reports 42 and the caller wants 43, so the set-up fails and frees the row it had
    // loaded, which raises sFrees to 1. The successful call before it left the library loaded.
    EXPECT_EQ(SharedLibraryImpl::i()->loadAndSetupSharedLibrary("GL", &table, 43), nullptr);  // wrong identifier
    EXPECT_EQ(sFrees, 1);
    sSetupResult = false;
    EXPECT_EQ(SharedLibraryImpl::i()->loadAndSetupSharedLibrary("GL", &table, 0), nullptr);  // table refused
    EXPECT_EQ(sFrees, 2);
    // No row matches "none", so the set-up ends with null at the load.
    EXPECT_EQ(SharedLibraryImpl::i()->loadAndSetupSharedLibrary("none", &table, 0), nullptr);
}

}  // namespace
