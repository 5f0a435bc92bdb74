// tests/engine/core/Recorder.h
// A behaviour that writes every lifecycle call into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace enginetest {

using Journal = std::vector<std::string>;

// Entries have the form "label.Method", for example "a.Start". The recorder does not own the
// journal, which must outlive it or be detached first.
class Recorder : public engine::Behaviour {
public:
    // Null means calls go unrecorded. Reflect does not visit it, so an instantiated copy starts
    // with null until a test sets it.
    Journal* journal = nullptr;
    std::string label;
    int updates = 0;
    // Set by Awake even when there is no journal, so waking can be checked on silent copies.
    bool woke = false;

    void Reflect(engine::FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("label", label);
    }

protected:
    void Note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Awake() override {
        woke = true;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    engine::Routine Start() override {
        Note("Start");
        // There is no co_await here, so this is an ordinary function returning an empty routine:
        // Start finishes at once.
        return {};
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Adds a recorder without waking it into the journal before it is labelled.
inline Recorder* AddRecorder(engine::GameObject& go, Journal& journal, std::string label) {
    // The object ends up active whatever its state was before, since activation is what wakes the
    // recorder.
    go.SetActive(false);
    auto* r = go.AddComponent<Recorder>();
    r->journal = &journal;
    r->label = std::move(label);
    go.SetActive(true);
    return r;
}

// Keeps only the entries that contain `what`.
inline Journal Only(const Journal& journal, const std::string& what) {
    // Matches substrings and keeps the order, so "Update" would also let FixedUpdate and
    // LateUpdate through.
    Journal out;
    for (const auto& e : journal)
        if (e.find(what) != std::string::npos) out.push_back(e);
    return out;
}

// The scope is declared after the world it refers to, so it is built later and destroyed first.
struct WorldFixture {
    engine::World world;
    engine::ScopedWorld scope{world};
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

} // namespace enginetest
