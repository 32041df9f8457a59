// Inside the build queue panel's class: this edition's subsystem row template (found, never made
// rows from) and the panel's region width from the screen file. No include guard: read once,
// inside the class.
public:
    InterfaceElement* m_subsystemQueueItem = nullptr;
    int32_t m_regionWidth = 0;
