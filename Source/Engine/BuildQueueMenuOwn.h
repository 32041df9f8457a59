// Inside the build queue panel's class: this edition's slots (how many a row fills at the race's
// subsystem level, what each shows, which job a cancel takes), the build menu's builder hook and
// the templates' completeness checks. No include guard: read once, inside the class.
public:
    // What one slot of a ship row shows.
    struct SlotView {
        // The job shown, none when the slot stays empty.
        const UIBuildJob* shown = nullptr;
        // Jobs of the shown job's item in its run, the shown one included.
        uint32_t count = 0;
        // Paid share of the shown job, 0 to 1.
        float progress = 0.0f;
        // The pause button hidden (slots past the first while subsystems are not built apart).
        bool pauseHidden = false;
        bool pauseEnabled = false;
        bool cancelEnabled = false;
        // The pause button flashes (its kind of the queue is paused).
        bool pauseFlashing = false;
    };

    // The race's "cfg_buildable_subsystems" level of the player (0 without a player or the value).
    static float SubsystemLevel(const Player* player);
    // The number of slots a ship row fills: 2, or at a level of 0.001 or less the type's concurrent
    // ship limit (0 or less: the row is not filled).
    static int32_t SlotCount(float level, int32_t concurrentShipLimit);
    // The view of one slot of a production ship's queue at that subsystem level.
    static SlotView DescribeSlot(const BuildQueue& queue, uint32_t slot, float level);
    // The job a cancel of that build type removes: a queued duplicate of the job under way before
    // the job itself. None when nothing fits.
    static const UIBuildJob* FindJobToCancel(const BuildQueue& queue, uint32_t type, float level);

    // Set by the build menu while it exists: makes the ship its builder (the row's open button
    // calls it before it opens the screen "NewBuildMenu").
    static void (*s_setBuilder)(Ship* ship);

private:
    // Whether a row template has every child the panel connects or sets without a check.
    bool TemplateComplete(InterfaceElement* row, const char* const* names, const char* what);
    static void CancelBuildOfType(InterfaceElement* button, uint32_t type);

    bool m_shipRowComplete = false;
    bool m_researchRowComplete = false;

public:
