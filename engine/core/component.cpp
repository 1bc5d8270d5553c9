/*
 * Passes a component's requests on to the World of its owning GameObject, which keeps the routines
 * and delayed calls and runs the enable and disable steps. Named operations are resolved here too,
 * through the virtual Operations() table, for direct calls, delayed calls and bindings made from
 * data. GameObject::Attach sets owner_, so most methods test it first and a detached component
 * answers false or does nothing.
 */
#include "engine/core/component.hpp"

#include "engine/core/binding.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && awoken_ && owner_->activeInHierarchy() && Alive();
}

// The flag is stored before the World runs any step, so a handler that reads enabled() sees the
// new value. On an inactive object, or before Awake, only the flag changes and no step runs.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_) return;
    owner_->world_.MarkActivityChanged();
    if (!owner_->activeInHierarchy() || !awoken_) return;
    World& w = owner_->world_;
    if (on) w.EnableComponent(this);
    else w.DisableComponent(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here, not enabled_: a disabled component on an active
    // object may still start a routine.
    if (!owner_ || !owner_->activeInHierarchy() || !Alive()) {
        log::Warning("Routine not started: its object '" + name() + "' is inactive.");
        return {};
    }
    return owner_->world_.StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle && owner_) owner_->world_.StopRoutine(handle.id);
    handle = {};
}

void Component::StopAllRoutines() {
    if (owner_) owner_->world_.StopAllRoutines(this);
}

// The name is looked up now, so a misspelled one is logged at the call and not when the delay
// ends. It is copied because the caller's view may not outlive the delay.
void Component::Invoke(std::string_view operation, float delaySeconds) {
    auto fn = Operations().Find(operation);
    if (!fn) {
        log::Error("Invoke: no operation named '" + std::string(operation) + "' on " + name());
        return;
    }
    owner_->world_.ScheduleInvoke(this, std::string(operation), fn, delaySeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    if (owner_) owner_->world_.CancelInvoke(this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
    return owner_ && owner_->world_.IsInvoking(this, operation);
}

const OperationTable& Component::Operations() const { return OperationTable::Empty(); }

bool Component::CallOperation(std::string_view opName, const OperationArg& arg) {
    auto fn = Operations().Find(opName);
    if (!fn) return false;
    fn(*this, arg);
    return true;
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }
std::string Component::name() const { return owner_ ? owner_->name() : std::string("<detached>"); }

// Components are searched in the order they were attached and the first with the operation wins:
// if two declare "Open", the earlier one is bound. The name is moved only after a match, so the
// error below can still print it.
OperationBinding OperationBinding::Bind(GameObject* target, std::string operation, OperationArg arg) {
    if (!target) throw ContentError("binding of '" + operation + "' has no target object");
    for (auto& c : target->components()) {
        if (auto fn = c->Operations().Find(operation)) {
            OperationBinding b;
            b.target = c.get();
            b.fn = fn;
            b.arg = std::move(arg);
            b.name = std::move(operation);
            return b;
        }
    }
    throw ContentError("object '" + target->name() + "' has no operation named '" + operation + "'");
}

// The target is looked up again on each call. A default-constructed binding has no fn and also
// returns false.
bool OperationBinding::Call() const {
    Component* c = target.Get();
    if (!c || !fn) return false;
    fn(*c, arg);
    return true;
}

}  // namespace engine
