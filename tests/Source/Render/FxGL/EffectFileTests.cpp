// Effect files, variant values, property bindings and time arrays, over files the suite writes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Platform/CmdLine.h"
#include "Source/Render/FxGL/FXLoad.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXProp.h"
#include "Source/Render/FxGL/FXRing.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/VarMulti.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Render/FxGL/FxFiles.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

using FxTest::EffectFolder;
using FxTest::Prop;

// The smallest text that loads: a known style and a properties table, which may be empty but must
// be present.
const std::string kRing = "fx = { style = \"STYLE_RING\", properties = { } }\n";

// Files and whether each loads.
struct FileCase {
    const char* label;
    std::string text;
    bool loads;
};

TEST(EffectFiles, WhatLoadsAndWhatFails)
{
    // Most rows differ from the plain ring in one respect, so a failure points at one rule. Style
    // names are matched with their case, frames may be left out but need at least one time when
    // given, and one bad property entry fails the whole file.
    const std::vector<FileCase> cases = {
        {"a plain ring", kRing, true},
        {"the style in mixed case", "fx = { style = \"Style_Ring\", properties = { } }\n", false},
        {"no style", "fx = { properties = { } }\n", false},
        {"an unknown style", "fx = { style = \"STYLE_SMOKE\", properties = { } }\n", false},
        {"no properties", "fx = { style = \"STYLE_RING\" }\n", false},
        {"no fx table", "effect = { style = \"STYLE_RING\", properties = { } }\n", false},
        {"frames with an empty timeStart",
         "fx = { style = \"STYLE_RING\", frames = { timeStart = { } }, properties = { } }\n", false},
        {"frames with one time", "fx = { style = \"STYLE_RING\", frames = { timeStart = { 0 } }, properties = { } }\n",
         true},
        {"a property entry that is a number", "fx = { style = \"STYLE_RING\", properties = { 3 } }\n", false},
        {"a VECTOR3 of four numbers",
         "fx = { style = \"STYLE_RING\", properties = { " + Prop("V", "VARTYPE_VECTOR3", "{ 1, 2, 3, 4 }") + "} }\n",
         false},
        {"an unknown kind",
         "fx = { style = \"STYLE_RING\", properties = { " + Prop("V", "VARTYPE_MATRIX", "{ 1 }") + "} }\n", false},
        {"a FLOAT given a string",
         "fx = { style = \"STYLE_RING\", properties = { " + Prop("V", "VARTYPE_FLOAT", "\"x\"") + "} }\n", false},
        {"an entry without a name",
         "fx = { style = \"STYLE_RING\", properties = { { type = \"VARTYPE_FLOAT\", value = 1 } } }\n", false},
        {"a syntax error", "fx = { style = \n", false},
        {"a script that fails", "error(\"no\")\n", false},
    };
    EffectFolder folder;
    for (const FileCase& c : cases) {
        // The same file name is written anew for each row, so FXLoad has to read the disk every
        // time; a result kept by name would fail the table.
        folder.Write("case", c.text);
        // Starts as a style that no row names, so a failed load must actively reset it to
        // STYLE_None to pass.
        FXManager::Style style = FXManager::STYLE_Spray;
        FXPropertyPairs pairs;
        dbSilentErrors(true);
        EXPECT_EQ(FXLoad("case", style, pairs), c.loads) << c.label;
        if (!c.loads) {
            EXPECT_EQ(style, FXManager::STYLE_None) << c.label;
            EXPECT_TRUE(pairs.empty()) << c.label;
        }
    }
}

TEST(EffectFiles, ValuesAreReadInTheirKinds)
{
    EffectFolder folder;
    // Each value strains its kind. Colour parts are held to 0..1, the fifth number of the time
    // array has no partner and is dropped, the gap at entry_02 ends the vector list before
    // entry_03, -2.7 is cut towards zero, and 2 counts as true.
    folder.Effect("values", "STYLE_SPRAY",
                  Prop("colour", "VARTYPE_COLOUR", "{ 2, -1, 0.5, 1 }") +
                      Prop("times", "VARTYPE_ARRAY_TIMEFLOAT", "{ 0, 1, 0.5, 2, 1 }") +
                      Prop("vectors", "VARTYPE_ARRAY_VECTOR3",
                           "{ entry_00 = { 1, 2, 3 }, entry_01 = { 4, 5, 6 }, entry_03 = { 7, 8, 9 } }") +
                      Prop("int", "VARTYPE_INT", "-2.7") + Prop("flag", "VARTYPE_BOOL", "2") +
                      Prop("tcol", "VARTYPE_ARRAY_TIMECOLOUR", "{ entry_00 = { 3, 0.5, 2, -1, 1 } }"));
    FXManager::Style style = FXManager::STYLE_None;
    FXPropertyPairs pairs;
    ASSERT_TRUE(FXLoad("values", style, pairs));
    EXPECT_EQ(style, FXManager::STYLE_Spray);
    // Looking values up by name makes the checks independent of the order of the pairs; six
    // entries also show that no name was lost or repeated.
    std::map<std::string, VarMulti> byName(pairs.begin(), pairs.end());
    ASSERT_EQ(byName.size(), 6u);
    EXPECT_EQ(byName["colour"].GetType(), VarMulti::VARTYPE_COLOUR);
    EXPECT_EQ(byName["colour"].GetColour(), vector4(1, 0, 0.5f, 1));
    std::vector<TimeFloat> times;
    ASSERT_TRUE(byName["times"].GetArrayTimeFloat(times));
    EXPECT_EQ(times, (std::vector<TimeFloat>{{0.0f, 1.0f}, {0.5f, 2.0f}}));
    std::vector<vector3> vectors;
    ASSERT_TRUE(byName["vectors"].GetArrayVector3(vectors));
    EXPECT_EQ(vectors, (std::vector<vector3>{vector3(1, 2, 3), vector3(4, 5, 6)}));
    EXPECT_EQ(byName["int"].GetInt(), -2);
    EXPECT_TRUE(byName["flag"].GetBool());
    // The first number of an entry is its time and the other four are the colour. From { 3, 0.5,
    // 2, -1, 1 } the time stays 3, while 2 becomes 1 and -1 becomes 0.
    std::vector<TimeColour> colours;
    ASSERT_TRUE(byName["tcol"].GetArrayTimeColour(colours));
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].first, 3.0f);  // the time is not clamped
    EXPECT_EQ(colours[0].second, vector4(0.5f, 1, 0, 1));
    // A getter of another kind empties its output.
    std::vector<float> floats{1.0f};
    // The vector starts with one element, so the check after this call can tell an emptied output
    // from one left alone.
    EXPECT_FALSE(byName["times"].GetArrayFloat(floats));
    EXPECT_TRUE(floats.empty());
}

TEST(EffectFiles, ALoadedTypeTakesItsPropertiesAndDropsWhatItRefuses)
{
    EffectFolder folder;
    folder.Effect("bright", "STYLE_RING",
                  Prop("Duration", "VARTYPE_FLOAT", "2") + Prop("Blending", "VARTYPE_INT", "9") +
                      Prop("Unknown", "VARTYPE_FLOAT", "1") + Prop("Loop", "VARTYPE_BOOL", "1"));
    // The type is not handed to a manager here, so the test owns it and the unique_ptr deletes it.
    std::unique_ptr<FXManager::Type> type(FXManager::Type::LoadFromFile("bright"));
    ASSERT_NE(type, nullptr);
    auto* ring = dynamic_cast<FXRing::Type*>(type.get());
    ASSERT_NE(ring, nullptr);
    // The refused Blending and the unknown name do not fail the load, and Loop, listed after both
    // of them, is still applied.
    EXPECT_EQ(ring->duration, 2.0f);
    EXPECT_EQ(ring->blending, 1);  // 9 is beyond the limits: the default stays
    EXPECT_TRUE(ring->loop);
    EXPECT_EQ(FXManager::Type::LoadFromFile("absent"), nullptr);
}

// Where Collect stores its lines, or null to discard them. It is a global because the output
// handler is a plain function with no room for a context pointer; it points at a local vector and
// must be reset before that vector goes.
std::vector<std::string>* gLines = nullptr;

// One message arrives as several pieces and is joined into a single line, so a search can match
// text that spans two pieces.
void Collect(const char** pieces, uint32_t count, uint32_t)
{
    if (gLines == nullptr)
        return;
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i];
    gLines->push_back(line);
}

TEST(EffectFiles, AMissingTypeGivesTheInvalidHandleAndTheDebugTraceOnly)
{
    EffectFolder folder;
    FXManager* fx = FxTest::FreshManager();
    std::vector<std::string> lines;
    // Set before the handler is added, so no message is missed.
    gLines = &lines;
    dbOutputHandlerAdd(&Collect);
    CmdLine::Add("debug", "");
    EXPECT_EQ(fx->ObjectCreate("nothing_here", nullptr, 2), FXManager::InvalidHandle);
    // This file exists and runs, but its properties are a number, so the load fails later than for
    // the absent file. Both must give the same handle and the same trace.
    folder.Write("broken", "fx = { style = \"STYLE_RING\", properties = 4 }\n");
    EXPECT_EQ(fx->ObjectCreate("broken", nullptr, 2), FXManager::InvalidHandle);
    CmdLine::Remove("debug");
    // Everything shared is put back before the checks, because a failing ASSERT returns at once
    // and would leave the handler and the pointer to a dead vector behind.
    dbOutputHandlerRmv(&Collect);
    gLines = nullptr;
    FxTest::Finish();
    // Exactly one line per failed creation: any further message would break the count.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("FX type (nothing_here) not found"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("FX type (broken) not found"), std::string::npos) << lines[1];
}

// An effect script with nothing in it (empty, or blanks and comments only) is warned by name, since
// it runs and shows nothing; a script with content, even a broken one, is not called empty.
TEST(EffectFiles, AnEmptyEffectScriptIsWarnedByName)
{
    const struct {
        const char* label;
        const char* text;
        bool empty;
    } cases[] = {
        {"an empty file", "", true},
        {"blanks and comments", "\n  -- a blast, one day\n\t\n--\n", true},
        {"a first line the interpreter skips", "#!/usr/bin/lua\n", true},
        {"a broken script", "fx = { style = \n", false},
        {"a ring", "fx = { style = \"STYLE_RING\", properties = { } }\n", false},
    };
    EffectFolder folder;
    for (const auto& c : cases) {
        folder.Write("death_blast", c.text);
        // A new vector for each row, so a warning from one script cannot be counted for the next.
        std::vector<std::string> lines;
        gLines = &lines;
        dbOutputHandlerAdd(&Collect);
        dbSilentErrors(true);
        FXManager::Style style = FXManager::STYLE_Spray;
        FXPropertyPairs pairs;
        // The result is ignored: this test looks only at the warning, not at whether an empty
        // script counts as loaded.
        FXLoad("death_blast", style, pairs);
        dbOutputHandlerRmv(&Collect);
        gLines = nullptr;
        // Counted instead of flagged, so a warning given twice fails as well.
        size_t named = 0;
        for (const std::string& line : lines)
            if (line.find("death_blast.lua is empty") != std::string::npos)
                ++named;
        EXPECT_EQ(named, c.empty ? 1u : 0u) << c.label;
    }
}

// Strings naming effect files become effect names.
TEST(EffectProperties, StringsAndKinds)
{
    FXSpray::Type spray("s");
    struct Case {
        const char* given;
        const char* stored;
    };
    // A name ending in .lua, in any case, loses its folders and its ending. Without that ending
    // the folders stay and only the backslashes turn into slashes, so a\b\name becomes a/b/name.
    for (const Case& c : {Case{"folder\\SPARK.LUA", "SPARK"}, Case{"a\\b\\name", "a/b/name"},
                          Case{"plain", "plain"}, Case{"x/y/Burst.Lua", "Burst"}}) {
        VarMulti v;
        v.SetString(c.given);
        ASSERT_TRUE(spray.PropertySet("Particle_Fx", v)) << c.given;
        EXPECT_EQ(spray.particleFx, c.stored) << c.given;
    }
    VarMulti wrongKind;
    wrongKind.SetInt(3);
    EXPECT_FALSE(spray.PropertySet("Emitter_Duration", wrongKind));
    wrongKind.SetFloat(1.0f);
    EXPECT_FALSE(spray.PropertySet("Emitter_Direction", wrongKind));
    EXPECT_FALSE(spray.PropertySet("emitter_duration", wrongKind)) << "names are exact";
    // NaN has the right kind but must still be refused. It compares false with every limit, so a
    // check written as "below the minimum or above the maximum" would let it in.
    wrongKind.SetFloat(std::nanf(""));
    EXPECT_FALSE(spray.PropertySet("Emitter_Duration", wrongKind));
    // The default, still in place after each refused attempt above.
    EXPECT_EQ(spray.duration, 5.0f);
}

TEST(EffectProperties, ArraysAreTakenWholeOrNotAtAll)
{
    FXSpray::Type spray("s");
    VarMulti rate;
    // Only the middle key is out of range. The first and last would be accepted, so a binding that
    // copied key by key would leave a partly changed curve.
    rate.SetArrayTimeFloat({{0.0f, 5.0f}, {0.5f, 20000.0f}, {1.0f, 0.0f}});
    EXPECT_FALSE(spray.PropertySet("Emitter_Rate", rate));
    EXPECT_EQ(spray.rate, (std::vector<TimeFloat>{{0.0f, 50.0f}, {1.0f, 0.0f}}));
    VarMulti volume;
    // A single negative component in the second vector is enough to refuse the array.
    volume.SetArrayTimeVector3({{0.0f, vector3(1, 1, 1)}, {1.0f, vector3(1, -1, 1)}});
    EXPECT_FALSE(spray.PropertySet("Emitter_Volume", volume));
    volume.SetArrayTimeVector3({{0.0f, vector3(1, 1, 1)}});
    EXPECT_TRUE(spray.PropertySet("Emitter_Volume", volume));
    EXPECT_EQ(spray.volume.size(), 1u);
}

TEST(EffectProperties, ListingFollowsCreationOrder)
{
    FXRing::Type ring("r");
    std::list<FXManager::Type::Property> list;
    ring.PropertyList(list);
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list.front().name, "Radius");
    EXPECT_EQ(list.back().name, "PointDistance");
    FXManager::Type::Property at;
    // Indexes count from 0, so 21 is the 22nd property and 30 is one past the last, which must
    // fail.
    ASSERT_TRUE(ring.PropertyAt(21, at));
    EXPECT_EQ(at.name, "Blending");
    EXPECT_EQ(at.description, "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha");
    EXPECT_EQ(at.value.GetInt(), 1);
    EXPECT_FALSE(ring.PropertyAt(30, at));
    VarMulti order;
    order.SetInt(-4);
    EXPECT_TRUE(ring.PropertySet("SortOrder", order));
    // The getter reads the same value the binding writes, and negative orders are allowed.
    EXPECT_EQ(ring.GetSortOrder(), -4);
}

// Time arrays: a worked table.
TEST(TimeArrays, Lookup)
{
    struct Case {
        const char* label;
        std::vector<TimeFloat> keys;
        float t;
        float expected;
    };
    // Before the first key the first segment's line is continued: from (0.5, 0) to (1, 5) the
    // factor at t = 0 is -1, which gives -5. Past the last key the value is held instead. In the
    // second segment 0.75 is halfway from 3 to 7, hence 5. At a shared time the earlier key wins.
    const std::vector<Case> cases = {
        {"halfway", {{0, 0}, {1, 5}}, 0.5f, 2.5f},
        {"the end", {{0, 0}, {1, 5}}, 1.0f, 5.0f},
        {"flat part", {{0, 3}, {0.5f, 3}, {1, 7}}, 0.25f, 3.0f},
        {"flat part's end", {{0, 3}, {0.5f, 3}, {1, 7}}, 0.5f, 3.0f},
        {"second segment", {{0, 3}, {0.5f, 3}, {1, 7}}, 0.75f, 5.0f},
        {"before the first key extends the first segment", {{0.5f, 0}, {1, 5}}, 0.0f, -5.0f},
        {"past the last key holds the last value", {{0, 1}, {0.5f, 2}}, 0.9f, 2.0f},
        {"one key holds it", {{0.3f, 4}}, 0.9f, 4.0f},
        {"no key gives zero", {}, 0.5f, 0.0f},
        {"two keys at one time take the first", {{0, 0}, {0.5f, 1}, {0.5f, 9}, {1, 9}}, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EvalTimeArray(c.keys, c.t), c.expected) << c.label;
}

TEST(TimeArrays, ColoursAlwaysBlend)
{
    const std::vector<TimeColour> red{{0, vector4(1, 0, 0, 1)}, {1, vector4(1, 0, 0, 1)}};
    EXPECT_EQ(EvalTimeArrayColour(red, 0.3f), vector4(1, 0, 0, 1));
    const std::vector<TimeColour> fade{{0, vector4(1, 0, 0, 1)}, {1, vector4(0, 1, 0, 1)}};
    const vector4 mid = EvalTimeArrayColour(fade, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.5f);
    // Both keys at time 0 differ in colour, so the result shows which was taken.
    const std::vector<TimeColour> same{{0, vector4(1, 0, 0, 1)}, {0, vector4(0, 0, 1, 1)}, {1, vector4(0, 1, 0, 1)}};
    EXPECT_EQ(EvalTimeArrayColour(same, 0.0f), vector4(1, 0, 0, 1)) << "two keys at one time: the first";
    EXPECT_EQ(EvalTimeArrayColour(fade, 2.0f), vector4(0, 1, 0, 1)) << "past the end: the last";
}

}  // namespace

namespace {

// The demo data's effects: every file loads in its style, and every effect it names loads too.
TEST(DemoEffects, EveryFileLoadsAndEveryNamedEffectIsThere)
{
    // Makes the demo data reachable under the name "data", so it has to be in place before the
    // first TypeGet.
    QvTest::AliasFolder data("data", QV_DATA_DIR);
    FXManager* fx = FxTest::FreshManager();
    struct Row {
        const char* name;
        int style;
    };
    const Row rows[] = {{"spark", FXManager::STYLE_Ring},          {"damage_sparks", FXManager::STYLE_Spray},
                        {"damage_sparks_far", FXManager::STYLE_Spray}, {"damage_glow", FXManager::STYLE_Ring},
                        {"damage_fire", FXManager::STYLE_Combo},   {"death_blast", FXManager::STYLE_Combo},
                        {"death_flash", FXManager::STYLE_Ring},    {"death_ring", FXManager::STYLE_Ring},
                        {"death_smoke", FXManager::STYLE_Ring},    {"death_sparks", FXManager::STYLE_Spray},
                        {"hit_spark", FXManager::STYLE_Spray}};
    for (const Row& row : rows) {
        // The manager is fresh and nothing was added to it, so each type has to come from its
        // file.
        FXManager::Type* type = fx->TypeGet(row.name, false);
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_EQ(type->GetStyle(), row.style) << row.name;
        std::list<std::string> linked;
        // A type may report empty names for links it does not use; those are skipped, while every
        // real name must resolve.
        type->LinkedFx(linked);
        for (const std::string& name : linked)
            if (!name.empty()) {
                EXPECT_NE(fx->TypeGet(name.c_str(), false), nullptr) << row.name << " names " << name;
            }
    }
    // A death blast starts its flash, its ring and its sparks.
    const FXManager::Handle blast = fx->ObjectCreate("death_blast", nullptr, 2);
    // The children are counted right after creation, with no update in between.
    EXPECT_EQ(fx->ObjectChildren(blast).size(), 3u);
    FxTest::Finish();
}

}  // namespace
