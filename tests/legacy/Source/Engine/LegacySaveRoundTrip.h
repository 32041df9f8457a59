// A whole game's object database saved through the legacy container to a file and read back as a
// load reads it (id map, database, every post-restore): the objects the test made and the ones the
// load built are deleted when the round trip goes. The players are objects of the save too: the
// loaded ones stand in for the running world's, which leave the saved list until the round trip
// goes (so that a second save holds what the first one did). The round trip links those players
// back as it goes, so a test's own player must outlive it: declare the player before the round trip.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Source/Engine/GameIO.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SaveGameData.h"
#include "tests/Support/TestSupport.h"

class LegacySaveRoundTrip {
public:
    LegacySaveRoundTrip() = default;
    LegacySaveRoundTrip(const LegacySaveRoundTrip&) = delete;
    LegacySaveRoundTrip& operator=(const LegacySaveRoundTrip&) = delete;
    ~LegacySaveRoundTrip()
    {
        // In list order, each one still listed: an owner comes before what it owns (a rigid-body
        // object before its body) and deletes it with itself. The loaded players go last: what
        // they own names them until it goes.
        const auto listed = [](SaveObject* object) {
            return std::find(SaveObject::s_list.begin(), SaveObject::s_list.end(), object) != SaveObject::s_list.end();
        };
        for (bool players : {false, true}) {
            for (SaveObject* object : m_loaded) {
                if (listed(object) && (dynamic_cast<Player*>(object) != nullptr) == players)
                    delete object;
            }
        }
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            delete *it;
        for (Player* player : m_shelved)
            player->Link();
    }

    // An object of the test's, deleted (newest first) after the loaded ones.
    template <class T>
    T* keep(T* object)
    {
        m_made.push_back(object);
        return object;
    }

    // Saves every listed object, loads the file, and gives the objects the load built in list
    // order (empty when the load failed: see failed and refusal).
    std::vector<SaveObject*> saveAndLoad(SaveType type = SaveType_Full)
    {
        if (!save(type))
            return {};
        return load();
    }

    // The first of the loaded objects of the class, or null.
    template <class T>
    static T* loadedOne(const std::vector<SaveObject*>& loaded)
    {
        for (SaveObject* object : loaded) {
            if (auto* found = dynamic_cast<T*>(object))
                return found;
        }
        return nullptr;
    }

    // Saves, loads with the made objects gone, checks the loaded object of the class, and saves
    // again: the same bytes as the first save.
    template <class T>
    static void expectResavedTheSame(LegacySaveRoundTrip& trip, const std::function<void(T&)>& check)
    {
        ASSERT_TRUE(trip.save()) << trip.refusal();
        const std::string first = trip.savedBytes();
        trip.dropMade();
        const std::vector<SaveObject*> loaded = trip.load();
        ASSERT_FALSE(trip.failed()) << trip.refusal();
        T* back = loadedOne<T>(loaded);
        ASSERT_NE(back, nullptr);
        check(*back);
        LegacySaveRoundTrip again;
        ASSERT_TRUE(again.save()) << again.refusal();
        EXPECT_TRUE(again.savedBytes() == first) << "the second save differs from the first";
    }

    // The save alone, to a file of the round trip's.
    bool save(SaveType type = SaveType_Full)
    {
        SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
        data.beginSaving(type);
        const bool ok = data.createIDMap(type) && data.saveObjectDatabase(type);
        data.endSaving();
        if (!ok || !data.writeToDisk(path().c_str())) {
            m_failed = true;
            m_refusal = "the save failed";
            return false;
        }
        return true;
    }

    // Deletes the test's objects now (newest first), as a game that is left before a load.
    void dropMade()
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            delete *it;
        m_made.clear();
    }

    // The load of the saved file: the objects it built, in list order.
    std::vector<SaveObject*> load()
    {
        const std::vector<SaveObject*> before(SaveObject::s_list.begin(), SaveObject::s_list.end());
        bool ok = false;
        {
            SaveGameData data(path().c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
            ok = data.checkReadable() && data.restoreIDMap() && data.loadObjectDatabase();
            if (!ok) {
                data.stopped();
                if (!data.refused())
                    data.refuse("the load failed");
                m_refusal = data.refusal();
            }
        }
        if (!ok) {
            m_failed = true;
            GameIO::discardFailedLoad();
            return {};
        }
        std::vector<SaveObject*> built;
        bool builtPlayers = false;
        for (SaveObject* object : SaveObject::s_list) {
            if (std::find(before.begin(), before.end(), object) == before.end()) {
                built.push_back(object);
                builtPlayers = builtPlayers || dynamic_cast<Player*>(object) != nullptr;
            }
        }
        // The loaded players are the game's now: the world's leave the saved list.
        for (SaveObject* object : before) {
            auto* player = builtPlayers ? dynamic_cast<Player*>(object) : nullptr;
            if (player != nullptr && player->isLinked()) {
                player->Unlink();
                m_shelved.push_back(player);
            }
        }
        m_loaded.insert(m_loaded.end(), built.begin(), built.end());
        return built;
    }

    bool failed() const { return m_failed; }
    const std::string& refusal() const { return m_refusal; }
    // The bytes of the last save.
    std::string savedBytes() const { return QvTest::ReadFile(path()); }

private:
    std::string path() const { return m_dir / "objects.sav"; }

    QvTest::TempDir m_dir;
    std::vector<SaveObject*> m_made;
    std::vector<SaveObject*> m_loaded;
    std::vector<Player*> m_shelved;
    bool m_failed = false;
    std::string m_refusal;
};
