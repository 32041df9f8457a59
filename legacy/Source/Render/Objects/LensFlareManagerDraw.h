// The lens-flare manager's members of this edition, read inside LensFlareManager (after its
// objects): the collision service's question (a screen point of a camera), the renderer table, the
// fixed projection of flares at infinity and the frame's drawing in one view. Not a header of its
// own: LensFlare.h includes it within the class.
public:
    // The game's answer to "does something drawn this frame hide the screen point (0 to 1, y up)
    // of the camera's view?".
    class CollisionInterface {
    public:
        virtual bool CheckOcclusion(const Camera* camera, const vector2& point) const = 0;
        virtual ~CollisionInterface() = default;
    };

    // What the last Render added up for the washout: the sum of the contributions, the washout
    // colours' sum and their count.
    struct Washout {
        float sum = 0.0f;
        vector4 colour = vector4(0.0f, 0.0f, 0.0f, 0.0f);
        int count = 0;
    };

    // The table the flares draw through (none: Render draws nothing and advances nothing).
    void SetGL(rndTable* table) { m_gl = table; }
    rndTable* GetGL() const { return m_gl; }
    // The projection flares at infinity are placed with, made with the manager: a perspective of
    // 27.5 degrees each side of the view's axis vertically, the window's aspect (1 without a
    // window), near 1 and far 100.
    const matrix4& InfiniteProjection() const { return m_projection; }

    // Places every flare in the camera's view (screen 0 to 1), hides the ones off screen, behind the
    // camera or, at infinity, behind something the collision service reports, advances their fades
    // by the time since their last Render, and draws the visible and fading ones and the washout of
    // looking into a source. The caller has set a two-dimensional projection of 0 to 1 on both
    // axes. Every setting changed is put back.
    void Render(const Camera* camera, const matrix4& view, const matrix4& projection, float time);
    // A flare at infinity: its direction through the camera's sky view (the view given without its
    // translation, as the camera keeps it beside its view) and the fixed projection.
    void calculateInfinitePos(LensFlare* flare, const Camera* camera, const matrix4& view, const matrix4& projection,
                              const vector3& direction, float& x, float& y, float& depth) const;
    // A placed flare: its position through the view and projection given; its screen size is half
    // the clip-x width of `size` along the view's x at its depth.
    void calculateNonInfinitePos(LensFlare* flare, const Camera* camera, const matrix4& view,
                                 const matrix4& projection, const vector3& position, float size, float& x, float& y,
                                 float& depth, float& screenSize) const;
    const Washout& lastWashout() const { return m_washout; }

private:
    rndTable* m_gl = nullptr;
    matrix4 m_projection;
    Washout m_washout;
