// The legacy strike groups and their formation trees: the catalogue and formation files the tests
// write (names as ids, one load a name, node keys, every way a file cannot be had), and groups of
// the program's own Lancers (fighters) and Bastions (slower frigates that repair) on the kit's
// world: placement, spacing and stations, speed fractions, mirroring, re-forming, forming and
// splitting, the orders that form groups, and the group's saved record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Command.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationTargetInfo.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/LegacySquadronKit.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace legacy_strike_groups {
namespace {

// Turns the forward slashes of a test path into backslashes for FilePathHD::Create, so "a/data"
// becomes "a\data". The string is taken by value, so the caller's own path is not changed.
std::string Windows(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Compares component by component with an absolute tolerance, so a vector that is off along one
// axis is reported for that axis alone. The checks do not stop the test. Callers comparing
// distances in world units pass a wider tolerance than the default, which suits unit directions.
void ExpectNear(const vector3& is, const vector3& expected, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(is.x, expected.x, tolerance) << what;
    EXPECT_NEAR(is.y, expected.y, tolerance) << what;
    EXPECT_NEAR(is.z, expected.z, tolerance) << what;
}

// Pre-order search by name.
const StrikeGroupFormationNode* Find(const StrikeGroupFormationNode* node, const std::string& name)
{
    // One test serves both ends of the search: a null node comes back as null and a match comes
    // back as itself. With duplicate names the first in pre-order wins, so a parent is found
    // before a child of the same name.
    if (node == nullptr || node->getName() == name)
        return node;
    for (const StrikeGroupFormationNode* child : node->getChildren()) {
        if (const StrikeGroupFormationNode* found = Find(child, name))
            return found;
    }
    return nullptr;
}

// `depth` levels of Children below the root.
std::string Nested(int depth)
{
    // Builds a chain with one child a level and a leaf at its end. Nested(2) gives n0 holding n1
    // holding leaf: three nodes, the leaf two levels below the root. A chain of depth d therefore
    // has d + 1 nodes.
    std::string text = "strikegroup = ";
    for (int i = 0; i < depth; ++i)
        text += "{ Name = 'n" + std::to_string(i) + "', OffsetFromParent = { 0, 0, 1 }, Children = { ";
    text += "{ Name = 'leaf' }";
    // Each level opened two tables, the node and its Children, so each level closes two.
    for (int i = 0; i < depth; ++i)
        text += " } }";
    return text + "\n";
}

// ----- the files -----

// A data folder of the test's own: the families and the strike-group files it writes.
class LegacyStrikeGroupFiles : public FileIOTest::Fixture {
protected:
    void SetUp() override
    {
        FileIOTest::Fixture::SetUp();
        StrikeGroupFormationManager::release();
        // The order of this list decides the family bits the node tests expect: Fighter is bit 0,
        // Corvette bit 1 and Frigate bit 2. Adding or moving a family here shifts those masks.
        Write("scripts/FamilyList.lua",
              "attackFamily = { { name = 'Fighter' }, { name = 'Corvette' }, { name = 'Frigate' } }\n");
        // The alias has to stand before anything asks for a catalogue or a family list, since both
        // are looked up under "data".
        ASSERT_TRUE(FilePath::AddAlias("data", "strike data", 100,
                                       FilePathHD::Create(Windows(m_dir / "data").c_str(), SM_Read)));
        FamilyListMgr::release();
    }
    // Both managers hold what they read from this test's folder, so they are dropped here;
    // otherwise the next test would be answered from files that no longer apply to it.
    void TearDown() override
    {
        StrikeGroupFormationManager::release();
        FamilyListMgr::release();
        FileIOTest::Fixture::TearDown();
    }

public:
    // Public, with WriteGroup and Catalogue, because the case tables call them from lambdas
    // through a LegacyStrikeGroupFiles reference. A test body is a class derived from the fixture,
    // and C++ does not let it reach protected members through a reference to the base.
    void Write(const std::string& rest, const std::string& text) { QvTest::WriteFile(m_dir / ("data/" + rest), text); }
    void WriteGroup(const std::string& name, const std::string& text) { Write("scripts/Strike Groups/" + name + ".lua", text); }
    // Writes the names in the order given and keeps duplicates, since a name's position is its id.
    // The names go into the Lua text unescaped, so they must not contain a double quote or a
    // backslash.
    void Catalogue(const std::vector<std::string>& names)
    {
        std::string text = "Groups = {\n";
        for (const std::string& name : names)
            text += "    { name = \"" + name + "\" },\n";
        WriteGroup("StrikeGroups", text + "}\n");
    }

protected:
    // Asks for the instance on each call instead of keeping a reference, because several tests
    // release the manager midway and a kept reference would then dangle.
    static StrikeGroupFormationManager& Manager() { return *StrikeGroupFormationManager::getInstance(); }
    // Counts the reports whose first piece contains the text; a report with no pieces is passed
    // over before it is indexed. Tests compare the count with 1, which catches a message given
    // twice as well as one not given.
    int ReportsOf(const std::string& text) const
    {
        int count = 0;
        for (const FileIOTest::Report& report : FileIOTest::Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Holds the "data" folder that the alias points to; tests write, replace and delete files
    // below it while they run.
    QvTest::TempDir m_dir;
};

// Wedge.lua and wedge.lua differ in case alone, so this test needs a file system that keeps both.
// On one that folds case the second write would replace the first and the root named "W" would be
// gone.
TEST_F(LegacyStrikeGroupFiles, TheCataloguesNamesAreTheIdsAndEachFormationIsReadOnceByName)
{
    Catalogue({"Wedge", "Line", "wedge"});
    WriteGroup("Wedge", "strikegroup = { Name = 'W' }\n");
    WriteGroup("wedge", "strikegroup = { Name = 'w', Children = { { Name = 'c' } } }\n");
    // "Line" is listed but has no file. That is no trouble here: the names come from the catalogue
    // by themselves, and a formation's file is wanted only when getFormation asks for it, so the
    // fatal count below stays at zero.
    EXPECT_EQ(Manager().getNames(), (std::vector<std::string>{"Wedge", "Line", "wedge"}));
    const struct {
        uint32_t id;
        const char* name;
    } ids[] = {{0, "Wedge"}, {1, "Line"}, {2, "wedge"}};
    for (const auto& c : ids)
        EXPECT_EQ(Manager().getFormationNameFromID(c.id), c.name) << c.id;
    EXPECT_EQ(FatalCount(), 0) << AllReports();

    const StrikeGroupFormation* upper = Manager().getFormation("Wedge");
    ASSERT_NE(upper, nullptr) << AllReports();
    ASSERT_NE(upper->getRootNode(), nullptr);
    EXPECT_EQ(upper->getRootNode()->getName(), "W");
    // Changed on disk after the load: the loaded one stays.
    WriteGroup("Wedge", "strikegroup = { Name = 'changed' }\n");
    // The same pointer coming back shows that the loaded formation is kept. A group or caller
    // holding it is not left with a stale tree when the file changes.
    EXPECT_EQ(Manager().getFormation("Wedge"), upper);
    const StrikeGroupFormation* lower = Manager().getFormation("wedge");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, upper) << "names are compared byte for byte";
    EXPECT_EQ(lower->getRootNode()->countNodes(), 2u);
    // Two, not three: Wedge and wedge were asked for, while Line stands in the catalogue without
    // having been loaded.
    EXPECT_EQ(Manager().getFormations().size(), 2u);

    // One past the catalogue: a fatal report and no name.
    QvTest::FatalReportsExpected fatal;
    // Ids run from 0 to 2 here, so 3 equals the number of names and is the first bad one. It tests
    // the boundary itself, where a check written with "greater than" would read past the end.
    EXPECT_EQ(Manager().getFormationNameFromID(3), "");
    EXPECT_EQ(ReportsOf("Trying to retrieve strike group name 3, no such strike group."), 1) << AllReports();
    // The largest 32-bit id. Converted to a signed int it would be -1 and pass a signed "less than
    // the count" check, so the comparison has to stay unsigned.
    EXPECT_EQ(Manager().getFormationNameFromID(0xFFFFFFFFu), "");
    // Four characters packed with the first in the highest byte: S, T, R, K give 0x5354524B.
    EXPECT_EQ(StrikeGroupFormationManager::kChannel, (uint32_t('S') << 24) | (uint32_t('T') << 16) | (uint32_t('R') << 8) | 'K');
}

TEST_F(LegacyStrikeGroupFiles, NodesReadTheirFourKeysAndTheirDirectionFromTheRoot)
{
    Catalogue({"Tree"});
    // The text mixes the forms a file may use: several spaces after a comma, a family the list
    // does not have, an empty family string, a node with a name alone and a node without one.
    WriteGroup("Tree", R"(
strikegroup = {
    Name = "Root",
    OffsetFromParent = { 5, 5, 5 },
    DesiredShipTypes = "Frigate",
    Children = {
        { Name = "A", OffsetFromParent = { 3, 0, 4 }, DesiredShipTypes = "Fighter,   Corvette",
          Children = { { Name = "A1", OffsetFromParent = { -3, 0, -4 }, DesiredShipTypes = "Fighter, Gunship" } } },
        { Name = "Zero", OffsetFromParent = { 0, 0, 0 }, DesiredShipTypes = "" },
        { Name = "Bare" },
        { OffsetFromParent = { 0, 2, 0 }, DesiredShipTypes = "Nothing,Frigate" },
    },
}
)");
    // Loading does the whole calculation: the keys are read and the directions from the root are
    // worked out on the way down, before any squadron joins.
    const StrikeGroupFormation* formation = Manager().getFormation("Tree");
    ASSERT_NE(formation, nullptr) << AllReports();
    const StrikeGroupFormationNode* root = formation->getRootNode();
    ASSERT_NE(root, nullptr);
    // A family's bit is its place in the family list. A name not on the list sets bit 31 and does
    // not drop the rest, so "Fighter, Gunship" gives 0x80000001.
    const uint32_t fighter = 1u << 0, corvette = 1u << 1, frigate = 1u << 2, unknown = 1u << 31;
    // A direction from the root is the parent's unit direction plus the node's raw offset,
    // normalised again at each level. A has (3, 0, 4) with length 5, hence (0.6, 0, 0.8). Raw
    // offsets added up would cancel for A1 and give the z fallback, so the A1 row tells the two
    // methods apart. The root's (5, 5, 5) does not enter its children's directions.
    const struct {
        const char* name;
        vector3 fromParent, fromRoot;
        uint32_t families;
        size_t children;
    } cases[] = {
        // The root's own offset is read; its direction from the root is none.
        {"Root", {5, 5, 5}, {0, 0, 0}, frigate, 4},
        {"A", {3, 0, 4}, {0.6f, 0, 0.8f}, fighter | corvette, 1},
        // (0.6, 0, 0.8) + (-3, 0, -4) = (-2.4, 0, -3.2): its unit direction.
        {"A1", {-3, 0, -4}, {-0.6f, 0, -0.8f}, fighter | unknown, 0},
        // A zero sum points along z.
        {"Zero", {0, 0, 0}, {0, 0, 1}, 0, 0},
        {"Bare", {0, 0, 0}, {0, 0, 1}, 0, 0},
        {"", {0, 2, 0}, {0, 1, 0}, unknown | frigate, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StrikeGroupFormationNode* node = Find(root, c.name);
        ASSERT_NE(node, nullptr);
        ExpectNear(node->getVectorFromParent(), c.fromParent, "from parent");
        ExpectNear(node->getVectorFromRoot(), c.fromRoot, "from root");
        EXPECT_EQ(node->getFamilyFlags(), c.families);
        EXPECT_EQ(node->getChildren().size(), c.children);
        // A tree fresh from a file has no squadron and zero spacing in its nodes. Both are filled
        // in when a group places its members.
        EXPECT_EQ(node->getSquadronID(), StrikeGroupFormationNode::kNoSquadron);
        EXPECT_EQ(node->getSpacing(), 0.0f);
    }
    // Children keep the file's order.
    ASSERT_EQ(root->getChildren().size(), 4u);
    // The order matters beyond looks: when a line must be extended, the first fitting place in
    // tree order may be the one chosen, so a reader that reordered Children would change where
    // squadrons go.
    EXPECT_EQ(root->getChildren()[0]->getName(), "A");
    EXPECT_EQ(root->getChildren()[3]->getName(), "");
    // A copy has the names, vectors, families and children, no squadron.
    const StrikeGroupFormationNode copy(*root, nullptr);
    // Six nodes in all: Root, A, A1, Zero, Bare and the unnamed one.
    EXPECT_EQ(copy.countNodes(), root->countNodes());
    ExpectNear(Find(&copy, "A1")->getVectorFromRoot(), {-0.6f, 0, -0.8f}, "copied");
    // Both sides are looked up in the copy, so this fails if a copied node still points at its
    // parent in the source tree. Such a pointer would dangle once the source is gone.
    EXPECT_EQ(Find(&copy, "A1")->getParent(), Find(&copy, "A"));
    EXPECT_EQ(FatalCount(), 0) << AllReports();
}

// Each case writes a different Bad.lua and asks for it. The reports name the file, and a missing
// file is the one case here that is fatal. A file that runs but has no strikegroup table still
// gives a formation, with a null root, so callers must check the root as well as the formation.
TEST_F(LegacyStrikeGroupFiles, FilesThatCannotBeHadAreReportedByNameAndGiveNoFormation)
{
    const struct {
        const char* name;
        std::function<void(LegacyStrikeGroupFiles&)> write;
        const char* report;      // a report naming the trouble
        bool formation;          // a formation (without a tree) is had all the same
        bool fatal;
    } cases[] = {
        {"a script that does not run", [](LegacyStrikeGroupFiles& t) { t.WriteGroup("Bad", "strikegroup = { Name = \n"); },
         "Cannot load formation script Bad.lua!", false, false},
        {"no file", [](LegacyStrikeGroupFiles&) {}, "Cannot find strike group script Bad.lua!", false, true},
        {"nested beyond the limit", [](LegacyStrikeGroupFiles& t) { t.WriteGroup("Bad", Nested(33)); },
         "Bad.lua nests Children deeper than 32 levels", false, false},
        {"a node among its own children",
         [](LegacyStrikeGroupFiles& t) { t.WriteGroup("Bad", "strikegroup = { Name = 'loop' }\nstrikegroup.Children = { strikegroup }\n"); },
         "Bad.lua nests Children deeper than 32 levels", false, false},
        {"no strikegroup table", [](LegacyStrikeGroupFiles& t) { t.WriteGroup("Bad", "somethingElse = {}\n"); },
         "Bad.lua has no strikegroup table", true, false},
    };
    QvTest::FatalReportsExpected fatal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the release the manager would answer from the case before. The folder is then
        // emptied, so that "no file" really has none, which also removes the catalogue and is why
        // it is written again.
        StrikeGroupFormationManager::release();
        std::filesystem::remove_all(m_dir / "data/scripts/Strike Groups");
        Catalogue({"Bad"});
        c.write(*this);
        // Cleared after the files are written and just before the load, so that the counts below
        // belong to this case alone.
        FileIOTest::Reports().clear();
        const StrikeGroupFormation* formation = Manager().getFormation("Bad");
        EXPECT_EQ(formation != nullptr, c.formation) << AllReports();
        if (formation != nullptr) {
            EXPECT_EQ(formation->getRootNode(), nullptr);
        }
        EXPECT_EQ(ReportsOf(c.report), 1) << AllReports();
        EXPECT_EQ(FatalCount(), c.fatal ? 1 : 0) << AllReports();
    }
    // Exactly at the limit the file reads.
    StrikeGroupFormationManager::release();
    // "Deep" is not in the catalogue, which still lists "Bad" alone: getFormation goes by file
    // name and does not need a listed one. Nested(32) puts the leaf 32 levels below the root,
    // giving 33 nodes, while Nested(33) above was refused.
    WriteGroup("Deep", Nested(32));
    const StrikeGroupFormation* deep = Manager().getFormation("Deep");
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(deep->getRootNode(), nullptr) << AllReports();
    EXPECT_EQ(deep->getRootNode()->countNodes(), 33u);
}

// A catalogue that is missing, broken or without its table leaves an empty list of names, and the
// manager stays usable afterwards. Of the three, the missing file is fatal; the other two are
// reported without being fatal.
TEST_F(LegacyStrikeGroupFiles, ACatalogueThatCannotBeReadGivesNoNames)
{
    const struct {
        const char* name;
        const char* text;  // null: no file
        const char* report;
        int fatal;
    } cases[] = {
        {"missing", nullptr, "Unable to load StrikeGroups.lua, the file does not exist", 1},
        {"broken", "Groups = { { name = ", "Unable to load StrikeGroups.lua, there were errors in the file", 0},
        {"no Groups", "Other = {}\n", "Could not find the \"Groups\" table in StrikeGroups.lua", 0},
    };
    QvTest::FatalReportsExpected fatal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeGroupFormationManager::release();
        std::filesystem::remove_all(m_dir / "data/scripts/Strike Groups");
        // The missing case has no text, so nothing is written and the folder removed above stays
        // away.
        if (c.text != nullptr)
            WriteGroup("StrikeGroups", c.text);
        FileIOTest::Reports().clear();
        // Asking for the names makes a new manager after the release, and that reads the
        // catalogue. The reports counted next come from this call, so it has to stand before them.
        EXPECT_TRUE(Manager().getNames().empty());
        EXPECT_EQ(ReportsOf(c.report), 1) << AllReports();
        EXPECT_EQ(FatalCount(), c.fatal) << AllReports();
        // Every id is past the catalogue.
        EXPECT_EQ(Manager().getFormationNameFromID(0), "");
        // With no names even id 0 is out of range, and the lookup adds one fatal report to those
        // already counted: from 1 to 2 for the missing file and from 0 to 1 for the others.
        EXPECT_EQ(FatalCount(), c.fatal + 1) << AllReports();
    }
}

// ----- groups on the kit's world -----

class FakeAttack : public FormationCommand {
public:
    using FormationCommand::FormationCommand;
    // Does nothing, so the formation is left where the test put it. What counts is the type below,
    // by which the group takes the formation to be attacking until the command is replaced with
    // null.
    int32_t update(float) override { return 0; }
    Type getType() const override { return Attack; }
    const char* saveToken() const override { return "FakeAttack"; }
};

class LegacyStrikeGroup : public ::testing::Test {
protected:
    // The order matters: the data services have to be ready before a world is built on them, and
    // the formation manager is dropped so that its catalogue is read through these services and
    // not kept from an earlier test. The tuning is checked last because Tuning() dereferences it.
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        StrikeGroupFormationManager::release();
        m_world = std::make_unique<SimKit::World>(3);
        ASSERT_NE(ITweak::i(), nullptr);
    }
    // The world goes first because the groups and squadrons live in it; the formation manager is
    // released once no group is left.
    void TearDown() override
    {
        m_world.reset();
        StrikeGroupFormationManager::release();
    }
    // The running number makes the names unique within a test: Lancer0, Bastion1 and so on. The
    // null check is an EXPECT because gtest's ASSERT macros need a function returning void, so
    // callers that depend on the squadron check it again.
    Squadron* Make(const char* type, const vector3& at, int32_t owner = 0)
    {
        Squadron* squadron = LegacySquadronKit::make(std::string(type) + std::to_string(m_made++), type, owner, at, true);
        EXPECT_NE(squadron, nullptr);
        return squadron;
    }
    Squadron* Lancer(const vector3& at) { return Make("Lancer", at); }
    Squadron* Bastion(const vector3& at) { return Make("Bastion", at); }
    // Keeps the order given. Some tests rely on it, since a repairer is sent to the listed
    // squadrons after the first.
    static SquadronList List(std::initializer_list<Squadron*> squadrons)
    {
        SquadronList list;
        for (Squadron* squadron : squadrons)
            list.push_back(squadron);
        return list;
    }
    // A group (the universe's) on the tree of the text.
    static StrikeGroup* Group(const std::string& lua)
    {
        // Builds the group straight from a tree text, without a catalogue entry or file. The group
        // starts with no members; tests add them one by one to see each placing rule at work.
        const auto tree = StrikeGroupTreeKit::read(lua);
        EXPECT_NE(tree, nullptr) << lua;
        return tree != nullptr ? new StrikeGroup(*tree, "Test") : nullptr;
    }
    // Gives a member's place as a short text: "-" for no place, the node's name, or the name with
    // "+" when the parent has the same name. An extension is a copy hung below the node it
    // extends, so "Left+" is the second place in the Left line. Tree texts must therefore not name
    // a child like its parent.
    static std::string NodeOf(const StrikeGroup& group, const Squadron* squadron)
    {
        const StrikeGroupFormationNode* node = group.getFormation()->getNodeFor(squadron);
        if (node == nullptr)
            return "-";
        return node->getParent() != nullptr && node->getParent()->getName() == node->getName()
                   ? node->getName() + "+"  // a line's extension
                   : node->getName();
    }
    // The lowest id no group is filed under.
    uint32_t FreeGroupId() const
    {
        // Counts up from 1 and stops at the first gap. Taken before and after an attempt, the
        // value shows whether a group was filed under that id, without needing a pointer to the
        // group.
        uint32_t id = 1;
        while (m_world->u().findStrikeGroup(id) != nullptr)
            ++id;
        return id;
    }
    // Expected values are worked out from the loaded tuning and not written as constants, so
    // retuning the data does not break these tests.
    static const ITweak::StrikeGroupInfoTweaks& Tuning() { return ITweak::i()->StrikeGroupInfo; }
    // Takes the first formation's width, so the squadron must have at least one formation; those
    // made here are measured while they still have their ships.
    static float HalfWidth(const Squadron* squadron) { return squadron->getFormations().front()->getFormationWidth() * 0.5f; }

    QvTest::TempDir m_saves;
    QvTest::TempDir m_extra;
    LegacyDataServices m_services{m_saves.Path()};
    SimKit::Diagnostics m_quiet;
    // Declared after the services, so that if it still exists at destruction it goes before them.
    // TearDown normally resets it earlier.
    std::unique_ptr<SimKit::World> m_world;
    uint32_t m_made = 0;
};

// Three fighter places round a frigate centre.
const char kThreeFighters[] = R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = {
        { Name = "Left", OffsetFromParent = { -1, 0, 0 }, DesiredShipTypes = "Fighter" },
        { Name = "Right", OffsetFromParent = { 1, 0, 0 }, DesiredShipTypes = "Fighter" },
        { Name = "Ahead", OffsetFromParent = { 0, 0, 1 }, DesiredShipTypes = "Fighter" },
    } }
)";

// Each case adds squadrons one at a time to an empty tree and looks at the places after the last
// has joined, because a later joiner can move an earlier one.
TEST_F(LegacyStrikeGroup, SquadronsArePlacedByFamilyNearnessAndSpeed)
{
    // Both places take both families, so family cannot decide. The first Lancer gets the centre
    // and the second the wing; the slower Bastion then takes the centre, and the first Lancer,
    // placed again with no place free, extends the wing: "Wing+" and three nodes.
    const char* twoKinds = R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate, Fighter",
    Children = { { Name = "Wing", OffsetFromParent = { 1, 0, 0 }, DesiredShipTypes = "Fighter, Frigate" } } }
)";
    // Neither place wants a fighter. The first Lancer is still put in the free Escort place, as a
    // free place is used before the tree grows, and the second has to extend it, taking the tree
    // from two nodes to three.
    const char* frigateOnly = R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = { { Name = "Escort", OffsetFromParent = { 0, 0, -1 }, DesiredShipTypes = "Frigate" } } }
)";
    struct Joiner {
        const char* type;
        vector3 at;
        const char* node;  // where it ends up ("+": the copy below the node of that name)
    };
    const struct {
        const char* name;
        const char* tree;
        std::vector<Joiner> joiners;
        uint32_t nodes;  // the tree's nodes afterwards
    } cases[] = {
        {"fighters take the fighter places nearest them first",
         kThreeFighters,
         {{"Bastion", {0, 0, 0}, "Centre"},
          {"Lancer", {3000, 0, 0}, "Right"},
          {"Lancer", {0, 0, 3000}, "Ahead"},
          {"Lancer", {0, 0, -3000}, "Left"}},
         4},
        {"a fourth fighter extends the first childless fighter place",
         kThreeFighters,
         {{"Bastion", {0, 0, 0}, "Centre"},
          {"Lancer", {-3000, 0, 0}, "Left"},
          {"Lancer", {3000, 0, 0}, "Right"},
          {"Lancer", {0, 0, 3000}, "Ahead"},
          // Nearest the left place: that line goes on outward.
          {"Lancer", {-6000, 0, 0}, "Left+"}},
         5},
        {"a slower squadron takes a faster one's place, which is placed again",
         twoKinds,
         {{"Lancer", {0, 0, 0}, "Wing+"},
          {"Lancer", {3000, 0, 0}, "Wing"},
          {"Bastion", {0, 0, -3000}, "Centre"}},
         3},
        {"no place wants it: an unwanted free place, then an extension",
         frigateOnly,
         {{"Bastion", {0, 0, 0}, "Centre"},
          {"Lancer", {0, 0, -3000}, "Escort"},
          {"Lancer", {0, 0, -6000}, "Escort+"}},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeGroup* group = Group(c.tree);
        ASSERT_NE(group, nullptr);
        std::vector<Squadron*> made;
        for (const Joiner& joiner : c.joiners) {
            made.push_back(Make(joiner.type, joiner.at));
            ASSERT_NE(made.back(), nullptr);
            group->addSquadron(made.back());
            EXPECT_EQ(made.back()->getStrikeGroup(), group);
        }
        // Checked in a loop of its own: in the displacement case the first Lancer's place right
        // after joining differs from the one it ends with.
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(NodeOf(*group, made[i]), c.joiners[i].node) << "joiner " << i;
        EXPECT_EQ(group->getFormation()->countNodes(), c.nodes);
        EXPECT_EQ(group->getSquadrons().count(), static_cast<uint32_t>(made.size()));
        // The destination is ahead of the centre's lead ship.
        const Ship* lead = group->getCentreSquadron()->getLeadShip();
        // The destination set by joining is one unit along the lead ship's forward axis, row 2 of
        // its coordinate system. The group thus has a heading before any order, and the mirroring
        // test measures its turns from it.
        ExpectNear(group->getDestination(), lead->getPosition() + lead->getCoordSys().GetRow(2), "destination");
    }
}

TEST_F(LegacyStrikeGroup, APlaceBelowAnEmptyOneIsNotOffered)
{
    StrikeGroup* group = Group(R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = { { Name = "Escort", OffsetFromParent = { 0, 0, -1 }, DesiredShipTypes = "Frigate",
        Children = { { Name = "Picket", OffsetFromParent = { 0, 0, -1 }, DesiredShipTypes = "Fighter" } } } } }
)");
    Squadron* centre = Bastion({0, 0, 0});
    Squadron* escort = Bastion({0, 0, -2000});
    group->addSquadron(centre);
    group->addSquadron(escort);
    ASSERT_EQ(NodeOf(*group, escort), "Escort");
    // The member goes but its node stays in the tree, empty, until the group re-forms. No update
    // runs before the fighter joins, so the join meets exactly that state.
    escort->removeFromStrikeGroup();
    // The fighter's own place hangs below the emptied one: it takes the empty place instead.
    Squadron* fighter = Lancer({0, 0, -4000});
    group->addSquadron(fighter);
    EXPECT_EQ(NodeOf(*group, fighter), "Escort");
    // Still three nodes: the fighter filled an existing place, although Escort asks for a frigate,
    // and nothing was extended.
    EXPECT_EQ(group->getFormation()->countNodes(), 3u);
}

// A node's spacing is its own half width plus its parent's, times the tuning factor; a station
// adds offset times spacing from the centre down to the member. With half widths of 200 for the
// frigate and 100 for the fighters and a factor of 1.5, the wing stands at (450, 0, 0) and the tip
// at (450, 0, 300).
TEST_F(LegacyStrikeGroup, SpacingComesFromTheFormationWidthsAndStationsSumToTheCentre)
{
    StrikeGroup* group = Group(R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = { { Name = "Wing", OffsetFromParent = { 1, 0, 0 }, DesiredShipTypes = "Fighter",
        Children = { { Name = "Tip", OffsetFromParent = { 0, 0, 1 }, DesiredShipTypes = "Fighter" } } } } }
)");
    Squadron* centre = Bastion({0, 0, 0});
    Squadron* wing = Lancer({3000, 0, 0});
    Squadron* tip = Lancer({3000, 0, 3000});
    // Never added to the group. It serves below as a recognisable value for the parent, to show
    // whether the call wrote to it.
    Squadron* ahead = Lancer({0, 0, 9000});
    for (Squadron* squadron : {centre, wing, tip})
        group->addSquadron(squadron);
    const float spacing = Tuning().strikeGroupSpacing;
    const struct {
        const Squadron* squadron;
        float spacing;
        vector3 station;
    } cases[] = {
        {centre, HalfWidth(centre) * spacing, {0, 0, 0}},
        {wing, (HalfWidth(wing) + HalfWidth(centre)) * spacing, {(HalfWidth(wing) + HalfWidth(centre)) * spacing, 0, 0}},
        {tip, (HalfWidth(tip) + HalfWidth(wing)) * spacing,
         {(HalfWidth(wing) + HalfWidth(centre)) * spacing, 0, (HalfWidth(tip) + HalfWidth(wing)) * spacing}},
    };
    // With a width of zero the centre's expected spacing would be zero, and the check would pass
    // without showing anything.
    ASSERT_GT(HalfWidth(centre), 0.0f);
    float radius = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(NodeOf(*group, c.squadron));
        EXPECT_FLOAT_EQ(group->getFormation()->getNodeFor(c.squadron)->getSpacing(), c.spacing);
        // The centre's own station leaves the parent as it was.
        Squadron* const sentinel = ahead;
        Squadron* parent = sentinel;
        vector3 offset(9, 9, 9);
        ASSERT_TRUE(group->getSquadronStation(c.squadron, parent, offset));
        ExpectNear(offset, c.station, "station", 1e-2f);
        // The parent returned is the centre for both wing and tip, not the node above: the tip's
        // offset already includes the wing's, so flying it relative to the wing would count that
        // part twice.
        EXPECT_EQ(parent, c.squadron == centre ? sentinel : centre);
        radius = std::max(radius, c.station.length());
    }
    // The slot radius is the longest station, here the tip's. For the numbers (450, 0, 300) it
    // would be about 541.
    EXPECT_NEAR(group->getCurrentFormationSlotRadius(), radius, 1e-2f);
    Squadron* parent = nullptr;
    vector3 offset;
    EXPECT_FALSE(group->getSquadronStation(Lancer({0, 0, 0}), parent, offset)) << "not a member";

    // The centre attacking: no stations until no node fights.
    Formation* centreFlight = centre->getFormations().front();
    // The group sees the fight through two things set here, the attack command and the lead ship's
    // attacked player. The combat state is worked out in update, so the getters are asked after
    // it.
    centreFlight->setFormationCommand(new FakeAttack(centreFlight));
    centre->getLeadShip()->attackingPlayer(1);
    EXPECT_EQ(group->update(0.1f), 1);
    EXPECT_TRUE(group->isInCombat());
    EXPECT_FALSE(group->getSquadronStation(wing, parent, offset));
    EXPECT_EQ(group->getCurrentFormationSlotRadius(), 0.0f);
    // The centre breaks off while the wing fights: still in combat.
    Formation* wingFlight = wing->getFormations().front();
    // The wing starts before the centre stops, with no update between, so the group never sees a
    // moment without a fight. In the other order an update in the gap would end the combat.
    wingFlight->setFormationCommand(new FakeAttack(wingFlight));
    wing->getLeadShip()->attackingPlayer(1);
    centreFlight->setFormationCommand(nullptr);
    group->update(0.1f);
    EXPECT_TRUE(group->isInCombat());
    wingFlight->setFormationCommand(nullptr);
    group->update(0.1f);
    EXPECT_FALSE(group->isInCombat());
    // Stations come back by themselves once combat ends; the members have kept their places in the
    // tree throughout.
    EXPECT_TRUE(group->getSquadronStation(wing, parent, offset));
}

// The program's formations with its own squadrons: every member's place is clear of its parent's
// squadron (farther than their half widths added) and near it (within three times that), whatever
// the formation.
TEST_F(LegacyStrikeGroup, TheCataloguesFormationsPlaceTheProgramsSquadronsClearOfEachOtherAndNearby)
{
    const std::vector<std::string> names = StrikeGroupFormationManager::getInstance()->getNames();
    // The order is part of the check, as a name's position is its id: Column is 2, the number the
    // order test sends.
    ASSERT_EQ(names, (std::vector<std::string>{"Wedge", "Screen", "Column"}));
    float x = 0.0f;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const StrikeGroupFormation* formation = StrikeGroupFormationManager::getInstance()->getFormation(name);
        ASSERT_NE(formation, nullptr);
        ASSERT_NE(formation->getRootNode(), nullptr);
        auto* group = new StrikeGroup(*formation->getRootNode(), name);
        // A frigate centre (where the formation wants one) and four fighter squadrons.
        group->addSquadron(Bastion({x, 0, 0}));
        for (int i = 0; i < 4; ++i)
            group->addSquadron(Lancer({x + 500.0f * static_cast<float>(i), 0, -2000}));
        // Sets the next formation's group far off, so that the squadrons of one group do not stand
        // among those of another.
        x += 50000.0f;
        uint32_t placed = 0;
        for (const Squadron* member : group->getSquadrons()) {
            const StrikeGroupFormationNode* node = group->getFormation()->getNodeFor(member);
            ASSERT_NE(node, nullptr);
            const Squadron* above = node->getParent() != nullptr ? node->getParent()->getSquadron() : nullptr;
            if (above == nullptr)
                continue;
            ++placed;
            // The offset need not be of unit length, so its length scales the spacing and a file
            // with very short or long offsets can fail here. With half widths adding up to 300,
            // the distance has to lie between 300 and 900.
            const float apart = (node->getVectorFromParent() * node->getSpacing()).length();
            const float halves = HalfWidth(member) + HalfWidth(above);
            EXPECT_GT(apart, halves) << node->getName();
            EXPECT_LT(apart, 3.0f * halves) << node->getName();
        }
        // The centre is skipped for want of a parent, so four means that each fighter stands below
        // a filled place. A member below an empty one would be skipped as well and show up as a
        // lower count.
        EXPECT_EQ(placed, 4u);
    }
}

TEST_F(LegacyStrikeGroup, TheCentresPaceIsTheSlowestMembersCatchUpFraction)
{
    StrikeGroup* group = Group(R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = { { Name = "Wing", OffsetFromParent = { 1, 0, 0 }, DesiredShipTypes = "Fighter" } } }
)");
    Squadron* centre = Bastion({0, 0, 0});
    Squadron* wing = Lancer({3000, 0, 0});
    group->addSquadron(centre);
    group->addSquadron(wing);
    const ITweak::StrikeGroupInfoTweaks& t = Tuning();
    // The tuning holds squared distances, so the root gives the distance itself at which the cap
    // begins to give way.
    const float closer = std::sqrt(t.maxSpeedWhenCloserThan);
    const Ship* lead = centre->getLeadShip();
    // The station in the world: the offset times the spacing, turned by the lead ship's coordinate
    // system and added to its position.
    const vector3 station =
        lead->getPosition() + (vector3(1, 0, 0) * group->getFormation()->getNodeFor(wing)->getSpacing()) * lead->getCoordSys();
    // Beyond the near distance the fraction is 1 - (d² - near²) / far, held between floor and cap,
    // where near² and far are the tuning values as stored. With near² = 250000, far = 1000000 and
    // d = 600 this is 1 - 110000 / 1000000 = 0.89. The divisor is the far value itself, not the
    // difference of the two.
    const struct {
        const char* name;
        float away;  // the wing's distance from its station
        float fraction;
    } cases[] = {
        {"on station: the cap", 0.0f, t.maxSpeedFraction},
        {"just inside", closer - 1.0f, t.maxSpeedFraction},
        {"between",
         closer + 100.0f,
         std::max(t.minSpeedFraction,
                  std::min(t.maxSpeedFraction, 1.0f - ((closer + 100.0f) * (closer + 100.0f) - t.maxSpeedWhenCloserThan) /
                                                          t.minSpeedWhenFurtherThan))},
        {"far: the floor", 100000.0f, t.minSpeedFraction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wing->getFormations().front()->setPosition(station + vector3(0, c.away, 0));
        EXPECT_NEAR(group->getMaxSpeedFraction(centre), c.fraction, 1e-4f);
    }
    // A member attacking is not waited for.
    Formation* wingFlight = wing->getFormations().front();
    wingFlight->setFormationCommand(new FakeAttack(wingFlight));
    // The wing is still 100000 away from the last case, which gave the floor. The cap here
    // therefore comes from leaving the attacker out, not from its distance.
    EXPECT_FLOAT_EQ(group->getMaxSpeedFraction(centre), t.maxSpeedFraction);
    wingFlight->setFormationCommand(nullptr);
    // The wing has no one to wait for.
    EXPECT_FLOAT_EQ(group->getMaxSpeedFraction(wing), t.maxSpeedFraction);
}

// The angle is measured from straight back: a new destination within the mirror angle of the
// reverse heading flips the formation left to right, so that members need not cross over. With an
// angle of 30 degrees, a turn of 153 degrees (180 - 27) mirrors and one of 147 (180 - 33) does
// not.
TEST_F(LegacyStrikeGroup, TurningBackPastTheMirrorAngleMirrorsTheTreeAndTheFollowers)
{
    const float mirror = std::acos(Tuning().mirrorAngle);  // the tuning keeps its cosine
    const struct {
        const char* name;
        float turn;  // from the current destination's direction, round y
        bool mirrored;
    } cases[] = {
        {"ahead", 0.0f, false},
        {"a right angle", 1.5707963f, false},
        {"straight back", 3.14159265f, true},
        {"back, inside the angle", 3.14159265f - mirror * 0.9f, true},
        {"back, outside the angle", 3.14159265f - mirror * 1.1f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeGroup* group = Group(R"(
strikegroup = { Name = "Centre", DesiredShipTypes = "Frigate",
    Children = { { Name = "Wing", OffsetFromParent = { 1, 0, 0.5 }, DesiredShipTypes = "Fighter" } } }
)");
        Squadron* centre = Bastion({0, 0, 0});
        Squadron* wing = Lancer({3000, 0, 0});
        group->addSquadron(centre);
        group->addSquadron(wing);
        // The wing follows the group at its station; a second wing flight does not.
        Formation* follower = wing->getFormations().front();
        // The same side and proportions as the node's offset (1, 0, 0.5), so a flipped x shows
        // clearly. Setting the follow flag marks the flight as keeping a group station, and its
        // goal has to be mirrored along with the tree.
        FlyToSquadron flight(centre, vector3(300, 0, 150));
        flight.setFollowStrikeGroup(true);
        follower->flyTo(flight);
        const vector3 from = centre->getLeadShip()->getPosition();
        const vector3 ahead = group->getDestination() - from;
        // A rotation round y: a heading of (0, 0, 1) turned by a right angle becomes (1, 0, 0),
        // and turned by half a circle (0, 0, -1). The height is left as it was.
        const vector3 turned(ahead.x * std::cos(c.turn) + ahead.z * std::sin(c.turn), ahead.y,
                             -ahead.x * std::sin(c.turn) + ahead.z * std::cos(c.turn));
        const vector3 destination = from + turned * 1000.0f;
        group->newDestination(destination);
        ExpectNear(group->getDestination(), destination, "destination");
        const StrikeGroupFormationNode* node = group->getFormation()->getNodeFor(wing);
        // Mirroring changes the sign of x and leaves y and z: what was ahead of the centre stays
        // ahead of it in the centre's own space.
        const float side = c.mirrored ? -1.0f : 1.0f;
        ExpectNear(node->getVectorFromParent(), {side, 0, 0.5f}, "from parent");
        // (1, 0, 0.5) has length √1.25, about 1.118, so x becomes 0.894427. The direction from the
        // root has to be mirrored too, not just the offset from the parent.
        EXPECT_NEAR(node->getVectorFromRoot().x, side * 0.894427f, 1e-4f);
        const DynamicPoint& point = follower->getOriginalGoal().getDynamicPoint();
        ExpectNear(point.m_Offset, {side * 300.0f, 0, 150}, "the follower's offset");
        EXPECT_TRUE(point.m_OffsetInBodySpace);
    }
}

// After a loss the group waits for its own frame in a repeating cycle, shifted by the number part
// of its first member's lead ship id. The waits tried must be shorter than the cycle, or a due
// frame would fall inside the stepping loop.
TEST_F(LegacyStrikeGroup, AGroupReformsOnlyOnItsFrameAfterLosingAMember)
{
    for (uint32_t wait : {0u, 1u, 5u, 31u}) {
        SCOPED_TRACE(wait);
        StrikeGroup* group = Group(kThreeFighters);
        Squadron* centre = Bastion({0, 0, 0});
        Squadron* left = Lancer({-3000, 0, 0});
        Squadron* right = Lancer({3000, 0, 0});
        Squadron* ahead = Lancer({0, 0, 3000});
        for (Squadron* squadron : {centre, left, right, ahead})
            group->addSquadron(squadron);
        ASSERT_EQ(NodeOf(*group, ahead), "Ahead");
        right->removeFromStrikeGroup();
        EXPECT_EQ(right->getStrikeGroup(), nullptr);
        EXPECT_EQ(NodeOf(*group, right), "-");
        // The removal sets this flag and leaves the tree as it is; the flag stays up until the
        // re-forming clears it.
        EXPECT_TRUE(group->squadronsWereRemoved());
        // The list lets the last member take the leaver's place.
        ASSERT_EQ(group->getSquadrons().count(), 3u);
        // The centre was added first and the leaver was not, so the first entry is still the
        // centre and its lead ship sets the frame.
        const Ship* first = group->getSquadrons()[0]->getLeadShip();
        const uint32_t number = first->getEntID().getNumberPartOfID();
        // The frame `wait` frames before the one on which the group re-forms.
        const uint32_t due = (StrikeGroup::kReformFrames - number % StrikeGroup::kReformFrames) % StrikeGroup::kReformFrames;
        // The four whole cycles keep the unsigned subtraction from going below zero and do not
        // change the phase. With a cycle of 32 and id number 5, due is 27; a wait of 5 starts at
        // frame 150 and re-forms at 155, where 155 + 5 is a multiple of 32.
        m_world->u().m_frameCount = due + StrikeGroup::kReformFrames * 4 - wait;
        for (uint32_t step = 0; step < wait; ++step) {
            EXPECT_EQ(group->update(0.1f), 1);
            EXPECT_TRUE(group->squadronsWereRemoved()) << "frame " << m_world->u().m_frameCount;
            // The count is moved by hand because update is called on the group directly and the
            // world is not stepped.
            ++m_world->u().m_frameCount;
        }
        EXPECT_EQ(group->update(0.1f), 1);
        EXPECT_FALSE(group->squadronsWereRemoved());
        // Placed again in list order: the centre, the left wing, then the one from ahead takes the
        // free place nearest it.
        EXPECT_EQ(NodeOf(*group, centre), "Centre");
        EXPECT_EQ(NodeOf(*group, left), "Left");
        EXPECT_NE(NodeOf(*group, ahead), "-");
    }
}

TEST_F(LegacyStrikeGroup, AMemberLosingItsLastShipLeavesAndTheGroupEndsWithItsLastSquadron)
{
    StrikeGroup* group = Group(kThreeFighters);
    Squadron* centre = Bastion({0, 0, 0});
    Squadron* wing = Lancer({3000, 0, 0});
    group->addSquadron(centre);
    group->addSquadron(wing);
    // Kept now because the group is deleted in the universe's step below; after that the pointer
    // must not be used, and the id is the way to ask about it.
    const uint32_t id = group->getID();
    for (Ship* ship : wing->getShips())
        wing->removeShip(ship);
    EXPECT_EQ(wing->count(), 0u);
    EXPECT_FALSE(group->getSquadrons().has(wing)) << "an emptied squadron leaves the group's list";
    EXPECT_TRUE(group->squadronsWereRemoved());
    // The centre goes too: the universe's step deletes the group left with no squadrons.
    centre->removeFromStrikeGroup();
    // An empty group is still a live object here, so reading its list is valid. The deletion waits
    // for the step.
    EXPECT_TRUE(group->getSquadrons().empty());
    m_world->u().simulate();
    EXPECT_EQ(m_world->u().findStrikeGroup(id), nullptr);
    // The squadron outlives its group and must not keep a pointer to it.
    EXPECT_EQ(centre->getStrikeGroup(), nullptr);
}

TEST_F(LegacyStrikeGroup, FormingSortsByTheCentroidAndRepairersRepairInstead)
{
    StrikeGroupFormationManager::getInstance();
    // The three Lancers average (100, 0, 33), and with the Bastion counted it is (75, 0, 150).
    // This one is nearest either way, so the expected centre does not depend on whether the
    // repairer counts.
    Squadron* near = Lancer({100, 0, 100});
    Squadron* far = Lancer({4000, 0, 0});
    Squadron* other = Lancer({-3800, 0, 0});
    Squadron* repairer = Bastion({0, 0, 500});
    QvTest::StandInRecorder recorder;
    // The farthest Lancer is listed first on purpose: a group that took its centre from the list
    // order would choose it.
    StrikeGroup* group = StrikeGroup::formStrikeGroupFrom(List({far, near, other, repairer}), "Wedge");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getFormationName(), "Wedge");
    EXPECT_EQ(m_world->u().findStrikeGroup(group->getID()), group);
    // Nearest the centroid first: it is the centre.
    EXPECT_EQ(group->getCentreSquadron(), near);
    EXPECT_EQ(group->getSquadrons().count(), 3u);
    EXPECT_EQ(repairer->getStrikeGroup(), nullptr);
    // Sent to repair the ships of every listed squadron after the first.
    const auto* repairing = dynamic_cast<const RepairByLatchingCommand*>(repairer->getActiveCommand());
    ASSERT_NE(repairing, nullptr);
    // The first in the list is left out of this check, as the repair order is built from the
    // squadrons after it.
    for (Squadron* listed : {near, other}) {
        for (Ship* ship : listed->getShips())
            EXPECT_TRUE(repairing->m_targets.has(ship));
    }

    QvTest::FatalReportsExpected fatal;
    // Each case returns null, and the free id is compared before and after: a group made and then
    // given up could otherwise stay filed in the universe.
    const struct {
        const char* name;
        std::function<StrikeGroup*()> form;
    } none[] = {
        {"an empty list", [] { return StrikeGroup::formStrikeGroupFrom(SquadronList(), "Wedge"); }},
        {"no such formation", [&] { return StrikeGroup::formStrikeGroupFrom(List({Lancer({0, 0, 0})}), "Nothing"); }},
        {"only repairers", [&] { return StrikeGroup::formStrikeGroupFrom(List({Bastion({0, 0, 0})}), "Wedge"); }},
        {"a formation file without a tree",
         [&] {
             // A folder of the test's in front of the program's data holds it.
             QvTest::WriteFile(m_extra.Path() + "/scripts/Strike Groups/Rootless.lua", "notTheTree = {}\n");
             EXPECT_TRUE(FilePath::AddAlias("data", "rootless", 200, FilePathHD::Create(Windows(m_extra.Path()).c_str(), SM_Read)));
             StrikeGroup* formed = StrikeGroup::formStrikeGroupFrom(List({Lancer({0, 0, 0})}), "Rootless");
             // Makes sure the null came from the missing tree. If the file had not been found, the
             // result would be null too and the case would pass for the wrong reason.
             const StrikeGroupFormation* read = StrikeGroupFormationManager::getInstance()->getFormation("Rootless");
             EXPECT_TRUE(read != nullptr && read->getRootNode() == nullptr) << "the file was read and has no tree";
             // Taken away before the case returns, so that later cases find the program's own data
             // in front again.
             FilePath::RemoveAlias("data", "rootless");
             return formed;
         }},
        {"restricted moves",
         [&] {
             auto* lancer = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "Lancer", false));
             EXPECT_NE(lancer, nullptr);
             // Made before the restriction is set, so that the forming alone meets it.
             Squadron* restricted = Lancer({0, 0, 0});
             lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo(true));
             StrikeGroup* formed = StrikeGroup::formStrikeGroupFrom(List({restricted}), "Wedge");
             // Command data belongs to the ship type, shared by its Lancers, so an unrestricted
             // move is put back before the result is returned.
             lancer->setCommandData(LCOMMAND_Move, new MoveCommandStaticInfo(false));
             return formed;
         }},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.name);
        const uint32_t before = FreeGroupId();
        EXPECT_EQ(c.form(), nullptr);
        EXPECT_EQ(FreeGroupId(), before) << "no group was filed";
    }
}

TEST_F(LegacyStrikeGroup, SplittingLeavesTheRestAsANewGroupAndSelectionsAreWholeGroupsOrNot)
{
    Squadron* a = Lancer({0, 0, 0});
    Squadron* b = Lancer({1000, 0, 0});
    Squadron* c = Lancer({-1000, 0, 0});
    Squadron* loose = Lancer({0, 0, 5000});
    StrikeGroup* group = StrikeGroup::formStrikeGroupFrom(List({a, b, c}), "Column");
    ASSERT_NE(group, nullptr);

    std::list<StrikeGroup*> groups;
    StrikeGroup::convertSquadronListIntoStrikeGroups(List({loose, b, a}), groups);
    // Two members of one group give one entry and the ungrouped squadron gives none.
    EXPECT_EQ(groups, std::list<StrikeGroup*>{group});

    const auto selection = [](std::initializer_list<Squadron*> squadrons) {
        Selection ships;
        for (Squadron* squadron : squadrons)
            for (Ship* ship : squadron->getShips())
                ships.push_back(ship);
        return ships;
    };
    // A group counts as whole when all its members are selected. Ships without a group do not
    // spoil that, so a lone ungrouped squadron passes too, while two members of three fail.
    const struct {
        const char* name;
        Selection selected;
        bool whole;
    } cases[] = {
        {"all three", selection({a, b, c}), true},
        {"all three and a loose one", selection({a, b, c, loose}), true},
        {"two of three", selection({a, b}), false},
        {"a loose one", selection({loose}), true},
    };
    for (const auto& sc : cases)
        EXPECT_EQ(StrikeGroup::isSelectionAllOfAStrikeGroup(sc.selected), sc.whole) << sc.name;

    // The squadron named is the one left without a group. The two that stay are moved to a new
    // group with the same formation name, and the old one is emptied, so pointers to the old group
    // are not good for finding the rest.
    StrikeGroup::splitFromParentStrikeGroups(List({b}));
    EXPECT_EQ(b->getStrikeGroup(), nullptr);
    StrikeGroup* rest = a->getStrikeGroup();
    ASSERT_NE(rest, nullptr);
    EXPECT_NE(rest, group);
    EXPECT_EQ(c->getStrikeGroup(), rest);
    EXPECT_EQ(rest->getFormationName(), "Column");
    EXPECT_TRUE(group->getSquadrons().empty());
    // The emptied group goes in the universe's step.
    const uint32_t old = group->getID();
    m_world->u().simulate();
    EXPECT_EQ(m_world->u().findStrikeGroup(old), nullptr);
    // The step removes the emptied group alone; the new one has members and stays filed.
    EXPECT_EQ(m_world->u().findStrikeGroup(rest->getID()), rest);
    // Splitting a whole group changes nothing.
    StrikeGroup::splitFromParentStrikeGroups(List({a, c}));
    // With all members named no one is left behind to split from, so the group itself is kept and
    // not rebuilt.
    EXPECT_EQ(a->getStrikeGroup(), rest);
}

TEST_F(LegacyStrikeGroup, OrdersFormGroupsByFormationIdAndABadIdFormsNothing)
{
    Squadron* a = Lancer({0, 0, 0});
    Squadron* b = Lancer({1000, 0, 0});
    {
        // The block ends before the valid order, so that fatal reports are expected for the bad id
        // alone.
        QvTest::FatalReportsExpected fatal;
        FormStrikeGroupOrder(0, List({a, b}), 99).Execute();
    }
    EXPECT_EQ(a->getStrikeGroup(), nullptr);
    EXPECT_EQ(m_world->u().findStrikeGroup(1), nullptr);
    // The last argument is the formation's place in the catalogue: Wedge 0, Screen 1, Column 2.
    FormStrikeGroupOrder(0, List({a, b}), 2).Execute();
    ASSERT_NE(a->getStrikeGroup(), nullptr);
    EXPECT_EQ(a->getStrikeGroup()->getFormationName(), "Column");
    EXPECT_EQ(b->getStrikeGroup(), a->getStrikeGroup());
    // Added to the group by its id, a squadron of another group leaves that one.
    Squadron* c = Lancer({0, 0, 2000});
    StrikeGroup* other = StrikeGroup::formStrikeGroupFrom(List({c}), "Screen");
    ASSERT_NE(other, nullptr);
    // Here the number is the group's own id in the universe, not a formation id. Joining has to
    // take the squadron out of its former group first, or it would stand in two lists.
    AddToStrikeGroupOrder(0, List({c}), a->getStrikeGroup()->getID()).Execute();
    EXPECT_EQ(c->getStrikeGroup(), a->getStrikeGroup());
    EXPECT_EQ(a->getStrikeGroup()->getSquadrons().count(), 3u);
    EXPECT_TRUE(other->getSquadrons().empty());
}

TEST_F(LegacyStrikeGroup, ASavedGroupLoadsWithItsMembersAndTreeAndAMissingMemberRefusesTheLoad)
{
    StrikeGroup* group = Group(kThreeFighters);
    Squadron* centre = Bastion({0, 0, 0});
    Squadron* wing = Lancer({3000, 0, 0});
    group->addSquadron(centre);
    group->addSquadron(wing);
    // Sends the group back the way it came, so the tree is saved mirrored. A load that rebuilt it
    // from the original text would put Right on the other side and fail the vector check below.
    group->newDestination(vector3(0, 0, -5000));
    // The round trip's file is a plain path: no alias may stand in front of it.
    FilePath::RemoveAllAliases();
    {
        LegacySaveRoundTrip trip;
        const std::vector<SaveObject*> loaded = trip.saveAndLoad();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        StrikeGroup* back = nullptr;
        // Takes the first strike group among the loaded objects; the squadrons and ships saved
        // with it are passed over.
        for (SaveObject* object : loaded)
            back = back != nullptr ? back : dynamic_cast<StrikeGroup*>(object);
        ASSERT_NE(back, nullptr);
        // The running group keeps its id in the universe: the loaded one is not filed over it.
        EXPECT_EQ(m_world->u().findStrikeGroup(group->getID()), group);
        EXPECT_EQ(back->getID(), group->getID());
        EXPECT_EQ(back->getFormationName(), "Test");
        ASSERT_EQ(back->getSquadrons().count(), 2u);
        ExpectNear(back->getDestination(), group->getDestination(), "destination");
        ASSERT_NE(back->getFormation(), nullptr);
        EXPECT_EQ(back->getFormation()->countNodes(), group->getFormation()->countNodes());
        // The loaded group has to be linked both ways: its members must point to it and not to the
        // running group with the same id.
        for (const Squadron* member : back->getSquadrons())
            EXPECT_EQ(member->getStrikeGroup(), back);
        EXPECT_EQ(back->getSquadrons()[1]->getID(), wing->getID());
        // The running wing can be looked up in the loaded tree because nodes know their squadron
        // by id, and the loaded member has the same one.
        EXPECT_EQ(back->getFormation()->getNodeFor(wing)->getName(), NodeOf(*group, wing));
        ExpectNear(Find(back->getFormation(), "Right")->getVectorFromParent(),
                   Find(group->getFormation(), "Right")->getVectorFromParent(), "mirrored vector");
    }
    // A member the save does not hold (the save reports each reference to it).
    wing->setSaveable(false);
    LegacySaveRoundTrip trip;
    QvTest::FatalReportsExpected fatal;
    trip.saveAndLoad();
    // Set back before the checks, so the squadron is saveable again whatever they find.
    wing->setSaveable(true);
    EXPECT_TRUE(trip.failed());
    // Three separate searches, so the message may be worded freely around them, but it must say
    // that the load was refused, which type refused it and why.
    EXPECT_NE(trip.refusal().find("load refused"), std::string::npos) << trip.refusal();
    EXPECT_NE(trip.refusal().find("StrikeGroup"), std::string::npos) << trip.refusal();
    EXPECT_NE(trip.refusal().find("names a member squadron the save does not hold"), std::string::npos) << trip.refusal();
}

}  // namespace
}  // namespace legacy_strike_groups
