// Inside the taskbar's class: the menu buttons by index, and their element names in that order.
// Other screens press theirs through SetMenuButtonPressed. No include guard: read once, inside
// the class.
public:
    enum TaskbarButton : int32_t {
        TB_Fleet = 0, TB_Strike, TB_Tactics, TB_Events, TB_EventsWide, TB_Chat, TB_Menu, TB_MenuWide, TB_Diplomacy,
        TB_Objectives, TB_Sensors, TB_Recall, TB_Build, TB_Research, TB_Launch, TB_ShipNext, TB_ShipPrev, TB_ShipBack,
        TB_Hide1, TB_Hide2, TB_Count
    };
    static const char* const kMenuButtonNames[TB_Count];
