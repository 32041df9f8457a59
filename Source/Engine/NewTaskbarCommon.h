// Inside the taskbar's class: the members both editions declare alike — making and ending it, the
// screen hooks, the live taskbar, the profile's phase, the menu buttons pressed by other screens,
// the highlighted ships, the health-bar colours and the click handlers bound after loading. No
// include guard: read once, inside the class.
public:
    // What the front end keeps of the taskbar: the current profile's phase. Installed by the front
    // end; without it no phase is read or saved.
    struct ProfileHooks {
        bool (*hasProfile)() = nullptr;
        int32_t (*phase)() = nullptr;
        // Stores the phase in the current profile and saves the profile.
        void (*store)(int32_t phase) = nullptr;
    };
    static ProfileHooks s_profile;

    explicit NewTaskbar(const char* name);
    ~NewTaskbar() override;

    void Draw() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool) override {}
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;

    static NewTaskbar* ms_taskbar;

    int32_t GetPhase() const { return m_phase; }
    void SetMenuButtonPressed(TaskbarButton button, bool pressed);
    void HighlightShips(std::vector<uint32_t>& ids);
    void SetHealthBarColors(ProgressBar* bar, bool own, bool allied) const;
    // The front end's switch: ignore the profile's phase (start in phase 0) or not.
    void SetIgnoreProfilePhase(bool ignore)
    {
        m_ignoreProfilePhase = ignore;
        m_applyProfilePhase = true;
    }

    // Handlers bound after loading.
    static void OnShipBtnSelect(InterfaceElement* button);
    static void OnHideButton1(InterfaceElement* button);
    static void OnHideButton2(InterfaceElement* button);
    static void OnShipBack(InterfaceElement* button);
    static void OnShipNext(InterfaceElement* button);
    static void OnShipPrev(InterfaceElement* button);
    static void OnSubsystemSelect(InterfaceElement* button);

private:
    // The ships highlighted while Control is held, by id.
    std::vector<uint32_t> m_highlighted;
    int32_t m_phase = 0;
    // A restore of the profile's phase is pending; the profile's phase is to be ignored.
    bool m_applyProfilePhase = true;
    bool m_ignoreProfilePhase = true;
    std::wstring m_fstringShipCount;
    Color_4b m_healthGood, m_healthPoor, m_healthFatal, m_healthBackground, m_healthEnemy, m_healthEnemyBackground,
        m_healthAllied, m_healthAlliedBackground;
