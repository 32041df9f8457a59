// The legacy ability and multiplier types by name, and the objects' multiplier pairs: caps on the
// temporary factor, the product a stat is scaled by, the tick's reset of every living container,
// and the 29 pairs through a save and load inside the object that carries them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/abilities.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"

namespace {

// Checks name lookups and multiplier containers mostly through tables of cases, each row carrying
// the input and the exact result wanted. The lookup tests go from text to number and, for valid
// types, from number to name and back. The container tests write factors through the setters and
// read them back through the getters, comparing neighbouring types as well so that a write to the
// wrong slot shows. The living containers are counted by a static counter, so the test on them
// measures from a starting count. The last test sends a carrier object through registration, save,
// load and a search of the loaded objects.
struct NameCase {
    const char* name;
    int32_t expected;
};

TEST(LegacyMultiplierTypes, NamesAreUpperCasedThenCompared)
{
    // Enumerators and plain numbers are mixed on purpose: "MaxHealth" must give MAXHEALTH and
    // "MAXHEALTH" must give 1, which together pin the enumerator's value. Underscores and
    // surrounding spaces count as part of the name, so neither is stripped before the comparison.
    const NameCase cases[] = {
        {"maxhealth", MAXHEALTH},
        {"MaxHealth", MAXHEALTH},
        {"MAXHEALTH", 1},
        {"MAX_HEALTH", MT_Invalid},
        {" MAXHEALTH", MT_Invalid},
        {"MAXHEALTH ", MT_Invalid},
        {"speed", SPEED},
        {"CloakingTime", 16},
        {"DefenseFieldTime", 28},
        {"ResourceCapacity", 27},
        // The current edition's types beyond 28 are no legacy names.
        {"CUSTOMCOMMANDTIME", MT_Invalid},
        {"ROTATION", MT_Invalid},
        {"FIRERATE", MT_Invalid},
        {"", MT_Invalid},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(getMultiplierTypeFromString(c.name), c.expected) << '"' << c.name << '"';
}

TEST(LegacyMultiplierTypes, EveryTypeReadsBackFromItsNameInAnyCase)
{
    // Asserted first because the literal 29 used below as the first index past the end is only
    // right for this count.
    ASSERT_EQ(NUM_MultiplierTypes, 29);
    // Starts at 1 because type 0 has an empty name, and an empty string reads back as MT_Invalid.
    for (int32_t type = 1; type < NUM_MultiplierTypes; ++type) {
        const std::string name = getMultiplierTypeName(type);
        ASSERT_FALSE(name.empty()) << type;
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        EXPECT_EQ(getMultiplierTypeFromString(name), type) << name;
        EXPECT_EQ(getMultiplierTypeFromString(lower), type) << lower;
    }
    // EXPECT_STREQ tells a null pointer from "", so an index outside 1 to 28 must yield an empty
    // string, never null.
    EXPECT_STREQ(getMultiplierTypeName(0), "");
    EXPECT_STREQ(getMultiplierTypeName(29), "");
    EXPECT_STREQ(getMultiplierTypeName(-1), "");
}

TEST(LegacyAbilityTypes, NamesCompareWithoutCase)
{
    // The numbers pin the enumerators' values as well as the spelling. Only case is ignored:
    // "SensorPing" gives 17, while "Sensor Ping" with its space gives AB_None.
    const NameCase cases[] = {
        {"Move", AB_Move},
        {"move", 1},
        {"GUARD", 3},
        {"AcceptDocking", 10},
        {"hyperspaceviagate", 16},
        {"SensorPing", 17},
        {"DefenseFieldShield", 21},
        {"UseSpecialWeaponsInNormalAttack", 25},
        {"Lights", 29},
        // The current edition's salvage-capture, custom and kamikaze abilities are none here.
        {"kamikaze", AB_None},
        {"Kamikaze", AB_None},
        {"SalCap", AB_None},
        {"Custom", AB_None},
        {"Sensor Ping", AB_None},
        {"", AB_None},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(getAbilityTypeFromString(c.name), c.expected) << '"' << c.name << '"';
    // A null name is valid input and counts as no ability.
    EXPECT_EQ(getAbilityTypeFromString(nullptr), AB_None);
    EXPECT_EQ(AB_Count, 30) << "per-ship ability arrays hold 0 to 29";
    for (int32_t type = 1; type < AB_Count; ++type)
        EXPECT_EQ(getAbilityTypeFromString(getAbilityTypeName(type)), type) << type;
}

// Without the tuning record's own caps every type is capped at the file's default, 1.5.
TEST(LegacyMultiplierContainer, TemporaryFactorsAreCappedAndMultiplyWithThePermanentOne)
{
    struct Case {
        const char* what;
        MultiplierType type;
        // Applied in this order, and the order matters. For {4.0, 0.5} the first step is cut to
        // 1.5 and the second gives 0.75; a cap applied only to the final product 2.0 would give
        // 1.5 instead.
        std::vector<float> factors;
        float permanent;
        float temporary;
        // The permanent factor times the capped temporary one: 4.0 * 1.5 = 6.0 in the MAXSPEED
        // row.
        float value;
    };
    const Case cases[] = {
        {"3.0 on a type without a cap of its own", SPEED, {3.0f}, 1.0f, 1.5f, 1.5f},
        {"below the cap it stays", MAXHEALTH, {1.25f}, 1.0f, 1.25f, 1.25f},
        {"factors multiply, capped at each step", WEAPONDAMAGE, {1.2f, 1.2f}, 1.0f, 1.44f, 1.44f},
        {"a factor below 1 is never raised", VISUALRANGE, {0.5f}, 1.0f, 0.5f, 0.5f},
        {"capped first, then lowered", CLOAKINGTIME, {4.0f, 0.5f}, 1.0f, 0.75f, 0.75f},
        {"the permanent factor is not capped", MAXSPEED, {3.0f}, 4.0f, 1.5f, 6.0f},
        {"the last type", DEFENSEFIELDTIME, {2.0f}, 2.0f, 1.5f, 3.0f},
    };
    for (const Case& c : cases) {
        // A new container for each row, so every factor starts at 1.0 and the check of the other
        // types sees only this row's writes.
        MultiplierContainer container;
        container.setResearchMultiplier(c.type, c.permanent);
        for (float f : c.factors)
            container.addTemporaryMultiplier(c.type, f);
        // Compared with a tolerance because 1.2f * 1.2f need not round to exactly 1.44f.
        EXPECT_FLOAT_EQ(container.getTemporaryMultiplier(c.type), c.temporary) << c.what;
        EXPECT_FLOAT_EQ(container.getResearchMultiplier(c.type), c.permanent) << c.what;
        EXPECT_FLOAT_EQ(container.getMultiplier(c.type), c.value) << c.what;
        // No other type moved.
        for (int32_t other = 0; other < NUM_MultiplierTypes; ++other) {
            if (other != c.type) {
                // Exact equality is right here: an untouched type is still 1.0 * 1.0.
                EXPECT_EQ(container.getMultiplier(static_cast<MultiplierType>(other)), 1.0f) << c.what << ", type " << other;
            }
        }
    }
    MultiplierContainer container;
    // Types 29 and -1 lie just outside the range on either side. Adding to them must change
    // nothing, and the loop over all valid types shows that no neighbouring slot was hit.
    container.addTemporaryMultiplier(static_cast<MultiplierType>(29), 2.0f);
    container.addTemporaryMultiplier(static_cast<MultiplierType>(-1), 2.0f);
    EXPECT_EQ(container.getMultiplier(static_cast<MultiplierType>(29)), 1.0f);
    for (int32_t type = 0; type < NUM_MultiplierTypes; ++type)
        EXPECT_EQ(container.getMultiplier(static_cast<MultiplierType>(type)), 1.0f) << type;
}

TEST(LegacyMultiplierContainer, CleaningResetsEveryLivingContainersTemporaryFactorsOnly)
{
    // The count is shared by the whole program, so the checks compare with this value and don't
    // assume zero.
    const uint32_t before = MultiplierContainer::livingCount();
    // Held by pointer so that erasing one destroys exactly that container and leaves the others at
    // their addresses. In a vector of values, erase would shift the contents down and destroy the
    // last element.
    std::vector<std::unique_ptr<MultiplierContainer>> containers;
    for (int i = 0; i < 5; ++i)
        containers.push_back(std::make_unique<MultiplierContainer>());
    EXPECT_EQ(MultiplierContainer::livingCount(), before + 5);
    // One from the middle of the list goes: the walk must still reach those after it.
    containers.erase(containers.begin() + 2);
    EXPECT_EQ(MultiplierContainer::livingCount(), before + 4);
    for (size_t i = 0; i < containers.size(); ++i) {
        for (int32_t type = 0; type < NUM_MultiplierTypes; ++type) {
            containers[i]->addTemporaryMultiplier(static_cast<MultiplierType>(type), 0.5f);
            // The permanent factors run 2.0, 3.0, 4.0, 5.0 across the four containers, so a reset
            // that touched them or mixed containers up would be seen.
            containers[i]->setResearchMultiplier(static_cast<MultiplierType>(type), 2.0f + static_cast<float>(i));
        }
    }
    MultiplierContainer::cleanAllTemporaryMultipliers();
    for (size_t i = 0; i < containers.size(); ++i) {
        for (int32_t type = 0; type < NUM_MultiplierTypes; ++type) {
            const MultiplierType t = static_cast<MultiplierType>(type);
            EXPECT_EQ(containers[i]->getTemporaryMultiplier(t), 1.0f) << i << ", type " << type;
            EXPECT_EQ(containers[i]->getResearchMultiplier(t), 2.0f + static_cast<float>(i)) << i << ", type " << type;
        }
    }
    containers.clear();
    EXPECT_EQ(MultiplierContainer::livingCount(), before);
    // A reset with none of them left touches nothing gone.
    MultiplierContainer::cleanAllTemporaryMultipliers();
}

// A saved object that carries the pairs, as ships and subsystems do, with a member after them.
class PairsCarrier : public SaveObject {
public:
    PairsCarrier() : SaveObject(true) {}
    // Used by the registered factory when a save is loaded; the members keep their defaults until
    // restore fills them.
    explicit PairsCarrier(SaveGameData*) : SaveObject(true) {}
    bool save(SaveGameData* data, SaveType type) override
    {
        // Writes with the same name and row table that restore reads with, so the two must change
        // together.
        return SaveTable::saveOf<s_rows>(data, *this, "LegacyTestPairsCarrier", this, type);
    }
    bool restore(SaveGameData* data) override
    {
        return data->readChunksOf(*this, "LegacyTestPairsCarrier", this, s_rows);
    }
    // The container is a plain member, so its own postRestore has to be passed on from here.
    void postRestore() override { m_multipliers.postRestore(); }
    const char* saveToken() const override { return "LegacyTestPairsCarrier"; }
    bool isDeterministic() const override { return true; }

    MultiplierContainer m_multipliers;
    // Starts at 0, so the value expected after loading can only have come from the save.
    uint32_t m_after = 0;
    static const SaveData s_rows[2];
};

// Defined after the class because the member offsets need the complete type. Both rows carry
// SDF_Determ, as the test expects both back from the deterministic save too.
constexpr SaveData PairsCarrier::s_rows[2] = {
    SaveRow::Embedded<MultiplierContainer>("m_multipliers", QV_SAVE_OFFSET(PairsCarrier, m_multipliers), 1, SDF_Determ),
    SaveRow::Plain("m_after", QV_SAVE_OFFSET(PairsCarrier, m_after), 4, 1, SDF_Determ),
};

TEST(LegacyMultiplierContainer, EveryPairComesBackFromASaveBitForBit)
{
    // Registered before any load, under the same string the carrier returns as its save token.
    SaveGameObjectRegistry::registerClass("LegacyTestPairsCarrier",
                                          [](SaveGameData* d) -> SaveObject* { return new PairsCarrier(d); });
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        SCOPED_TRACE(type == SaveType_Full ? "full save" : "deterministic save");
        LegacySaveRoundTrip trip;
        auto* carrier = trip.keep(new PairsCarrier);
        carrier->m_after = 0xC0FFEEu;
        // A different pair per type, type 0 and the last one among them.
        for (int32_t t = 0; t < NUM_MultiplierTypes; ++t) {
            const MultiplierType mt = static_cast<MultiplierType>(t);
            // Steps of 1/8 and 1/32 are exact in a float, so the loaded values can be compared
            // with plain equality. Type 28 gets 1 + 3.5 = 4.5 here and 1 - 0.875 = 0.125 below; no
            // temporary factor exceeds 1, so the cap never alters one.
            carrier->m_multipliers.setResearchMultiplier(mt, 1.0f + 0.125f * static_cast<float>(t));
            carrier->m_multipliers.addTemporaryMultiplier(mt, 1.0f - 0.03125f * static_cast<float>(t));
        }
        ASSERT_TRUE(trip.save(type)) << trip.refusal();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        PairsCarrier* back = nullptr;
        for (SaveObject* object : loaded) {
            // The loaded list holds base pointers, so the carrier is picked out by its dynamic
            // type.
            if (auto* found = dynamic_cast<PairsCarrier*>(object))
                back = found;
        }
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_after, 0xC0FFEEu) << "the carrier's next member reads where the pairs end";
        for (int32_t t = 0; t < NUM_MultiplierTypes; ++t) {
            const MultiplierType mt = static_cast<MultiplierType>(t);
            EXPECT_EQ(back->m_multipliers.getResearchMultiplier(mt), 1.0f + 0.125f * static_cast<float>(t)) << t;
            EXPECT_EQ(back->m_multipliers.getTemporaryMultiplier(mt), 1.0f - 0.03125f * static_cast<float>(t)) << t;
        }
    }
    // This list is static and outlives the test, so it is emptied for the tests that follow.
    SaveGameData::m_saveables.clear();
}

}  // namespace
