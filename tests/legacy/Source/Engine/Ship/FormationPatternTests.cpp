// The legacy formations' patterns over scripts the tests write and over the program's own: one load
// a name (names differing in case are different files), formationSlot's directions made unit
// length, slots numbered in call order, every way a pattern cannot be had reported by file and
// giving none, and the start-up entry's pair.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace {

class LegacyFormationPatternTest : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        FormationPatternManager::release();
    }
    void TearDown() override
    {
        FormationPatternManager::release();
        FileIOTest::Fixture::TearDown();
    }
    // `folder` as the data folder (the fixture removes every alias at its end).
    static void AliasData(const std::string& folder)
    {
        std::string windows = folder;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        ASSERT_TRUE(FilePath::AddAlias("data", "pattern data", 100, FilePathHD::Create(windows.c_str(), SM_Read)));
    }
    // The test's folder as the data folder.
    void AliasData() { ASSERT_NO_FATAL_FAILURE(AliasData(m_dir / "data")); }
    void WritePattern(const std::string& name, const std::string& lua)
    {
        QvTest::WriteFile(m_dir / ("data/scripts/formations/" + name + ".lua"), lua);
    }
    static const FormationPattern* Get(const std::string& name)
    {
        return FormationPatternManager::getInstance()->getPattern(name);
    }
    int ReportsOf(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    QvTest::TempDir m_dir;
};

// `count` slots at (k, 0, -k), facing forward with up up.
std::string Slots(int count)
{
    return "for k = 0, " + std::to_string(count - 1) + " do formationSlot({ k, 0, -k }, { 0, 0, 1 }, { 0, 1, 0 }) end\n";
}

void ExpectVector(const vector3& is, const vector3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(is.x, expected.x) << what;
    EXPECT_FLOAT_EQ(is.y, expected.y) << what;
    EXPECT_FLOAT_EQ(is.z, expected.z) << what;
}

TEST_F(LegacyFormationPatternTest, ANameIsLoadedOnceAndNamesDifferingInCaseAreDifferentFiles)
{
    WritePattern("wedge", Slots(2));
    WritePattern("Wedge", Slots(3));
    ASSERT_NO_FATAL_FAILURE(AliasData());
    const FormationPattern* lower = Get("wedge");
    ASSERT_NE(lower, nullptr) << AllReports();
    EXPECT_EQ(lower->getName(), "wedge");
    EXPECT_EQ(lower->getNumberOfSlots(), 2u);
    // The file changes under a loaded pattern: the pattern stays as it was loaded.
    WritePattern("wedge", Slots(5));
    EXPECT_EQ(Get("wedge"), lower);
    EXPECT_EQ(lower->getNumberOfSlots(), 2u);

    const FormationPattern* upper = Get("Wedge");
    ASSERT_NE(upper, nullptr) << AllReports();
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper->getName(), "Wedge");
    EXPECT_EQ(upper->getNumberOfSlots(), 3u) << "Wedge.lua, not wedge.lua";
    EXPECT_EQ(Get("Wedge"), upper);
    EXPECT_EQ(FormationPatternManager::getInstance()->getPatterns(), (std::vector<FormationPattern*>{
                                                                         const_cast<FormationPattern*>(lower),
                                                                         const_cast<FormationPattern*>(upper)}));

    // Reset, the patterns are read again from their files.
    FormationPatternManager::getInstance()->resetPatterns();
    EXPECT_TRUE(FormationPatternManager::getInstance()->getPatterns().empty());
    const FormationPattern* again = Get("wedge");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getNumberOfSlots(), 5u);
    EXPECT_EQ(FatalCount(), 0) << AllReports();
    EXPECT_TRUE(FileIOTest::Reports().empty()) << AllReports();
}

TEST_F(LegacyFormationPatternTest, FormationSlotKeepsThePositionAndMakesTheDirectionsUnitLength)
{
    struct Case {
        const char* call;  // the arguments of one formationSlot call
        vector3 position, forward, up;
    };
    const Case cases[] = {
        {"{ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 }", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {"{ -1, 0, -1 }, { 0, 0, 1 }, { 0, 1, 0 }", {-1, 0, -1}, {0, 0, 1}, {0, 1, 0}},
        // A zero direction is (0, 0, 1), forward and up alike.
        {"{ 2, 3, 4 }, { 0, 0, 0 }, { 0, 1, 0 }", {2, 3, 4}, {0, 0, 1}, {0, 1, 0}},
        {"{ 2, 3, 4 }, { 1, 0, 0 }, { 0, 0, 0 }", {2, 3, 4}, {1, 0, 0}, {0, 0, 1}},
        // Not unit length: scaled to it; the position is not.
        {"{ 0.25, -7.5, 1000000 }, { 0, 0, 5 }, { 3, 4, 0 }", {0.25f, -7.5f, 1000000.0f}, {0, 0, 1}, {0.6f, 0.8f, 0}},
        {"{ 10, 0, -10 }, { 0, -0.5, 0 }, { 0, 0, -2 }", {10, 0, -10}, {0, -1, 0}, {0, 0, -1}},
    };
    std::string lua;
    for (const Case& c : cases)
        lua += std::string("formationSlot(") + c.call + ")\n";
    WritePattern("table", lua);
    ASSERT_NO_FATAL_FAILURE(AliasData());
    const FormationPattern* pattern = Get("table");
    ASSERT_NE(pattern, nullptr) << AllReports();
    ASSERT_EQ(pattern->getNumberOfSlots(), std::size(cases));
    for (unsigned k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].call);
        ExpectVector(pattern->getSlot(k).position, cases[k].position, "position");
        ExpectVector(pattern->getSlot(k).forward, cases[k].forward, "forward");
        ExpectVector(pattern->getSlot(k).up, cases[k].up, "up");
    }
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

TEST_F(LegacyFormationPatternTest, NineCallsMakeSlotsZeroToEightInCallOrder)
{
    // Other Lua runs beside the calls and adds nothing.
    WritePattern("nine", "local spacing = 1\nlabel = 'nine'\n" + Slots(9) + "spacing = spacing + 1\n");
    ASSERT_NO_FATAL_FAILURE(AliasData());
    const FormationPattern* pattern = Get("nine");
    ASSERT_NE(pattern, nullptr) << AllReports();
    ASSERT_EQ(pattern->getNumberOfSlots(), 9u);
    for (unsigned k = 0; k < 9; ++k)
        ExpectVector(pattern->getSlot(k).position, vector3(float(k), 0.0f, -float(k)), ("slot " + std::to_string(k)).c_str());
}

// Every way a pattern cannot be had: a report naming the pattern's file, no pattern (the formation
// asking keeps its own), nothing kept, the program going on; asked again, none without a second
// report; a good pattern loads beside it.
TEST_F(LegacyFormationPatternTest, APatternThatCannotBeHadIsReportedByFileAndGivesNone)
{
    const std::string longName(FormationPatternManager::kMaxPatternNameLength + 1, 'w');
    struct Case {
        const char* what;
        std::string name;
        const char* script;  // null: no file
        std::string report;
    };
    const Case cases[] = {
        {"missing file", "absent", nullptr,
         "Cannot find formation script absent.lua (data:scripts\\formations\\absent.lua)"},
        {"syntax error", "broken", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\nformationSlot(",
         "Cannot load formation script broken.lua! (data:scripts\\formations\\broken.lua)"},
        {"script error after a slot", "raises", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\nx = nil + 1\n",
         "Cannot load formation script raises.lua!"},
        {"a vector of two numbers", "short", "formationSlot({ 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n",
         "Cannot load formation script short.lua!"},
        {"too few arguments", "fewer", "formationSlot({ 0, 0, 0 }, { 0, 0, 1 })\n", "Cannot load formation script fewer.lua!"},
        {"no slot", "empty", "slots = {}\n", "No formations in script file empty.lua! (data:scripts\\formations\\empty.lua)"},
        {"empty file", "blank", "", "No formations in script file blank.lua!"},
        {"name too long for a path", longName, "formationSlot({ 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 })\n",
         "pattern name of " + std::to_string(longName.size()) + " characters refused (at most " +
             std::to_string(FormationPatternManager::kMaxPatternNameLength) + ", no terminator): wwww"},
        {"terminator inside the name", std::string("delta\0x", 7), nullptr, "pattern name of 7 characters refused"},
    };
    WritePattern("delta", Slots(3));
    for (const Case& c : cases) {
        if (c.script != nullptr)
            WritePattern(c.name, c.script);
    }
    ASSERT_NO_FATAL_FAILURE(AliasData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileIOTest::Reports().clear();
        EXPECT_EQ(Get(c.name), nullptr);
        EXPECT_EQ(ReportsOf(c.report), 1) << AllReports();
        EXPECT_EQ(Get(c.name), nullptr);
        EXPECT_EQ(ReportsOf("FormationPatternManager::loadPattern"), 1) << "reported once: " << AllReports();
        EXPECT_EQ(FatalCount(), 0) << AllReports();
    }
    EXPECT_TRUE(FormationPatternManager::getInstance()->getPatterns().empty());
    const FormationPattern* delta = Get("delta");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->getNumberOfSlots(), 3u);

    // A reset forgets the failures too: a file written since is read.
    WritePattern("absent", Slots(1));
    EXPECT_EQ(Get("absent"), nullptr);
    FormationPatternManager::getInstance()->resetPatterns();
    ASSERT_NE(Get("absent"), nullptr) << AllReports();
}

// The start-up entry makes the instance and says whether the data has "delta", which every
// split-off formation flies; the shut-down entry releases it with its patterns.
TEST_F(LegacyFormationPatternTest, TheStartUpEntryMakesTheInstanceAndTheShutDownReleasesIt)
{
    struct Case {
        const char* what;
        bool delta;
        const char* report;
    };
    const Case cases[] = {
        {"delta there", true, "formationPatternManager: up, patterns from data:scripts\\formations\\ "
                              "(data:scripts\\formations\\delta.lua found)"},
        {"delta missing", false, "formationPatternManager: up, but data:scripts\\formations\\delta.lua is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvTest::TempDir dir;
        if (c.delta)
            QvTest::WriteFile(dir / "data/scripts/formations/delta.lua", Slots(2));
        QvTest::WriteFile(dir / "data/scripts/formations/other.lua", Slots(2));
        FilePath::RemoveAllAliases();
        ASSERT_NO_FATAL_FAILURE(AliasData(dir / "data"));
        FileIOTest::Reports().clear();
        EXPECT_TRUE(formationPatternManagerStartup());
        EXPECT_EQ(ReportsOf(c.report), 1) << AllReports();
        FormationPatternManager* manager = FormationPatternManager::getInstance();
        // A second start keeps the instance.
        EXPECT_TRUE(formationPatternManagerStartup());
        EXPECT_EQ(FormationPatternManager::getInstance(), manager);
        EXPECT_NE(manager->getPattern("other"), nullptr);
        EXPECT_TRUE(formationPatternManagerShutdown());
        EXPECT_EQ(ReportsOf("formationPatternManager: down, 1 patterns released"), 1)
            << AllReports();
        EXPECT_TRUE(FormationPatternManager::getInstance()->getPatterns().empty());
        EXPECT_EQ(FatalCount(), 0) << AllReports();
    }
}

// The program's own patterns: "delta" (split-off formations and docking), "dockline" (the dock
// queue) and every pattern the demo ships name load without a report; delta leads from its centre.
TEST_F(LegacyFormationPatternTest, TheProgramsOwnPatternsAllLoad)
{
    std::vector<std::string> names = {"delta", "dockline"};
    const std::regex key(R"(s\.(aggressive|defensive|passive|launch|dock|queue)Formation\s*=\s*"([^"]*)\")");
    for (const char* ship : {"Ship/Lancer/Lancer.ship", "Ship/Bastion/Bastion.ship"}) {
        const std::string text = QvTest::ReadFile(std::string(LEGACY_DATA_FOLDER) + "/" + ship);
        int named = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it, ++named)
            names.push_back((*it)[2]);
        EXPECT_GE(named, 3) << ship << " names its squadrons' patterns";
    }
    ASSERT_NO_FATAL_FAILURE(AliasData(LEGACY_DATA_FOLDER));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const FormationPattern* pattern = Get(name);
        ASSERT_NE(pattern, nullptr) << AllReports();
        EXPECT_GE(pattern->getNumberOfSlots(), 3u);
        for (const FormationPattern::FormationSlot& slot : pattern->getSlots()) {
            EXPECT_FLOAT_EQ(slot.forward.length(), 1.0f);
            EXPECT_FLOAT_EQ(slot.up.length(), 1.0f);
        }
    }
    const FormationPattern* delta = Get("delta");
    ASSERT_NE(delta, nullptr);
    ExpectVector(delta->getSlot(0).position, vector3(0.0f, 0.0f, 0.0f), "delta's lead");
    EXPECT_TRUE(FileIOTest::Reports().empty()) << AllReports();
}

}  // namespace
