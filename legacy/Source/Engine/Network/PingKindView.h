// Inside each ping kind that follows objects: this edition's update and draw.
// No include guard: read once, inside the class.
public:
    bool update(const Camera* camera, float time) override;
    bool render(const Camera* camera, float time, float pulse, unsigned flags) override;
