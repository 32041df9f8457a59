// The garbage collector: stop-the-world mark and sweep.
//
// Roots: the stack, the globals table, locked references and tag methods. Unlocked references
// are cleared when their object dies. A dead entry of a table (a key whose value is nil) keeps
// its node: its string key stays alive, so that the same text finds the node again as it would
// without a collection; any other key object that dies leaves a "dead key" that keeps the
// node's place and hash but matches nothing. Nothing the collector does changes the layout of a
// table, so the walk order never depends on when collections run.
//
// Userdata with a "gc" tag method are finalized: their methods run after the sweep, in reverse
// order of tag creation (oldest userdata first within a tag), and the memory goes in the next
// collection that finds them unreachable.
#include <cstring>

#include "src/Foreign/Lua/LuaState.h"

namespace lua4 {

uint32_t NextSerial(lua_State* L) { return ++L->serial; }

void LinkObject(lua_State* L, GCObject* o, int kind)
{
    o->kind = static_cast<uint8_t>(kind);
    o->marked = 0;
    o->next = L->rootgc;
    L->rootgc = o;
}

namespace {

struct Marker {
    lua_State* L;
    GCObject* gray = nullptr;
    Table* withDeadKeys = nullptr;  // traversed tables that hold dead entries with object keys

    void MarkObject(GCObject* o)
    {
        if (o->marked) return;
        o->marked = 1;
        switch (o->kind) {
            case LUA_TTABLE:
                static_cast<Table*>(o)->gclist = gray;
                gray = o;
                break;
            case LUA_TFUNCTION:
                static_cast<Closure*>(o)->gclist = gray;
                gray = o;
                break;
            case LUA_TPROTO:
                static_cast<Proto*>(o)->gclist = gray;
                gray = o;
                break;
            default: break;  // strings and userdata hold no references
        }
    }

    void MarkValue(const TValue* v)
    {
        if (IsCollectable(v)) MarkObject(v->v.gc);
    }

    void TraverseTable(Table* t)
    {
        const uint32_t size = TableSize(t);
        bool deadObjectKeys = false;
        for (uint32_t i = 0; i < size; i++) {
            Node* n = &t->node[i];
            if (n->val.tt != T_NIL) {
                MarkValue(&n->key);
                MarkValue(&n->val);
            } else if (n->key.tt == LUA_TSTRING) {
                MarkObject(n->key.v.gc);
            } else if (IsCollectable(&n->key)) {
                deadObjectKeys = true;
            }
        }
        if (deadObjectKeys) {
            t->gclist = withDeadKeys;  // free again: the table has left the gray list
            withDeadKeys = t;
        }
    }

    void TraverseClosure(Closure* c)
    {
        for (int i = 0; i < c->nupvalues; i++) MarkValue(&c->upvalue[i]);
        if (!c->isC) MarkObject(c->p);
    }

    void TraverseProto(Proto* p)
    {
        if (p->source) MarkObject(p->source);
        for (int i = 0; i < p->sizek; i++) MarkValue(&p->k[i]);
        for (int i = 0; i < p->sizep; i++) {
            if (p->p[i]) MarkObject(p->p[i]);
        }
        for (int i = 0; i < p->sizelocvars; i++) {
            if (p->locvars[i].name) MarkObject(p->locvars[i].name);
        }
    }

    void Propagate()
    {
        while (gray) {
            GCObject* o = gray;
            switch (o->kind) {
                case LUA_TTABLE:
                    gray = static_cast<Table*>(o)->gclist;
                    TraverseTable(static_cast<Table*>(o));
                    break;
                case LUA_TFUNCTION:
                    gray = static_cast<Closure*>(o)->gclist;
                    TraverseClosure(static_cast<Closure*>(o));
                    break;
                default:
                    gray = static_cast<Proto*>(o)->gclist;
                    TraverseProto(static_cast<Proto*>(o));
                    break;
            }
        }
    }

    void MarkRoots()
    {
        for (TValue* o = L->stack; o < L->top; o++) MarkValue(o);
        if (L->gt) MarkObject(L->gt);
        for (int i = 0; i < L->nref; i++) {
            if (L->refs[i].status == REF_LOCKED) MarkValue(&L->refs[i].value);
        }
        for (int tag = 0; tag <= L->last_tag; tag++) {
            for (int e = 0; e < TM_N; e++) {
                if (L->tms[tag].method[e]) MarkObject(L->tms[tag].method[e]);
            }
        }
        Propagate();
    }
};

bool IsDead(const TValue* v) { return IsCollectable(v) && !v->v.gc->marked; }

// Keys of dead entries whose object dies become dead keys (strings were kept alive).
void ClearDeadKeys(Table* list)
{
    for (Table* t = list; t; t = static_cast<Table*>(t->gclist)) {
        const uint32_t size = TableSize(t);
        for (uint32_t i = 0; i < size; i++) {
            Node* n = &t->node[i];
            if (n->val.tt == T_NIL && IsDead(&n->key)) {
                uint32_t hash = 0;
                switch (n->key.tt) {
                    case LUA_TTABLE: hash = n->key.v.h->serial; break;
                    case LUA_TFUNCTION: hash = n->key.v.cl->serial; break;
                    case T_USERDATA: hash = n->key.v.u->serial; break;
                    default: break;
                }
                n->key.tt = LUA_TDEADKEY;
                n->key.v.hash = hash;
            }
        }
    }
}

void ClearWeakRefs(lua_State* L)
{
    for (int i = 0; i < L->nref; i++) {
        Ref* r = &L->refs[i];
        if (r->status == REF_UNLOCKED && IsDead(&r->value)) {
            r->status = REF_COLLECTED;
            SetNil(&r->value);
        }
    }
}

bool HasGCMethod(lua_State* L, const Udata* u)
{
    return !u->finalized && u->tag >= 0 && u->tag <= L->last_tag && L->tms[u->tag].method[TM_GC] != nullptr;
}

// Sorts a list chained through hnext by creation serial.
Udata* SortBySerial(Udata* list)
{
    if (!list || !list->hnext) return list;
    Udata* a = nullptr;
    Udata* b = nullptr;
    bool toA = true;
    while (list) {
        Udata* next = list->hnext;
        Udata*& head = toA ? a : b;
        list->hnext = head;
        head = list;
        list = next;
        toA = !toA;
    }
    a = SortBySerial(a);
    b = SortBySerial(b);
    Udata* result = nullptr;
    Udata** tail = &result;
    while (a && b) {
        Udata*& pick = a->serial < b->serial ? a : b;
        *tail = pick;
        tail = &pick->hnext;
        pick = pick->hnext;
    }
    *tail = a ? a : b;
    return result;
}

// Takes the dead userdata that have a "gc" method out of their lists (they stay allocated).
Udata* SeparateFinalizable(lua_State* L, bool all)
{
    Udata* pending = nullptr;
    for (uint32_t i = 0; i < L->udsize; i++) {
        Udata** p = &L->udt[i];
        while (*p) {
            Udata* u = *p;
            if ((all || !u->marked) && HasGCMethod(L, u)) {
                *p = u->hnext;
                L->udnuse--;
                u->hnext = pending;
                pending = u;
            } else {
                p = &u->hnext;
            }
        }
    }
    GCObject** p = &L->rootgc;
    while (*p) {
        GCObject* o = *p;
        if (o->kind == T_USERDATA && (all || !o->marked) && HasGCMethod(L, static_cast<Udata*>(o))) {
            *p = o->next;
            Udata* u = static_cast<Udata*>(o);
            u->hnext = pending;
            pending = u;
        } else {
            p = &o->next;
        }
    }
    return SortBySerial(pending);
}

void CallGCMethod(lua_State* L, Closure* tm, const TValue* arg)
{
    // Runs above everything on the stack, protected: an error in a finalizer is reported
    // through the error handler and goes no further.
    if (L->stack_last - L->top < 2) return;
    TValue* func = L->top;
    SetClosure(func, tm);
    func[1] = *arg;
    L->top = func + 2;
    const bool oldhooks = L->allowhooks;
    L->allowhooks = false;
    ProtectedCall(L, func, 0);
    L->allowhooks = oldhooks;
    L->top = func;
}

void Finalize(lua_State* L, Udata* pending)
{
    if (!pending) return;
    // The userdata are kept on the finalized list, marked so that nothing frees them while the
    // methods run; each is freed by a later collection that finds it unreachable.
    for (Udata* u = pending; u; u = u->hnext) {
        u->finalized = true;
        u->marked = 1;
    }
    for (int tag = L->last_tag; tag >= 0; tag--) {
        for (Udata* u = pending; u; u = u->hnext) {
            if (u->tag != tag) continue;
            Closure* tm = L->tms[tag].method[TM_GC];
            if (!tm) continue;
            TValue arg;
            SetUdata(&arg, u);
            CallGCMethod(L, tm, &arg);
        }
    }
    while (pending) {
        Udata* next = pending->hnext;
        pending->next = L->tobefinalized;
        L->tobefinalized = pending;
        pending->marked = 0;
        pending = next;
    }
}

void FreeObject(lua_State* L, GCObject* o)
{
    switch (o->kind) {
        case LUA_TTABLE: FreeTable(L, static_cast<Table*>(o)); break;
        case LUA_TFUNCTION: FreeClosure(L, static_cast<Closure*>(o)); break;
        case LUA_TPROTO: FreeProto(L, static_cast<Proto*>(o)); break;
        case T_USERDATA: FreeUdata(L, static_cast<Udata*>(o)); break;
        default: break;
    }
}

void Sweep(lua_State* L)
{
    GCObject** p = &L->rootgc;
    while (*p) {
        GCObject* o = *p;
        if (o->marked) {
            o->marked = 0;
            p = &o->next;
        } else {
            *p = o->next;
            FreeObject(L, o);
        }
    }
    for (uint32_t i = 0; i < L->strsize; i++) {
        TString** s = &L->strt[i];
        while (*s) {
            TString* ts = *s;
            if (ts->marked || ts->fixed) {
                ts->marked = 0;
                s = &ts->hnext;
            } else {
                *s = ts->hnext;
                L->strnuse--;
                FreeString(L, ts);
            }
        }
    }
    for (uint32_t i = 0; i < L->udsize; i++) {
        Udata** u = &L->udt[i];
        while (*u) {
            Udata* ud = *u;
            if (ud->marked) {
                ud->marked = 0;
                u = &ud->hnext;
            } else {
                *u = ud->hnext;
                L->udnuse--;
                FreeUdata(L, ud);
            }
        }
    }
    Udata** f = &L->tobefinalized;
    while (*f) {
        Udata* ud = *f;
        if (ud->marked) {
            ud->marked = 0;
            f = reinterpret_cast<Udata**>(&ud->next);
        } else {
            *f = static_cast<Udata*>(ud->next);
            FreeUdata(L, ud);
        }
    }
}

}  // namespace

void CollectGarbage(lua_State* L)
{
    L->gcblocked++;
    Udata* pending = nullptr;
    {
        Marker m{L};
        m.MarkRoots();
        ClearWeakRefs(L);
        ClearDeadKeys(m.withDeadKeys);
        pending = SeparateFinalizable(L, false);
        Sweep(L);
    }
    if (L->strnuse < L->strsize / 4 && L->strsize > 64) {
        try {
            ResizeStrings(L, L->strsize / 2);
        } catch (const LuaThrow&) {
        }
    }
    L->GCthreshold = 2 * L->nblocks;
    L->gcblocked--;
    Finalize(L, pending);
    // The end of a cycle: the "gc" method of nil, which may adjust the threshold.
    if (Closure* tm = L->tms[LUA_TNIL].method[TM_GC]) CallGCMethod(L, tm, NilObject());
}

void CheckGC(lua_State* L)
{
    if (L->nblocks >= L->GCthreshold && L->gcblocked == 0) CollectGarbage(L);
}

void FreeAll(lua_State* L)
{
    // Every userdata with a "gc" method is finalized, alive or not.
    L->gcblocked++;
    Udata* pending = SeparateFinalizable(L, true);
    L->gcblocked--;
    Finalize(L, pending);
    L->gcblocked++;
    while (L->rootgc) {
        GCObject* o = L->rootgc;
        L->rootgc = o->next;
        FreeObject(L, o);
    }
    for (uint32_t i = 0; i < L->strsize; i++) {
        while (TString* s = L->strt[i]) {
            L->strt[i] = s->hnext;
            FreeString(L, s);
        }
    }
    for (uint32_t i = 0; i < L->udsize; i++) {
        while (Udata* u = L->udt[i]) {
            L->udt[i] = u->hnext;
            FreeUdata(L, u);
        }
    }
    while (Udata* u = L->tobefinalized) {
        L->tobefinalized = static_cast<Udata*>(u->next);
        FreeUdata(L, u);
    }
}

}  // namespace lua4
