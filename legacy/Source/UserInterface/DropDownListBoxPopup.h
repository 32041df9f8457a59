// Inside the drop-down list's class: the legacy box's own members. Its list follows its width and
// its drop button its right edge; it draws as an element and then the list's selected item over
// itself, enabled or disabled as the box is.
// No include guard: read once, inside the class.
public:
    void Draw2(const Vector_2i& origin, const Rect_i& clip) override;
    void OnResize(int, int) override;

public:
