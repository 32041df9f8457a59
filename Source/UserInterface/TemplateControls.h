// Controls made mostly of description tables: the control whose description may name a template
// read first, the framed window (a title, texts, a content area for its own children, a drag
// handle, close and minimise buttons, a menu strip, closing with a veto), the drag handle that
// moves or resizes another element, the graph node with its connection pins, and the tab page. In
// their least form, the graph pin and the tab control the node and page meet.
//
// Ownership: a window's named parts lie in its own subtree; it only refers to them. A copy looks
// its parts up among its own cloned children by name, so it never uses a source's parts.
#pragma once

#include <string>
#include <vector>

#include "Source/UserInterface/Controls.h"

namespace UI {

class NewDragHandle;
class TabControl;

class NXControl : public InterfaceElement {
public:
    NXControl(InterfaceElement* parent, const char* name) : InterfaceElement(parent, name) {}
    explicit NXControl(LuaConfig& config);
    NXControl(const NXControl& other) : InterfaceElement(other) {}
    InterfaceElement* clone() const override { return new NXControl(*this); }
    const char* GetType() const override { return "NXControl"; }
    // A "UseTemplate" table is read first (to any depth), then the table itself.
    void Load(LuaConfig& config, bool);
};

class NXWindow : public NXControl {
public:
    explicit NXWindow(LuaConfig& config);
    NXWindow(const NXWindow& other);
    InterfaceElement* clone() const override { return new NXWindow(*this); }
    const char* GetType() const override { return "NXWindow"; }
    void Load(LuaConfig& config, bool fromTemplate);
    void Close();
    void Minimize();
    static void OnCloseButtonClicked(InterfaceElement* button);
    static void OnMinimizeButtonClicked(InterfaceElement* button);
    void SetTitleText(const wchar_t* text, bool fancy);
    const wchar_t* GetTitleText() const;

    InterfaceElement* ContentArea() const { return m_contentArea; }
    NewTextLabel* TitleLabel() const { return m_titleText; }
    NewDragHandle* DragItem() const { return m_dragItem; }
    NewButton* CloseButton() const { return m_closeButton; }
    NewButton* MinimizeButton() const { return m_minimizeButton; }
    InterfaceElement* MenuStripOf() const { return m_menuStrip; }
    bool IsFromTemplate() const { return m_fromTemplate; }

    bool m_allowDrag = false;
    bool m_hasCloseButton = false;
    bool m_hasMinimizeButton = false;
    bool m_disablesParentScreenOnClose = false;
    UISignal m_closedSignal;
    UIPassSignal m_closingSignal;
    UISignal m_minimizedSignal;
    std::string m_onClosing, m_onClosed, m_onMinimize;

private:
    InterfaceElement* FindPart(LuaConfig& config, const char* key);
    void ConnectButtons();

    InterfaceElement* m_contentArea = nullptr;
    NewTextLabel* m_titleText = nullptr;
    NewTextLabel* m_subTitleText = nullptr;
    NewTextLabel* m_extraText1 = nullptr;
    NewDragHandle* m_dragItem = nullptr;
    NewButton* m_closeButton = nullptr;
    NewButton* m_minimizeButton = nullptr;
    InterfaceElement* m_menuStripContainer = nullptr;
    InterfaceElement* m_menuStrip = nullptr;
    bool m_fromTemplate = false;
};

class NewDragHandle : public TextButton {
public:
    enum DragFlags : uint32_t { DF_PosX = 1, DF_PosY = 2, DF_SizeL = 4, DF_SizeT = 8, DF_SizeR = 16, DF_SizeB = 32 };
    enum BoundFlags : uint32_t { BF_Parent = 1, BF_Screen = 2 };

    NewDragHandle(InterfaceElement* parent, const char* name);
    explicit NewDragHandle(LuaConfig& config);
    NewDragHandle(const NewDragHandle& other);
    NewDragHandle& operator=(const NewDragHandle& other);
    InterfaceElement* clone() const override { return new NewDragHandle(*this); }
    const char* GetType() const override { return "NewDragHandle"; }
    void OnMouseMoved(const Vector_2i& point, const MouseButton& buttons) override;
    void OnMousePressed(const Vector_2i& point, const MouseButton& buttons) override;
    void OnMouseReleased(const Vector_2i& point, const MouseButton& buttons) override;
    // "posX", "posY", "pos", "sizeL", "sizeT", "sizeLT", "sizeR", "sizeB", "size" (any case); 0
    // for anything else.
    static uint32_t DragFlagsOf(const std::string& name);
    InterfaceElement* DraggedElement();

    uint32_t m_dragFlags = 0;
    uint32_t m_boundFlags = 0;
    Vector_2i m_pressPoint;
    Rect_i m_pressRect;
    std::string m_elementToDragName;
    InterfaceElement* m_elementToDrag = nullptr;

protected:
    void CopyHandleFields(const NewDragHandle& other);
};

// A connection pin of a graph node: pressed, it becomes the screen manager's top-level element so
// that it keeps the pointer's events while dragged; its click fires the click signal only.
class GraphPin : public NewButton {
public:
    explicit GraphPin(LuaConfig& config);
    // A button named `name` under `parent` taking the template pin's settings.
    GraphPin(GraphPin* pin, InterfaceElement* parent, const char* name);
    GraphPin(const GraphPin& other) : NewButton(other) {}
    InterfaceElement* clone() const override { return new GraphPin(*this); }
    const char* GetType() const override { return "GraphPin"; }
    void OnMousePressed(const Vector_2i& point, const MouseButton& button) override;
    void OnMouseClicked(const Vector_2i& point, const MouseButton& button) override;
};

class GraphNode : public NewDragHandle {
public:
    GraphNode(InterfaceElement* parent, const char* name);
    explicit GraphNode(LuaConfig& config);
    GraphNode(const GraphNode& other);
    GraphNode& operator=(const GraphNode& other);
    InterfaceElement* clone() const override { return new GraphNode(*this); }
    const char* GetType() const override { return "GraphNode"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override { RenderBaseIE(offset, clip, flags); }
    void Load(LuaConfig& config, bool);
    // Type 3: a pin in the left frame; type 1: one in the right frame and one in the bottom frame
    // (the last made is returned); other types none.
    GraphPin* AddConnectionPin(int type, const char* name);

    InterfaceElement* m_rightPinFrame = nullptr;
    InterfaceElement* m_bottomPinFrame = nullptr;
    InterfaceElement* m_leftPinFrame = nullptr;
    InterfaceElement* m_topPinFrame = nullptr;
    GraphPin* m_defaultPin = nullptr;
};

class TabPage : public InterfaceElement {
public:
    explicit TabPage(LuaConfig& config);
    TabPage(const TabPage& other);
    InterfaceElement* clone() const override { return new TabPage(*this); }
    const char* GetType() const override { return "TabPage"; }
    void Load(LuaConfig& config, bool);

    std::wstring m_tabText;
    std::wstring m_tabHelpTip;
    NewButton* m_tabButton = nullptr;
    TabControl* m_tabControl = nullptr;
};

// Pages shown one at a time, with a row of tab buttons cloned from a named button style of the
// style sheet. The frames come from the template ("TabButtonsFrame", "TabContentsFrame"); a control
// without them makes its pages but shows none. The control owns neither pages nor frames: they are
// children in its own subtree. A copy refers to its own cloned frames, pages and buttons.
class TabControl : public InterfaceElement {
public:
    explicit TabControl(LuaConfig& config);
    TabControl(const TabControl& other);
    InterfaceElement* clone() const override { return new TabControl(*this); }
    const char* GetType() const override { return "TabControl"; }
    void RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags) override { RenderBaseIE(offset, clip, flags); }
    void Load(LuaConfig& config, bool isTemplate);
    void InsertTabPage(TabPage* page);
    void SelectTab(TabPage* page);
    void SelectTab(const char* name);
    void SelectTab(int index);
    void RemoveTab(TabPage* page);
    static void TabButtonClicked(InterfaceElement* button, int x, int y, unsigned int buttons);
    const std::vector<TabPage*>& Pages() const { return m_pages; }
    TabPage* SelectedPage() const { return m_selected; }
    InterfaceElement* ButtonsFrame() const { return m_buttonsFrame; }
    InterfaceElement* ContentsFrame() const { return m_contentsFrame; }

    std::string m_tabButtonStyle;
    std::string m_defaultSelection;
    // The control and the selected page's index.
    UIIntSignal m_tabSelectedSignal;

private:
    std::vector<TabPage*> m_pages;
    InterfaceElement* m_buttonsFrame = nullptr;
    InterfaceElement* m_contentsFrame = nullptr;
    TabPage* m_selected = nullptr;
};

}  // namespace UI
