// A flare definition's drawing of this edition, read inside LensFlare: its spots as textured
// quads through the renderer table, in the two-dimensional projection the caller set (0 to 1 on
// both axes, y up). Not a header of its own: LensFlare.h includes it within the class.
public:
    // Draws the spots of a source at (x, y): each one with a texture at its place on the line from
    // the source through the screen centre (position 1 at the source, 0 at the centre, -1 mirrored),
    // its alpha the spot's times (washout + m (fade - washout)) (1 - the source's distance from the
    // centre) brightness, with m the spot's place between the smallest and largest positions (for
    // a flare of one spot, (position + 1) / 2). The vertex colour is put back.
    void render(rndTable& gl, float x, float y, float fade, float washout, float brightness, float size) const;
    // The share m of spot i, 0 to 1.
    float spotShare(size_t i) const;
