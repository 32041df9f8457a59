// The game start-up list with the kit's unit-caps script served around the rows that read it, while
// one of these lives: the universe's row makes the universe (which loads the script) when it starts
// and when a load restores it, the object database's post-restores load it again, and the computer
// players' row loads the kit's default AI script. Only there:
// the level file and the saves of the tests that start games are plain disk paths, which no alias
// may shadow. Game thread only; one at a time.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/InitList.h"
#include "Source/Engine/StandIn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

class LegacyUnitCapsRows {
public:
    // The call the universe's row makes before it serves the script: a test's responder that fails
    // it makes the universe start without one.
    static constexpr const char* kServed = "kit Data:Scripts\\Unitcaps\\Normal.lua";

    LegacyUnitCapsRows()
    {
        m_plain = GameObjInit::List()->entries;
        for (int i = 0; i <= GameObjInit::kEntryCount; ++i)
            Plain()[i] = Served()[i] = m_plain[i];
        UniverseRow() = RowOf("Universe");
        DatabaseRow() = RowOf("SaveDatabase");
        AIRow() = RowOf("AIInit");
        EXPECT_GE(UniverseRow(), 0);
        EXPECT_GE(DatabaseRow(), 0);
        EXPECT_GE(AIRow(), 0);
        if (UniverseRow() < 0 || DatabaseRow() < 0 || AIRow() < 0)
            return;
        Served()[AIRow()].startup = &AIStartup;
        Served()[AIRow()].restore = &AIRestore;
        Served()[UniverseRow()].startup = &UniverseStartup;
        Served()[UniverseRow()].restore = &UniverseRestore;
        Served()[DatabaseRow()].restore = &DatabaseRestore;
        GameObjInit::List()->entries = Served();
    }
    ~LegacyUnitCapsRows() { GameObjInit::List()->entries = m_plain; }
    LegacyUnitCapsRows(const LegacyUnitCapsRows&) = delete;
    LegacyUnitCapsRows& operator=(const LegacyUnitCapsRows&) = delete;

private:
    static InitListEntry* Plain()
    {
        static InitListEntry table[GameObjInit::kEntryCount + 1];
        return table;
    }
    static InitListEntry* Served()
    {
        static InitListEntry table[GameObjInit::kEntryCount + 1];
        return table;
    }
    static int& UniverseRow()
    {
        static int row = -1;
        return row;
    }
    static int& DatabaseRow()
    {
        static int row = -1;
        return row;
    }
    static int& AIRow()
    {
        static int row = -1;
        return row;
    }
    static int RowOf(const char* name)
    {
        const InitListEntry* entries = GameObjInit::Entries();
        for (int i = 0; entries[i].name != nullptr; ++i)
            if (std::string(entries[i].name) == name)
                return i;
        return -1;
    }

    static bool UniverseStartup()
    {
        std::unique_ptr<SimKit::UnitCapsData> served;
        if (StandIn::succeeds(kServed))
            served = std::make_unique<SimKit::UnitCapsData>();
        return Plain()[UniverseRow()].startup();
    }
    static bool UniverseRestore(SaveGameData* data)
    {
        SimKit::UnitCapsData served;
        return Plain()[UniverseRow()].restore(data);
    }
    static bool DatabaseRestore(SaveGameData* data)
    {
        SimKit::UnitCapsData served;
        return Plain()[DatabaseRow()].restore(data);
    }

    // The computer players load the kit's default script.
    static bool AIStartup()
    {
        SimKit::UnitCapsData served;
        return Plain()[AIRow()].startup();
    }
    static bool AIRestore(SaveGameData* data)
    {
        SimKit::UnitCapsData served;
        return Plain()[AIRow()].restore(data);
    }

    InitListEntry* m_plain = nullptr;
};
