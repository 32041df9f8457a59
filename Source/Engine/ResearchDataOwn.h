// Inside the research item's class: this edition pays for research over time itself and tests a
// ship's tags before upgrading it.
// No include guard: read once, inside the class.
public:
    void startResearch(float fraction);
    // One simulation step of dt seconds; true once the item is done.
    bool update(float dt);
    void cancelResearch();
    void instantlyCompleteResearch();
    // Upgrades the player's awake, then sleeping ships; false without an upgrade.
    bool ApplyUpgrade();
    void ApplyUpgradeToShip(Ship* ship);

    // The tag set a ship must hold to be upgraded (0: none).
    uint32_t m_requireTag = 0;

public:
