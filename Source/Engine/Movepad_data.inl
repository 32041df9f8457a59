// Inside struct Movepad::Data (Movepad.h), after the edition's foot record and selections: the
// disc's state both editions keep alike.
        int32_t mode = Mode_Off;
        bool heightMode = false;
        bool depthMode = false;
        bool offsetFromOriginMode = false;
        vector3 origin{0.0f, 0.0f, 0.0f};
        vector3 planePoint{0.0f, 0.0f, 0.0f};
        vector3 destination{0.0f, 0.0f, 0.0f};
        vector3 offset{0.0f, 0.0f, 0.0f};
        float height = 0.0f;
        float maxMovementDistance = 40000.0f;
        float lastMouse[2] = {0.5f, 0.5f};
        int32_t scaleState = Scale_Steady;
        float scaleTimer = 0.0f;
        float scale = 1.0f;
        float innerRadius = 0.0f;
        bool recomputeOrigin = true;
        // Whole units in the readout (the absCoord option).
        bool plainMetres = false;
        int32_t command = -1;
        QV2_Fixed<10> hyperspaceCost;
        std::wstring costLabel;
        bool allowMouseOver = false;
        bool focused = true;
        bool invalidDestination = false;
        int32_t shape = Shape_Disc;
        // Degrees, within [-90, 0].
        float boxAngle = 0.0f;
        PatchID highlightSound;
        bool lock = false;
        float lockX = 0.0f, lockZ = 0.0f;
        std::vector<FootInfo> feet;
        // The foot the destination snapped to; radius 0 when none.
        FootInfo snappedFoot;
