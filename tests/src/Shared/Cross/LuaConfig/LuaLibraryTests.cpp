/*
 * Tests how Lua libraries are registered with a state, how typed values are read out of one, and
 * how the hooks that supply Lua's memory behave. The library tests use CountingLibrary, which
 * lists itself with LuaLibMan when built and unlists itself when destroyed, so it must exist
 * before a state asks for it by name. Registrations are followed both through the library's own
 * counters and through a Lua global, _LIBReg_ plus the name, that holds the count for one state.
 * The reader tests gather messages in a Sink and compare the list in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "src/Foreign/Lua/lhooks.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"
#include "src/Shared/Cross/LuaConfig/LuaUtils.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"
#include "tests/src/Shared/Cross/LuaConfig/LuaConfigTestSupport.h"

// The reader of a vector that a user of the templated readers supplies.
bool __LCGetVal(LuaConfig& config, const char* name, vector3& out)
{
    std::vector<float> values;
    // The length must be exactly three: a table of two or four numbers is refused. Each check
    // comes before the write to out, so a failed read leaves the caller's value as it was.
    if (config.GetType(name) != LuaConfig::LT_Table || !config.GetFloatArray(name, values) || values.size() != 3)
        return false;
    out = vector3(values[0], values[1], values[2]);
    return true;
}

namespace {

int Twice(int x) { return 2 * x; }
const char* Greeting() { return "hello"; }

// A library of two functions that counts its registrations.
class CountingLibrary : public LuaLibrary {
public:
    explicit CountingLibrary(const char* name, bool fails = false) : m_name(name), m_fails(fails)
    {
        LuaLibMan::AddLibrary(name, this);
    }
    // Passes the same name that was added, along with this, so the manager holds no pointer to a
    // destroyed library.
    ~CountingLibrary() override { LuaLibMan::RemLibrary(m_name, this); }

    bool Register(LuaConfig& state) override
    {
        // Counted before the failure check, so a refused attempt shows up as 1 too.
        ++registered;
        // Fails before anything is bound, so there is nothing to undo.
        if (m_fails)
            return false;
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "twice", "", Twice));
        StoreLuaBindingObj(state, LuaBinding::Bind(&state, "greeting", "", Greeting));
        return true;
    }
    void DeRegister(LuaConfig& state) override
    {
        ++deregistered;
        // Drops the bindings stored for this state alone; another state that registered the
        // library keeps its own.
        ClearLuaBindingObj(state);
    }

    // Both counters run over all states together, while the _LIBReg_ global counts within one
    // state.
    int registered = 0;
    int deregistered = 0;

private:
    // Only the pointer is kept, so the name must outlive the library; the tests pass string
    // literals.
    const char* m_name;
    bool m_fails;
};

class LuaLibraryTest : public LuaConfigTest::Fixture {
protected:
    // Gives a global as text, with "<nil>" for an absent one and "<function>" for a bound
    // function.
    static std::string Global(LuaConfig& config, const char* name) { return LuaConfigTest::GlobalText(config, name); }
};

TEST_F(LuaLibraryTest, RegisteredOncePerStateAndCounted)
{
    CountingLibrary library("luauserinterface");
    LuaConfig config("Lib");
    EXPECT_EQ(LuaLibMan::GetLibrary("LUAUSERINTERFACE"), &library) << "names compare without regard to case";
    // The start of a listed name is not a match.
    EXPECT_EQ(LuaLibMan::GetLibrary("luauser"), nullptr);

    EXPECT_TRUE(config.RegisterLibrary("LuaUserInterface"));
    EXPECT_TRUE(config.RegisterLibrary("luauserinterface"));
    EXPECT_EQ(library.registered, 1);
    // Both spellings reach the same counter: the second call raises it from 1 to 2 without calling
    // Register again.
    EXPECT_EQ(Global(config, "_LIBReg_luauserinterface"), "2");
    EXPECT_TRUE(config.RunString("r = twice(21) .. greeting()", false));
    EXPECT_EQ(Global(config, "r"), "42hello");

    // The counter steps from 2 to 1 and the library is not called; DeRegister runs when the last
    // registration goes.
    EXPECT_TRUE(config.DeRegisterLibrary("luauserinterface"));
    EXPECT_EQ(library.deregistered, 0);
    EXPECT_EQ(Global(config, "_LIBReg_luauserinterface"), "1");
    EXPECT_EQ(Global(config, "twice"), "<function>");
    EXPECT_TRUE(config.DeRegisterLibrary("luauserinterface"));
    EXPECT_EQ(library.deregistered, 1);
    EXPECT_EQ(Global(config, "_LIBReg_luauserinterface"), "<nil>");
    EXPECT_EQ(Global(config, "twice"), "<nil>") << "the bindings went with the registration";
    EXPECT_FALSE(config.DeRegisterLibrary("luauserinterface")) << "no counter: nothing to do";
    EXPECT_EQ(library.deregistered, 1);
    EXPECT_FALSE(config.RegisterLibrary("nosuchlibrary"));
    EXPECT_FALSE(config.DeRegisterLibrary("nosuchlibrary"));
}

TEST_F(LuaLibraryTest, EachStateCountsForItself)
{
    CountingLibrary library("shared");
    LuaConfig a("A");
    LuaConfig b("B");
    EXPECT_TRUE(a.RegisterLibrary("shared"));
    EXPECT_TRUE(b.RegisterLibrary("shared"));
    EXPECT_EQ(library.registered, 2);
    EXPECT_TRUE(a.DeRegisterLibrary("shared"));
    EXPECT_EQ(Global(a, "twice"), "<nil>");
    EXPECT_EQ(Global(b, "twice"), "<function>");
    EXPECT_TRUE(b.RunString("r = twice(2)", false));
    EXPECT_EQ(Global(b, "r"), "4");
}

TEST_F(LuaLibraryTest, NeverRegisteredAndFailingLibraries)
{
    CountingLibrary library("neverused");
    CountingLibrary failing("failing", true);
    LuaConfig config("Fail");
    // A listed library that this state never registered is refused before its DeRegister is
    // reached.
    EXPECT_FALSE(LuaLibMan::DeRegisterLib(&library, config));
    EXPECT_EQ(library.deregistered, 0);
    EXPECT_FALSE(config.RegisterLibrary("failing"));
    EXPECT_EQ(failing.registered, 1);
    EXPECT_EQ(Global(config, "_LIBReg_failing"), "<nil>") << "a failed registration is not counted";
    CountingLibrary unlisted("unlisted");
    // With null for the library, the entry goes by name alone, again without regard to case.
    LuaLibMan::RemLibrary("UNLISTED", nullptr);
    EXPECT_EQ(LuaLibMan::GetLibrary("unlisted"), nullptr);
    // Holding the pointer is not enough: a library that is no longer listed cannot be registered.
    EXPECT_FALSE(LuaLibMan::RegisterLib(&unlisted, config));
    EXPECT_FALSE(config.RegisterLibrary("unlisted"));
}

TEST_F(LuaLibraryTest, NamesKeepTwentyThreeCharacters)
{
    {
        // The 26 letters are cut after 'w', the 23rd. Names being looked up are cut likewise, so
        // the full alphabet still finds the entry.
        CountingLibrary library("abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(LuaLibMan::GetLibrary("abcdefghijklmnopqrstuvw"), &library);
        EXPECT_EQ(LuaLibMan::GetLibrary("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), &library);
        LuaConfig config("Long");
        EXPECT_TRUE(config.RegisterLibrary("abcdefghijklmnopqrstuvw"));
        EXPECT_EQ(Global(config, "_LIBReg_abcdefghijklmnopqrstuvw"), "1");
    }
    // Removed under its long name: no entry is left pointing at the library that went.
    EXPECT_EQ(LuaLibMan::GetLibrary("abcdefghijklmnopqrstuvw"), nullptr);
}

TEST_F(LuaLibraryTest, TheStateReleasesItsLibrariesWhenItGoes)
{
    // Declared outside the inner scopes because a state calls DeRegister on its way out, so the
    // library has to outlive it.
    CountingLibrary library("released");
    {
        LuaConfig config("Goes");
        EXPECT_TRUE(config.RegisterLibrary("released"));
        EXPECT_TRUE(config.RegisterLibrary("released"));
    }
    // Two registrations were open, yet the library is told once.
    EXPECT_EQ(library.deregistered, 1);
    {
        // A script that resets the counter cannot keep the bindings alive past their state.
        LuaConfig config("Tampered");
        EXPECT_TRUE(config.RegisterLibrary("released"));
        EXPECT_TRUE(config.RunString("_LIBReg_released = nil", false));
    }
    EXPECT_EQ(library.deregistered, 1) << "no counter, no DeRegister";
    LuaConfig later("Later");
    EXPECT_TRUE(later.RegisterLibrary("released"));
    EXPECT_TRUE(later.RunString("r = twice(5)", false));
    EXPECT_EQ(Global(later, "r"), "10");
}

// ----- value readers --------------------------------------------------------------------------

struct Sink : __LCMsg {
    void Write(const char* text) const override { messages.emplace_back(text); }
    // Mutable because Write is const in the interface it overrides.
    mutable std::vector<std::string> messages;
};

TEST_F(LuaLibraryTest, BoundedReaders)
{
    LuaConfig config("Readers");
    ASSERT_TRUE(config.RunString("big = 3000000000  neg = -5.7  minus = -1  top = 4294967295  half = 0.5  text = '2'"
                                 "  twelve = 12  low = -3  pos = {1, 2, 3}",
                                 false));
    int32_t l = 99;
    // 3000000000 is above the int32_t maximum of 2147483647, so the read fails and l keeps its 99.
    EXPECT_FALSE(__LCGetVal(config, "big", l));
    EXPECT_EQ(l, 99);
    EXPECT_TRUE(__LCGetVal(config, "neg", l));
    // The fraction is cut toward zero; rounding down would give -6.
    EXPECT_EQ(l, -5);
    uint32_t u = 99;
    EXPECT_FALSE(__LCGetVal(config, "minus", u));
    EXPECT_TRUE(__LCGetVal(config, "top", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(__LCGetVal(config, "big", u));
    EXPECT_EQ(u, 3000000000u);
    float f = 0;
    EXPECT_TRUE(__LCGetVal(config, "half", f));
    EXPECT_EQ(f, 0.5f);
    bool b = false;
    EXPECT_TRUE(__LCGetVal(config, "text", b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(__LCGetVal(config, "missing", f));

    Sink sink;
    float bounded = -1;
    // A value outside the range is moved to the nearer bound and reported: 12 becomes 10 and -3
    // becomes 0. A value inside it, such as 0.5, passes without a message.
    __LCGetVal(config, "Ship", "twelve", 0.0f, 10.0f, bounded, sink);
    EXPECT_EQ(bounded, 10.0f);
    __LCGetVal(config, "Ship", "low", 0.0f, 10.0f, bounded, sink);
    EXPECT_EQ(bounded, 0.0f);
    __LCGetVal(config, "Ship", "half", 0.0f, 10.0f, bounded, sink);
    EXPECT_EQ(bounded, 0.5f);
    __LCGetVal(config, "Ship", "absent", 1.0f, 10.0f, bounded, sink);
    EXPECT_EQ(bounded, 1.0f);
    int32_t big = 0;
    __LCGetVal(config, "Ship", "big", int32_t(0), int32_t(10), big, sink);
    // The read fails before any clipping, so the result is the minimum 0 and not the maximum 10.
    EXPECT_EQ(big, 0) << "out of the reader's range counts as missing";
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Ship field 'twelve' is out of bounds, clipping to valid range",
                                        "Ship field 'low' is out of bounds, clipping to valid range",
                                        "Ship field 'absent' is missing, setting to min",
                                        "Ship field 'big' is missing, setting to min"}));

    sink.messages.clear();
    vector3 position;
    // Reads through the vector3 overload at the top of the file; the default is used only if that
    // returns false.
    __LCGetVal(config, "Ship", "pos", vector3(9, 9, 9), position, sink);
    EXPECT_EQ(position.y, 2.0f);
    __LCGetVal(config, "Ship", "nopos", vector3(9, 8, 7), position, sink);
    EXPECT_EQ(position.z, 7.0f);
    std::string text;
    __LCGetString(config, "Ship", "text", "default", text, sink);
    EXPECT_EQ(text, "2");
    __LCGetString(config, "Ship", "notext", "default", text, sink);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(sink.messages, (std::vector<std::string>{"Ship field 'nopos' is missing, setting to default",
                                                       "Ship field 'notext' is missing, setting to default"}));

    // The trace sink writes the text as it is, not as a format.
    __LCGetString(config, "100%s", "x%d", "", text, __LCMsgTrace());
    EXPECT_TRUE(Reported("100%s field 'x%d' is missing, setting to default")) << AllReports();
}

// ----- memory hooks -------------------------------------------------------------------------------

TEST_F(LuaLibraryTest, LuaMemoryCarriesAHeaderAndNeverShrinks)
{
    char* block = static_cast<char*>(luaOverload_realloc(nullptr, 100));
    ASSERT_NE(block, nullptr);
    uint32_t magic = 0;
    uint32_t size = 0;
    // The header is the eight bytes before the block: four of magic, then four holding the size.
    std::memcpy(&magic, block - 8, 4);
    std::memcpy(&size, block - 4, 4);
    EXPECT_EQ(magic, 0x4C414D43u);
    // The low byte of the magic comes first in memory, so this text holds on a little-endian
    // machine.
    EXPECT_EQ(std::string(block - 8, 4), "CMAL");
    EXPECT_EQ(size, 100u);
    std::memset(block, 'z', 100);
    EXPECT_EQ(luaOverload_realloc(block, 40), block);
    // Shrinking to 40 did not give up the room, so going back to 100 still fits in the same block.
    EXPECT_EQ(luaOverload_realloc(block, 100), block);
    // Growing past the recorded 100 may move the block, so only grown is used from here on.
    char* grown = static_cast<char*>(luaOverload_realloc(block, 300));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(grown, 100), std::string(100, 'z'));
    std::memcpy(&size, grown - 4, 4);
    EXPECT_EQ(size, 300u);
    luaOverload_free(grown);
    luaOverload_free(nullptr);
    // Adding the eight header bytes to this size would wrap around to 3, so the request has to be
    // refused, not met with a tiny block.
    EXPECT_EQ(luaOverload_realloc(nullptr, SIZE_MAX - 4), nullptr) << "more than the pool can count";
    EXPECT_EQ(MemPoolCreate("Lua", 0), nullptr) << "the blocks come from the pool named Lua";
}

TEST_F(LuaLibraryTest, AnUnprotectedErrorIsAFatalReport)
{
    // Announced before the call, so that the fatal report counts as expected. lua_exit returns
    // here, which lets the checks after it run.
    ExpectFatal();
    lua_exit();
    EXPECT_TRUE(Reported("Lua -- Critical error"));
    EXPECT_EQ(FatalCount(), 1);
}

}  // namespace
