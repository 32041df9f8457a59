// Inside the events screen's class: this edition's own members, a row added for each new entry.
// No include guard: read once, inside the class.
public:
    void OnResize(const Size&) override {}

private:
    void AddEvent(const EventsScreenEntry& entry);
    void AddRow(const EventsScreenEntry& entry);
