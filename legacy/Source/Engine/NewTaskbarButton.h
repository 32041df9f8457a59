// Inside the taskbar's class: this edition's 41 menu and order buttons by index, and their element
// names in that order. The screen file's Lua handlers give them their actions. No include guard:
// read once, inside the class.
public:
    enum TaskbarButton : int32_t {
        TB_Fleet = 0, TB_Strike, TB_Tactics, TB_Events, TB_EventsWide, TB_Chat, TB_Menu, TB_MenuWide, TB_Diplomacy,
        TB_Objectives, TB_Sensors, TB_Recall, TB_Build, TB_Research, TB_Launch, TB_Move, TB_Attack, TB_AttackMove,
        TB_Guard, TB_Dock, TB_CancelOrders, TB_Waypoint, TB_Resource, TB_Hyperspace, TB_Retire, TB_Ping, TB_EMP,
        TB_DefenseField, TB_Cloak, TB_Repair, TB_Mines, TB_Rally, TB_RallyObject, TB_Scuttle, TB_ScuttleConfirm,
        TB_ScuttleCancel, TB_ShipNext, TB_ShipPrev, TB_ShipBack, TB_Hide1, TB_Hide2, TB_Count
    };
    static const char* const kMenuButtonNames[TB_Count];
