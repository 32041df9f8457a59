// The prerequisites of research and build items: expressions over research items and subsystem
// types (Term) and the common base of both kinds of item (DependencyData). Both editions keep these
// alike; the items themselves (ResearchData.h) differ in the keys they read and what they save.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Saveable.h"

class Player;
class Ship;

// One parsed prerequisite expression: a group of operands joined left to right without precedence,
// or a leaf naming a research item or a subsystem type.
class Term : public SaveObject {
public:
    enum JoinType : int32_t { AND = 0, OR = 1 };
    enum TestType : int32_t { Group = 0, ResearchDone = 1, SubSystemPresent = 2 };

    Term() : SaveObject(true) {}
    explicit Term(SaveGameData*) : SaveObject(true) {}
    ~Term() override;
    Term(const Term&) = delete;
    Term& operator=(const Term&) = delete;

    // The text with every white-space character removed, parsed into a new root group. An unmatched
    // ')' closes nothing; a group still open at the end is left out of the result.
    static Term* LoadTerm(const char* text, TestType leafType);
    // Left to right; operands that cannot change the value are not evaluated. A group without
    // operands and a leaf without a name are met (negation does not apply to them).
    bool Test(Player* player, Ship* ship) const;

    // Under "Term": the operands (as object references), the join, the identifier, the kind and
    // the negation.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "Term"; }
    bool isDeterministic() const override { return true; }

    std::vector<Term*> m_SubTerms;  // owned
    int32_t m_JoinType = AND;
    uint32_t m_ValueID = 0;
    int32_t m_Type = Group;
    bool m_bNegated = false;
};

class DependencyData : public SaveObject {
public:
    DependencyData() : SaveObject(true) {}
    explicit DependencyData(SaveGameData*) : SaveObject(true) {}
    ~DependencyData() override;
    DependencyData(const DependencyData&) = delete;
    DependencyData& operator=(const DependencyData&) = delete;

    // Research leaves for the first text, subsystem leaves for the other two.
    void SetDependencies(const char* research, const char* shipSubSystems, const char* fleetSubSystems);
    // A player; the research term (with the ship), the ship term on the ship (skipped without one)
    // and the fleet term for the player.
    virtual bool allDependenciesMet(Ship* ship);

    // Under "DependencyData": the three terms (object references), the name and the player.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "DependencyData"; }
    bool isDeterministic() const override { return true; }

    Term* m_pResearchDependency = nullptr;
    Term* m_pShipSubSystemDependency = nullptr;
    Term* m_pFleetSubSystemDependency = nullptr;
    std::string m_Name;
    Player* m_pPlayer = nullptr;
};
