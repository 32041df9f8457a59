// The legacy squadron's save record ("Squadron"): its members in the record's order. Its formations
// and commands are objects of the saved game's database, each with its own record made again by the
// saved-object registry, and go by reference; the strike group and the squadron not to avoid go as
// their ids. A tactics value outside 0 to 2 is reported and read as defensive.

#include "Source/Engine/Command.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr uint32_t kNoId = 0xFFFFFFFFu;

Squadron* OwnerOf(void* member, uintptr_t offset) { return reinterpret_cast<Squadron*>(static_cast<char*>(member) - offset); }

}  // namespace

struct SquadronSaveRows {
    static bool SaveStrikeGroup(void* member, SaveGameData* data, SaveType)
    {
        const StrikeGroup* group = *static_cast<StrikeGroup* const*>(member);
        data->getStream()->Write(group != nullptr ? group->getID() : kNoId);
        return true;
    }
    // The group's id is read past: the group, a saved object of its own, names its members and
    // points each back at itself once it is restored.
    static bool LoadStrikeGroup(void* member, SaveGameData* data)
    {
        uint32_t id = kNoId;
        data->getStream()->Read(id);
        *static_cast<StrikeGroup**>(member) = nullptr;
        return !data->getStream()->overran();
    }
    // The formations and commands go by reference: each is an object of the database with its own
    // record, so that a command comes back in the state it was saved in.
    static bool SaveFormations(void* member, SaveGameData* data, SaveType)
    {
        const auto& formations = *static_cast<const std::vector<Formation*>*>(member);
        data->getStream()->Write(static_cast<uint32_t>(formations.size()));
        for (Formation* formation : formations)
            data->writeContainerId("m_Formations", formation);
        return true;
    }
    static bool LoadFormations(void* member, SaveGameData* data)
    {
        uint32_t count = 0;
        data->getStream()->Read(count);
        if (data->getStream()->overran() || !data->countFits("m_Formations", count, 4))
            return false;
        auto& formations = *static_cast<std::vector<Formation*>*>(member);
        formations.clear();
        for (uint32_t i = 0; i < count; ++i) {
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr("m_Formations", object))
                return false;
            auto* formation = dynamic_cast<Formation*>(object);
            // Another kind of object where a formation is named is a broken record.
            if (object != nullptr && formation == nullptr)
                return false;
            formations.push_back(formation);
        }
        return true;
    }
    static bool SaveCommand(void* member, SaveGameData* data, SaveType)
    {
        return data->writeSaveObjPtr("command", *static_cast<Command* const*>(member));
    }
    static bool LoadCommand(void* member, SaveGameData* data)
    {
        SaveObject* object = nullptr;
        if (!data->readSaveObjPtr("command", object))
            return false;
        auto* command = dynamic_cast<Command*>(object);
        *static_cast<Command**>(member) = command;
        return object == nullptr || command != nullptr;
    }
    static bool SaveTactics(void* member, SaveGameData* data, SaveType)
    {
        data->getStream()->Write(static_cast<uint32_t>(*static_cast<const int32_t*>(member)));
        return true;
    }
    static bool LoadTactics(void* member, SaveGameData* data)
    {
        uint32_t word = DEFENSIVE;
        data->getStream()->Read(word);
        if (data->getStream()->overran())
            return false;
        int32_t tactics = static_cast<int32_t>(word);
        if (tactics < AGGRESSIVE || tactics > PASSIVE) {
            dbTracefAux("Squadron: the saved tactics value %d is none of 0 (aggressive), 1 (defensive), 2 (passive); "
                        "the squadron is defensive",
                        tactics);
            tactics = DEFENSIVE;
        }
        *static_cast<int32_t*>(member) = tactics;
        return true;
    }
    static bool SaveSquadron(void* member, SaveGameData* data, SaveType)
    {
        const Squadron* other = *static_cast<Squadron* const*>(member);
        data->getStream()->Write(other != nullptr ? other->getID() : kNoId);
        return true;
    }
    static bool LoadSquadron(void* member, SaveGameData* data)
    {
        Squadron* squadron = OwnerOf(member, QV_SAVE_OFFSET(Squadron, m_squadNotToAvoid));
        data->getStream()->Read(squadron->m_restoredNotToAvoid);
        squadron->m_squadNotToAvoid = nullptr;
        return !data->getStream()->overran();
    }

    static const SaveData s_rows[];
    static const uint32_t s_rowCount;
};

#define SQ_OFF(member) QV_SAVE_OFFSET(Squadron, member)

// In the order of the record.
const SaveData SquadronSaveRows::s_rows[] = {
    SaveRow::Custom("m_strikeGroup", SQ_OFF(m_strikeGroup), &SquadronSaveRows::SaveStrikeGroup,
                    &SquadronSaveRows::LoadStrikeGroup, SDF_Determ),
    SaveRow::Embedded<Selection>("m_Ships", SQ_OFF(m_Ships), 1, SDF_Determ),
    SaveRow::Custom("m_Formations", SQ_OFF(m_Formations), &SquadronSaveRows::SaveFormations,
                    &SquadronSaveRows::LoadFormations, SDF_Determ),
    SaveRow::Kind("m_name", SQ_OFF(m_name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Custom("m_pActiveCommand", SQ_OFF(m_pActiveCommand), &SquadronSaveRows::SaveCommand,
                    &SquadronSaveRows::LoadCommand, SDF_Determ),
    SaveRow::Custom("m_pInactiveCommand", SQ_OFF(m_pInactiveCommand), &SquadronSaveRows::SaveCommand,
                    &SquadronSaveRows::LoadCommand, SDF_Determ),
    SaveRow::Custom("m_pFrustratedCommand", SQ_OFF(m_pFrustratedCommand), &SquadronSaveRows::SaveCommand,
                    &SquadronSaveRows::LoadCommand, SDF_Determ),
    SaveRow::Custom("m_tactics", SQ_OFF(m_tactics), &SquadronSaveRows::SaveTactics, &SquadronSaveRows::LoadTactics,
                    SDF_Determ),
    SaveRow::Plain("m_id", SQ_OFF(m_id), 4, 1, SDF_Determ),
    SaveRow::Plain("m_hyperspaceProgress", SQ_OFF(m_hyperspaceProgress), 4, 1, SDF_Determ),
    SaveRow::Plain("m_hyperspaceEntering", SQ_OFF(m_hyperspaceEntering), 1, 1, SDF_Determ),
    SaveRow::Custom("m_squadNotToAvoid", SQ_OFF(m_squadNotToAvoid), &SquadronSaveRows::SaveSquadron,
                    &SquadronSaveRows::LoadSquadron, SDF_Determ),
    SaveRow::Plain("m_hasBeenInWorldBoundsDesignerHack", SQ_OFF(m_hasBeenInWorldBoundsDesignerHack), 1, 1, SDF_Determ),
    SaveRow::Plain("m_sleeping", SQ_OFF(m_sleeping), 1, 1, SDF_Determ),
    SaveRow::Plain("m_allowPassiveActionsEvenIfTurnedOff", SQ_OFF(m_allowPassiveActionsEvenIfTurnedOff), 1, 1, SDF_Determ),
    SaveRow::Plain("m_canHyperspace", SQ_OFF(m_canHyperspace), 1, 1, SDF_Determ),
    SaveRow::Kind("m_everSpottedByPlayer", SQ_OFF(m_everSpottedByPlayer), SDT_VectorFloat, 1, 0, SDF_Determ),
};
const uint32_t SquadronSaveRows::s_rowCount = sizeof(SquadronSaveRows::s_rows) / sizeof(SquadronSaveRows::s_rows[0]);

#undef SQ_OFF

bool Squadron::save(SaveGameData* data, SaveType type)
{
    const std::span<const SaveData> rows(SquadronSaveRows::s_rows, SquadronSaveRows::s_rowCount);
    return data->saveChunksOf(*this, "Squadron", this, rows, type);
}

bool Squadron::restore(SaveGameData* data)
{
    const std::span<const SaveData> rows(SquadronSaveRows::s_rows, SquadronSaveRows::s_rowCount);
    return data->readChunksOf(*this, "Squadron", this, rows);
}

// The formations and commands came back as objects of their own, pointing at the squadron. What
// is left is what the record does not carry: watching the ships again and the type they are of,
// the squadron not to avoid (by its id), and the ships pointed back at the squadron: a ship's
// record names its squadron by id, which only a squadron the universe lists answers to.
void Squadron::postRestore()
{
    m_Ships.Register_Observer(this);
    if (const Ship* first = getFirstShip())
        m_shipTypeID = Qv2Identify::GetEntStaticId(first->getEntName());
    for (Ship* ship : getShips())
        ship->setSquadron(this);
    if (m_restoredNotToAvoid != kNoId && universe != nullptr)
        m_squadNotToAvoid = universe->findSquadron(m_restoredNotToAvoid);
    m_restoredNotToAvoid = kNoId;
}
