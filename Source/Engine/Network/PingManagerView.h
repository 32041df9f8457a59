// Inside the ping manager's class: this edition's drawing over the view's projection and hooks.
// No include guard: read once, inside the class.
public:
    // Draws every ping; `fade` is the sensors view's fade (0 in the main view). The hovered ping
    // (the last, by id, whose object is under the mouse, else the nearest whose pulse sphere holds
    // the cursor while the camera stands still) draws with PVF_MouseOver.
    void render(float fade);
    // Offers each selection ping on screen as a group click target (kind 8) with the template's
    // priority of the view (none at 0 or below).
    void addMetaSelTargs(bool inSensorsManager);

    // The view's projection of a sphere; without one nothing is drawn. Drawing-only hooks.
    static void setProjector(PingProjector projector);
    static PingProjector projector();
    static void setViewHooks(const PingViewHooks& hooks);
    static const PingViewHooks& viewHooks();
    // The movement origin's height while the interface is in movement mode (the last render's).
    static float movementOriginY();
