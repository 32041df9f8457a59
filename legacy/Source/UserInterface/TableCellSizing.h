// Inside the table cell's class: a legacy cell keeps its elements sized to it (less the padding)
// whenever it is resized.
// No include guard: read once, inside the class.
public:
    void OnResize(int, int) override;

public:
