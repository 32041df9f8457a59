// Inside the style sheet's class: this edition's two kinds beyond the nine both editions keep,
// the node-graph nodes and the context menus, with their lists and defaults.
// No include guard: read once, inside the class.
public:
    GraphNode* DefaultGraphNodeStyle() const { return m_defaultGraphNode; }
    ContextMenu* DefaultContextMenuStyle() const { return m_defaultContextMenu; }

private:
    std::vector<GraphNode*> m_graphNodes;
    std::vector<ContextMenu*> m_contextMenus;
    GraphNode* m_defaultGraphNode = nullptr;
    ContextMenu* m_defaultContextMenu = nullptr;

public:
