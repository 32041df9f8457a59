// The tuning values: defaults, clipping, stored forms, the family and multiplier tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Gives each case its own data folder and a record of the lines traced while it runs. The tuning
// values and the family list are global, so they are released here and not by the members'
// destructors.
class TweakTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ITweak::shutdown();
        FamilyListMgr::release();
    }
    // The file has to be in place before initialize, which reads it. The returned pointer is good
    // until ITweak::shutdown, which TearDown calls, so no case may keep it longer.
    ITweak* Load(const std::string& text)
    {
        m_data.Write("scripts/tuning.lua", text);
        ITweak::initialize();
        return ITweak::i();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one. An expected count
    // of 1 therefore also shows that a message was not traced again.
    size_t Traces(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : m_diagnostics.lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    StaticDataTest::DataFolder m_data;
    SimKit::Diagnostics m_diagnostics;
};

TEST_F(TweakTest, WithoutAFileEveryValueIsItsDefault)
{
    // Declared ahead of initialize so that it is already in force when the absent file is
    // reported.
    QvTest::FatalReportsExpected expected;
    ITweak::initialize();
    ITweak* t = ITweak::i();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(m_diagnostics.contains("MOD -- Failed to load tuning file data:scripts/tuning.lua"));
    EXPECT_EQ(t->Resource.similarDistance, 2000u);
    EXPECT_FLOAT_EQ(t->Resource.flyingToResourceGoalTolerance, 10000.0f) << "stored squared";
    EXPECT_FLOAT_EQ(t->Resource.StartFadeResources, 0.01f) << "stored as its reciprocal";
    EXPECT_FLOAT_EQ(t->DustCloud.chargeDropPerUpdate, 0.2f) << "maxCharge 1 over dissipationTime 5";
    EXPECT_FLOAT_EQ(t->Formation.VelocityMultiplier, 0.6f);
    EXPECT_FLOAT_EQ(t->Formation.PathFollowRadius, 2500.0f);
    EXPECT_EQ(t->Formation.removalValue, 5.0f);
    EXPECT_STREQ(t->Ship.subSystemMouseEnterSound, "SFX_ButtonEnter");
    EXPECT_STREQ(t->Launching.familyDontAvoidOnLaunch, "SmallRock");
    EXPECT_FLOAT_EQ(t->Docking.minDockingTime, 0.2f);
    EXPECT_FLOAT_EQ(t->Docking.QueueSpacingDirection[1], 0.70710677f) << "normalised";
    EXPECT_EQ(t->Docking.timeForReChoosingDockShipTenths, 10u);
    // One distance is kept in two forms: 30 gives 30 * 30 = 900 here and, halved first, 15 * 15 =
    // 225 in the next member.
    EXPECT_FLOAT_EQ(t->LatchInfo.flyingAboveLatchPointDistance, 900.0f);
    EXPECT_FLOAT_EQ(t->LatchInfo.flyingAboveLatchPointDistanceHalfSqr, 225.0f);
    EXPECT_FLOAT_EQ(t->StrikeGroupInfo.mirrorAngle, fmCos(20.0f * 0.017453292f));
    EXPECT_EQ(t->EngineTrailInfo.TrailTextureWidth, 128u);
    EXPECT_FLOAT_EQ(t->GetMultiplierCap(getMultiplierTypeFromString("FIRERATE")), 1.5f);
    // With no family list written, an index that matches no family still gives the neutral factor
    // 1.
    EXPECT_FLOAT_EQ(t->GetKamikazeMultiplierForArmourFamily(3), 1.0f);
    // One line per key: the Resource table's values under its reported name.
    EXPECT_EQ(Traces("ResourceCommand field 'similarDistance' is missing, setting to default"), 1u);
    EXPECT_EQ(Traces("Docking field 'minDockingTime' is missing, setting to min"), 1u);
    EXPECT_EQ(Traces("DustCloud field 'chargedPercentage' is missing, setting to min"), 1u);
    EXPECT_EQ(Traces("AutoLODInfo field 'RenderTimeDelta' is missing, setting to default"), 1u);
    // The text matches both wordings, "setting to default" and "setting to min". A key added to or
    // taken from the tuning format changes this number and the one in
    // MissingKeysTraceInReadingOrder.
    EXPECT_EQ(Traces("is missing"), 165u) << "every key of every table (165 in the file format)";
}

TEST_F(TweakTest, StoredFormsAndEdges)
{
    // Each key here hits an edge of its conversion: below the minimum, above the maximum, a vector
    // without length, a fraction of a tenth, an angle, and a start that lies beyond its end.
    ITweak* t = Load("Docking = { minDockingTime = 0, QueueSpacingDirection = {0, 0, 0}, QueueHeightDirection = {0, 3, 4},"
                     " timeForReChoosingDockShip = 1.25, dockQueueSelectionQueueMultiplier = 20000 }\n"
                     "StrikeGroupInfo = { mirrorAngle = 60 }\n"
                     "EngineTrailInfo = { TotalFadeStartDistance = 900, TotalFadeEndDistance = 100 }\n"
                     "Formation = { VelocityMultiplier = 0.5 }\n");
    EXPECT_FLOAT_EQ(t->Docking.minDockingTime, 0.2f);
    EXPECT_EQ(Traces("Docking field 'minDockingTime' is out of bounds, clipping to valid range"), 1u);
    EXPECT_FLOAT_EQ(t->Docking.dockQueueSelectionQueueMultiplier, 10000.0f);
    // A zero vector has no direction to normalise, so the z axis stands in for it.
    EXPECT_EQ(t->Docking.QueueSpacingDirection[2], 1.0f);
    EXPECT_EQ(t->Docking.QueueSpacingDirection[0], 0.0f);
    // {0, 3, 4} has length 5, which gives 3 / 5 = 0.6 and 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(t->Docking.QueueHeightDirection[1], 0.6f);
    EXPECT_FLOAT_EQ(t->Docking.QueueHeightDirection[2], 0.8f);
    // 1.25 is 12.5 tenths, and the half is not rounded up.
    EXPECT_EQ(t->Docking.timeForReChoosingDockShipTenths, 12u);
    // Compared exactly, so the loader has to use fmCos on the same product; another cosine could
    // differ in the last bit. The next line checks the value itself with a tolerance.
    EXPECT_EQ(t->StrikeGroupInfo.mirrorAngle, fmCos(60.0f * 0.017453292f)) << "through the maths library's cosine";
    EXPECT_NEAR(t->StrikeGroupInfo.mirrorAngle, 0.5f, 1e-6f);
    // The two distances were given in reverse, 900 and 100, and are exchanged so that the start is
    // never beyond the end.
    EXPECT_EQ(t->EngineTrailInfo.TotalFadeStartDistance, 100.0f);
    EXPECT_EQ(t->EngineTrailInfo.TotalFadeEndDistance, 900.0f);
    EXPECT_EQ(ITweak::VelocityMultiplier(), 0.5f);
}

TEST_F(TweakTest, MultiplierCapsInTableOrder)
{
    // Type names match without regard to case, so 'firerate' reaches FIRERATE. Its text value
    // yields 1, not the table's default of 2, and the unknown NOTATYPE does not stop the entries
    // around it from loading.
    const std::string table = "MultiplierCap = { default = 2, SPEED = 3, firerate = 'high', NOTATYPE = 9, maxhealth = 4, MAXHEALTH = 5 }\n";
    ITweak* t = Load(table);
    EXPECT_EQ(t->GetMultiplierCap(getMultiplierTypeFromString("SPEED")), 3.0f);
    EXPECT_EQ(t->GetMultiplierCap(getMultiplierTypeFromString("FIRERATE")), 1.0f) << "a value that is no number";
    EXPECT_EQ(t->GetMultiplierCap(getMultiplierTypeFromString("CAPTURE")), 2.0f) << "the default for every type";
    // Two spellings of one type: the later in the table's own walk wins.
    LuaConfig oracle("oracle");
    // Lua does not define the order in which a table's named keys are walked, so the expected
    // winner cannot be written down. The same text is run through a second LuaConfig, and its walk
    // tells which spelling comes last.
    oracle.RunString(table.c_str(), false);
    oracle.PushTable("MultiplierCap");
    LuaConfig::Iterator it;
    std::string last;
    while (oracle.NextEntry(it)) {
        if (it.name == "maxhealth" || it.name == "MAXHEALTH")
            last = it.name;
    }
    // Balances the PushTable above, once the walk has reached its end.
    oracle.PopTable();
    EXPECT_EQ(t->GetMultiplierCap(getMultiplierTypeFromString("MAXHEALTH")), last == "MAXHEALTH" ? 5.0f : 4.0f);
}

TEST_F(TweakTest, KamikazeMultipliersByArmourFamily)
{
    // Written before Load, because the tuning file refers to families by name while the getter
    // takes an index. The index is the place in this list: light is 0, heavy is 1.
    m_data.Write("scripts/FamilyList.lua", "armourFamily = { {name = \"light\"}, {name = \"heavy\"} }\n");
    // Three shapes of entry: "Heavy" finds "heavy" despite its capital and sets 3, {"light"} has
    // no number and leaves family 0 at 1, and the bare 7 names no family, which brings the
    // warning.
    ITweak* t = Load("CollisionInfo = { kamikazeArmourFamilyDamageMultiplier = { {\"Heavy\", 3}, {\"light\"}, 7 } }\n");
    EXPECT_EQ(t->GetKamikazeMultiplierForArmourFamily(1), 3.0f);
    EXPECT_EQ(t->GetKamikazeMultiplierForArmourFamily(0), 1.0f);
    EXPECT_TRUE(m_diagnostics.contains("Tweaks: warning kamikaze armour family multiplier found without an armour family defined"));
}

// Keys no other case reads, one of each kind and table shape: the file's value lands in its member,
// in its stored form.
TEST_F(TweakTest, EachKeyLandsInItsMember)
{
    // A row holds the text of a whole tuning file, a reader for one member and the value expected
    // there. The readers capture nothing, so they convert to plain function pointers, and they
    // return flags and counts as float so that one comparison serves every row.
    struct KeyCase {
        const char* file;
        float (*stored)(const ITweak& t);
        float expected;
    };
    // The expected numbers are the stored forms: a tolerance of 7 is kept as 49, a charge of 50
    // over 10 as a drop of 5, a percentage of 3 is clipped to 1, and a latch tolerance of 8
    // becomes (8 / 2) squared, 16. tooFarFromPointSqr takes the plain distance despite its name,
    // 30 giving 900. A digit at the end of a key, as in BaseToTrailTime2, is the index into the
    // member array.
    const KeyCase cases[] = {
        {"Resource = { speechIdleWaitTime = 12 }", [](const ITweak& t) { return t.Resource.speechIdleWaitTime; }, 12.0f},
        {"Resource = { flyingUpFromResourceGoalTolerance = 7 }",
         [](const ITweak& t) { return t.Resource.flyingUpFromResourceGoalTolerance; }, 49.0f},
        {"DustCloud = { maxCharge = 50, dissipationTime = 10 }",
         [](const ITweak& t) { return t.DustCloud.chargeDropPerUpdate; }, 5.0f},
        {"DustCloud = { chargedPercentage = 3 }", [](const ITweak& t) { return t.DustCloud.chargedPercentage; }, 1.0f},
        {"Avoidance = { avoidingForALongTimeTurns = 17 }",
         [](const ITweak& t) { return static_cast<float>(t.Avoidance.avoidingForALongTimeTurns); }, 17.0f},
        {"CombatInfo = { numberOfBlockedShotsBeforeMove = 3 }",
         [](const ITweak& t) { return static_cast<float>(t.CombatInfo.numberOfBlockedShotsBeforeMove); }, 3.0f},
        {"EngineTrailInfo = { UseHueShift = 1 }",
         [](const ITweak& t) { return t.EngineTrailInfo.UseHueShift ? 1.0f : 0.0f; }, 1.0f},
        {"EngineTrailInfo = { BaseToTrailTime2 = 0.5 }", [](const ITweak& t) { return t.EngineTrailInfo.BaseToTrailTime[2]; }, 0.5f},
        {"EngineTrailInfo = { BaseToTrailFactors3 = {4, 5, 6} }",
         [](const ITweak& t) { return t.EngineTrailInfo.BaseToTrailFactors[3][1]; }, 5.0f},
        {"FXInfo = { windStrength = {1, 2, 3} }", [](const ITweak& t) { return t.FXInfo.windStrength[2]; }, 3.0f},
        {"LatchInfo = { flyingToLatchPointTolerance = 8 }",
         [](const ITweak& t) { return t.LatchInfo.flyingToLatchPointToleranceHalfSqr; }, 16.0f},
        {"LatchInfo = { tooFarFromPointSqr = 30 }", [](const ITweak& t) { return t.LatchInfo.tooFarFromPointSqr; }, 900.0f},
        {"Docking = { timeForLatchInterpolation = 0.5 }",
         [](const ITweak& t) { return t.Docking.latchInterpolationStep; }, 0.2f},
        {"TimingInfo = { moveToHomeWaitTime = 4 }", [](const ITweak& t) { return t.TimingInfo.moveToHomeWaitTime; }, 4.0f},
        {"AutoLODInfo = { RenderTimeDelta = 0.25 }", [](const ITweak& t) { return t.AutoLODInfo.RenderTimeDelta; }, 0.25f},
        {"MultiplierCap = { default = 3 }",
         [](const ITweak& t) { return t.GetMultiplierCap(getMultiplierTypeFromString("SPEED")); }, 3.0f},
    };
    for (const KeyCase& c : cases) {
        // All rows share the checks below, so a failure is reported with the row's file text.
        SCOPED_TRACE(c.file);
        ITweak* t = Load(std::string(c.file) + "\n");
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(c.stored(*t), c.expected);
        // Ends this row's values so that the next Load starts afresh and nothing carries over.
        // TearDown calls shutdown again after the last row, so a second call in succession has to
        // be harmless.
        ITweak::shutdown();
    }
}

// The traces of missing keys come in the file's table and key order, under each table's reported
// name and with each kind's wording.
TEST_F(TweakTest, MissingKeysTraceInReadingOrder)
{
    QvTest::FatalReportsExpected expected;
    ITweak::initialize();
    std::vector<std::string> missing;
    for (const std::string& line : m_diagnostics.lines()) {
        // Keeps the key traces of both wordings in the order they came, and drops other lines such
        // as the one about the file that failed to load.
        if (line.find(" is missing, setting to ") != std::string::npos)
            missing.push_back(line);
    }
    // Stops the test here on a wrong count, because the fixed positions used below would then
    // point at other keys or past the end.
    ASSERT_EQ(missing.size(), 165u);
    const char* const expectedOrder[] = {
        "ResourceCommand field 'similarDistance' is missing, setting to default",
        "ResourceCommand field 'earlyDockingMinCapacity' is missing, setting to default",
    };
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NE(missing[i].find(expectedOrder[i]), std::string::npos) << missing[i];
    const char* const dustCloud[] = {
        "DustCloud field 'jumpRadiusMultiplier' is missing, setting to default",
        "DustCloud field 'dissipationTime' is missing, setting to default",
        "DustCloud field 'maxCharge' is missing, setting to min",
        "DustCloud field 'chargedPercentage' is missing, setting to min",
        "DustCloud field 'progressLightningChargeDifference' is missing, setting to default",
        "DustCloud field 'chargedColour' is missing, setting to default",
    };
    // Finds where the DustCloud run begins instead of fixing its position, so the number of keys
    // in the tables before it does not matter here.
    size_t at = 0;
    while (at < missing.size() && missing[at].find(dustCloud[0]) == std::string::npos)
        ++at;
    // Fails when the scan found nothing, as at then equals the size, and keeps at + 0 to at + 5
    // inside the vector for the loop below.
    ASSERT_LT(at + 6, missing.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(missing[at + i].find(dustCloud[i]), std::string::npos) << missing[at + i];
    // Counted from the end: of 165 traces this is index 157, with seven more after it, the last
    // being RenderTimeDelta. A key added to the tables read after MultiplierCap shifts it.
    EXPECT_NE(missing[missing.size() - 8].find("MultiplierCap field 'default' is missing, setting to default"),
              std::string::npos);
    EXPECT_NE(missing.back().find("AutoLODInfo field 'RenderTimeDelta' is missing, setting to default"), std::string::npos);
}

TEST_F(TweakTest, OverLongFamilyNamesAreReportedAndCut)
{
    QvTest::FatalReportsExpected expected;
    // 300 characters against a limit of 255: the name is reported, yet loading goes on with its
    // first 255.
    ITweak* t = Load("Launching = { familyDontAvoidOnLaunch = \"" + std::string(300, 'x') + "\" }\n");
    EXPECT_TRUE(m_diagnostics.contains("Launching::familyDontAvoidOnLaunch string is too long in tuning.lua! Max size is 255"));
    // Building the string reads up to the terminator, so equality shows both that the cut falls at
    // 255 and that the stored name is terminated there.
    EXPECT_EQ(std::string(t->Launching.familyDontAvoidOnLaunch), std::string(255, 'x'));
}

}  // namespace
