// The cinematic's clock and tables as both editions declare them, included in the class NIS
// (NISFollower and NISCamera are the edition's follower and camera types).

    void setVersion(uint32_t version) { m_version = version; }
    uint32_t getVersion() const { return m_version; }
    void setFramesPerSecond(float fps) { m_fps = fps; }
    float getFramesPerSecond() const { return m_fps; }
    void setStartEnd(int32_t start, int32_t end);
    int32_t getStartFrame() const { return m_startFrame; }
    int32_t getEndFrame() const { return m_endFrame; }
    // Seconds: (end - start + 1) / frames per second.
    float getLength() const { return m_length; }

    // The adders take ownership (what becomes of a name filed twice is the edition's, above).
    bool addCurve3D(const std::string& name, std::unique_ptr<NURBSCurve> curve);
    NURBSCurve* getCurve3D(const std::string& name) const;
    bool addMotionPath(const std::string& name, std::unique_ptr<MotionPath> path);
    MotionPath* getMotionPath(const std::string& name) const;
    bool addMotionLeader(const std::string& name, std::unique_ptr<MotionLeader> leader);
    MotionLeader* getMotionLeader(const std::string& name) const;
    bool addMotionFollower(const std::string& name, std::unique_ptr<NISFollower> follower);
    NISFollower* getMotionFollower(const std::string& name) const;
    // The first follower in table order whose name equals `name` regardless of case.
    NISFollower* findMotionFollowerNoCase(const std::string& name) const;
    bool addMotionCamera(const std::string& name, std::unique_ptr<NISCamera> camera);
    NISCamera* getMotionCamera(const std::string& name) const;

    const std::map<std::string, std::unique_ptr<MotionLeader>>& leaders() const { return m_leaders; }
    const NISFollowerTable& followers() const { return m_followers; }
    const NISCameraTable& cameras() const { return m_cameras; }
    const std::map<std::string, std::unique_ptr<MotionPath>>& paths() const { return m_paths; }
    const std::map<std::string, std::unique_ptr<NURBSCurve>>& curves3D() const { return m_curves3D; }

    // Events stay sorted by time; equal times keep the order they were added in.
    void addEvent(float time, NISFollower* follower, const std::string& code);
    const std::vector<NISEvent>& events() const { return m_events; }
