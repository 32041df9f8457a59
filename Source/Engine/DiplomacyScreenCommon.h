// Inside the diplomacy screen's class: the members both editions declare alike — making and ending
// it, the selection, the alliance-event queue's reading, the game-event entry, the activation, the
// request query and the button handlers. No include guard: read once, inside the class.
public:
    // The action buttons, in this order.
    enum Action {
        A_RequestAlliance = 0,
        A_BreakAlliance,
        A_IgnoreAlliance,
        A_TransferShips,
        A_Donate500,
        A_Donate1000,
        A_Donate5000,
        A_DonateAll,
        A_Count
    };
    static const char* const kActionNames[A_Count];

    explicit DiplomacyScreen(const char* name);
    ~DiplomacyScreen() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;

    void HandleAllianceEvents();
    void SelectPlayer(int32_t index);
    // Whether any alliance request waits for an answer.
    bool IsAllianceRequested() const;

    // Button handlers: each acts on the loaded "DiplomacyScreen" and does nothing without a
    // selected player.
    static void OnPlayerSelect(InterfaceElement* button);
    static void OnRequestAlliance(InterfaceElement*);
    static void OnBreakAlliance(InterfaceElement*);
    static void OnIgnoreAlliance(InterfaceElement*);
    static void OnTransferShips(InterfaceElement*);
    static void OnTransfer500RUs(InterfaceElement*);
    static void OnTransfer1000RUs(InterfaceElement*);
    static void OnTransfer5000RUs(InterfaceElement*);
    static void OnTransferAllRUs(InterfaceElement*);

    static DiplomacyScreen* ms_screen;

private:
    static DiplomacyScreen* Loaded();
    static void Transfer(int32_t amount);

public:
