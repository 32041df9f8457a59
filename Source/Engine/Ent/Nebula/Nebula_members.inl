// Inside class Nebula (Nebula.h of each edition): what both editions' nebulae answer and keep
// alike, the members in their record's order (the fade, the billboard and the colour only their
// drawing reads).
public:
    // Overrides the ambient colour of every nebula (or stops overriding it); display only.
    static void SetAmbientOverride(bool on, const vector4& colour);
    static bool ambientOverride(vector4* colour);

    // A ship touches the nebula: radiation (unless the type does no damage), hiding, inside.
    void doCollision(Ent* other);
    void applyMultipliersAndAbilities(Ship* ship);
    const NebulaStatic* getNebulaStatic() const;
    float damageMultiplier() const;

    void forgetGroup(const NebulaGroup*) { m_nebulaGroup = nullptr; }
    NebulaGroup* getGroup() const { return m_nebulaGroup; }
    float getRadius() const { return m_radius; }
    float getFading() const { return m_fading; }
    void setFading(float fading) { m_fading = fading; }
    void setColour(const vector4& colour) { m_colour = colour; }
    const vector4& getColour() const { return m_colour; }
    BillboardRender& billboard() { return m_billboardRender; }

private:
    float m_radius = 1000.0f;
    NebulaGroup* m_nebulaGroup = nullptr;
    float m_fading = 1.0f;
    BillboardRender m_billboardRender;
    vector4 m_colour = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    ModifierTargetCache m_modifierTargets;

    friend struct NebulaSaveAccess;
