// Inside class EngineGlowManager (EngineGlow.h, either edition's), in its public part: the ship
// script's and the mesh reader's side of the glows, alike in both editions (EngineGlow.cpp).

    // The script function setEngineGlow(shipType, maxTranslation, flickerMin, flickerMax,
    // flickerFrequency, blurStartDistance, blurFullOnDistance, maxBlur, glowColour).
    static int setEngineGlowStatic(lua_State* L);
    // Stores the settings, swapping flickerMin/flickerMax and the blur distances when out of order.
    static void setGlow(EngineGlowStatic& glow, float maxTranslation, float flickerMin, float flickerMax,
                        float flickerFrequency, float blurStart, float blurFullOn, float maxBlur,
                        const vector4& colour);

    // A GLOW form of a mesh file (user1: the model being read, engineGlowStaticOfModel): its INFO and
    // BMSH chunks make one binding, kept when its level of detail is 0 to 3. A cut-off INFO keeps no
    // binding (an error naming the mesh file); a mesh that fails to load leaves the binding without
    // one.
    static int handle_EngineGlow_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);
