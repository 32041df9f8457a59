// Inside class NISDebug: this edition's views drawn part by part, each reading the cinematic only.

    // Accepts a path only when the selected follower it holds has a leader on that path; with no
    // follower it accepts nothing.
    class SelectedMotionPathPred {
    public:
        explicit SelectedMotionPathPred(NISFollower* follower) : m_follower(follower) {}
        bool Test(const MotionPath* path) const;

    private:
        NISFollower* m_follower;
    };
    // Accepts only the selected follower's leader; with no follower it accepts nothing.
    class SelectedLeaderPred {
    public:
        explicit SelectedLeaderPred(NISFollower* follower) : m_follower(follower) {}
        bool Test(const MotionLeader* leader) const;

    private:
        NISFollower* m_follower;
    };

    // Drawn into the world in the cinematic's placement: each accepted path's curve (all without a
    // predicate), an axis of 1000 at each accepted leader, each camera's viewing cone (green the
    // current one, dark red the others) with the eye's axis for the current one and a line to its
    // target.
    static void visualizePaths3D(NIS& nis, const SelectedMotionPathPred* pred);
    static void visualizeLeaders3D(NIS& nis, const SelectedLeaderPred* pred);
    static void visualizeCameras3D(NIS& nis);
    // Over the screen: the accepted leaders' curve plots, the current camera's eye plot and the
    // accepted paths' u-value (magenta) and front-twist (cyan) curves on one graph.
    static void visualizeLeaders2D(NIS& nis, const SelectedLeaderPred* pred);
    static void visualizeCameras2D(NIS& nis);
    static void visualizePaths2D(NIS& nis, const SelectedMotionPathPred* pred);
