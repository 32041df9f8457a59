// The door members of DockPathStatic (included inside the class): this edition's carrier has one
// door for all its animated paths, opened and shut by its "DockPathOpen" and "DockPathClosed"
// states, and never left open, so a path names no door and keeps no open flags.
public:
    static DockPathStatic* create(PathType type, bool latch, const char* families, bool animated,
                                  const HierarchyJoint* root)
    {
        return createPlain(type, latch, families, animated, root);
    }

private:
    void copyDoor(const DockPathStatic&) {}
