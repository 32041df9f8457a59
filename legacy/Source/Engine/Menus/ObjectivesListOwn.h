// Inside the objectives window's class: this edition's own members, the details by objective id,
// which the selection handler shows. No include guard: read once, inside the class.
public:
    // Fills the description list with the objective's lines; an objective the list holds becomes
    // the remembered one.
    void ShowObjectiveDetails(unsigned int objectiveId);

private:
    void ShowDetails(uint32_t id) { ShowObjectiveDetails(id); }
