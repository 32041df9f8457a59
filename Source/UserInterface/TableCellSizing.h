// Inside the table cell's class: this edition's cells follow their laid-out rectangle, resizing
// their children when it changed.
// No include guard: read once, inside the class.
public:
    void Layout_AbsRectAdjusted(const Rect_i& previousOuter, float previousScale) override;

public:
