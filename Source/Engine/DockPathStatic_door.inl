// The door members of DockPathStatic (included inside the class): which of the carrier's doors an
// animated path opens, and whether the door stays open after a dock or a launch.
public:
    static DockPathStatic* create(PathType type, bool latch, const char* families, bool animated, bool dockKeepOpen,
                                  bool launchKeepOpen, int32_t doorIndex, const HierarchyJoint* root)
    {
        DockPathStatic* path = createPlain(type, latch, families, animated, root);
        path->m_dockKeepOpen = dockKeepOpen;
        path->m_launchKeepOpen = launchKeepOpen;
        path->m_doorIndex = doorIndex;
        return path;
    }

    bool m_dockKeepOpen = false;
    bool m_launchKeepOpen = false;
    int32_t m_doorIndex = 0;

private:
    void copyDoor(const DockPathStatic& other)
    {
        m_dockKeepOpen = other.m_dockKeepOpen;
        m_launchKeepOpen = other.m_launchKeepOpen;
        m_doorIndex = other.m_doorIndex;
    }
