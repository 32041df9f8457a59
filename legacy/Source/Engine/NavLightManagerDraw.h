// The legacy manager's batch and pass, read inside NavLightManager: the lights of the ships drawn
// this frame after the ships, near ones as camera-facing quads (a coloured halo and a white core)
// batched in camera space through the renderer's table, far ones as points through the dot batch;
// every setting the pass changes is put back. Not a header of its own: NavLightManager.h includes
// it within the class.
public:
    // The batch holds 768 vertices; a light is added only below 763, so one quad always fits.
    static constexpr int kBatchVertices = 768;
    static constexpr int kFlushAt = 763;

    // The pass over a render list (ships, then subsystems): nothing when disabled, for an empty
    // list or without a light texture.
    void drawAll(const Camera* camera, float dt, const Selection& list);
    // One ship's lights into the quad batch or the dot batch.
    void renderNavLights(const Camera* camera, const NavLights* lights, float dt);
    // One quad of `size` around the camera-space point; a batch at 763 vertices or more is drawn
    // first.
    void batchLight(const vector4& position, const vector4& colour, float size);
    // Draws the quad batch through the renderer's table and empties it (nothing when empty).
    void flushBatch();
    // A ship whose lights are deleted leaves the point-light list.
    void removeEntWithMesh(EntWithMesh* ent);

    // The batch as it stands (tests).
    int vertexCount() const { return m_batchCount; }
    const FatVertex* vertices() const { return m_batch; }
    void clearBatch() { m_batchCount = 0; }
    uint32_t batchDraws() const { return m_batchDraws; }

private:
    FatVertex* m_batch = nullptr;
    int m_batchCount = 0;
    uint32_t m_batchDraws = 0;
