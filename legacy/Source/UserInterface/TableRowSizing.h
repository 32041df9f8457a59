// Inside the table row's class: a legacy row's height is set on its frame and every cell.
// No include guard: read once, inside the class.
public:
    void SetRowHeight(unsigned int height);

public:
