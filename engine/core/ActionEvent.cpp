/*
 * Turns a call stored as data into a real one by searching the target's reflected methods. Invoke
 * passes a MethodFinder to Reflect, which offers each method by name; the finder keeps a match as
 * a function with its argument already bound. A component target is searched alone, a game object
 * through its components in order.
 */
#include "engine/core/ActionEvent.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Finds one named method with the argument kind of a persistent call.
class MethodFinder final : public FieldVisitor {
public:
    MethodFinder(const PersistentCall& call) : call_(call) {}
    void Visit(std::string_view, void*, const FieldType&) override {}

    void VisitMethod(std::string_view name, std::function<void()> f) override {
        Match(name, PersistentCall::Argument::Void, [f] { f(); });
    }
    void VisitMethod(std::string_view name, std::function<void(int)> f) override {
        // The argument is copied into the lambda, so the bound function does not depend on the
        // PersistentCall afterwards.
        Match(name, PersistentCall::Argument::Int, [f, a = call_.intArgument] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(float)> f) override {
        Match(name, PersistentCall::Argument::Float, [f, a = call_.floatArgument] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(bool)> f) override {
        Match(name, PersistentCall::Argument::Bool, [f, a = call_.boolArgument] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(const std::string&)> f) override {
        Match(name, PersistentCall::Argument::String, [f, a = call_.stringArgument] { f(a); });
    }

    std::function<void()> found;

private:
    void Match(std::string_view name, PersistentCall::Argument kind, std::function<void()> call) {
        // The first match wins. Name and argument kind must both agree, so a method taking an int
        // is not found by a call set to Void.
        if (!found && name == call_.method && kind == call_.argument) found = std::move(call);
    }
    const PersistentCall& call_;
};

} // namespace

// Visits the values of all argument kinds, not just the selected one.
void PersistentCall::Reflect(FieldVisitor& v) {
    v("target", target);
    v("method", method);
    v("argument", argument);
    v("intArgument", intArgument);
    v("floatArgument", floatArgument);
    v("boolArgument", boolArgument);
    v("stringArgument", stringArgument);
}

bool PersistentCall::Invoke() const {
    Object* object = target.Get();
    if (!object) {
        Debug::LogWarningFormat("persistent call {}: its target is gone", method);
        return false;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // SetActive belongs to the game object itself, so no component search would find it there.
        // It also comes before any component method of the same name that takes a bool.
        if (method == "SetActive" && argument == Argument::Bool) {
            go->SetActive(boolArgument);
            return true;
        }
        // Reflect runs first in the comma expression, then the finder is tested. Only the first
        // component with a match is called, and returning at once means the list is not walked
        // further after a call that may have changed it.
        for (const auto& c : go->Components())
            if (MethodFinder finder(*this); (c->Reflect(finder), finder.found)) {
                finder.found();
                return true;
            }
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        MethodFinder finder(*this);
        component->Reflect(finder);
        if (finder.found) {
            finder.found();
            return true;
        }
    }
    // Also reached when the method exists but takes another kind of argument.
    Debug::LogErrorFormat("persistent call: \"{}\" has no method {}", object->GetName(), method);
    return false;
}

} // namespace engine
