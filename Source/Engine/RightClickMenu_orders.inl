// The order menu's members both editions declare, inside the class (public): the building
// members, the order items and the fields. The order items (RightClickMenu_orders.cpp) each send
// their order for the selection and the object under the mouse when the menu opened; CloseMenu
// closes the menu unless the released element is disabled.
typedef void (*Handler)(InterfaceElement*, int, int, unsigned int);

explicit RightClickMenu(const char* name) : NewUIScreen(name) {}
~RightClickMenu() override;
void OnActivate(bool active) override;
void OnPostLoad() override;

NewTextLabel* AddMenuLabel(const wchar_t* text);
InterfaceElement* AddMenuItem(const wchar_t* text, Handler handler, int32_t index);
InterfaceElement* StartSubMenu(const wchar_t* text);
// Pops the sub-menu being built: the container before it is current again.
void EndSubMenu();

static void Menu_Move(InterfaceElement*, int, int, unsigned int);
static void Menu_Attack(InterfaceElement*, int, int, unsigned int);
static void Menu_Guard(InterfaceElement*, int, int, unsigned int);
static void Menu_Dock(InterfaceElement*, int, int, unsigned int);
static void Menu_Waypoint(InterfaceElement*, int, int, unsigned int);
static void Menu_Stop(InterfaceElement*, int, int, unsigned int);
static void Menu_Retire(InterfaceElement*, int, int, unsigned int);
static void Menu_Harvest(InterfaceElement*, int, int, unsigned int);
static void Menu_Repair(InterfaceElement*, int, int, unsigned int);
static void Menu_DefenseField(InterfaceElement*, int, int, unsigned int);
static void Menu_Cloak(InterfaceElement*, int, int, unsigned int);
static void Menu_Capture(InterfaceElement*, int, int, unsigned int);
static void Menu_SensorPing(InterfaceElement*, int, int, unsigned int);
static void Menu_Mines(InterfaceElement*, int, int, unsigned int);
static void Menu_SpecialAttack(InterfaceElement*, int, int, unsigned int);
static void Menu_Scuttle(InterfaceElement*, int, int, unsigned int);
static void Menu_Aggressive(InterfaceElement*, int, int, unsigned int);
static void Menu_Defensive(InterfaceElement*, int, int, unsigned int);
static void Menu_Passive(InterfaceElement*, int, int, unsigned int);
static void Menu_Focus(InterfaceElement*, int, int, unsigned int);
static void CloseMenu(InterfaceElement*, int, int, unsigned int);
// The tactics word the tactics and stance rows send (bits 0-3 tactics, bit 4 keep them, bit 5
// set the stance, bits 8-11 the stance), for the selection, with the local player's index.
static void SendTactics(uint32_t value);

// The templates.
InterfaceElement* m_menu = nullptr;
InterfaceElement* m_subMenuTemplate = nullptr;
InterfaceElement* m_menuItemTemplate = nullptr;
InterfaceElement* m_menuLabelTemplate = nullptr;
// The innermost open sub-menu frame (null: none).
InterfaceElement* m_openSubMenu = nullptr;
// The side sub-menus open on: false right of their entry, true left.
bool m_openLeft = false;
// The object under the mouse when the menu opened (0: none).
uint32_t m_targetId = 0;
// The sub-menus being built, and every sub-menu frame made (removed at the next activation).
std::list<InterfaceElement*> m_buildStack;
std::list<InterfaceElement*> m_subMenus;
