// The legacy squadron's save record ("Squadron"): its members in the record's order. Formations and
// commands that are objects of the saved game's database go by reference; until they are, each
// formation goes as the number of ships it flies (in ship order) and each command as its type, and
// the post-restore makes them again. The strike group goes as its id. A tactics value outside 0 to
// 2 is reported and read as defensive.
#include <cstring>
#include <type_traits>

#include "Source/Engine/Command.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/MoveCommand.h"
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
    // Formations that are objects of the database go by reference; ones that are not yet, as the
    // number of ships each flies, made again after the load.
    template <class F = Formation>
    static bool SaveFormations(void* member, SaveGameData* data, SaveType)
    {
        const auto& formations = *static_cast<const std::vector<F*>*>(member);
        data->getStream()->Write(static_cast<uint32_t>(formations.size()));
        for (F* formation : formations) {
            if constexpr (std::is_base_of_v<SaveObject, F>)
                data->writeContainerId("m_Formations", formation);
            else
                data->getStream()->Write(formation != nullptr ? formation->getShipSelection().count() : 0u);
        }
        return true;
    }
    template <class F = Formation>
    static bool LoadFormations(void* member, SaveGameData* data)
    {
        Squadron* squadron = OwnerOf(member, QV_SAVE_OFFSET(Squadron, m_Formations));
        uint32_t count = 0;
        data->getStream()->Read(count);
        if (data->getStream()->overran() || !data->countFits("m_Formations", count, 4))
            return false;
        if constexpr (std::is_base_of_v<SaveObject, F>) {
            auto& formations = *static_cast<std::vector<F*>*>(member);
            formations.clear();
            for (uint32_t i = 0; i < count; ++i) {
                SaveObject* object = nullptr;
                if (!data->readSaveObjPtr("m_Formations", object))
                    return false;
                F* formation = dynamic_cast<F*>(object);
                if (object != nullptr && formation == nullptr)
                    return false;
                formations.push_back(formation);
            }
            return true;
        } else {
            squadron->m_restoredGroups.assign(count, 0u);
            for (uint32_t& size : squadron->m_restoredGroups)
                data->getStream()->Read(size);
            return !data->getStream()->overran();
        }
    }
    // A command that is an object of the database goes by reference; one that is not yet, by its
    // type, made again after the load.
    template <uintptr_t Offset, int Slot, class C = Command>
    static bool SaveCommand(void* member, SaveGameData* data, SaveType)
    {
        C* command = *static_cast<C* const*>(member);
        if constexpr (std::is_base_of_v<SaveObject, C>) {
            return data->writeSaveObjPtr("command", command);
        } else {
            data->getStream()->Write(command != nullptr ? static_cast<uint32_t>(command->getCommandType()) : kNoId);
            return true;
        }
    }
    template <uintptr_t Offset, int Slot, class C = Command>
    static bool LoadCommand(void* member, SaveGameData* data)
    {
        if constexpr (std::is_base_of_v<SaveObject, C>) {
            SaveObject* object = nullptr;
            if (!data->readSaveObjPtr("command", object))
                return false;
            *static_cast<C**>(member) = dynamic_cast<C*>(object);
            return object == nullptr || *static_cast<C**>(member) != nullptr;
        } else {
            uint32_t type = kNoId;
            data->getStream()->Read(type);
            OwnerOf(member, Offset)->m_restoredCommands[Slot] = static_cast<int32_t>(type);
            return !data->getStream()->overran();
        }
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
    SaveRow::Custom("m_Formations", SQ_OFF(m_Formations), &SquadronSaveRows::SaveFormations<>,
                    &SquadronSaveRows::LoadFormations<>, SDF_Determ),
    SaveRow::Kind("m_name", SQ_OFF(m_name), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Custom("m_pActiveCommand", SQ_OFF(m_pActiveCommand), &SquadronSaveRows::SaveCommand<SQ_OFF(m_pActiveCommand), 0>,
                    &SquadronSaveRows::LoadCommand<SQ_OFF(m_pActiveCommand), 0>, SDF_Determ),
    SaveRow::Custom("m_pInactiveCommand", SQ_OFF(m_pInactiveCommand),
                    &SquadronSaveRows::SaveCommand<SQ_OFF(m_pInactiveCommand), 1>,
                    &SquadronSaveRows::LoadCommand<SQ_OFF(m_pInactiveCommand), 1>, SDF_Determ),
    SaveRow::Custom("m_pFrustratedCommand", SQ_OFF(m_pFrustratedCommand),
                    &SquadronSaveRows::SaveCommand<SQ_OFF(m_pFrustratedCommand), 2>,
                    &SquadronSaveRows::LoadCommand<SQ_OFF(m_pFrustratedCommand), 2>, SDF_Determ),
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

// stand-in: qv_orders_prevel
void Squadron::postRestore()
{
    m_Ships.Register_Observer(this);
    if (const Ship* first = getFirstShip())
        m_shipTypeID = Qv2Identify::GetEntStaticId(first->getEntName());
    for (Ship* ship : getShips())
        ship->setSquadron(this);
    // The formations again, the same groups of ships in order.
    const std::string pattern = m_restoredGroups.size() == 1 ? getFormationType() : std::string("delta");
    uint32_t next = 0;
    for (uint32_t size : m_restoredGroups) {
        Selection group;
        for (uint32_t i = 0; i < size && next < m_Ships.count(); ++i)
            group.push_back(m_Ships[next++]);
        auto* formation = new Formation(pattern, &group, this);
        if (const Ship* lead = formation->getLeadShip()) {
            formation->setTransform(lead->getPosition(), lead->getCoordSys());
            formation->setVelocity(lead->getVelocity());
            formation->setAngularVelocity(lead->getAngularVelocity());
        }
        m_Formations.push_back(formation);
    }
    m_restoredGroups.clear();
    // The commands again by their types: their own records come with the legacy commands.
    Command** slots[3] = {&m_pActiveCommand, &m_pInactiveCommand, &m_pFrustratedCommand};
    for (int slot = 0; slot < 3; ++slot) {
        const int32_t type = m_restoredCommands[slot];
        m_restoredCommands[slot] = -1;
        if (type < 0)
            continue;
        if (type == LCOMMAND_Idle)
            *slots[slot] = new IdleCommand(this, Command::CO_Internal);
        else if (type == LCOMMAND_Move)
            *slots[slot] = new MoveCommand(this, vector3::zero, Command::CO_Internal);
        else
            *slots[slot] = new Command(type);
    }
    if (m_restoredNotToAvoid != 0xFFFFFFFFu && universe != nullptr)
        m_squadNotToAvoid = universe->findSquadron(m_restoredNotToAvoid);
    m_restoredNotToAvoid = 0xFFFFFFFFu;
}
