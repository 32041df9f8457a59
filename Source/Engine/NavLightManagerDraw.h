// The current manager's batch and pass, read inside NavLightManager: indexed triangles of the
// sprites of every listed object drawn through the rendering core per sub-view, with the point
// lights updated on the effect worker. Not a header of its own: NavLightManager.h includes it
// within the class.
public:
    static constexpr int kVertexFloats = 14;
    static constexpr int kMaxVertices = 4096;
    static constexpr int kMaxIndices = 6150;
    // Corner position and colour (four floats each), uv (two), the sprite's centre (four).
    static constexpr int kVertexLayout = 1105;

    // Game thread, once a frame per render list, after the worker: the sprites of the list's
    // objects drawn this frame.
    static void drawAll(const Selection& list, float dt);
    void renderNavLights(const matrix4& view, const NavLights* lights, float unused, float alpha);
    // Adds the sprites of the listed objects drawn in `frame` to the batch (ships unable to show
    // lights give none).
    void batchListed(const matrix4& camera, const Selection& list, uint32_t frame);
    void batchLight(const vector4& centre, const vector4& colour, float size);

    // The batch as it stands (for the draw and for tests).
    int vertexCount() const { return m_vertexCount; }
    int indexCount() const { return m_indexCount; }
    const float* vertices() const { return m_vertices.data(); }
    const uint16_t* indices() const { return m_indices.data(); }
    void flushBatch();
    void clearBatch() { m_vertexCount = m_indexCount = 0; }
    uint32_t batchDraws() const { return m_batchDraws; }

private:
    void draw(const Selection& list);

    std::vector<float> m_vertices;
    std::vector<uint16_t> m_indices;
    int m_vertexCount = 0;
    int m_indexCount = 0;
    dynHandle m_surfInstance;
    uint32_t m_batchDraws = 0;
