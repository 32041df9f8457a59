// The legacy sensor ping's saved record through a whole save and load: the ship's id and the three
// floats come back bit for bit, in full and deterministic saves alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"

namespace {

bool SameFloatBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LegacySensorPingManager, ComesBackFromASaveWithItsShipAndTimes)
{
    struct Case {
        const char* what;
        SaveType type;
        uint32_t ship;
        float ping, expand, radius;
    };
    const Case cases[] = {
        {"mid-ping, full save", SaveType_Full, 0x00120034u, 3.25f, 0.5f, 1234.5f},
        {"mid-ping, deterministic save", SaveType_Deterministic, 7u, 0.1f, 0.0f, 100000.0f},
        {"idle, no ship", SaveType_Full, 0u, 0.0f, 0.0f, 0.0f},
        {"odd values", SaveType_Full, 0xFFFFFFFEu, -0.0f, 1e-30f, std::nextafter(1.0f, 2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handles read back are placeholders in the id map until their ships come.
        ASSERT_TRUE(EntID::Initialize());
        LegacySaveRoundTrip trip;
        // A handle of a ship not made here: a placeholder of its id.
        EntID ship;
        ASSERT_TRUE(ship.SetLoadID(c.ship));
        auto* made = trip.keep(new SensorPingManager(static_cast<Ship*>(nullptr)));
        made->m_managedShip = ship;
        made->m_remainingPingTime = c.ping;
        made->m_remainingExpandTime = c.expand;
        made->m_pingRadius = c.radius;
        const std::vector<SaveObject*> loaded = trip.saveAndLoad(c.type);
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        std::vector<SensorPingManager*> pings;
        for (SaveObject* object : loaded) {
            if (auto* ping = dynamic_cast<SensorPingManager*>(object))
                pings.push_back(ping);
        }
        ASSERT_EQ(pings.size(), 1u);
        const SensorPingManager& is = *pings[0];
        EXPECT_EQ(is.m_managedShip.getID(), c.ship);
        EXPECT_TRUE(SameFloatBits(is.m_remainingPingTime, c.ping));
        EXPECT_TRUE(SameFloatBits(is.m_remainingExpandTime, c.expand));
        EXPECT_TRUE(SameFloatBits(is.m_pingRadius, c.radius));
        EXPECT_EQ(is.isPinging(), c.ping > 0.0f);
        EntID::Shutdown();
    }
}

}  // namespace
