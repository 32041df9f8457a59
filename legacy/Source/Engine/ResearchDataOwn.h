// Inside the research item's class: this edition's items need no tag on a ship; paying for them
// over time is as the current edition's.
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

public:
