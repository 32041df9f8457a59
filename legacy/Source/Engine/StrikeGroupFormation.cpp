/*
 * Reads formation trees from Lua scripts and seats squadrons on the nodes of a group's copy. The
 * manager is a single shared instance that reads the catalogue of names once and keeps the
 * formations it has loaded; groups copy a loaded tree and change only their copy. A node stores
 * its squadron's id and asks the universe for the squadron when needed. Placing walks the tree
 * from the root outward by ship family and speed, and stations are then sums of offsets along the
 * way back to the root, scaled by the spacing that setSquadron works out from formation widths.
 */
#include "Source/Engine/StrikeGroupFormation.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/FormationCommands/FormationCommand.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SaveTable.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/matrix3.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace sgform {

// Tests the exact type, so a number under the key is not taken for text.
bool IsString(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_String; }
bool IsTable(LuaConfig& config, const char* key) { return config.GetType(key) == LuaConfig::LT_Table; }

// The keys of the current table in the order the table walk gives them.
std::vector<std::string> Keys(LuaConfig& config)
{
    // Gathered in full before use, because the callers push and pop tables while they go through
    // the entries, which would disturb a walk still in progress.
    std::vector<std::string> keys;
    LuaConfig::Iterator it;
    while (config.NextEntry(it))
        keys.push_back(it.name);
    return keys;
}

vector3 UnitOr001(const vector3& v)
{
    // Gives +z for a zero vector, so a node lying exactly on its parent still gets a direction of
    // length 1.
    const float length = v.length();
    return length > 0.0f ? v / length : vector3(0.0f, 0.0f, 1.0f);
}

// The bits of the attack families named, separated by commas with blanks before a name skipped;
// a name that is no attack family sets the unknown bit.
uint32_t FamilyFlags(const std::string& text)
{
    const FamilyList& families = FamilyListMgr::instance()->attackFamily;
    uint32_t flags = 0;
    size_t at = 0;
    // The bound lets the search step one past the end, so an empty text or a trailing comma ends
    // the loop with an empty name that sets no bit. For "A, B" with family indices 3 and 34 the
    // bits are 3 and 34 % 32 = 2, which gives 8 + 4 = 12. Blanks after a name are kept as part of
    // it.
    while (at <= text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos)
            end = text.size();
        size_t begin = at;
        while (begin < end && text[begin] == ' ')
            ++begin;
        const std::string name = text.substr(begin, end - begin);
        if (!name.empty()) {
            if (families.DoesExist(name))
                flags |= 1u << (static_cast<uint32_t>(families.GetFamilyIndex(name)) % 32u);
            else
                flags |= 1u << StrikeGroupFormationNode::kUnknownFamilyBit;
        }
        at = end + 1;
    }
    return flags;
}

const ITweak::StrikeGroupInfoTweaks& Tuning()
{
    // Used when no tuning is loaded. The two distances are kept squared, 200 * 200 = 40000 and 700
    // * 700 = 490000, because getMaxSpeedFraction compares them with squared lengths.
    static const ITweak::StrikeGroupInfoTweaks defaults = {0.4f, 0.9f, 200.0f * 200.0f, 700.0f * 700.0f, 150.0f,
                                                           0.93969262f};
    return ITweak::i() != nullptr ? ITweak::i()->StrikeGroupInfo : defaults;
}

Ship* FirstShip(const Squadron* squadron)
{
    if (squadron == nullptr)
        return nullptr;
    // An empty squadron gives null, and the helpers below turn that into "no family" or a speed of
    // 0.
    const Selection& ships = squadron->getShipSelection();
    return ships.count() > 0 ? static_cast<Ship*>(ships[0]) : nullptr;
}

// The attack family of the squadron's type, -1 for none: a type without one fits no node's families
// (read without the lookup's report, which placing a squadron has no cause to make).
int32_t AttackFamilyOf(const Squadron* squadron)
{
    const Ship* first = FirstShip(squadron);
    return first != nullptr && first->getStatic() != nullptr ? first->getStatic()->AttackFamily : -1;
}

// The top speed of the squadron's ship type (its first ship's), multipliers left out.
float TypeSpeed(const Squadron* squadron)
{
    const Ship* first = FirstShip(squadron);
    // A squadron without ships counts as speed 0, slower than a moving one when addSquadron
    // compares the two.
    return first != nullptr && first->getStatic() != nullptr ? first->getStatic()->mainEngineMaxSpeed : 0.0f;
}

Formation* FirstFormation(const Squadron* squadron)
{
    return squadron != nullptr && !squadron->getFormations().empty() ? squadron->getFormations().front() : nullptr;
}

float HalfWidth(const Squadron* squadron)
{
    // A squadron that has no formation yet adds no width to the spacing.
    const Formation* formation = FirstFormation(squadron);
    return formation != nullptr ? formation->getFormationWidth() * 0.5f : 0.0f;
}

}  // namespace sgform

// ----- nodes -----

// A formation file's tree is not part of any game: only the groups' copies are saved.
StrikeGroupFormationNode::StrikeGroupFormationNode(LuaConfig& config, StrikeGroupFormationNode* parent)
    : SaveObject(false), m_parent(parent)
{
    // Expects the node's own table to be the current one in config, and leaves it current on
    // return. A missing or mistyped field keeps its default.
    if (sgform::IsString(config, "Name"))
        config.GetString("Name", m_name);
    // Zero-filled, so a short list is completed with zeros: {100} gives (100, 0, 0). Values after
    // the third are read but not used.
    float offset[16] = {};
    if (config.GetType("OffsetFromParent") == LuaConfig::LT_Table && config.GetFloatArray("OffsetFromParent", offset, 16) > 0)
        m_vectorFromParent = vector3(offset[0], offset[1], offset[2]);
    std::string wanted;
    if (sgform::IsString(config, "DesiredShipTypes") && config.GetString("DesiredShipTypes", wanted))
        m_familyFlags = sgform::FamilyFlags(wanted);
    if (!sgform::IsTable(config, "Children"))
        return;
    // A file nesting deeper than the limit (a table holding itself among its children does) is
    // not read further: the root carries the mark and the manager refuses the file.
    if (depth() >= kMaxDepth) {
        // root() hands out a const pointer, yet the mark must be set there, since the levels above
        // test it to stop reading and the manager sees only the root.
        const_cast<StrikeGroupFormationNode*>(root())->m_cutShort = true;
        return;
    }
    config.PushTable("Children");
    for (const std::string& key : sgform::Keys(config)) {
        if (!sgform::IsTable(config, key.c_str()))
            continue;
        config.PushTable(key.c_str());
        // The child gets its parent in the constructor so that depth() and root() work while it
        // reads its own children. Those are attached before the child itself is, which is why
        // addChildNode works out the directions of the whole subtree again.
        addChildNode(new StrikeGroupFormationNode(config, this));
        config.PopTable();
        // Leaves the loop rather than the constructor, so the PopTable below still matches its
        // PushTable at each level on the way out.
        if (root()->m_cutShort)
            break;
    }
    config.PopTable();
}

// Copies the shape and the wishes of the tree but not its occupants: squadron, spacing and the
// cut-short mark start at their defaults. The copy is a save object even when the source, read
// from a script, is not.
StrikeGroupFormationNode::StrikeGroupFormationNode(const StrikeGroupFormationNode& other, StrikeGroupFormationNode* parent)
    : SaveObject(true),
      m_parent(parent),
      m_familyFlags(other.m_familyFlags),
      m_vectorFromParent(other.m_vectorFromParent),
      m_vectorFromRoot(other.m_vectorFromRoot),
      m_name(other.m_name)
{
    for (const StrikeGroupFormationNode* child : other.m_children)
        m_children.push_back(new StrikeGroupFormationNode(*child, this));
}

StrikeGroupFormationNode::StrikeGroupFormationNode(SaveGameData*) : SaveObject(true) {}

StrikeGroupFormationNode::~StrikeGroupFormationNode()
{
    // A node owns the nodes below it, so deleting the root frees the tree. Squadrons are known by
    // id and are not touched.
    for (StrikeGroupFormationNode* child : m_children)
        delete child;
}

const StrikeGroupFormationNode* StrikeGroupFormationNode::root() const
{
    const StrikeGroupFormationNode* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    return node;
}

uint32_t StrikeGroupFormationNode::depth() const
{
    // Counts the steps up to the root, which itself has depth 0.
    uint32_t levels = 0;
    for (const StrikeGroupFormationNode* node = m_parent; node != nullptr; node = node->m_parent)
        ++levels;
    return levels;
}

uint32_t StrikeGroupFormationNode::countNodes() const
{
    uint32_t count = 1;
    for (const StrikeGroupFormationNode* child : m_children)
        count += child->countNodes();
    return count;
}

void StrikeGroupFormationNode::addChildNode(StrikeGroupFormationNode* child)
{
    if (child == nullptr)
        return;
    // The node takes ownership of the child. The parent has to be set before the walk below, which
    // reads the direction through it.
    child->m_parent = this;
    m_children.push_back(child);
    // The child's direction from the root, and that of everything below it: a subtree read
    // before it was attached had no direction to build on.
    struct Walk {
        static void from(StrikeGroupFormationNode* node)
        {
            // The parent's direction must be final before its children use it, hence the order
            // from the top down. A parent direction of (1,0,0) and an offset of (0,0,1) add up to
            // (1,0,1), which becomes about (0.707, 0, 0.707).
            node->m_vectorFromRoot = sgform::UnitOr001(node->m_parent->m_vectorFromRoot + node->m_vectorFromParent);
            for (StrikeGroupFormationNode* below : node->m_children)
                from(below);
        }
    };
    Walk::from(child);
}

Squadron* StrikeGroupFormationNode::getSquadron() const
{
    // Looked up on each call instead of holding a pointer: once the universe no longer finds the
    // id, the node reads as empty and can be filled again.
    return m_squadID != kNoSquadron && universe != nullptr ? universe->findSquadron(m_squadID) : nullptr;
}

void StrikeGroupFormationNode::clearSquadron() { m_squadID = kNoSquadron; }

void StrikeGroupFormationNode::setSquadron(Squadron* squadron)
{
    m_squadID = squadron != nullptr ? squadron->getID() : kNoSquadron;
    // The children follow because their spacing includes half the width of the squadron on this
    // node.
    calculateSpacing();
    for (StrikeGroupFormationNode* child : m_children)
        child->calculateSpacing();
}

void StrikeGroupFormationNode::calculateSpacing()
{
    const Squadron* squadron = getSquadron();
    // An empty node keeps its last spacing, so the stations of the squadrons below it do not
    // collapse when it loses its squadron.
    if (squadron == nullptr)
        return;
    float width = sgform::HalfWidth(squadron);
    if (m_parent != nullptr) {
        if (const Squadron* above = m_parent->getSquadron())
            width += sgform::HalfWidth(above);
    }
    // Half widths of 40 here and 60 above with a factor of 1.5 give 100 * 1.5 = 150. The root has
    // nobody above and uses its own half alone.
    m_spacing = width * sgform::Tuning().strikeGroupSpacing;
}

bool StrikeGroupFormationNode::wants(const Squadron* squadron) const
{
    const int32_t family = sgform::AttackFamilyOf(squadron);
    // The index is folded into 32 bits just as FamilyFlags does it; the two must stay alike or
    // squadrons would match the wrong nodes.
    return family >= 0 && (m_familyFlags & (1u << (static_cast<uint32_t>(family) % 32u))) != 0;
}

bool StrikeGroupFormationNode::addSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return false;
    // The first squadron takes the starting node whatever its family, so a group has a centre from
    // its first member on.
    if (getSquadron() == nullptr) {
        setSquadron(squadron);
        return true;
    }
    // Children are tried nearest first: the newcomer's place relative to the root's squadron in
    // the axes of that squadron's lead ship, against each child's direction from the root.
    const Squadron* rootSquadron = root()->getSquadron();
    const Ship* rootLead = rootSquadron != nullptr ? rootSquadron->getLeadShip() : nullptr;
    vector3 place;
    // Turns the world offset into the lead ship's axes, the frame in which the nodes' directions
    // are given.
    if (rootLead != nullptr)
        place = mulTranspose(squadron->getPositionDtrm() - rootSquadron->getPositionDtrm(), rootLead->getCoordSys());
    const float speed = sgform::TypeSpeed(squadron);

    // The first pass looks at nodes whose families include the squadron, the second at the rest.
    // Since a pass ends by lengthening a line if it can, a squadron is put behind a fitting leaf
    // before it takes an empty node meant for another family.
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantedPass = pass == 0;
        StrikeGroupFormationNode* candidate = nullptr;
        // First in, first out: nodes near the root are tried before those farther out, which fills
        // the formation from the centre.
        std::deque<StrikeGroupFormationNode*> queue{this};
        while (!queue.empty()) {
            StrikeGroupFormationNode* node = queue.front();
            queue.pop_front();
            // A node is skipped, together with everything below it, while its parent is empty, so
            // no squadron is placed behind a gap.
            if (node->m_parent != nullptr && node->m_parent->getSquadron() == nullptr)
                continue;
            if (node->wants(squadron) == wantedPass) {
                Squadron* occupant = node->getSquadron();
                if (occupant == nullptr) {
                    node->setSquadron(squadron);
                    return true;
                }
                // Slower squadrons move towards the root, where they set the pace: at a node held
                // by a type of speed 300, a newcomer of speed 200 takes over, while equal speeds
                // leave the occupant in place. In the second pass an occupant that fits the node
                // cannot be driven out by one that does not.
                if (sgform::TypeSpeed(occupant) > speed && (wantedPass || !node->wants(occupant))) {
                    // The slower newcomer takes the node; the faster one is placed again from here.
                    node->setSquadron(squadron);
                    // Starts over with both passes for the displaced squadron. A takeover leaves a
                    // strictly slower type on the node, so the chain of displacements comes to an
                    // end.
                    return addSquadron(occupant);
                }
                // Remembers the first matching leaf but goes on looking, since an empty node or a
                // faster occupant further on is preferred to making the tree longer.
                if (candidate == nullptr && node->m_children.empty())
                    candidate = node;
            }
            std::vector<std::pair<float, StrikeGroupFormationNode*>> order;
            order.reserve(node->m_children.size());
            // For directions of length 1 the smallest squared distance means the one pointing most
            // nearly towards the newcomer: with place (300,0,0), the child at (1,0,0) scores 299 *
            // 299 = 89401 and the one at (-1,0,0) scores 301 * 301 = 90601. Without a lead ship
            // the scores are all 0.
            for (StrikeGroupFormationNode* child : node->m_children)
                order.emplace_back(rootLead != nullptr ? (child->m_vectorFromRoot - place).lengthSquared() : 0.0f, child);
            // The stable sort leaves equal scores in child order, so the same input gives the same
            // placing.
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : order)
                queue.push_back(entry.second);
        }
        if (candidate != nullptr) {
            // The line goes on outward: a childless copy of the node below it.
            auto* extension = new StrikeGroupFormationNode(*candidate, candidate);
            // Attached before the squadron is set, so the new node has its direction from the root
            // by the time it is occupied. It repeats the offset of the node it copies, which
            // continues the line in the same direction.
            candidate->addChildNode(extension);
            extension->setSquadron(squadron);
            return true;
        }
    }
    return false;
}

bool StrikeGroupFormationNode::removeSquadron(Squadron* squadron)
{
    if (squadron == nullptr)
        return false;
    // Compares ids without asking the universe, so a squadron it no longer finds can still be
    // taken off its node. Squadrons on the nodes below are not moved up.
    if (m_squadID == squadron->getID()) {
        clearSquadron();
        return true;
    }
    for (StrikeGroupFormationNode* child : m_children) {
        if (child->removeSquadron(squadron))
            return true;
    }
    return false;
}

void StrikeGroupFormationNode::removeAllSquadrons()
{
    // The nodes remain, with their spacing, until setSquadron fills them again.
    clearSquadron();
    for (StrikeGroupFormationNode* child : m_children)
        child->removeAllSquadrons();
}

const StrikeGroupFormationNode* StrikeGroupFormationNode::getNodeFor(const Squadron* squadron) const
{
    if (squadron == nullptr)
        return nullptr;
    // Also compares stored ids alone, searching this node first and then each branch to its end.
    if (m_squadID == squadron->getID())
        return this;
    for (const StrikeGroupFormationNode* child : m_children) {
        if (const StrikeGroupFormationNode* found = child->getNodeFor(squadron))
            return found;
    }
    return nullptr;
}

bool StrikeGroupFormationNode::getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const
{
    const StrikeGroupFormationNode* node = getNodeFor(squadron);
    if (node == nullptr)
        return false;
    offset = vector3::zero;
    // Adds up the scaled offsets from the node to the root: an offset (0,0,-1) with spacing 100
    // below one of (1,0,0) with spacing 150 gives (150, 0, -100). The root's own offset is left
    // out, so the centre's station is zero.
    for (const StrikeGroupFormationNode* at = node; at->m_parent != nullptr; at = at->m_parent)
        offset += at->m_vectorFromParent * at->m_spacing;
    // For the squadron on the root, parent is not written although the result is true; a caller
    // has to set it beforehand.
    if (node->m_parent != nullptr)
        parent = root()->getSquadron();
    return true;
}

float StrikeGroupFormationNode::getMaxSpeedFraction() const
{
    const ITweak::StrikeGroupInfoTweaks& tuning = sgform::Tuning();
    float fraction = 1.0f;
    const Squadron* squadron = getSquadron();
    // Without a lead ship there is no place to measure from; the fraction then stays 1 until the
    // cap at the end.
    const Ship* lead = squadron != nullptr && squadron->count() > 0 ? squadron->getLeadShip() : nullptr;
    if (lead != nullptr) {
        const vector3 at = lead->getPosition();
        const matrix3 axes = lead->getCoordSys();
        // Looks at direct children only, since squadrons farther out are waited for by the node
        // above them.
        for (const StrikeGroupFormationNode* child : m_children) {
            const Squadron* member = child->getSquadron();
            const Formation* formation = member != nullptr && member->count() > 0 ? sgform::FirstFormation(member) : nullptr;
            // A child that attacks or has no ships is not waited for, otherwise it would hold the
            // others at the lowest speed.
            if (formation == nullptr || formation->getFormationCommandType() == FormationCommand::Attack)
                continue;
            // The offset is in the lead ship's axes; multiplying by them turns it into world space
            // before the position is added.
            const vector3 station = at + (child->m_vectorFromParent * child->m_spacing) * axes;
            const float d2 = (station - formation->getPosition()).lengthSquared();
            // With limits of 40000 and 490000 and a floor of 0.4, a child 500 units off its
            // station has d2 = 250000 and gives 1 - 210000 / 490000 = 0.57. At 800 units the
            // formula falls to about -0.22 and the floor of 0.4 holds.
            float own = 1.0f;
            if (d2 >= tuning.maxSpeedWhenCloserThan) {
                // No distance to slow over: as slow as allowed.
                own = tuning.minSpeedWhenFurtherThan > 0.0f
                          ? 1.0f - (d2 - tuning.maxSpeedWhenCloserThan) / tuning.minSpeedWhenFurtherThan
                          : tuning.minSpeedFraction;
                own = std::max(own, tuning.minSpeedFraction);
            }
            // The child farthest out of place decides.
            fraction = std::min(fraction, own);
        }
    }
    // The cap applies even when everyone is in place.
    return std::min(fraction, tuning.maxSpeedFraction);
}

bool StrikeGroupFormationNode::isNodeInCombatOrAreChildrenInCombat() const
{
    const Squadron* squadron = getSquadron();
    const Formation* formation = sgform::FirstFormation(squadron);
    // A formation was found, so squadron is not null here. The whole subtree is searched, and one
    // fighting squadron is enough.
    if (formation != nullptr && formation->getFormationCommandType() == FormationCommand::Attack &&
        squadron->isAttacking())
        return true;
    for (const StrikeGroupFormationNode* child : m_children) {
        if (child->isNodeInCombatOrAreChildrenInCombat())
            return true;
    }
    return false;
}

void StrikeGroupFormationNode::mirrorSlots()
{
    // Flips left and right. Both vectors change together, so later placing by direction agrees
    // with the stations; calling this twice restores the tree.
    m_vectorFromParent.x = -m_vectorFromParent.x;
    m_vectorFromRoot.x = -m_vectorFromRoot.x;
    if (const Squadron* squadron = getSquadron()) {
        for (Formation* formation : squadron->getFormations()) {
            // Formations flying to a goal of their own keep it; the ones that follow the group
            // already hold an offset from before the flip and would go on to the old side.
            if (!formation->getOriginalGoal().getFollowStrikeGroup())
                continue;
            // Works on a copy of the goal and hands it back through flyTo, so the formation takes
            // up the change as a new order.
            FormationTargetInfo target = formation->getOriginalGoal();
            DynamicPoint& point = target.getDynamicPoint();
            point.m_Offset.x = -point.m_Offset.x;
            point.m_OffsetInBodySpace = true;
            point.invalidate();
            formation->flyTo(target);
        }
    }
    for (StrikeGroupFormationNode* child : m_children)
        child->mirrorSlots();
}

// ----- save -----

struct StrikeGroupFormationNodeSaveRows {
    // The squadron is written as its id, which is what the node holds. The cut-short mark has no
    // row: it concerns trees read from scripts, and those are not saved.
    static constexpr SaveData rows[8] = {
        SaveRow::Pointer<StrikeGroupFormationNode>("m_parent", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_parent), 1,
                                                   SDF_Determ),
        SaveRow::Pointers<std::vector<StrikeGroupFormationNode*>>(
            "m_children", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_children), SDT_VectorPtrs, SDF_Determ),
        SaveRow::Plain("m_familyFlags", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_familyFlags), 4, 1, SDF_Determ),
        SaveRow::Plain("m_squadID", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_squadID), 4, 1, SDF_Determ),
        SaveRow::Plain("m_vectorFromParent", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_vectorFromParent), 12, 1,
                       SDF_Determ),
        SaveRow::Plain("m_vectorFromRoot", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_vectorFromRoot), 12, 1,
                       SDF_Determ),
        SaveRow::Kind("m_name", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_name), SDT_String, 1, sizeof(std::string),
                      SDF_Determ),
        SaveRow::Plain("m_spacing", QV_SAVE_OFFSET(StrikeGroupFormationNode, m_spacing), 4, 1, SDF_Determ),
    };
};

bool StrikeGroupFormationNode::save(SaveGameData* data, SaveType type)
{
    return SaveTable::save<StrikeGroupFormationNodeSaveRows::rows>(data, "StrikeGroupFormationNode", this, type);
}

bool StrikeGroupFormationNode::restore(SaveGameData* data)
{
    if (!data->readChunks("StrikeGroupFormationNode", this, StrikeGroupFormationNodeSaveRows::rows))
        return false;
    // A damaged tree (a child missing, or one that is not this node's) is not flown.
    for (const StrikeGroupFormationNode* child : m_children) {
        // Tested before the tree is used, because the recursive walks call into the children
        // without a null test, and a node holding itself would never let them end.
        if (child == nullptr || child == this) {
            data->refuse("a strike-group formation node names a child the save does not hold");
            return false;
        }
    }
    return true;
}

// ----- formations -----

void StrikeGroupFormation::setRootNode(StrikeGroupFormationNode* root)
{
    // Setting the same root again must not delete it, which would leave the field pointing at
    // freed memory. Otherwise the formation takes ownership and the former tree goes.
    if (root == m_root)
        return;
    delete m_root;
    m_root = root;
}

// ----- the manager -----

StrikeGroupFormationManager* StrikeGroupFormationManager::s_instance = nullptr;

StrikeGroupFormationManager* StrikeGroupFormationManager::getInstance()
{
    if (s_instance == nullptr) {
        // Created on first use. The instance stays even if the catalogue cannot be read, so a
        // failed read is not repeated until release() has been called.
        s_instance = new StrikeGroupFormationManager();
        s_instance->readCatalogue();
    }
    return s_instance;
}

void StrikeGroupFormationManager::release()
{
    // Formations handed out earlier are gone after this; groups are unaffected, as they fly on
    // copies. A later getInstance builds a new manager and reads the catalogue again.
    delete s_instance;
    s_instance = nullptr;
}

StrikeGroupFormationManager::StrikeGroupFormationManager() = default;

StrikeGroupFormationManager::~StrikeGroupFormationManager()
{
    for (StrikeGroupFormation* formation : m_formations)
        delete formation;
}

// Each early return leaves the list of names empty and m_catalogueRead false. Formations can still
// be loaded by name, since loadFormation does not consult the catalogue.
void StrikeGroupFormationManager::readCatalogue()
{
    if (!FilePath::FileExists(kCatalogue)) {
        dbFatalfAux("Unable to load StrikeGroups.lua, the file does not exist");
        return;
    }
    LuaConfig config("");
    if (!config.LoadFile(kCatalogue)) {
        dbTracefAux("Unable to load StrikeGroups.lua, there were errors in the file, see the qv2.log for details");
        return;
    }
    if (!sgform::IsTable(config, "Groups")) {
        dbTracefAux("Could not find the \"Groups\" table in StrikeGroups.lua, no StrikeGroups loaded");
        return;
    }
    m_catalogueRead = true;
    config.PushTable("Groups");
    // A name's place in m_names is the id that getFormationNameFromID takes, so an entry left out
    // moves the later ones down: if the second of three has no name, the third gets id 1.
    for (const std::string& key : sgform::Keys(config)) {
        if (!sgform::IsTable(config, key.c_str()))
            continue;
        config.PushTable(key.c_str());
        std::string name;
        if (sgform::IsString(config, "name") && config.GetString("name", name))
            m_names.push_back(name);
        else
            dbTracefAux("StrikeGroups.lua: entry %s of \"Groups\" names no formation, left out", key.c_str());
        config.PopTable();
    }
    config.PopTable();
}

const StrikeGroupFormation* StrikeGroupFormationManager::getFormation(const std::string& name)
{
    // A formation read once is kept, including one without a tree. A failed load is not, so asking
    // again tries the file again.
    for (const StrikeGroupFormation* formation : m_formations) {
        if (formation->getName() == name)
            return formation;
    }
    return loadFormation(name);
}

const StrikeGroupFormation* StrikeGroupFormationManager::loadFormation(const std::string& name)
{
    // A terminator inside the name would cut the path short and name another file.
    if (std::memchr(name.data(), '\0', name.size()) != nullptr) {
        dbWarningfAux(kChannel, "StrikeGroupFormationManager::loadFormation :  formation name with a terminator refused");
        return nullptr;
    }
    const std::string path = std::string(kFolder) + name + ".lua";
    if (!FilePath::FileExists(path.c_str())) {
        dbFatalfAux("StrikeGroupFormationManager::loadFormation :  Cannot find strike group script %s.lua!", name.c_str());
        return nullptr;
    }
    // Belongs to this function until it is added to m_formations, so each failure below has to
    // delete it.
    auto* formation = new StrikeGroupFormation(name);
    LuaConfig config("");
    if (!config.LoadFile(path.c_str())) {
        dbWarningfAux(kChannel, "StrikeGroupFormationManager::loadFormation :  Cannot load formation script %s.lua!",
                      name.c_str());
        delete formation;
        return nullptr;
    }
    if (sgform::IsTable(config, "strikegroup")) {
        config.PushTable("strikegroup");
        auto* root = new StrikeGroupFormationNode(config, nullptr);
        config.PopTable();
        if (root->wasCutShort()) {
            dbWarningfAux(kChannel,
                          "StrikeGroupFormationManager::loadFormation :  %s.lua nests Children deeper than %u levels "
                          "(or a node holds itself), refused",
                          name.c_str(), static_cast<unsigned>(StrikeGroupFormationNode::kMaxDepth));
            // The root has not been handed to the formation yet and must be deleted separately.
            delete root;
            delete formation;
            return nullptr;
        }
        formation->setRootNode(root);
    }
    else {
        dbTracefAux("StrikeGroupFormationManager::loadFormation :  %s.lua has no strikegroup table: no group forms on it",
                    name.c_str());
    }
    // From here the manager owns the formation and the pointer stays valid until release().
    m_formations.push_back(formation);
    return formation;
}

std::string StrikeGroupFormationManager::getFormationNameFromID(uint32_t id) const
{
    // Ids count from 0, so with 3 names the last valid id is 2; others give an empty string.
    if (id >= m_names.size()) {
        dbFatalfAux("Trying to retrieve strike group name %d, no such strike group.", static_cast<int>(id));
        return std::string();
    }
    return m_names[id];
}

bool strikeGroupFormationManagerStartup()
{
    const StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    std::string names;
    for (const std::string& name : manager->getNames())
        names += (names.empty() ? "" : ", ") + name;
    dbTracefAux("strikeGroupFormationManager: up, %u formations in the catalogue (%s)",
                static_cast<unsigned>(manager->getNames().size()), names.c_str());
    // Each formation is read now, so that a broken file is reported at start.
    StrikeGroupFormationManager* loading = StrikeGroupFormationManager::getInstance();
    // Loading adds to the formations and leaves the list of names alone, so the list can be walked
    // meanwhile. A formation that fails to load is passed over, and startup still returns true.
    for (const std::string& name : manager->getNames()) {
        const StrikeGroupFormation* formation = loading->getFormation(name);
        if (formation != nullptr && formation->getRootNode() != nullptr)
            dbTracefAux("strikeGroupFormationManager: formation %s read, %u nodes", name.c_str(),
                        formation->getRootNode()->countNodes());
    }
    return true;
}

bool strikeGroupFormationManagerShutdown()
{
    // Asked first, because getInstance would otherwise create a manager and read the catalogue
    // just to report a count.
    if (StrikeGroupFormationManager::exists()) {
        dbTracefAux("strikeGroupFormationManager: down, %u formations released",
                    static_cast<unsigned>(StrikeGroupFormationManager::getInstance()->getFormations().size()));
    }
    StrikeGroupFormationManager::release();
    return true;
}
