// Inside class Selection (Selection.h), in its public part: what both editions' selections declare
// alike. Each header adds its own after it: the post-restore of its save convention and what only
// that edition's selection does.
    class Observer {
    public:
        virtual void Notify_Insertion(Ent* ent) = 0;
        virtual void Notify_Removal(Ent* ent) = 0;

    protected:
        ~Observer() = default;
    };

    class MinElementCompare {
    public:
        // True when the candidate is better than the best so far.
        virtual bool Compare(const Ent& candidate, const Ent& best) const = 0;

    protected:
        ~MinElementCompare() = default;
    };

    // Whether an object's position lies inside a volume.
    class IsEntInside {
    public:
        explicit IsEntInside(Volume* volume) : m_volume(volume) {}
        bool operator()(const Ent* ent) const;

    private:
        Volume* m_volume;
    };

    typedef bool (*Predicate)(const Ent*);
    typedef bool (*PredicateParam)(const Ent*, void*);
    typedef Ent** iterator;
    typedef Ent* const* const_iterator;

    Selection();
    explicit Selection(SelectionFlagMask mask);
    // Flags and observers are not copied: the copy is watched, with no observers.
    Selection(const Selection& other);
    Selection(SelectionFlagMask mask, const Selection& other);
    Selection& operator=(const Selection& other);
    ~Selection() override;

    uint32_t count() const { return m_list.size(); }
    uint32_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    // Null past the end.
    Ent* operator[](uint32_t i) const { return i < m_list.size() ? m_list[i] : nullptr; }
    iterator begin() { return m_list.begin(); }
    iterator end() { return m_list.end(); }
    const_iterator begin() const { return m_list.begin(); }
    const_iterator end() const { return m_list.end(); }
    bool has(const Ent* ent) const;
    uint32_t flags() const { return m_flags; }
    bool isFlagSet(SelectionFlag flag) const { return (m_flags & (1u << flag)) != 0; }

    // Insertion: each object at most once (push_back, insert); push_back_no_find and assignment
    // leave uniqueness to the caller.
    void push_back(Ent* ent);
    void push_back_no_find(Ent* ent);
    void insert(iterator pos, Ent* ent);
    void append(const Selection& other);
    // Empties the selection, then takes the squadrons' ships by the edition's rule
    // (Selection_squadrons.cpp).
    void convert(const SquadronList& squadrons);
    void reserve(uint32_t n) { m_list.reserve(n); }

    // Removes the element at `pos` and returns where a forward walk continues.
    iterator erase(iterator pos);
    bool remove(const Ent* ent);
    void truncate(const Selection& other);
    void truncateWithSubsystem(const Selection& other);
    void truncateWithStrikeGroup(const Selection& other);
    void makeElements(Predicate pred);
    void makeElementsParam(PredicateParam pred, void* param);
    void makeElementsNot(Predicate pred);
    void makeElementsNotParam(PredicateParam pred, void* param);
    // Removes every element, last first.
    void clear();

    void getElements(Predicate pred, Selection& out) const;
    void getElementsParam(PredicateParam pred, void* param, Selection& out) const;
    void getElementsNotParam(PredicateParam pred, void* param, Selection& out) const;
    bool issubset(const Selection& other) const;
    bool equalContents(const Selection& other) const;
    bool contains(const Selection& other) const;
    bool containsAnyOfMe(const Selection& other) const;
    bool containsType(EntType type) const;
    bool containsOnlyType(EntType type) const;
    bool areAnyElements(Predicate pred) const;
    bool areAnyElementsParam(PredicateParam pred, void* param) const;
    bool areAllElements(Predicate pred) const;
    bool areAllElementsParam(PredicateParam pred, void* param) const;
    bool areAllElementsNot(Predicate pred) const;
    Ent* minElement(const MinElementCompare& compare) const;
    // Box of the objects' geometric centres; returns half its diagonal. Outputs may be null.
    float getExtents(vector3* min, vector3* max, vector3* centre) const;
    float getInterpolatedExtents(vector3* min, vector3* max, vector3* centre) const;
    void getAveragePosition(vector3* out) const;

    void SetFlag(SelectionFlag flag);
    void ClearFlag(SelectionFlag flag);
    void Register_Observer(Observer* observer);
    void Remove_Observer(Observer* observer);
    uint32_t observerCount() const { return m_observers.size(); }

    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    const char* saveToken() const override { return "Selection"; }
    bool isDeterministic() const override { return true; }
    static bool saveStatics(SaveGameData*, SaveType) { return true; }
    static bool restoreStatics(SaveGameData*) { return true; }

private:
    friend struct SelectionSaveAccess;

    bool watched() const { return !isFlagSet(SF_Unwatched); }
    void InsertionEffects(Ent* ent);
    void NotifyRemoval(Ent* ent);
    template <class Keep> void Filter(Keep keep);
    float Extents(vector3* min, vector3* max, vector3* centre, bool interpolated) const;

    std::smallvector<Ent*, 4> m_list;
    uint32_t m_flags = 0;
    std::smallvector<Observer*, 2> m_observers;
