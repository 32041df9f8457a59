// Inside the research manager's class: this edition's loader keeps the path it read, the manager
// counts the ships it upgrades (saved), and the restore takes no argument.
// No include guard: read once, inside the class.
public:
    // The display list is rebuilt from the queue; the interface's pause copies the saved one.
    void postRestore() override;
    // The path last given to LoadScripts (not saved).
    const std::string& getLoadedPath() const { return m_path; }
    uint32_t getItemCount() const { return static_cast<uint32_t>(m_MasterList.size()); }
    // The ships handed to ApplyAllUpgradesToShip so far (each is counted, and given the upgrades).
    uint32_t getShipsUpgraded() const { return m_shipsUpgraded; }
    // Saved, so that a loaded game counts on.
    uint32_t m_shipsUpgraded = 0;

private:
    std::string m_path;

public:
