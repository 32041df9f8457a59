// Inside FormationMoveCommand: the flight goes on to a new point with the rest of its target as it
// was; every ship of the formation takes the journey's animation state ("_Closed" under way,
// "_Open" at rest); the target the formation was given, saved with the command (its rows read it).
    bool handleMoveRequest(const vector3& destination) override;
    bool canHandleMoveRequests() const override { return true; }
    void journeyAnimation(bool moving) const;
    const FormationTargetInfo& getTarget() const { return m_target; }

    FormationTargetInfo m_target;
