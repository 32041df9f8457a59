// Strike-group formations of the legacy edition: trees of nodes read from Lua files, each node
// wanting some attack families and holding at most one squadron at an offset from its parent. The
// manager reads the catalogue of formation names once and loads each formation file the first
// time it is asked for. A live group (StrikeGroup.h) flies its own copy of a tree. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/SaveObject.h"
#include "Source/Mathlib/vector3.h"

class LuaConfig;
class SaveGameData;
class Squadron;

class StrikeGroupFormationNode : public SaveObject {
public:
    // How deep Children may nest below the root; a file nesting deeper (a table that reaches
    // itself does) is refused.
    static constexpr uint32_t kMaxDepth = 32;
    static constexpr uint32_t kUnknownFamilyBit = 31;
    static constexpr uint32_t kNoSquadron = 0xFFFFFFFFu;

    // Reads the current table of `config` (Name, OffsetFromParent, DesiredShipTypes, Children).
    StrikeGroupFormationNode(LuaConfig& config, StrikeGroupFormationNode* parent);
    // The copy: name, both vectors, family flags and the children copied below it; no squadron,
    // spacing 0.
    StrikeGroupFormationNode(const StrikeGroupFormationNode& other, StrikeGroupFormationNode* parent);
    // The empty node a save is read into.
    explicit StrikeGroupFormationNode(SaveGameData* data);
    ~StrikeGroupFormationNode() override;
    StrikeGroupFormationNode(const StrikeGroupFormationNode&) = delete;
    StrikeGroupFormationNode& operator=(const StrikeGroupFormationNode&) = delete;

    // Appends the child (owned), computing its direction from the root.
    void addChildNode(StrikeGroupFormationNode* child);

    // Places the squadron in the tree below this node (called on the root); false when no node
    // takes it.
    bool addSquadron(Squadron* squadron);
    void setSquadron(Squadron* squadron);
    void calculateSpacing();
    bool removeSquadron(Squadron* squadron);
    void removeAllSquadrons();
    Squadron* getSquadron() const;
    // The first node (pre-order) holding the squadron, or null.
    const StrikeGroupFormationNode* getNodeFor(const Squadron* squadron) const;
    // The squadron's offset from the root's squadron (which `parent` receives, unless the squadron
    // is the root's); false when no node holds it.
    bool getSquadronStation(const Squadron* squadron, Squadron*& parent, vector3& offset) const;
    float getMaxSpeedFraction() const;
    bool isNodeInCombatOrAreChildrenInCombat() const;
    // Left becomes right in this node and below, the members following the group flown again.
    void mirrorSlots();

    StrikeGroupFormationNode* getParent() const { return m_parent; }
    const std::vector<StrikeGroupFormationNode*>& getChildren() const { return m_children; }
    uint32_t getFamilyFlags() const { return m_familyFlags; }
    uint32_t getSquadronID() const { return m_squadID; }
    const vector3& getVectorFromParent() const { return m_vectorFromParent; }
    const vector3& getVectorFromRoot() const { return m_vectorFromRoot; }
    const std::string& getName() const { return m_name; }
    float getSpacing() const { return m_spacing; }
    // Nodes in this subtree, this one included.
    uint32_t countNodes() const;
    // Set on the root when reading stopped at kMaxDepth: the tree is not the file's.
    bool wasCutShort() const { return m_cutShort; }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "StrikeGroupFormationNode"; }
    bool isDeterministic() const override { return true; }

private:
    friend struct StrikeGroupFormationNodeSaveRows;
    const StrikeGroupFormationNode* root() const;
    uint32_t depth() const;
    void clearSquadron();
    // Whether `squadron` fits this node's wanted families.
    bool wants(const Squadron* squadron) const;

    StrikeGroupFormationNode* m_parent = nullptr;
    std::vector<StrikeGroupFormationNode*> m_children;
    uint32_t m_familyFlags = 0;
    uint32_t m_squadID = kNoSquadron;
    vector3 m_vectorFromParent;
    vector3 m_vectorFromRoot;
    std::string m_name;
    float m_spacing = 0.0f;
    bool m_cutShort = false;
};

class StrikeGroupFormation {
public:
    explicit StrikeGroupFormation(const std::string& name) : m_name(name) {}
    ~StrikeGroupFormation() { delete m_root; }
    StrikeGroupFormation(const StrikeGroupFormation&) = delete;
    StrikeGroupFormation& operator=(const StrikeGroupFormation&) = delete;

    const std::string& getName() const { return m_name; }
    // Takes the root (owned), deleting the one before.
    void setRootNode(StrikeGroupFormationNode* root);
    // Null for a file without a strikegroup table.
    const StrikeGroupFormationNode* getRootNode() const { return m_root; }

private:
    std::string m_name;
    StrikeGroupFormationNode* m_root = nullptr;
};

class StrikeGroupFormationManager {
public:
    static constexpr const char* kCatalogue = "data:scripts\\Strike Groups\\StrikeGroups.lua";
    static constexpr const char* kFolder = "data:Scripts\\Strike Groups\\";
    // Channel of the manager's warnings ("STRK").
    static constexpr uint32_t kChannel = 0x5354524Bu;

    // Made on first use, reading the catalogue.
    static StrikeGroupFormationManager* getInstance();
    static void release();
    static bool exists() { return s_instance != nullptr; }

    // The first loaded formation of that name (byte for byte), else the file loaded now; null
    // when it cannot be had.
    const StrikeGroupFormation* getFormation(const std::string& name);
    const StrikeGroupFormation* loadFormation(const std::string& name);
    // The catalogue's name of that id; past the catalogue a fatal report and "".
    std::string getFormationNameFromID(uint32_t id) const;

    const std::vector<std::string>& getNames() const { return m_names; }
    const std::vector<StrikeGroupFormation*>& getFormations() const { return m_formations; }
    // Whether the catalogue could be read (its names may still be none).
    bool catalogueRead() const { return m_catalogueRead; }

    ~StrikeGroupFormationManager();
    StrikeGroupFormationManager(const StrikeGroupFormationManager&) = delete;
    StrikeGroupFormationManager& operator=(const StrikeGroupFormationManager&) = delete;

private:
    StrikeGroupFormationManager();
    void readCatalogue();

    static StrikeGroupFormationManager* s_instance;
    std::vector<StrikeGroupFormation*> m_formations;
    std::vector<std::string> m_names;
    bool m_catalogueRead = false;
};

// The application's start-up and shut-down of the manager: the catalogue read and its names
// traced; the formations released.
bool strikeGroupFormationManagerStartup();
bool strikeGroupFormationManagerShutdown();
