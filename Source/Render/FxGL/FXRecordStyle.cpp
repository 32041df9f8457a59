/*
 * Builds the log of recording effects: types, objects and free functions add lines through Note to
 * one vector they all share. An object also counts itself into its type's budget class when made
 * and out when destroyed. Creation is logged apart from the constructor, by NoteCreated.
 */
#include "Source/Render/FxGL/FXRecordStyle.h"

namespace {

// The log keeps the latest requests only: a long game never grows it without bound.
constexpr size_t kLogLimit = 65536;

std::vector<std::string>& TheLog()
{
    static std::vector<std::string> log;
    return log;
}

}  // namespace

void FXRecordType::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent,
                                int n) const
{
    Construct<FXRecordObject>(memory, this, self, parent, n);
}

void FXRecordType::Precache() { FXRecordStyle::Note("precache", GetName()); }

FXRecordObject::FXRecordObject(const FXRecordType* type_, const FXManager::Handle& self_,
                               const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    const int budget = type_->GetBudget();
    if (budget >= 0 && budget < FXManager::kBudgetClasses)
        ++FXManager::popCounts[budget];
}

FXRecordObject::~FXRecordObject()
{
    FXRecordStyle::Note("destroy", type->GetName());
    // Read from the type again, so a type's budget must not change while its objects live, or the
    // counts stop balancing.
    const int budget = type->GetBudget();
    if (budget >= 0 && budget < FXManager::kBudgetClasses)
        --FXManager::popCounts[budget];
}

void FXRecordObject::SetStop()
{
    if (!IsStopRequested())
        FXRecordStyle::Note("stop", type->GetName());
    Object::SetStop();
}

bool FXRecordObject::Update(float t)
{
    age += t;
    const float duration = type->GetMaximumDuration();
    // With duration 2 and steps of 0.5 the fourth update finishes; with duration 0 only a stop
    // does.
    const bool finished = IsStopRequested() || (duration > 0.0f && age >= duration);
    if (finished && !IsStopRequested())
        FXRecordStyle::Note("end", type->GetName());
    return finished;
}

namespace FXRecordStyle {

const std::vector<std::string>& Log() { return TheLog(); }

void ClearLog() { TheLog().clear(); }

void Note(const char* what, const std::string& name)
{
    std::vector<std::string>& log = TheLog();
    // At 65536 entries the oldest 32768 go in one erase, so the costly shift stays rare.
    if (log.size() >= kLogLimit)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(kLogLimit / 2));
    log.push_back(std::string(what) + " " + name);
}

void NoteCreated(const FXManager::Type* type, bool farMode)
{
    // A null type also fails the cast, so it is not logged.
    if (dynamic_cast<const FXRecordType*>(type) != nullptr)
        Note(farMode ? "create-far" : "create", type->GetName());
}

}  // namespace FXRecordStyle
