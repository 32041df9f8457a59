// Inside the research manager's class: what this edition keeps of its own.
// No include guard: read once, inside the class.
public:
    // The display list is rebuilt from the queue.
    void postRestore(SaveGameData* data) override;

public:
