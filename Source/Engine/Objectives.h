// The mission objectives of a game: numbered objectives with a title, description lines, a type
// and a state, created and changed by the mission scripts and shown by the objectives and events
// screens. Every addition, completion and failure is published on the game event bus. The list is
// the singleton of one game ("Objectives" entry of the game start-up list) and owns its
// objectives; it is saved with the game. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"

class Objective {
public:
    enum Type : uint32_t { OT_Primary = 0, OT_Secondary = 1 };
    // Setting OS_Off through the script function deletes the objective.
    enum State : uint32_t { OS_Off = 0, OS_Incomplete = 1, OS_Complete = 2, OS_Failed = 3 };

    Objective(uint32_t id, const wchar_t* title, uint32_t type);

    // Stores a new state; completion and failure are published (change 1 and 2).
    void SetState(uint32_t state);
    void AddDescription(const wchar_t* text) { descriptions.emplace_back(text); }
    // Replaces every description line by this one.
    void SetDescription(const wchar_t* text);

    std::wstring title;
    std::vector<std::wstring> descriptions;
    uint32_t id;
    uint32_t type;
    uint32_t state = OS_Incomplete;
};

class ObjectiveList : public Saveable {
public:
    // The game start-up entry; each returns true.
    static bool Startup();
    static bool Shutdown();
    static bool Save(SaveGameData* data, SaveType type);
    // A fresh list becomes the singleton and reads the saved one.
    static bool Restore(SaveGameData* data);
    static ObjectiveList* i() { return s_instance; }

    ObjectiveList() = default;
    ~ObjectiveList() override;
    ObjectiveList(const ObjectiveList&) = delete;
    ObjectiveList& operator=(const ObjectiveList&) = delete;

    // With the script's id. A game uses script ids or the list's sequential ids, never both: mixing
    // them is fatal and adds nothing (null).
    Objective* AddObjective(uint32_t id, const wchar_t* title, uint32_t type);
    // With the next sequential id (1, 2, 3, ...).
    Objective* AddObjective(const wchar_t* title, uint32_t type);
    // The first objective in list order with that id, or null.
    Objective* GetObjective(uint32_t id) const;
    // Removes (and deletes) the first objective with that id; nothing when there is none.
    void DeleteObjective(uint32_t id);
    const std::vector<Objective*>& getObjectives() const { return m_objectiveList; }
    uint32_t getNextID() const { return m_idCnt; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "ObjectiveList"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct ObjectiveListAccess;

    Objective* Append(uint32_t id, const wchar_t* title, uint32_t type);

    static ObjectiveList* s_instance;
    std::vector<Objective*> m_objectiveList;
    uint32_t m_idCnt = 1;
    bool m_bAddedWithPresetIDs = false;
    bool m_bAddedWithSequentialIDs = false;
};

// The mission-script function: state 0 deletes the objective, any other state is set.
void Objective_SetState(uint32_t id, uint32_t state);
