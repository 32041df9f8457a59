// Named sets of squadrons that mission scripts, cinematics, the interface and players refer to.
//
// A group either keeps its own list or wraps another owner's list (a player's awake squadrons,
// entered as "Player_Ships<index>"): a wrapping group never changes or empties the list it wraps
// and is not saved; its owner enters it again after a load and takes it out before the list goes.
// The universe owns one manager, which owns its groups; names are exact (case counts). Game
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/Saveable.h"
#include "Source/Engine/SquadronList.h"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

class matrix3;
class Squadron;
class vector3;

class ENTGroup : public SaveObject {
public:
    // A group with its own list.
    explicit ENTGroup(const std::string& name);
    // A group over another owner's list (not saved).
    ENTGroup(const std::string& name, SquadronList& list, uint32_t playerIndex);
    // A group with its own list, filled by restore.
    explicit ENTGroup(SaveGameData* data);
    ~ENTGroup() override;

    const std::string& getName() const { return m_name; }
    // The list the group works on.
    SquadronList& getSquadrons() { return *m_pSquadrons; }
    const SquadronList& getSquadrons() const { return *m_pSquadrons; }
    bool isWrapping() const { return m_playerSaveIndex != -1; }

    // The first squadron, in id order, whose name matches without regard to case; null when none.
    static Squadron* FindSquadronByName(const char* name);
    // Appends the squadron with its whole build batch (no duplicates).
    void addSquadronToENTGroup(const char* name);
    void addSquadronToENTGroup(Squadron* squadron);
    // Removes the squadron with its whole batch.
    void removeSquadronFromENTGroup(Squadron* squadron);
    // For a group with its own list that drops squadrons changing owner: removes it with its batch.
    void removeSwitchOwnerSquadron(Squadron* squadron);
    bool findSquadron(Squadron* squadron) const;
    // The squadron at that index of the group's own list (what a script's owner switch walks);
    // null out of range.
    Squadron* getSquadronFromENTGroup(int32_t index) const;
    // The owner's index of the first squadron that has an owner; -1 when none has.
    int32_t getPlayerIndex() const;
    // The mean of the squadrons' positions; the origin for an empty group.
    vector3 getPosition() const;
    // The squadron's orientation when the group holds exactly one; else the identity.
    void getOrientation(matrix3& out) const;
    // Appends the other group's squadrons that are not here yet (no batch relatives).
    void push_back(const ENTGroup* other);
    // Appends every squadron of the other group, without the duplicate test.
    void push_back_no_find(const ENTGroup* other);

    bool m_removeSwitchOwnerSquadron = true;

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "ENTGroup"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct ENTGroupSaveAccess;
    std::string m_name;
    SquadronList m_squadronsOwned;
    SquadronList* m_pSquadrons;
    int32_t m_playerSaveIndex = -1;
};

class ENTGroupManager : public Saveable {
public:
    typedef stdext::MSVC2012::hash_map<std::string, ENTGroup*> GroupMap;

    ENTGroupManager() = default;
    ~ENTGroupManager() override;
    ENTGroupManager(const ENTGroupManager&) = delete;
    ENTGroupManager& operator=(const ENTGroupManager&) = delete;

    ENTGroup* getENTGroup(const char* name) const;
    // The group of that name, made with its own list when there is none.
    ENTGroup* addENTGroup(const char* name);
    // The group of that name, made over `list` when there is none.
    ENTGroup* addENTGroup(const char* name, SquadronList& list, uint32_t playerIndex);
    // The name of the first group, in map order, that holds the squadron; null when none.
    const char* getENTGroup(const Squadron* squadron) const;
    // A new group "rtent<n>" (n counts every call from 0); null when that name is taken.
    ENTGroup* createRunTimeENTGroup();
    // Every group that drops squadrons changing owner lets this one go.
    void removeSwitchOwnerSquadron(Squadron* squadron);
    // Deletes the groups that wrap `list` (its owner goes).
    void forgetWrappedList(const SquadronList& list);
    // Deletes every group.
    void clear();

    // The former names of the level library's calls.
    ENTGroup* findENTGroup(const std::string& name) const { return getENTGroup(name.c_str()); }
    size_t groupCount() const { return m_ENTGroups.size(); }
    const GroupMap& groups() const { return m_ENTGroups; }
    uint32_t runTimeCounter() const { return m_id; }

    // "ENTGroupManager": the groups with their own lists (count, then name and object per group,
    // in map order), then the run-time counter.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "ENTGroupManager"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct ENTGroupManagerSaveAccess;
    static bool SaveGroups(void* member, SaveGameData* data, SaveType type);
    static bool LoadGroups(void* member, SaveGameData* data);

    GroupMap m_ENTGroups;
    uint32_t m_id = 0;
};
