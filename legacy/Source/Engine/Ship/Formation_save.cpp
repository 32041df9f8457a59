// The legacy formation's record "Formation": its 27 members in order, then the rigid body's record.
// A loaded formation looks its pattern up again by name, observes its ships again and points them
// at itself. Counts read from the file are held against what is left of it before anything is sized.
#include <algorithm>
#include <array>
#include <iterator>

#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/FormationPatternManager.h"
#include "Source/Engine/Ship/FormationStrafeSaveRows.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/savestream.h"

namespace {

// Null for anything but a ship, which lets postRestore skip such entries.
Ship* SavedShip(Ent* ent) { return ent != nullptr && ent->getEntType() == EntType::Ship ? static_cast<Ship*>(ent) : nullptr; }

}  // namespace

// The record is assembled from three tables: 7 rows of head and 13 of tail leave 7 of the 27
// places for the strafe rows between them.
struct FormationSaveRows {
    static const SaveData head[7];
    static const SaveData tail[13];
    static const std::array<SaveData, 27> rows;
};

// The strings are the record's own names and may differ from the members they stand for:
// "m_pCommand" is m_formationCommand and "m_formationController" is m_controller. The pattern is
// kept by name only, since its pointer is found again after loading.
const SaveData FormationSaveRows::head[7] = {
    SaveRow::Pointer<FormationController>("m_formationController", QV_SAVE_OFFSET(Formation, m_controller), 1, SDF_Determ),
    SaveRow::Pointers<std::vector<Ship*>>("m_shipsFormationPosition", QV_SAVE_OFFSET(Formation, m_shipsFormationPosition),
                                          SDT_VectorPtrs, SDF_Determ),
    SaveRow::Embedded<Selection>("m_Ships", QV_SAVE_OFFSET(Formation, m_Ships), 1, SDF_Determ),
    SaveRow::Pointer<Squadron>("m_pParentSquadron", QV_SAVE_OFFSET(Formation, m_pParentSquadron), 1, SDF_Determ),
    SaveRow::Pointer<FormationCommand>("m_pCommand", QV_SAVE_OFFSET(Formation, m_formationCommand), 1, SDF_Determ),
    SaveRow::Kind("m_patternName", QV_SAVE_OFFSET(Formation, m_patternName), SDT_String, 1, sizeof(std::string), SDF_Determ),
    SaveRow::Plain("m_pointShips", QV_SAVE_OFFSET(Formation, m_pointShips), 1, 1, SDF_Determ),
};
// The sway lists have one entry per pattern slot, but each is stored with a length of its own. The
// vector lists go through SaveSway and LoadSway, the float lists through a built-in kind.
const SaveData FormationSaveRows::tail[13] = {
    SaveRow::Kind("m_time", QV_SAVE_OFFSET(Formation, m_time), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Custom("m_offsets", QV_SAVE_OFFSET(Formation, m_offsets), &Formation::SaveSway, &Formation::LoadSway, SDF_Determ),
    SaveRow::Custom("m_newoffsets", QV_SAVE_OFFSET(Formation, m_newoffsets), &Formation::SaveSway, &Formation::LoadSway,
                    SDF_Determ),
    SaveRow::Kind("m_ups", QV_SAVE_OFFSET(Formation, m_ups), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Kind("m_newups", QV_SAVE_OFFSET(Formation, m_newups), SDT_VectorFloat, 1, 0, SDF_Determ),
    SaveRow::Plain("m_newGoal", QV_SAVE_OFFSET(Formation, m_newGoal), 1, 1, SDF_Determ),
    SaveRow::Plain("m_currentReinitializeTime", QV_SAVE_OFFSET(Formation, m_currentReinitializeTime), 4, 1, SDF_Determ),
    SaveRow::Plain("m_swayFactor", QV_SAVE_OFFSET(Formation, m_swayFactor), 4, 1, SDF_Determ),
    SaveRow::Plain("m_pathRecalculateTime", QV_SAVE_OFFSET(Formation, m_pathRecalculateTime), 4, 1, SDF_Determ),
    SaveRow::Embedded<FormationTargetInfo>("m_originalGoal", QV_SAVE_OFFSET(Formation, m_originalGoal), 1, SDF_Determ),
    SaveRow::Plain("m_flightManeuverInProgress", QV_SAVE_OFFSET(Formation, m_flightManeuverInProgress), 1, 1, SDF_Determ),
    SaveRow::Plain("m_inverted", QV_SAVE_OFFSET(Formation, m_inverted), 1, 1, SDF_Determ),
    SaveRow::Custom("m_formationGoals", QV_SAVE_OFFSET(Formation, m_formationGoals), &Formation::SaveGoals,
                    &Formation::LoadGoals, SDF_Determ),
};

// The record's order: the formation and its ships, the circle strafe, the sway, the flight.
const std::array<SaveData, 27> FormationSaveRows::rows = [] {
    // This copies from head and tail, so both must stay defined above it: statics of one file are
    // initialised in the order of their definitions. The parts must also add up to 27, because
    // std::copy does not check the end of the array.
    std::array<SaveData, 27> rows{};
    auto out = std::copy(std::begin(head), std::end(head), rows.begin());
    out = std::copy(std::begin(FormationStrafeSaveRows::rows), std::end(FormationStrafeSaveRows::rows), out);
    std::copy(std::begin(tail), std::end(tail), out);
    return rows;
}();

// Writes the count, then the vectors in order; LoadSway must read the same layout. Five offsets
// make a 4-byte count and five vectors of 12 bytes, 64 bytes in all.
bool Formation::SaveSway(void* member, SaveGameData* data, SaveType)
{
    const auto& offsets = *static_cast<const std::vector<vector3>*>(member);
    data->getStream()->Write(static_cast<uint32_t>(offsets.size()));
    for (const vector3& offset : offsets)
        data->getStream()->Write(offset);
    return true;
}

bool Formation::LoadSway(void* member, SaveGameData* data)
{
    auto& offsets = *static_cast<std::vector<vector3>*>(member);
    // Emptied first, so a count that is refused leaves an empty list and not the old one.
    offsets.clear();
    uint32_t count = 0;
    SaveStream* stream = data->getStream();
    // The order matters: the count is used only once it has been read in full, and it must fit at
    // 12 bytes an offset before resize allocates for it. A count of 1000 needs 12000 bytes.
    if (!stream->Read(count) || stream->overran() || !data->countFits("Formation:sway offsets", count, 12))
        return false;
    offsets.resize(count);
    for (vector3& offset : offsets) {
        if (!stream->Read(offset))
            return false;
    }
    // Catches a stream that ran past its end during the loop although the reads themselves
    // reported success.
    return !stream->overran();
}

// The formation's own rows come first and the rigid body's after them; restore reads in the same
// order, so the two must change together. A failure in the first part skips the second.
bool Formation::save(SaveGameData* data, SaveType type)
{
    return data->saveChunksOf(*this, "Formation", this, FormationSaveRows::rows, type) && EntRigidBody::save(data, type);
}

bool Formation::restore(SaveGameData* data)
{
    return data->readChunksOf(*this, "Formation", this, FormationSaveRows::rows) && EntRigidBody::restore(data);
}

// Rebuilds the links that the record does not hold, once the members have been read.
void Formation::postRestore()
{
    EntRigidBody::postRestore();
    m_Ships.Register_Observer(this);
    // A bad slot is set to null and not erased, because a ship's index in this list is its slot
    // number and erasing would shift the ships behind it.
    for (Ship*& ship : m_shipsFormationPosition) {
        // A slot naming no ship of the formation (damaged data) is empty.
        if (ship != nullptr && !m_Ships.has(ship))
            ship = nullptr;
    }
    for (Ent* ent : m_Ships) {
        if (Ship* ship = SavedShip(ent))
            ship->setFormation(this);
    }
    m_pattern = nullptr;
    const std::string name = m_patternName;
    // Unlike setPattern, choosePattern falls back to another pattern when the name is not found,
    // and it does not call reinitialize, so the slots and sway just read are kept.
    choosePattern(name);
    // Attached only if the controller is not yet controlling a body, so it is not added twice.
    if (m_controller != nullptr && m_rigidBody != nullptr && !m_controller->isControllingRigidBody())
        m_rigidBody->addController(m_controller);
}
