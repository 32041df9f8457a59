// The rule system over a Lua state: timing of plain and interval rules, adding and removing during
// a run, names and parameters, the diagnostics, and the rules' chunk of a saved game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Saga/LuaRuleSystem.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// A state with the rule system and a log of the rule calls ("name:parameter").
class Rules : public ::testing::Test {
protected:
    // Init comes before any script text, so the Rule_ functions are there when the tests call
    // them. A and B log their name and parameter, which lets one list show both the order of calls
    // and what each received.
    Rules() : lua("rules")
    {
        rules.Init(&lua);
        // ("note", not "log": the math library's log is a function the state protects.)
        lua.RunString("calls = {} n = 0\n"
                      "function note(p) n = n + 1 calls[n] = p end\n"
                      "function A(p) note('A:' .. p) end\n"
                      "function B(p) note('B:' .. p) end\n",
                      false);
    }
    ~Rules() override { rules.Shutdown(); }

    // Returns the calls logged since the last time and empties the log, so each check sees only
    // the runs made in between. Some tests call it just to throw away entries they don't want.
    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        int n = 0;
        // The count is a global, so it is read before the calls table is pushed and lookups move
        // inside that table.
        lua.GetInt("n", n);
        lua.PushTable("calls");
        for (int i = 1; i <= n; ++i) {
            std::string call;
            // Lookups go by name, so the index is passed as text although the script stored the
            // entry under a number.
            lua.GetString(std::to_string(i).c_str(), call);
            out.push_back(call);
        }
        lua.PopTable();
        lua.RunString("calls = {} n = 0", false);
        return out;
    }
    // The steps (1-based) of `count` runs at `dt` in which `name` was called.
    std::vector<int> stepsCalling(const std::string& call, int count, float dt)
    {
        std::vector<int> steps;
        for (int step = 1; step <= count; ++step) {
            rules.RunRules(dt);
            for (const std::string& made : calls())
                if (made == call)
                    steps.push_back(step);
        }
        return steps;
    }
    bool run(const char* text) { return lua.RunString(text, false); }
    double number(const char* name)
    {
        // No test expects -1, so a global that was never set is not mistaken for a false result of
        // 0.
        double value = -1;
        lua.GetDouble(name, value);
        return value;
    }

    // The rule system is given a pointer to this state, so the state is declared first and
    // destroyed last.
    LuaConfig lua;
    LuaRuleSystem rules;
};

TEST_F(Rules, IntervalsFireOnTheExpectedStepAndDropTheExcess)
{
    struct Case {
        float interval;
        float dt;
        int steps;
        std::vector<int> expected;
    };
    // An interval of 2 at 0.05 is due on step 40. As 0.05 has no exact binary form, the summed
    // time must not let rounding push the call to step 41. With steps of 0.3 the first call comes
    // at 1.2, on step 4; carrying the spare 0.2 would bring the second on step 7, but dropping it
    // gives step 8.
    const Case cases[] = {
        {2.0f, 0.05f, 120, {40, 80, 120}},
        {1.0f, 0.05f, 60, {20, 40, 60}},
        {0.05f, 0.05f, 3, {1, 2, 3}},
        // Steps of 0.3 against 1: the excess over the interval is dropped at each call, not carried.
        {1.0f, 0.3f, 8, {4, 8}},
    };
    for (const Case& c : cases) {
        // Shutting down and starting again clears the rule of the previous case, whose calls would
        // otherwise mix with this one's.
        rules.Shutdown();
        rules.Init(&lua);
        rules.Rule_AddIntervalGeneric("A", "", c.interval);
        EXPECT_EQ(stepsCalling("A:", c.steps, c.dt), c.expected) << c.interval << " at " << c.dt;
    }
}

TEST_F(Rules, PlainRulesRunEveryStepWithTimeOnly)
{
    // Adding the same name twice makes two records, so A runs twice in a step, and one Rule_Remove
    // takes away just one of them.
    run("Rule_Add('A') Rule_Add('A')");
    rules.RunRules(0.0f);
    EXPECT_TRUE(calls().empty());
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:", "A:"}));
    run("x = Rule_Remove('A')");
    EXPECT_EQ(number("x"), 1);
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:"}));
}

TEST_F(Rules, RemovedRuleExistsUntilTheNextRunFreesIt)
{
    // Removing only marks the record: it still exists and counts, but it is no longer called, and
    // a second Rule_Remove finds nothing to mark. The next run frees it.
    run("Rule_Add('A') Rule_Remove('A') e1 = Rule_Exists('A') r2 = Rule_Remove('A')");
    EXPECT_EQ(number("e1"), 1);
    EXPECT_EQ(number("r2"), 0);
    EXPECT_EQ(rules.GetRuleCount(), 1u);
    rules.RunRules(0.05f);
    EXPECT_TRUE(calls().empty());
    run("e2 = Rule_Exists('A')");
    EXPECT_EQ(number("e2"), 0);
    EXPECT_EQ(rules.GetRuleCount(), 0u);
}

TEST_F(Rules, ARuleThatSwapsItselfForAnotherRunsTheOtherInTheSameStep)
{
    // The new rule goes to the end of the list, and the run in progress still reaches it, so B is
    // called in the step that added it.
    run("function Swap(p) note('Swap') Rule_Remove('Swap') Rule_Add('B') end Rule_Add('Swap')");
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Swap", "B:"}));
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"B:"}));
    // Removing and adding the same pair in one run: the old record marked, a new one at the end.
    run("function Again(p) note('Again') Rule_Remove('Again') Rule_AddInterval('Again', 1) end Rule_Add('Again')");
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"B:", "Again"}));
    // The three are B, the marked Again and the new interval Again. The new one is not called yet
    // because 0.05 of its 1 second has passed; the next run frees the marked one and leaves two.
    EXPECT_EQ(rules.GetRuleCount(), 3u);
    rules.RunRules(0.05f);
    EXPECT_EQ(rules.GetRuleCount(), 2u);
}

TEST_F(Rules, ParametersMakeRulesOfTheirOwn)
{
    // Name and parameter together identify a rule, so asking for A without a parameter does not
    // find A with 'one'.
    run("Rule_AddParam('A', 'one') Rule_AddParam('A', 'two')"
        "p3 = Rule_ExistsParam('A', 'three') plain = Rule_Exists('A') p1 = Rule_ExistsParam('A', 'one')");
    rules.RunRules(0.05f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"A:one", "A:two"}));
    EXPECT_EQ(number("p3"), 0);
    EXPECT_EQ(number("plain"), 0);
    EXPECT_EQ(number("p1"), 1);
}

TEST_F(Rules, BadNamesAreIgnoredAndLongParametersCut)
{
    // 256 characters is the longest name accepted, and one more is refused outright. A parameter
    // that is too long is cut instead: 300 characters are stored as 256, and the lookup below
    // finds the rule by those 256.
    const std::string longest(256, 'n');
    const std::string tooLong(257, 'n');
    rules.Rule_AddGeneric(nullptr, "");
    rules.Rule_AddGeneric("", "");
    rules.Rule_AddGeneric(tooLong.c_str(), "");
    EXPECT_EQ(rules.GetRuleCount(), 0u);
    rules.Rule_AddGeneric(longest.c_str(), std::string(300, 'p').c_str());
    EXPECT_EQ(rules.GetRuleCount(), 1u);
    EXPECT_TRUE(rules.Rule_ExistsGeneric(longest.c_str(), std::string(256, 'p').c_str()));
    EXPECT_FALSE(rules.Rule_RemoveGeneric(nullptr, ""));
    EXPECT_FALSE(rules.Rule_RemoveGeneric("", ""));
    // A name without a function is kept and called to no effect.
    rules.Rule_AddGeneric("NoSuchFunction", "");
    rules.RunRules(0.05f);
    EXPECT_TRUE(rules.Rule_ExistsGeneric("NoSuchFunction", ""));
}

TEST_F(Rules, DumpAndLastRuleInfo)
{
    const char* name = nullptr;
    unsigned long long ms = 99;
    EXPECT_FALSE(rules.GetLastRuleInfo(name, ms));
    run("Rule_Add('A') Rule_AddInterval('B', 3)");
    // B is reported because it was added last; no rule has run at this point.
    ASSERT_TRUE(rules.GetLastRuleInfo(name, ms));
    EXPECT_STREQ(name, "B");
    EXPECT_LT(ms, 60000u);
    // Created just before the dump so that the captured lines hold nothing earlier. The names
    // follow a heading in the order the rules were added.
    SimKit::Diagnostics diagnostics;
    rules.DumpRules();
    EXPECT_EQ(diagnostics.lines(), (std::vector<std::string>{"Dumping all running lua rules", "A", "B"}));
}

// The rules' chunk: saved, loaded behind the rules already there, a marked rule still marked.
TEST_F(Rules, SavedRulesComeBackBehindTheLoadedScriptsRules)
{
    QvTest::TempDir dir;
    for (SaveStreamWriteMode mode : {SSWM_Binary, SSWM_HexText}) {
        rules.Shutdown();
        rules.Init(&lua);
        run("Rule_AddParam('A', 'saved') Rule_AddInterval('B', 2)");
        // Ten steps of 0.05 bring B to 0.5 of its 2 seconds, so the save has to carry the elapsed
        // time as well as the interval.
        for (int i = 0; i < 10; ++i)
            rules.RunRules(0.05f);
        // No run follows before the save, so Gone is written while still marked and not yet freed.
        run("Rule_Add('Gone') Rule_Remove('Gone')");
        calls();
        SaveGameData data(nullptr, SM_Write, SST_Memory, mode);
        data.beginSaving(SaveType_Full);
        ASSERT_TRUE(rules.save(&data, SaveType_Full));
        data.endSaving();
        const std::string path = dir / "rules.sav";
        // The length is passed explicitly because binary data may contain zero bytes, which would
        // end a plain C string early.
        QvTest::WriteFile(path, std::string(reinterpret_cast<const char*>(data.getStream()->buffer()),
                                            data.getStream()->length()));

        LuaRuleSystem back;
        back.Init(&lua);
        back.Rule_AddGeneric("Early", "");
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, mode);
        ASSERT_TRUE(back.restore(&load));
        // Early, which was there before the load, plus the saved A, B and the marked Gone.
        EXPECT_EQ(back.GetRuleCount(), 4u);
        EXPECT_TRUE(back.Rule_ExistsGeneric("Gone", ""));
        EXPECT_TRUE(back.Rule_ExistsGeneric("A", "saved"));
        back.RunRules(0.05f);
        // The marked rule is freed; B (elapsed 0.5 of 2) is 30 steps from its call.
        EXPECT_FALSE(back.Rule_ExistsGeneric("Gone", ""));
        calls();
        std::vector<int> steps;
        // Counting starts at 2 because the run above was step 1. B lacks 1.5 seconds, which is 30
        // steps of 0.05. Its next call would be on step 70, so 40 steps must show exactly one.
        for (int step = 2; step <= 40; ++step) {
            back.RunRules(0.05f);
            for (const std::string& c : calls())
                if (c == "B:")
                    steps.push_back(step);
        }
        EXPECT_EQ(steps, (std::vector<int>{30})) << mode;
        back.Shutdown();
        rules.Init(&lua);
    }
}

// Counts and lengths past the bytes left are refused, naming the save and the member; a turn
// without its token is skipped.
TEST_F(Rules, DamagedRuleChunksAreRefusedWithoutReadingPastThem)
{
    QvTest::TempDir dir;
    const auto chunk = [](const std::string& body) {
        return "LuaRuleSystem:m_pimpl:" + body + "LuaRuleSystem:";
    };
    // Copies the four bytes in the machine's own order, zeros included.
    const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    struct Case {
        const char* what;
        std::string body;
        bool restored;
        uint32_t rules;
    };
    // The zero byte is built by count because a literal "\0" would turn into an empty string.
    const std::string rule = "LuaRule:" + u32(1) + "A" + u32(0) + std::string(1, '\0') + u32(0) + u32(0);
    // The first two cases claim more than the file holds: a million rules with none following, and
    // a name of about two billion bytes that still fits a signed 32-bit number. In the third, the
    // second turn meets the closing "LuaRuleSystem:", which shares its first seven letters with
    // "LuaRule:" but is not that token, so one rule is restored.
    const Case cases[] = {
        {"count past the bytes", u32(1000000), false, 0},
        {"name length past the bytes", u32(1) + "LuaRule:" + u32(0x7FFFFFF0), false, 0},
        {"a turn without its token", u32(2) + rule, true, 1},
        {"an honest rule", u32(1) + rule, true, 1},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "damaged.sav";
        QvTest::WriteFile(path, SagaKit::WithHeader(chunk(c.body)));
        LuaRuleSystem back;
        back.Init(&lua);
        SaveGameData load(path.c_str(), SM_Read, SST_ReadFile, SSWM_Binary);
        // Fatal reports are expected only for the refused cases. The pointer keeps the expectation
        // alive to the end of this turn of the loop, so the cases that restore run without it.
        std::unique_ptr<QvTest::FatalReportsExpected> expected;
        if (!c.restored)
            expected = std::make_unique<QvTest::FatalReportsExpected>();
        EXPECT_EQ(back.restore(&load), c.restored) << c.what;
        EXPECT_EQ(back.GetRuleCount(), c.rules) << c.what;
        if (!c.restored) {
            load.stopped();
            EXPECT_NE(load.refusal().find("member m_pimpl"), std::string::npos) << c.what << ": " << load.refusal();
            EXPECT_NE(load.refusal().find(path), std::string::npos) << load.refusal();
        }
        back.Shutdown();
    }
}

}  // namespace
