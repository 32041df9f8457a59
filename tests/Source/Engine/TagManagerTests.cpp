// Tags and properties. The named tag sets and the external filters load once per process, so this
// program sets up their files and options before its first test: tag files All, Races, Zeta and
// Empty; filters "campaign" and the option's "mod" to pass, "beta" to fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Source/Engine/PropManager.h"
#include "Source/Engine/TagManager.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"

namespace {

// The folder of the tag files while the program runs.
std::string gTagFolder;

// GoogleTest runs SetUp once before the first test and TearDown after the last, and deletes the
// object itself. A fixture would be too late or too often for sets that load a single time.
class TagFiles : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<QvTest::TempDir>();
        const std::string tags = m_dir->Path() + "/Scripts/Tags/";
        // Kept outside the class so that a test can add a tag file later on.
        gTagFolder = tags;
        // Listed in name order: All before Races, so All's "TagSets" finds nothing yet; Zeta after.
        QvTest::WriteFile(tags + "All.tags", "TagSets = 'races'\nTags = 'neutral'\n");
        QvTest::WriteFile(tags + "Races.tags", "Tags = 'hiigaran,vaygr'\n");
        // Names the set in capitals on purpose: named sets are found whatever the case.
        QvTest::WriteFile(tags + "Zeta.tags", "TagSets = 'RACES'\nTags = 'z'\n");
        // These two files must leave no named set: the first gives an empty list, and the second
        // isn't valid Lua, as the assignment has no value.
        QvTest::WriteFile(tags + "Empty.tags", "Tags = ''\n");
        QvTest::WriteFile(tags + "Broken.tags", "Tags = \n");
        QvTest::WriteFile(m_dir->Path() + "/Scripts/ConfigFilters.lua", "PassFilter = 'campaign'\nFailFilter = 'beta'\n");
        // The alias root is handed over with backslashes, so the slashes of the temporary path are
        // turned first.
        std::string windows = m_dir->Path();
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        FilePath::AddAlias("data", "tag tests", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
        // The option has to be there before the first use of the filters, which reads it together
        // with ConfigFilters.lua.
        CmdLine::Add("extPassFilter", "mod");
    }
    void TearDown() override
    {
        // The alias goes before the folder it points to.
        FilePath::RemoveAlias("data", "tag tests");
        CmdLine::Remove("extPassFilter");
        m_dir.reset();
    }

private:
    std::unique_ptr<QvTest::TempDir> m_dir;
};

::testing::Environment* const gTagFiles = ::testing::AddGlobalTestEnvironment(new TagFiles);

// The caller owns the set and must hand it to TagSetDestroy. An empty list gives an empty set,
// which is not the same as a null one.
TagSet* Set(const char* list)
{
    TagSet* set = TagManager::TagSetCreate(nullptr);
    TagManager::TagSetAddTags(set, list);
    return set;
}

bool Has(TagSet* set, const char* tag) { return TagManager::TagSetContains(set, tag); }

TEST(TagTest, IdentifiersAreTheCrcOfTheLowerCasedText)
{
    // This is the common CRC-32 without its final inversion: the usual value for "abc" is
    // 0x352441C2, and its complement is 0xCADBBE3D. The empty text therefore gives the starting
    // value, 0xFFFFFFFF. Tags and both kinds of property share the scheme.
    EXPECT_EQ(TagManager::TagSetGenCRC("abc"), 0xCADBBE3Du);
    EXPECT_EQ(TagManager::TagSetGenCRC("ABC"), 0xCADBBE3Du);
    EXPECT_EQ(TagManager::TagSetGenCRC(""), 0xFFFFFFFFu);
    EXPECT_EQ(PropManager::NumPropsGenCRC("Abc"), 0xCADBBE3Du);
    EXPECT_EQ(PropManager::StrPropsGenCRC("aBc"), 0xCADBBE3Du);
}

TEST(TagTest, ListsSplitAtCommasTakingEachNonEmptyPieceExactly)
{
    TagSet* set = Set("alpha,,Beta");
    EXPECT_EQ(set->tags.size(), 2u);
    EXPECT_TRUE(Has(set, "ALPHA"));
    EXPECT_TRUE(Has(set, "beta"));
    // Adds one tag, not three: " alpha" keeps its blank and is new, BETA is already held as beta,
    // and the piece after the last comma is empty.
    TagManager::TagSetAddTags(set, " alpha,BETA,");
    EXPECT_EQ(set->tags.size(), 3u) << "a leading blank makes another tag; case does not";
    EXPECT_TRUE(Has(set, " alpha"));
    EXPECT_FALSE(Has(set, "gamma"));
    TagManager::TagSetAddTags(set, "");
    EXPECT_EQ(set->tags.size(), 3u);
    // The empty text names nothing, even where its identifier is held.
    set->tags.push_back(0xFFFFFFFFu);
    // The identifier was pushed past TagSetAddTags, so the set has to be marked unsorted by hand,
    // or a search could trust an order that no longer holds.
    set->dirty = 1;
    EXPECT_FALSE(Has(set, ""));
    // The same identifier is found when asked for as a number; the refusal above belongs to the
    // empty text.
    EXPECT_TRUE(TagManager::TagSetContains(set, 0xFFFFFFFFu));
    EXPECT_FALSE(Has(nullptr, "alpha"));
    TagManager::TagSetDestroy(set);
}

TEST(TagTest, SetsSortWhenReadAndCollideOnASharedTag)
{
    TagSet* set = Set("c,a,b");
    EXPECT_NE(set->dirty, 0u);
    // Clearing the flag does the sorting. The order is that of the identifiers, not of the texts.
    set->ClearDirty();
    EXPECT_EQ(set->dirty, 0u);
    EXPECT_TRUE(std::is_sorted(set->tags.begin(), set->tags.end()));
    TagSet* other = Set("x,b");
    // Every filled set here is sorted before DidCollide compares it.
    other->ClearDirty();
    EXPECT_TRUE(set->DidCollide(other));
    TagSet* none = Set("x,y");
    none->ClearDirty();
    EXPECT_FALSE(set->DidCollide(none));
    TagSet empty;
    EXPECT_FALSE(empty.DidCollide(other));
    TagSet* copy = TagManager::TagSetCreate(set);
    EXPECT_EQ(copy->tags, set->tags);
    // Merging adds x and y to a, b and c and leaves the copy marked unsorted, so it has to be
    // sorted again before use.
    TagManager::TagSetMergeTags(copy, none);
    EXPECT_EQ(copy->tags.size(), 5u);
    EXPECT_NE(copy->dirty, 0u);
    for (TagSet* s : {set, other, none, copy})
        TagManager::TagSetDestroy(s);
}

TEST(TagTest, FiltersPassOnASharedTagAndFailOnAny)
{
    struct Case {
        const char* set;
        const char* pass;
        const char* fail;
        bool accepted;
    };
    const Case cases[] = {
        {"b", "a", nullptr, false},         // the pass filter needs a shared tag
        {"", "a", nullptr, false},          // an empty set with a pass filter
        {"b", nullptr, nullptr, true},      // no filters
        {"", nullptr, nullptr, true},
        {"b,c", nullptr, "b", false},       // a shared fail tag
        {"c", nullptr, "b", true},
        {"a,b", "a", "b", false},           // failing wins over passing
        {"a", "a", "b", true},
        {"", nullptr, "b", true},
    };
    for (const Case& c : cases) {
        TagSet* set = Set(c.set);
        // A missing filter is a null pointer, which lets everything through. An empty pass set
        // would be another case, so it isn't used to stand for "none".
        TagSet* pass = c.pass != nullptr ? Set(c.pass) : nullptr;
        TagSet* fail = c.fail != nullptr ? Set(c.fail) : nullptr;
        EXPECT_EQ(TagManager::TagSetFilter(set, pass, fail), c.accepted)
            << "set {" << c.set << "} pass " << (c.pass ? c.pass : "none") << " fail " << (c.fail ? c.fail : "none");
        // The filters may be null here, so TagSetDestroy has to accept that.
        for (TagSet* s : {set, pass, fail})
            TagManager::TagSetDestroy(s);
    }
}

TEST(TagTest, NamedSetsComeFromTheTagFilesInListingOrder)
{
    // Sets are looked up by the identifier of the file's name without its extension, in any case.
    TagSet* all = TagManager::NamedTagSet(TagManager::TagSetGenCRC("all"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(Has(all, "neutral"));
    EXPECT_FALSE(Has(all, "hiigaran")) << "Races comes after All";
    TagSet* zeta = TagManager::NamedTagSet(TagManager::TagSetGenCRC("Zeta"));
    ASSERT_NE(zeta, nullptr);
    EXPECT_TRUE(Has(zeta, "z"));
    EXPECT_TRUE(Has(zeta, "vaygr")) << "named sets of earlier files are merged";
    EXPECT_EQ(TagManager::NamedTagSet(TagManager::TagSetGenCRC("empty")), nullptr) << "empty sets are not kept";
    EXPECT_EQ(TagManager::NamedTagSet(TagManager::TagSetGenCRC("broken")), nullptr);

    TagSet* set = Set("own");
    // Races brings hiigaran and vaygr, which with "own" makes three. The empty piece and the
    // unknown name add nothing.
    TagManager::TagSetAddNamedTags(set, "races,,unknown");
    EXPECT_TRUE(Has(set, "own"));
    EXPECT_TRUE(Has(set, "HIIGARAN"));
    EXPECT_EQ(set->tags.size(), 3u);
    TagManager::TagSetDestroy(set);
}

TEST(TagTest, TheExternalFilterJudgesADataScriptsExtFilterTags)
{
    ASSERT_NE(TagManager::ExternalPassFilter(), nullptr);
    // The pass filter is the union of both sources: "mod" comes from the command line and
    // "campaign" from the file.
    EXPECT_TRUE(Has(TagManager::ExternalPassFilter(), "mod")) << "the option";
    EXPECT_TRUE(Has(TagManager::ExternalPassFilter(), "campaign")) << "ConfigFilters.lua";
    EXPECT_TRUE(Has(TagManager::ExternalFailFilter(), "beta"));
    struct Case {
        const char* script;
        bool accepted;
    };
    // One shared pass tag is enough, in any case, and further tags do no harm. "beta" refuses the
    // script although "campaign" would pass it. A script without ExtFilter has no tags to share,
    // so the pass filter refuses it too.
    const Case cases[] = {
        {"ExtFilter = 'campaign,extra'", true},
        {"ExtFilter = 'MOD'", true},
        {"ExtFilter = 'extra'", false},
        {"ExtFilter = 'campaign,beta'", false},
        {"Other = 1", false},
    };
    for (const Case& c : cases) {
        // A new config for each case, so an ExtFilter set by one script can't be seen by the next,
        // above all by the one that sets none.
        LuaConfig config("script");
        ASSERT_TRUE(config.RunString(c.script, false));
        EXPECT_EQ(TagManager::TagSetFilterExternal(config), c.accepted) << c.script;
    }
}

TEST(TagTest, ShutdownFreesTheNamedSetsAndFiltersAndTheNextUseLoadsThemAgain)
{
    // Forces the load before Later.tags is written. Run alone, this test would otherwise load at
    // the lookup below and find the new file.
    ASSERT_NE(TagManager::NamedTagSet(TagManager::TagSetGenCRC("races")), nullptr);
    QvTest::WriteFile(gTagFolder + "Later.tags", "Tags = 'late'\n");
    EXPECT_EQ(TagManager::NamedTagSet(TagManager::TagSetGenCRC("later")), nullptr) << "loaded once, before the file was there";
    // Frees the sets, so pointers got from NamedTagSet or the filters before this call must not be
    // used after it.
    EXPECT_TRUE(TagManager::Shutdown());
    TagSet* later = TagManager::NamedTagSet(TagManager::TagSetGenCRC("later"));
    ASSERT_NE(later, nullptr) << "loaded again";
    EXPECT_TRUE(Has(later, "late"));
    EXPECT_TRUE(Has(TagManager::NamedTagSet(TagManager::TagSetGenCRC("races")), "vaygr"));
    EXPECT_TRUE(Has(TagManager::ExternalFailFilter(), "beta")) << "the filters too";
    // Keeps the file out of any later load; the set already loaded from it stays.
    std::remove((gTagFolder + "Later.tags").c_str());
}

TEST(TagTest, TagFilesAddTheirNamedSetsAndTheirKey)
{
    TagSet* set = TagManager::TagSetCreate(nullptr);
    // "RACES" in the file brings hiigaran and vaygr, and the key adds z: three tags. The two loads
    // after it, from a missing file and with a key the file doesn't have, must leave the set as it
    // is.
    TagManager::TagSetLoadFile(set, "data:Scripts\\Tags\\Zeta.tags", "Tags");
    EXPECT_TRUE(Has(set, "z"));
    EXPECT_TRUE(Has(set, "vaygr"));
    TagManager::TagSetLoadFile(set, "data:Scripts\\Tags\\Missing.tags", "Tags");
    TagManager::TagSetLoadFile(set, "data:Scripts\\Tags\\Races.tags", "Other");
    EXPECT_EQ(set->tags.size(), 3u);
    TagManager::TagSetDestroy(set);
}

TEST(PropTest, LaterLoadsReplaceOnlyWithAtLeastTheirPriority)
{
    NumProps* numbers = PropManager::NumPropsCreate(nullptr);
    StrProps* strings = PropManager::StrPropsCreate(nullptr);
    LuaConfig config("props");
    ASSERT_TRUE(config.RunString("N = { speed = 10, name = 'fast' }\nM = { speed = 20 }\nO = { speed = 30, extra = 4 }\n"
                                 "S = { role = 'scout', count = 3 }\nT = { role = 'raider' }\n",
                                 false));
    // The last argument is the priority, stored with each value. speed is 10 at priority 2, so M's
    // 20 at priority 1 is ignored, while O's 30 at an equal 2 replaces it.
    PropManager::NumPropsLoadTable(numbers, config, "N", 2.0f);
    PropManager::NumPropsLoadTable(numbers, config, "M", 1.0f);
    float value = 0.0f;
    ASSERT_TRUE(PropManager::NumPropsFind(numbers, "SPEED", value));
    EXPECT_EQ(value, 10.0f) << "priority 1 after priority 2 keeps the first";
    PropManager::NumPropsLoadTable(numbers, config, "O", 2.0f);
    ASSERT_TRUE(PropManager::NumPropsFind(numbers, "speed", value));
    EXPECT_EQ(value, 30.0f) << "priority 2 twice keeps the second";
    ASSERT_TRUE(PropManager::NumPropsFind(numbers, "name", value));
    EXPECT_EQ(value, 0.0f) << "a value that is no number counts 0";
    ASSERT_TRUE(PropManager::NumPropsFind(numbers, PropManager::NumPropsGenCRC("extra"), value));
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(PropManager::NumPropsFind(numbers, "missing", value));
    PropManager::NumPropsLoadTable(numbers, config, "Missing", 9.0f);
    // speed, name and extra. A missing table adds nothing, however high its priority.
    EXPECT_EQ(numbers->props.size(), 3u);

    PropManager::StrPropsLoadTable(strings, config, "S", 1.0f);
    // Equal priority again, so "raider" replaces "scout".
    PropManager::StrPropsLoadTable(strings, config, "T", 1.0f);
    std::string text;
    ASSERT_TRUE(PropManager::StrPropsFind(strings, "role", text));
    EXPECT_EQ(text, "raider");
    // The two kinds differ here: a string among the numbers is kept as 0, but a number among the
    // strings is left out.
    EXPECT_FALSE(PropManager::StrPropsFind(strings, "count", text)) << "numbers are skipped";
    // The copy has its own properties and is destroyed separately from the original.
    StrProps* copy = PropManager::StrPropsCreate(strings);
    EXPECT_TRUE(PropManager::StrPropsFind(copy, "ROLE", text));
    EXPECT_FALSE(PropManager::NumPropsFind(nullptr, "speed", value));
    PropManager::NumPropsDestroy(numbers);
    PropManager::StrPropsDestroy(strings);
    PropManager::StrPropsDestroy(copy);
}

}  // namespace
