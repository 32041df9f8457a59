/*
 * Keeps the game's single objective list, announces changes to it and stores it in saved games.
 * Objective_SetState looks an objective up by id and either deletes it or passes the state on.
 * Append and Objective::SetState both report through PublishObjectiveChange. Saving and loading
 * run through the row table in ObjectiveListAccess, whose custom row handles the objectives. i()
 * gives a list only after Startup or a successful Restore.
 */
#include "Source/Engine/Objectives.h"

#include "Source/Engine/ObjectivesPublish.h"
#include "Source/Engine/SaveGameData.h"

ObjectiveList* ObjectiveList::s_instance = nullptr;

// Objective ------------------------------------------------------------------------------------

Objective::Objective(uint32_t id, const wchar_t* title, uint32_t type)
    : title(title != nullptr ? title : L""), id(id), type(type)
{
}

void Objective::SetState(uint32_t newState)
{
    // Setting the same state again does nothing, so completing an objective twice publishes one
    // event.
    if (newState == state)
        return;
    // Stored before publishing, so a listener reading the objective sees the new state. Going back
    // to OS_Incomplete is silent.
    state = newState;
    if (state == OS_Complete)
        PublishObjectiveChange(this, ObjectiveChange_Completed);
    else if (state == OS_Failed)
        PublishObjectiveChange(this, ObjectiveChange_Failed);
}

void Objective::SetDescription(const wchar_t* text)
{
    descriptions.clear();
    descriptions.emplace_back(text);
}

// Saved form -------------------------------------------------------------------------------------

struct ObjectiveListAccess {
    // count, then per objective: "Objective", id, type, state, title, description count and lines.
    static bool SaveList(void* member, SaveGameData* data, SaveType)
    {
        const auto& list = *static_cast<const std::vector<Objective*>*>(member);
        SaveStream* s = data->getStream();
        s->Write(static_cast<uint32_t>(list.size()));
        for (const Objective* objective : list) {
            s->writeToken("Objective");
            s->Write(objective->id);
            s->Write(objective->type);
            s->Write(objective->state);
            s->Write(objective->title.c_str());
            s->Write(static_cast<uint32_t>(objective->descriptions.size()));
            for (const std::wstring& line : objective->descriptions)
                s->Write(line.c_str());
        }
        return true;
    }

    // Reads the fields in the order SaveList writes them. After a failed read, objectives already
    // appended stay in the list and are freed with it when Restore calls Shutdown.
    static bool ReadList(void* member, SaveGameData* data)
    {
        auto& list = *static_cast<std::vector<Objective*>*>(member);
        SaveStream* s = data->getStream();
        uint32_t count = 0;
        if (!s->Read(count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            char token[SaveGameData::kTokenBuffer];
            if (!s->getNextToken(token, sizeof token))
                return false;
            if (std::string(token) != "Objective")
                continue;
            uint32_t id = 0, type = 0, state = 0, lines = 0;
            std::wstring title;
            if (!s->Read(id) || !s->Read(type) || !s->Read(state) || !s->Read(&title) || !s->Read(lines))
                return false;
            auto* objective = new Objective(id, title.c_str(), type);
            // Written directly, not through SetState, so loading a completed objective does not
            // publish its completion again.
            objective->state = state;
            for (uint32_t l = 0; l < lines; ++l) {
                std::wstring line;
                if (!s->Read(&line)) {
                    // Not in the list yet, so the list's destructor would not free it.
                    delete objective;
                    return false;
                }
                objective->descriptions.push_back(line);
            }
            list.push_back(objective);
        }
        return true;
    }

    static std::span<const SaveData> Table()
    {
        // The counter and both flags are saved beside the objectives so that numbering carries on
        // after a load: with ids 1 to 3 handed out, m_idCnt comes back as 4.
        static const SaveData rows[] = {
            SaveRow::Custom("m_objectiveList", QV_SAVE_OFFSET(ObjectiveList, m_objectiveList), &SaveList, &ReadList,
                            SDF_Determ),
            SaveRow::Plain("m_idCnt", QV_SAVE_OFFSET(ObjectiveList, m_idCnt), 4, 1, SDF_Determ),
            SaveRow::Plain("m_bAddedWithPresetIDs", QV_SAVE_OFFSET(ObjectiveList, m_bAddedWithPresetIDs), 1, 1, SDF_Determ),
            SaveRow::Plain("m_bAddedWithSequentialIDs", QV_SAVE_OFFSET(ObjectiveList, m_bAddedWithSequentialIDs), 1, 1,
                           SDF_Determ),
        };
        return rows;
    }
};

// ObjectiveList ----------------------------------------------------------------------------------

ObjectiveList::~ObjectiveList()
{
    for (Objective* objective : m_objectiveList)
        delete objective;
}

bool ObjectiveList::Startup()
{
    // Deleting null is harmless, so this serves a first start as well as a restart, which drops
    // the old list and its objectives.
    delete s_instance;
    s_instance = new ObjectiveList;
    return true;
}

bool ObjectiveList::Shutdown()
{
    delete s_instance;
    // Cleared so that i() returns null and a later Startup does not delete the same list twice.
    s_instance = nullptr;
    return true;
}

bool ObjectiveList::Save(SaveGameData* data, SaveType type) { return s_instance == nullptr || s_instance->save(data, type); }

bool ObjectiveList::Restore(SaveGameData* data)
{
    // ReadList appends without clearing, so it needs an empty list.
    Startup();
    if (s_instance->restore(data))
        return true;
    // A load that fails here shuts down only the modules before this one: leave no list behind.
    Shutdown();
    return false;
}

bool ObjectiveList::save(SaveGameData* data, SaveType type)
{
    return data->saveChunks("ObjectiveList", this, ObjectiveListAccess::Table(), type);
}

bool ObjectiveList::restore(SaveGameData* data)
{
    return data->readChunks("ObjectiveList", this, ObjectiveListAccess::Table());
}

Objective* ObjectiveList::Append(uint32_t id, const wchar_t* title, uint32_t type)
{
    auto* objective = new Objective(id, title, type);
    m_objectiveList.push_back(objective);
    // Published after the push, so a listener that looks the id up can find it.
    PublishObjectiveChange(objective, ObjectiveChange_Added);
    return objective;
}

Objective* ObjectiveList::GetObjective(uint32_t id) const
{
    for (Objective* objective : m_objectiveList) {
        if (objective->id == id)
            return objective;
    }
    return nullptr;
}

void ObjectiveList::DeleteObjective(uint32_t id)
{
    for (auto it = m_objectiveList.begin(); it != m_objectiveList.end(); ++it) {
        if ((*it)->id == id) {
            // Frees the objective while the iterator still reaches it, then drops the slot.
            // Returning at once avoids the iterator that erase invalidated. No event is published,
            // and pointers obtained earlier from GetObjective now dangle.
            delete *it;
            m_objectiveList.erase(it);
            return;
        }
    }
}

void Objective_SetState(uint32_t id, uint32_t state)
{
    ObjectiveList* list = ObjectiveList::i();
    if (list == nullptr)
        return;
    // Tested first because Objective::SetState would merely store 0 and leave the objective in the
    // list.
    if (state == Objective::OS_Off) {
        list->DeleteObjective(id);
        return;
    }
    if (Objective* objective = list->GetObjective(id))
        objective->SetState(state);
}
