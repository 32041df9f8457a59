// Inside class DustCloud (DustCloud.h of each edition): what both editions' clouds keep alike, in
// their record's order (the last six only their drawing reads), and the helpers of the charging
// model (DustCloud_charging.cpp).
public:
    // Overrides the ambient colour of every dust cloud (or stops overriding it); display only.
    static void SetAmbientOverride(bool on, const vector4& colour);
    static bool ambientOverride(vector4* colour);
    // Weapon damage charges a chargeable cloud instead of harming it.
    void charge(float amount);
    bool isCharged() const;
    // How charged, 0 to 1 (0 for a type that cannot be charged). A tuning whose charged level is 0
    // is fatal and gives 0.
    float getChargedFactor() const;
    float getCurrentCharge() const { return m_currentCharge; }
    void setCurrentCharge(float charge) { m_currentCharge = charge; }
    bool isHitByLightning() const { return m_hitByLightning; }
    float getLightningTimer() const { return m_lastTimeLightning; }
    // The colour drawn: towards the charged colour as the cloud charges; its own alpha.
    vector4 getColour() const;

private:
    // The objects' deterministic stream gives the jump intervals; the render stream every visual.
    static constexpr int32_t kObjectStream = 7;
    static constexpr int32_t kDisplayStream = 17;
    static float uniform(int32_t stream, float low, float high);
    static float chargeDropPerTick();
    // The dust clouds the sphere meets, as the broad phase finds them; whether there is any.
    bool neighbours(const Collision::Sphere& sphere, std::vector<Ent*>& found) const;
    // The charge falls, then the jump check, then the bounds.
    void updateCharging(float dt);
    // Display: the charged-lightning effects and the glow they start.
    void generateNonDeterministicEffects(float dt);
    // Display: the billboard's spin and phase.
    void randomizeVisual();
    bool chargeable() const;
    float damageMultiplier() const;
    void clampCharge();
    // A point of the cloud for lightning: a display-only direction times half the radius.
    vector3 randomPoint() const;
    static float lightningInterval();

    float m_currentCharge = 0.0f;
    float m_radius = 1000.0f;
    bool m_hitByLightning = false;
    float m_lastTimeLightning = 0.0f;
    DustCloudGroup* m_dustCloudGroup = nullptr;
    vector3 m_position;
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector3 m_lightningPoint;
    float m_lastChargedLightning = 0.0f;
    float m_emissiveFactor = 0.0f;
    BillboardRender m_billboardRender;
    bool m_chargedInLastFrame = false;

    friend struct DustCloudSaveAccess;
