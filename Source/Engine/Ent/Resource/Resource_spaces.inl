// Inside class Resource (Resource.h), in its public part: what both editions' resources declare
// alike, the watch of their resourcing list, the type, and the resourcing spaces and interest
// (Resource_spaces.cpp).
    void Notify_Insertion(Ent*) override {}
    // A ship leaving the resourcing list frees every slot it held.
    void Notify_Removal(Ent* ent) override;

    const ResourceStatic* getResourceStatic() const;
    float getBlobRadius() const;
    // The resource group: none in this game.
    Selection* getGroup() const { return nullptr; }
    bool canBeToppedUpByReactiveFleet() const { return m_canBeToppedUpByReactiveFleet; }
    ResourceController* getResourceController() const { return m_resourceController; }

    // Slots (one per resourcing space, a latch point of the type) and interest.
    int32_t getTotalNumberOfResourcingSpaces() const { return static_cast<int32_t>(m_shipSlots.size()); }
    int32_t getNumberOfFreeResourcingSpaces() const;
    // The free slot whose space is nearest the ship (ties: the lower index); false when none is.
    bool registerShip(Ship* ship);
    void unRegisterShip(Ship* ship);
    const LatchManager::LatchPoint* getResourcingSpaceFor(const Ship* ship) const;
    void registerInterest(Ship* ship);
    void unRegisterInterest(Ship* ship);
    const std::vector<Ship*>& getShipSlots() const { return m_shipSlots; }
    Selection& getShipsResourcingMe() { return m_shipsResourcingMe; }
    Selection& getShipsInterestedInMe() { return m_shipsInterestedInMe; }
