// Inside each ping kind that follows objects: this edition's update and draw.
// No include guard: read once, inside the class.
public:
    bool update(float time) override;
    bool render(float time, float, uint32_t flags) override;
