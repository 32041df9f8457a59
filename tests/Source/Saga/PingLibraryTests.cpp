// The ping library through a script state over a SimKit world: unknown volumes and groups traced
// on "Ping" with 0, a group without ships answered 0 without a trace, ping id 0 refused by the
// label and description functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"

namespace {

// PingCapture is a free function with no fixture to write to, so the lines live in this one static
// vector, which capture, fixture and tests share.
std::vector<std::string>& PingLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void PingCapture(const char** pieces, uint32_t count, uint32_t)
{
    // One output call can arrive in several pieces. Joining them first lets a search match text
    // that spans a boundary; a null piece adds nothing.
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    PingLines().push_back(line);
}

class PingLibrary : public ::testing::Test {
protected:
    PingLibrary() : state("pings")
    {
        dbOutputHandlerAdd(&PingCapture);
        PingLines().clear();
        LuaPingLib::EnsureRegistered();
        EXPECT_TRUE(state.RegisterLibrary("luaping"));
        universe->getENTGroupManager().addENTGroup("empty");
    }
    ~PingLibrary() override
    {
        // The destructor body runs before the members go, so the library leaves a state that still
        // exists.
        state.DeRegisterLibrary("luaping");
        dbOutputHandlerRmv(&PingCapture);
    }
    double eval(const std::string& expression)
    {
        EXPECT_TRUE(state.RunString(("r = " + expression).c_str(), false)) << expression;
        // The result of GetDouble is not checked. If it writes nothing, -12345 comes back and
        // fails the comparison with 0.
        double value = -12345;
        state.GetDouble("r", value);
        return value;
    }
    bool traced(const std::string& part) const
    {
        for (const std::string& line : PingLines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared before the state, so the script state is destroyed first and the world last.
    SimKit::World world;
    LuaConfig state;
};

TEST_F(PingLibrary, BadNamesAndIdsAreTracedWithNeutralAnswers)
{
    struct Row {
        const char* call;
        const char* line;  // null: no trace at all
    };
    const Row rows[] = {
        {"Ping_AddPoint('$1', 'anomaly', 'nowhere')", "Ping_AddPoint: could not find volume (nowhere)"},
        {"Ping_AddEntGroup('$1', 'anomaly', 'nobody')", "Ping_AddEntGroup: could not find entgroup (nobody)"},
        {"Ping_AddEntGroup('$1', 'anomaly', 'empty')", nullptr},
    };
    for (const Row& row : rows) {
        PingLines().clear();
        EXPECT_EQ(eval(row.call), 0) << row.call;
        if (row.line != nullptr) {
            EXPECT_TRUE(traced(row.line)) << row.call;
        } else {
            // The search is for the common prefix, so output unrelated to the library does not
            // fail the row.
            EXPECT_FALSE(traced("Ping_")) << row.call << " is answered 0 without a trace";
        }
    }
    const Row refused[] = {
        {"Ping_LabelVisible(0, 1)", "Ping_LabelVisible: invalid PingID"},
        {"Ping_AddDescription(0, 1, '$1')", "Ping_AddDescription: invalid PingID"},
    };
    for (const Row& row : refused) {
        PingLines().clear();
        // Refusing the id is not a script error: the call must still run through, and only the
        // trace reports it.
        ASSERT_TRUE(state.RunString(row.call, false)) << row.call;
        EXPECT_TRUE(traced(row.line)) << row.call;
    }
    PingLines().clear();
    // Unlike the two calls above, removing ping 0 must leave no trace.
    ASSERT_TRUE(state.RunString("Ping_Remove(0)", false));
    EXPECT_FALSE(traced("Ping_"));
}

}  // namespace
