// The unit cap popup's members both editions declare, read inside the class by each edition's
// UnitCapInfoPopup.h: its life and screen overrides (UnitCapInfoPopup.cpp), the list shown for a
// player with its rows (each edition's UnitCapInfoPopup_list.cpp), the screen file's templates and
// its two colours as red * 65536 + green * 256 + blue, and the mark that the list must be shown
// again at the next update.
public:
    explicit UnitCapInfoPopup(const char* name);
    ~UnitCapInfoPopup() override;
    void Update(unsigned int ms) override;
    void OnActivate(bool active) override;
    void OnLoad(LuaConfig& config) override;
    void OnPostLoad() override;
    void OnEvent(const GameEventSys::Event& event) override;

    void DisplayUnitCapInfo(uint32_t playerIndex);
    void AddUnitCap(const wchar_t* name, uint32_t count, uint32_t cap, uint32_t indent);

    static UnitCapInfoPopup* ms_screen;

    InterfaceElement* m_itemToClone = nullptr;
    InterfaceElement* m_tabSpacer = nullptr;
    InterfaceElement* m_items = nullptr;
    InterfaceElement* m_nameToClone = nullptr;
    uint32_t m_maxColor = 0;
    uint32_t m_availColor = 0;
    bool m_refresh = false;
