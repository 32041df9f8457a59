// A flare definition's drawing members of this edition, read inside LensFlare: the spots as
// squares in the flare projection's units and their drawing through the bound surface. Not a
// header of its own: LensFlare.h includes it within the class.
public:
    // One spot's square in the units of the flare's projection (the screen centre at 0.5, 0.5,
    // x stretched by the display's aspect): corners in drawing order with texture corners (0, 0),
    // (1, 0), (1, 1), (0, 1), and the colour with the intensity in its alpha.
    struct Square {
        size_t spot = 0;
        float x[4] = {};
        float y[4] = {};
        vector4 colour;
    };

    // The squares of the spots for a source at (x, y) in screen units on a display of the aspect
    // width / height; spots whose intensity is not above 0 are left out.
    void computeSquares(float x, float y, float fadeA, float fadeB, float alpha, float size, float aspect,
                        std::vector<Square>& out) const;
    // Draws the squares of the spots with textures through the bound surface instance's layers of
    // key 0, each spot's texture on unit 0.
    void render(float x, float y, float fadeA, float fadeB, float alpha, float size) const;
