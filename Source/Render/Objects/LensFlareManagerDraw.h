// The lens-flare manager's members of this edition, read inside LensFlareManager (after its
// objects): the collision service's question (a segment), the views the flares are placed in, the
// per-output drawing with its surfaces and the occlusion grid "showCasts". Not a header of its own:
// LensFlare.h includes it within the class.
//
// What the manager needs of the camera (the views drawn this frame, the view nearest a point, the
// ray through a screen point) comes through a ViewSource, so that the rendering core does not
// reach up to the cameras; the game renderer installs one over the game camera's records, and it
// must outlive its installation.
public:
    // The game's answer to "is the segment from `start`, `length` long along the unit `direction`,
    // blocked?".
    class CollisionInterface {
    public:
        virtual bool segmentBlocked(const vector3& start, const vector3& direction, float length) = 0;
        virtual ~CollisionInterface() = default;
    };

    // One view drawn this frame, as the flares need it.
    struct View {
        matrix4 view;        // world positions
        matrix4 projection;
        matrix4 rotation;    // directions: the view without its translation
        matrix4 rotationProjection;
        vector3 forward;     // unit
        int output = 0;
        // The viewport in fractions of the screen: left, right, bottom, top.
        float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    };

    class ViewSource {
    public:
        virtual int viewCount() const = 0;
        virtual const View& view(int index) const = 0;
        // The view that draws the world position, or -1.
        virtual int nearView(const vector3& position) const = 0;
        // The unit world ray through the screen point.
        virtual vector3 viewRay(float x, float y) const = 0;
        // The primary camera's eye and clip distances.
        virtual vector3 eye() const = 0;
        virtual float nearClip() const = 0;
        virtual float farClip() const = 0;
        // The output view being drawn (0 or 1) and its viewport (left, right, bottom, top).
        virtual int currentOutput() const = 0;
        virtual vector4 outputViewport(int output) const = 0;
        virtual ~ViewSource() = default;
    };

    // One point of the occlusion grid of "showCasts".
    struct CastPoint {
        float x = 0.0f, y = 0.0f;
        vector4 colour;
    };

    void SetViewSource(const ViewSource* views) { m_views = views; }
    // The constructor makes instances of "bg_lensflare" and "bg_lensflare_inf", which the
    // destructor lets go.

    // Draws the objects whose at-infinity flag equals `infinite` for the current output view, with
    // the output's projection (centred on 0.5, 0.5) set up by the caller; fades advance whatever
    // the power.
    void Render(float time, float power, bool infinite);
    // The object's screen position in the output's views (screen units), its depth in front of
    // the camera and its size factor; false when no view has it.
    bool screenPosition(const Object& object, int output, float& x, float& y, float& depth, float& size) const;
    // Whether the game reports something between the camera and the screen point.
    bool checkOcclusion(float x, float y) const;

    // The occlusion grid of the last Render with the option "showCasts" (61 x 61 points 3 pixels
    // apart around the centre; red where occluded, green where clear, alpha pulsing), which goes
    // to the debug drawing.
    const std::vector<CastPoint>& lastCasts() const { return m_casts; }
    // Objects drawn (bound and handed to their definition) by the last Render.
    int lastDrawn() const { return m_lastDrawn; }

private:
    void showCasts();

    const ViewSource* m_views = nullptr;
    dynHandle m_instance;
    dynHandle m_instanceInf;
    // "showCasts", looked up once when the manager starts.
    bool m_showCasts;
    std::vector<CastPoint> m_casts;
    float m_castPhase = 0.0f;
    int m_lastDrawn = 0;
