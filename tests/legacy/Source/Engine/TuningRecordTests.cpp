// The legacy tuning record over tuning files the tests write and over the shipped legacy one: stored
// values and their forms, defaults with their traces, clipping, the swapped fade distances, the
// caps, strings cut to 255 characters, the zero bytes of the groups, a missing file, and the sync
// token (the shipped file's golden value, blind to the avoidance values only).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/ITweak.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Mathlib/fastmath.h"
#include "tests/Source/FileIO/FileIOTestSupport.h"
#include "tests/Support/TestSupport.h"

namespace TuningRecordTest {

using FileIOTest::Reports;

// Every key the record reads, the cap table's `default` among them.
constexpr size_t kKeyCount = 163;

// The path comes in by value, so only the copy is changed and the caller keeps its forward
// slashes. Data needs both forms: this one for FilePathHD::Create and the unchanged one for the
// alias.
std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Tests call Load with a script's text, or Data with a folder when they need control over the
// files behind data:, and then read the record through ITweak::i(). Traces collect in Reports()
// during initialize and are searched with Count.
class LegacyTuningTest : public FileIOTest::Fixture {
protected:
    // Some tests have already called shutdown themselves when this runs, so a second shutdown with
    // no record left has to be harmless.
    void TearDown() override
    {
        ITweak::shutdown();
        FileIOTest::Fixture::TearDown();
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, not
    // the test that called it, so the caller runs on without the alias.
    void Data(const std::string& folder)
    {
        FilePathHD* source = FilePathHD::Create(WindowsPath(folder).c_str(), SM_Read);
        // Checked before AddAlias so that a null source is never registered.
        ASSERT_NE(source, nullptr) << folder;
        ASSERT_TRUE(FilePath::AddAlias("data", folder.c_str(), 100, source));
    }
    // The record the start-up entry makes from `text` as data:scripts/tuning.lua.
    const ITweak& Load(const std::string& text)
    {
        // The counter gives each load of a test its own folder (data0, data1 and so on), so a
        // later case cannot pick up the script of an earlier one.
        const std::string folder = m_dir / ("data" + std::to_string(m_loads++));
        QvTest::WriteFile(folder + "/scripts/tuning.lua", text);
        // The old alias has to go before the new one is added: both would be named data with
        // priority 100, and the script could then be found in an earlier load's folder.
        FilePath::RemoveAllAliases();
        Data(folder);
        // Cleared right before initialize, so Count covers this load alone. Without it the exact
        // counts in the case table would add up from case to case.
        Reports().clear();
        // Cases run one after another without a shutdown between them, so initialize must also
        // succeed, and read the file anew, while a record from the last load exists.
        EXPECT_TRUE(ITweak::initialize());
        // This refers to the current record. Tests that compare two loads copy the token out as a
        // number before loading again.
        return *ITweak::i();
    }
    // Matches part of the first piece of a report and counts reports, not occurrences. A short
    // text such as "out of bounds" therefore counts the clips of all fields together.
    size_t Count(const std::string& text) const
    {
        size_t count = 0;
        // A report may have no pieces, so that is checked before pieces[0] is read.
        for (const FileIOTest::Report& report : Reports())
            count += !report.pieces.empty() && report.pieces[0].find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    QvTest::TempDir m_dir;
    int m_loads = 0;
};

// A count of 0 gives true.
bool AllZero(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A string's bytes after its end.
bool TailZero(const char (&text)[256]) { return AllZero(text + std::strlen(text), 256 - std::strlen(text)); }

// One script and what loading it must give. The script is written out as tuning.lua, the traces
// are counted, and only then does check look at the stored values.
struct FileCase {
    const char* name;
    std::string text;
    // Reports the file must give (a part of their text, and how many).
    std::vector<std::pair<std::string, size_t>> reports;
    // When set, the test announces fatal reports before loading and expects exactly two of them;
    // otherwise it expects none.
    bool fatal;
    std::function<void(const ITweak&)> check;
};

TEST_F(LegacyTuningTest, FilesGiveTheirStoredValues)
{
    // 300 characters are 45 more than the 255 a stored string may have. Declared before the table
    // because the last case's lambda holds it by reference.
    const std::string longName(300, 'x');
    // Report counts are exact, so a count of 0 states that the text must not appear at all.
    const std::vector<FileCase> cases = {
        {"empty", "",
         {{"is missing, setting to", kKeyCount},
          {"ResourceCommand field 'similarDistance' is missing, setting to default", 1},
          {"DustCloud field 'maxCharge' is missing, setting to min", 1},
          {"DustCloud field 'chargedPercentage' is missing, setting to min", 1},
          {"Docking field 'minDockingTime' is missing, setting to min", 1},
          {"MultiplierCap field 'default' is missing, setting to default", 1}, {"out of bounds", 0}},
         false,
         [](const ITweak& t) {
             EXPECT_EQ(t.Resource.similarDistance, 2000u);
             // The record keeps this distance squared, so the default of 100 is stored as 10000;
             // the next one, 50, is stored as 2500.
             EXPECT_EQ(t.Resource.flyingToResourceGoalTolerance, 10000.0f) << "squared";
             EXPECT_EQ(t.Resource.flyingUpFromResourceGoalTolerance, 2500.0f) << "squared";
             EXPECT_FLOAT_EQ(t.Resource.StartFadeResources, 0.01f) << "the reciprocal";
             EXPECT_FLOAT_EQ(t.DustCloud.dissipationPerSecond, 0.2f) << "maxCharge 1 over dissipationTime 5";
             EXPECT_EQ(t.DustCloud.maxCharge, 1.0f);
             EXPECT_EQ(t.DustCloud.chargedPercentage, 0.1f);
             EXPECT_EQ(t.DustCloud.sensorsOutlineColour[3], 1.0f);
             EXPECT_EQ(t.Formation.PathFollowRadius, 2500.0f);
             EXPECT_EQ(t.Formation.removalValue, 5.0f);
             EXPECT_STREQ(t.Ship.subSystemMouseEnterSound, "SFX_ButtonEnter");
             EXPECT_STREQ(t.Ship.subSystemMouseClickSound, "SFX_ButtonClick");
             // The token is computed over the groups' bytes, the part of a string buffer behind
             // the terminator included. Leftover bytes there would give equal settings different
             // tokens.
             EXPECT_TRUE(TailZero(t.Ship.subSystemMouseClickSound));
             EXPECT_STREQ(t.Launching.familyDontAvoidOnLaunch, "SmallRock");
             EXPECT_TRUE(TailZero(t.Launching.familyDontAvoidOnLaunch));
             // The tail of this string is not checked: the avoidance values do not enter the
             // token.
             EXPECT_STREQ(t.Avoidance.familyAvoidanceBoxPriority, "SmallRock");
             EXPECT_EQ(t.Avoidance.avoidingForALongTimeTurns, 10u);
             EXPECT_EQ(t.Docking.FlyBehindQueueDistance, 0.0f);
             EXPECT_EQ(t.Docking.minDockingTime, 0.2f);
             EXPECT_FLOAT_EQ(t.Docking.QueueSpacingDirection[1], 0.70710677f) << "normalised";
             EXPECT_EQ(t.Docking.QueueHeightDirection[0], -1.0f);
             EXPECT_EQ(t.Docking.reChoosingDockShipTenths, 10);
             EXPECT_FLOAT_EQ(t.Docking.latchInterpolationStep, 0.1f);
             EXPECT_EQ(t.EngineTrailInfo.TotalFadeStartDistance, FLT_MAX);
             EXPECT_EQ(t.EngineTrailInfo.TotalFadeEndDistance, FLT_MAX);
             EXPECT_EQ(t.EngineTrailInfo.TrailTextureWidth, 128u);
             EXPECT_FALSE(t.EngineTrailInfo.UseRefTexture);
             // These two bytes belong to the group's image as well, so they must be zero for the
             // token to be repeatable.
             EXPECT_TRUE(AllZero(reinterpret_cast<const char*>(t.EngineTrailInfo.zero), 2));
             EXPECT_EQ(t.LatchInfo.flyingToLatchPointTolerance, 100.0f);
             EXPECT_EQ(t.LatchInfo.flyingAboveLatchPointDistance, 900.0f);
             EXPECT_EQ(t.LatchInfo.tooFarFromPointSqr, 1000000.0f);
             EXPECT_EQ(t.StrikeGroupInfo.maxSpeedWhenCloserThan, 40000.0f);
             // The angle is given in degrees and stored as its cosine; 0.017453292 is pi / 180.
             // Exact equality holds because the expected value goes through the same fmCos.
             EXPECT_EQ(t.StrikeGroupInfo.mirrorAngle, fmCos(20.0f * 0.017453292f));
             EXPECT_EQ(t.TimingInfo.moveScanningForRetaliationTargetsTiming, 30u);
             EXPECT_EQ(t.TimingInfo.inactiveIdleTime, 10.0f);
             EXPECT_EQ(t.CollisionInfo.normalCollisionDamageMultiplier, 0.01f);
             EXPECT_EQ(t.FXInfo.windStrength[2], 0.0f);
             for (int32_t type = 0; type < ITweak::kMultiplierCaps; ++type)
                 EXPECT_EQ(t.MultiplierCap[type], 1.5f) << type;
             EXPECT_EQ(t.AutoLODInfo.RenderTimeDelta, 0.33f);
         }},
        {"ranges",
         "DustCloud = { maxCharge = 0, chargedPercentage = 2, dissipationTime = 4 }\n"
         "Docking = { minDockingTime = 500, FlyBehindQueueDistance = -3, QueueHeightDirection = {0, 0, 0},"
         " QueueSpacingDirection = {0, 3, 4}, timeForLatchInterpolation = 0.5 }\n"
         "ResearchData = { ResearchShipExponent = 11 }\n",
         {{"DustCloud field 'maxCharge' is out of bounds, clipping to valid range", 1},
          {"DustCloud field 'chargedPercentage' is out of bounds, clipping to valid range", 1},
          {"out of bounds", 5}},
         false,
         [](const ITweak& t) {
             EXPECT_EQ(t.DustCloud.maxCharge, 1.0f);
             EXPECT_EQ(t.DustCloud.chargedPercentage, 1.0f);
             // Worked out from the clipped maxCharge: 1 / 4 = 0.25. Dividing before the clip would
             // use the file's 0 and store 0.
             EXPECT_EQ(t.DustCloud.dissipationPerSecond, 0.25f);
             // The five clips counted above are maxCharge, chargedPercentage, minDockingTime (500
             // to 100), FlyBehindQueueDistance (-3 to 0) and ResearchShipExponent (11 to 10).
             // Replacing the zero direction is not reported as out of bounds.
             EXPECT_EQ(t.Docking.minDockingTime, 100.0f);
             EXPECT_EQ(t.Docking.FlyBehindQueueDistance, 0.0f);
             EXPECT_EQ(t.Docking.QueueHeightDirection[2], 1.0f) << "a zero direction becomes (0, 0, 1)";
             // {0, 3, 4} has length 5, so the last component becomes 4 / 5 = 0.8.
             EXPECT_FLOAT_EQ(t.Docking.QueueSpacingDirection[2], 0.8f);
             // Halving the time to 0.5 doubles the step from the default 0.1 to 0.2.
             EXPECT_FLOAT_EQ(t.Docking.latchInterpolationStep, 0.2f);
             EXPECT_EQ(t.ResearchData.ResearchShipExponent, 10.0f);
         }},
        {"swaps and stored forms",
         "EngineTrailInfo = { TotalFadeStartDistance = 5000, TotalFadeEndDistance = 1000, UseHueShift = 1 }\n"
         "Docking = { timeForReChoosingDockShip = 1.26 }\n"
         "StrikeGroupInfo = { mirrorAngle = 20, minSpeedWhenFurtherThan = 3 }\n"
         "Resource = { StartFadeResources = 4, similarDistance = 7.9 }\n",
         {},
         false,
         [](const ITweak& t) {
             // The file gives start 5000 and end 1000; the two are exchanged so that the start is
             // never beyond the end, and no trace is expected for it.
             EXPECT_EQ(t.EngineTrailInfo.TotalFadeStartDistance, 1000.0f);
             EXPECT_EQ(t.EngineTrailInfo.TotalFadeEndDistance, 5000.0f);
             // The script gives the number 1, not true, and it must still switch the flag on.
             EXPECT_TRUE(t.EngineTrailInfo.UseHueShift);
             // 12.6 tenths are cut to 12, not rounded to 13.
             EXPECT_EQ(t.Docking.reChoosingDockShipTenths, 12) << "1.26 in whole tenths";
             EXPECT_EQ(t.StrikeGroupInfo.mirrorAngle, fmCos(20.0f * 0.017453292f));
             // Stored squared: 3 becomes 9.
             EXPECT_EQ(t.StrikeGroupInfo.minSpeedWhenFurtherThan, 9.0f);
             EXPECT_EQ(t.Resource.StartFadeResources, 0.25f);
             // The fraction is dropped, so 7.9 is stored as 7.
             EXPECT_EQ(t.Resource.similarDistance, 7u);
         }},
        {"caps",
         "MultiplierCap = { default = 2, SPEED = 3, speed_bogus = 9, CLOAKINGTIME = \"x\" }\n",
         {},
         false,
         [](const ITweak& t) {
             for (int32_t type = 0; type < ITweak::kMultiplierCaps; ++type) {
                 // Type 2 is SPEED with its own cap. Type 16 is CLOAKINGTIME, whose string value
                 // ends as 1 and not as the file's default of 2. The unknown name speed_bogus
                 // touches no type.
                 const float expected = type == 2 ? 3.0f : type == 16 ? 1.0f : 2.0f;
                 EXPECT_EQ(t.MultiplierCap[type], expected) << type;
             }
             EXPECT_EQ(t.GetMultiplierCap(2), 3.0f);
             // An index outside the table gets the built-in 1.5, although this file sets default
             // to 2.
             EXPECT_EQ(t.GetMultiplierCap(29), 1.5f) << "no such type";
         }},
        {"wrong kinds",
         "Resource = { similarDistance = \"far\" }\n"
         "DustCloud = { chargedColour = {0.5, 0.25}, maxCharge = \"x\", sensorsOutlineColour = 3 }\n"
         "Ship = { subSystemMouseEnterSound = 7 }\n"
         "Docking = { QueueHeightDirection = {0, 1, 0, 5} }\n",
         {{"ResourceCommand field 'similarDistance' is missing, setting to default", 1},
          {"DustCloud field 'chargedColour' is missing, setting to default", 1},
          {"DustCloud field 'sensorsOutlineColour' is missing, setting to default", 1},
          {"DustCloud field 'maxCharge' is missing, setting to min", 1},
          {"Ship field 'subSystemMouseEnterSound' is missing, setting to default", 1},
          {"Docking field 'QueueHeightDirection' is missing, setting to default", 1},
          {"is missing, setting to", kKeyCount}},
         false,
         [](const ITweak& t) {
             // A value of the wrong kind is handled like an absent key: it is traced as missing
             // and the default is stored. That is why the total is still kKeyCount although the
             // file names these keys.
             EXPECT_EQ(t.Resource.similarDistance, 2000u);
             // The array's first element is 0.5, so a 1 here shows that a partly readable array is
             // dropped whole and not mixed with the default.
             EXPECT_EQ(t.DustCloud.chargedColour[0], 1.0f) << "a short array is no colour";
             EXPECT_EQ(t.DustCloud.chargedColour[1], 1.0f);
             EXPECT_EQ(t.DustCloud.sensorsOutlineColour[2], 1.0f);
             EXPECT_EQ(t.DustCloud.maxCharge, 1.0f);
             EXPECT_STREQ(t.Ship.subSystemMouseEnterSound, "SFX_ButtonEnter");
             EXPECT_TRUE(TailZero(t.Ship.subSystemMouseEnterSound));
             // An array longer than the vector is no vector either (and nothing past it is written).
             EXPECT_EQ(t.Docking.QueueHeightDirection[0], -1.0f);
             // The rejected array has 1 at this place; 0 shows that the default direction was kept
             // entire.
             EXPECT_EQ(t.Docking.QueueHeightDirection[1], 0.0f);
             EXPECT_EQ(t.Docking.QueueHeightDirection[2], 0.0f);
             EXPECT_EQ(t.Docking.dockQueueSelectionQueueMultiplier, 1.0f);
         }},
        {"long strings",
         "Launching = { familyDontAvoidOnLaunch = \"" + longName + "\" }\n"
         "Avoidance = { familyAvoidanceBoxPriority = \"" + longName + "\" }\n"
         "Ship = { subSystemMouseEnterSound = \"" + longName + "\" }\n",
         {{"Launching::familyDontAvoidOnLaunch string is too long in tuning.lua! Max size is 255", 1},
          {"Avoidance::familyAvoidanceBoxPriority string is too long in tuning.lua! Max size is 255", 1},
          {"Ship::subSystemMouseEnterSound string is too long in tuning.lua! Max size is 255", 1}},
         true,
         [&longName](const ITweak& t) {
             // 255 characters and the terminator fill a 256-byte buffer exactly.
             EXPECT_EQ(std::string(t.Launching.familyDontAvoidOnLaunch), longName.substr(0, 255));
             EXPECT_EQ(std::string(t.Avoidance.familyAvoidanceBoxPriority), longName.substr(0, 255));
             EXPECT_EQ(std::string(t.Ship.subSystemMouseEnterSound), longName.substr(0, 255));
             EXPECT_EQ(t.Ship.subSystemMouseClickSound[0], 'S') << "the next string is untouched";
         }},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before Load, because the fatal reports are raised while the file is read.
        if (c.fatal)
            ExpectFatal();
        const ITweak& t = Load(c.text);
        for (const auto& [text, count] : c.reports)
            EXPECT_EQ(Count(text), count) << text << "\n" << AllReports();
        // No key is traced twice.
        std::set<std::string> missing;
        for (const FileIOTest::Report& report : Reports()) {
            if (!report.pieces.empty() && report.pieces[0].find("is missing") != std::string::npos) {
                // The second member of insert's result is false for a text already in the set.
                // Together with the total this proves that kKeyCount different keys were traced;
                // the total alone would also fit one key traced twice and another never.
                EXPECT_TRUE(missing.insert(report.pieces[0]).second) << report.pieces[0];
            }
        }
        // The cut sound name is traced only: the two checked strings are the only fatal reports.
        EXPECT_EQ(FatalCount(), c.fatal ? 2 : 0) << AllReports();
        c.check(t);
    }
}

TEST_F(LegacyTuningTest, AMissingFileIsReportedAndEveryDefaultKept)
{
    ExpectFatal();
    FilePath::RemoveAllAliases();
    // The folder exists but holds no scripts/tuning.lua, so the alias can be made and only the
    // loading of the file fails.
    QvTest::MakeFolders(m_dir / "nothing");
    Data(m_dir / "nothing");
    // A missing file is a fatal report but not a failed start: initialize still returns true and
    // leaves a usable record.
    EXPECT_TRUE(ITweak::initialize());
    ASSERT_NE(ITweak::i(), nullptr);
    EXPECT_TRUE(Reported("MOD -- Failed to load tuning file data:scripts/tuning.lua")) << AllReports();
    EXPECT_EQ(FatalCount(), 1);
    EXPECT_EQ(Count("is missing, setting to"), kKeyCount);
    // Copied out now, because the Load below replaces the record.
    const uint32_t missing = ITweak::i()->GetSyncToken();
    EXPECT_EQ(ITweak::i()->Resource.flyingToResourceGoalTolerance, 10000.0f);
    EXPECT_EQ(Load("").GetSyncToken(), missing) << "a missing file stores what an empty one does";
    EXPECT_TRUE(ITweak::shutdown());
    EXPECT_EQ(ITweak::i(), nullptr);
}

TEST_F(LegacyTuningTest, TheShippedFileHasItsGoldenTokenAndReadsEveryKey)
{
    FilePath::RemoveAllAliases();
    Data(QV_DATA_DIR);
    ASSERT_TRUE(ITweak::initialize());
    // A key absent from the shipped file would quietly run on its default, so no trace at all is
    // accepted here.
    EXPECT_EQ(Count("is missing"), 0u) << AllReports();
    EXPECT_EQ(Count("out of bounds"), 0u) << AllReports();
    // The CRC-32 of the 29 groups' byte images written out by hand from the file's values.
    EXPECT_EQ(ITweak::i()->GetSyncToken(), 0x6765844Cu);
}

// The objects' multiplier pairs take their caps from the record the start-up entry read: a factor
// above a type's cap ends at the cap, one below it stays; the tick's reset clears what the caps left.
// Without `default` every type is capped at 1.5, so 3.0 on a type without a cap of its own ends there.
TEST_F(LegacyTuningTest, MultiplierPairsAreCappedByTheFilesCaps)
{
    // The factor is what the test adds as a temporary multiplier; the last member is what must be
    // read back after the cap.
    struct CapCase {
        const char* text;
        MultiplierType type;
        float factor;
        float temporary;
    };
    const char* const named = "MultiplierCap = { default = 2, SPEED = 3 }";
    const char* const speedOnly = "MultiplierCap = { SPEED = 3 }";
    // The table covers factors above, below and equal to the cap, a cap below 1 (0.75 still ends
    // at 0.5), and cap names in upper and lower case. MT_Invalid takes the file's default cap like
    // a type without a cap of its own.
    const CapCase cases[] = {
        {named, SPEED, 4.0f, 3.0f},
        {named, SPEED, 2.5f, 2.5f},
        {named, MAXHEALTH, 3.0f, 2.0f},
        {named, MAXSPEED, 3.0f, 2.0f},
        {named, DEFENSEFIELDTIME, 3.0f, 2.0f},
        {named, MT_Invalid, 3.0f, 2.0f},
        {speedOnly, MAXHEALTH, 3.0f, 1.5f},
        {speedOnly, WEAPONDAMAGE, 3.0f, 1.5f},
        {speedOnly, SPEED, 3.0f, 3.0f},
        {"", CLOAKINGTIME, 3.0f, 1.5f},
        {"MultiplierCap = { default = 0.5 }", BUILDSPEED, 0.75f, 0.5f},
        {"MultiplierCap = { default = 4, maxspeed = 1.25 }", MAXSPEED, 3.0f, 1.25f},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ", type " + std::to_string(c.type));
        // The caps must be loaded before the container gets its factors, since the pairs take
        // their limits from the current record.
        Load(c.text);
        MultiplierContainer container;
        container.setResearchMultiplier(c.type, 2.0f);
        container.addTemporaryMultiplier(c.type, c.factor);
        EXPECT_EQ(container.getTemporaryMultiplier(c.type), c.temporary);
        // For SPEED with a factor of 4 this is 2 * 3 = 6, twice the cap of 3: only the temporary
        // part is limited, not the product.
        EXPECT_EQ(container.getMultiplier(c.type), 2.0f * c.temporary) << "the permanent factor is not capped";
        // A static call with no container named, yet this container's temporary factor must return
        // to 1 while its research factor of 2 stays.
        MultiplierContainer::cleanAllTemporaryMultipliers();
        EXPECT_EQ(container.getTemporaryMultiplier(c.type), 1.0f);
        EXPECT_EQ(container.getMultiplier(c.type), 2.0f);
        ITweak::shutdown();
    }
    // Every type of the file with `default` 2 and "SPEED" 3, through one container.
    Load(named);
    MultiplierContainer container;
    // 10 lies above both caps, and no research factor is set here, so the multiplier read back
    // below is the cap itself.
    for (int32_t type = 0; type < NUM_MultiplierTypes; ++type)
        container.addTemporaryMultiplier(static_cast<MultiplierType>(type), 10.0f);
    for (int32_t type = 0; type < NUM_MultiplierTypes; ++type)
        EXPECT_EQ(container.getMultiplier(static_cast<MultiplierType>(type)), type == SPEED ? 3.0f : 2.0f) << type;
}

// The avoidance values are left out of the token; every other stored value is in it.
TEST_F(LegacyTuningTest, TheTokenFollowsEveryStoredValueButAvoidance)
{
    // The token of a record made of defaults only. It is kept as a number, since each case below
    // loads a new record.
    const uint32_t base = Load("").GetSyncToken();
    struct TokenCase {
        const char* text;
        bool changes;
    };
    // Each script sets values of a single group and leaves the rest at their defaults, so a
    // changed token can only come from that group. What counts is the stored form: 1.05 is cut to
    // 10 tenths, the same as the default, and leaves the token alone, while swapped fade distances
    // still differ from the FLT_MAX defaults.
    const TokenCase cases[] = {
        {"Avoidance = { extraAvoidanceDistance = 11, avoidingForALongTimeTurns = 3,"
         " familyAvoidanceBoxPriority = \"Big\" }",
         false},
        {"MultiplierCap = { bogus = 4 }", false},
        {"Resource = { similarDistance = 2001 }", true},
        {"Resource = { speechIdleWaitTime = 46 }", true},
        {"DustCloud = { radiusScale = 0.7 }", true},
        {"Formation = { PathFollowRadius = 51 }", true},
        {"Ship = { subSystemMouseClickSound = \"SFX_ButtonClicks\" }", true},
        {"ShipController = { glancingBounceFactor = 0.5 }", true},
        {"Docking = { timeForReChoosingDockShip = 1.3 }", true},
        {"Launching = { familyDontAvoidOnLaunch = \"SmallRocks\" }", true},
        {"BuildData = { buildMaxCircleSize = 2 }", true},
        {"OrderData = { maxDistanceFromGoal = 501 }", true},
        {"EngineTrailInfo = { UseRefTexture = 1 }", true},
        {"EngineTrailInfo = { RefTextureColour = {1, 1, 1, 0.5} }", true},
        {"TimingInfo = { moveScanningForRetaliationTargetsTiming = 31 }", true},
        {"FXInfo = { beamFadePercentage = 0.7 }", true},
        {"MultiplierCap = { DEFENSEFIELDTIME = 2 }", true},
        {"AutoLODInfo = { RenderTimeDelta = 0.3 }", true},
        // Values that store what the defaults store change nothing.
        {"MultiplierCap = { default = 1.5, speed = 1.5 }", false},
        {"Docking = { timeForReChoosingDockShip = 1.05 }", false},
        {"EngineTrailInfo = { TotalFadeStartDistance = 5000, TotalFadeEndDistance = 1000 }", true},
        {"Nebula = { radiusScale = 0.9 }", true},
        {"Parade = { rallyPointMinDistance = 1400 }", true},
        {"ResearchData = { ResearchShipExponent = 1 }", true},
        {"WeaponFire = { FriendlyFireRatio = 0.5 }", true},
        {"HyperSpace = { minSpeedForHyperspace = 6 }", true},
        {"SensorPing = { cost = 0.2 }", true},
        {"Capture = { highShips = 5 }", true},
        {"RepairInfo = { slowDownFactor = 0.6 }", true},
        {"UnitCapsInfo = { minUnitCaps = 5 }", true},
        {"AutoFormationInfo = { paddingZ = 201 }", true},
        {"CombatInfo = { shieldDamageTimeout = 2 }", true},
        {"LatchInfo = { tooFarFromPointSqr = 999 }", true},
        {"StrikeGroupInfo = { mirrorAngle = 21 }", true},
        {"MineLayingInfo = { mineSpacing = 99 }", true},
        {"CollisionInfo = { kamikazeDamageMultiplier = 1.4 }", true},
        {"DustCloud = { maxCharge = 2 }", true},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        const uint32_t token = Load(c.text).GetSyncToken();
        // Both directions matter: an unchanged token means a stored value was left out of it, and
        // a changed one means that avoidance values, unknown names or the unrounded input got in.
        if (c.changes)
            EXPECT_NE(token, base);
        else
            EXPECT_EQ(token, base);
    }
}

}  // namespace TuningRecordTest
