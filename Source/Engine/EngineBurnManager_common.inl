// Inside class EngineBurnManager (EngineBurn.h, either edition's), in its public part: the ship
// script's and the mesh reader's side of the burns, alike in both editions (EngineBurn.cpp).

    // Registers setEngineBurn in the ship-script state.
    static void scriptingInit();
    // The script function setEngineBurn(shipType, sparksPerPath, speedMin, speedMax, sparkSize,
    // leadSizeFactor, flareParameter, flarePosition, flareSize).
    static int setEngineBurn(lua_State* L);
    // Fills a description's sparks as setEngineBurn does (the lead spark of each path draws its
    // speed from the trails' visual stream).
    static void setSparks(EngineBurnInfo& description, unsigned int sparksPerPath, float speedMin, float speedMax,
                          float sparkSize, float leadSizeFactor);

    // user1: the model being read (engineBurnStaticOfModel). A chunk whose counts run past it, or
    // whose paths have no points, adds no burn (an error naming the mesh file); 0.
    static int handle_EngineBurn_Chunk(IFF* iff, IFFChunk* chunk, void* model, void* env);
