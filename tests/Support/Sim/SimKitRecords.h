// The kit's static records and where their definitions come from: plain records per kind, flying
// ship types, collision families, the kit's definitions behind "data:", disk folders as sources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Engine/Command.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Mathlib/vector3.h"

class BaseCommandStaticInfo;
class HyperSpaceCommandStaticInfo;
class ShipStatic;
class StaticParadeData;
namespace PMXWrite {
struct Model;
}

namespace SimKit {

// A record with kit values: maximum health, a model whose local box (the root joint's) has these
// half extents and whose bounding sphere encloses it. The model is made in code, or, while model
// files are on, written as a box model file into the data folder and loaded from it as the game
// loads every model (mesh kinds only; the others get theirs in code).
EntStatic* plainRecord(EntType type, const char* name, float maxHealth = 1000.0f,
                       const vector3& halfExtents = vector3(10.0f, 10.0f, 10.0f));

// The index of a kit collision family ("Small", "Frigate", "Capital", "Unmoveable", by priority),
// made in the collision family list when that is empty; plainRecord gives ships "Frigate" and
// asteroids "Unmoveable" unless the record names one.
int32_t kitCollisionFamily(const char* name);

// The index of a kit attack family ("Fighter", "Frigate", "Capital", each of number 1, so that it
// may be attacked), made in the attack family list when that is empty; plainRecord gives ships
// "Frigate" unless the record names one.
int32_t kitAttackFamily(const char* name);

// Hands plainRecord's models of mesh kinds to `loader` (null: made in code); ModelFiles sets it.
void setModelFileLoader(bool (*loader)(EntStatic* record, const vector3& halfExtents));

// While one lives, "data:" is a temporary folder and plainRecord writes and loads model files
// (tests/Support/Sim/SimKitModelFiles.cpp, which needs the model writer and the test support).
// Plain boxes carry positions only (drawn by the ambient light alone); lit ones are the model
// tool's rocks, with normals and a skin, as the level data's objects are.
class ModelFiles {
public:
    enum class Look { Plain, Lit };
    explicit ModelFiles(Look look = Look::Plain);
    ~ModelFiles();
    ModelFiles(const ModelFiles&) = delete;
    ModelFiles& operator=(const ModelFiles&) = delete;
    // The folder's disk path.
    const std::string& folder() const;

    struct Data;

private:
    Data* m_data;
};

// Loads `record`'s model from a model file of `model` written (by the model tool's writer) to a
// temporary folder mounted as "data:", both gone again afterwards; false (said on standard error)
// when the file is not written or does not load. A ship type's hold (set before) takes the file's
// dock paths. (tests/Support/Sim/SimKitModelLoad.cpp, which needs the model writer.)
bool loadModelFile(EntStatic* record, const PMXWrite::Model& model);
// Its parts: "data:" at a disk folder (in front) and off again; the record's model file written
// under `dataFolder` where the game looks for it and the model loaded from it (false with `error`).
void mountModelFolder(const std::string& folder);
void unmountModelFolder();
bool writeAndLoadModel(const std::string& dataFolder, EntStatic* record, const PMXWrite::Model& model,
                       std::string& error);

// A parade layout for host ship types: one "MISC" slot type 500 units ahead, facing forward,
// growing 100 units to the right per slot. Lives for the process.
const StaticParadeData* paradeLayout();
// Gives the type that layout, so that ships of it made afterwards can be paraded round.
void paradeHost(ShipStatic* type);

// A ship type that flies under a ship controller: the three top speeds (rotation in radians per
// second), banking 0.6 and descent 0.8 radians, thruster usage 0.3, the acceleration times of a
// new record.
ShipStatic* flyerRecord(const char* name, float mainSpeed, float thrusterSpeed, float rotationSpeed,
                        const vector3& halfExtents = vector3(15.0f, 8.0f, 30.0f));

// The index of a dock family, added to the family list when it is not there yet.
int32_t dockFamily(const char* name);
// A carrier type (a parade host) that takes ships of the dock family inside through its stern
// (a dock path from 600 to 800 units astern) and launches them from its bow, with room for ten;
// the caller sets the rest (drop-off rate, salvage-capture docking).
ShipStatic* carrierRecord(const char* name, const char* family);

// The record of the command kind with its defaults, as the ability that gives a ship type the
// command makes it with no settings (an attack record of no families); null for a kind that keeps
// no record.
std::unique_ptr<BaseCommandStaticInfo> commandRecord(CommandType kind);

// The type may move (its move, move-to and attack-move records, their setting off) and, with
// `attack`, attack (an attack record of no families); the abilities switched on to match.
void ableToMove(ShipStatic* type, bool attack);

// The type's hyperspace jump record (it replaces any before): the cost factor, the cost clamped to
// [minCost, maxCost], the transit and recovery times in seconds.
HyperSpaceCommandStaticInfo* jumpRecord(ShipStatic* type, float costFactor, float minCost, float maxCost,
                                        float transitTime, float recoveryTime);

// Makes a disk folder the source of an alias (a disk source takes the Windows form of the path).
void aliasFolder(const char* alias, const std::string& folder);
// Takes that folder away from the alias again (the alias's other sources stay).
void removeAliasFolder(const char* alias, const std::string& folder);
// While it lives, "data:" serves a definition for every object type asked for, behind the other
// sources (the kit's types have no data folder); the alias table is left as it was found.
class KitDefinitionsScope {
public:
    KitDefinitionsScope();
    ~KitDefinitionsScope();
    KitDefinitionsScope(const KitDefinitionsScope&) = delete;
    KitDefinitionsScope& operator=(const KitDefinitionsScope&) = delete;

private:
    bool m_tableWasEmpty;
};
// staticGet of a kit type, its definition the kit's when no data folder has one.
EntStatic* kitStaticGet(EntType type, const std::string& name);

}  // namespace SimKit
