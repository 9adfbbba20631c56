/*
 * Lets a test see which callbacks the engine makes and in what order. Each callback passes through
 * one private helper into a journal supplied by the test, so several probes with different labels
 * can share one journal and show their relative order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sumfall::testing {

// Records the engine's callbacks, in order, as "<label>:<callback>".
class Probe : public platform::Component {
public:
    // The journal is borrowed and written to as late as OnDestroy, so it must outlive the probe;
    // null turns the notes off, while contacts are still collected.
    explicit Probe(std::vector<std::string>* journal, std::string label = "p")
        : journal_(journal), label_(std::move(label)) {}

    int field = 0;
    // Copy of field taken in Start, so a value assigned after construction but before Start shows
    // up here; -1 means Start has not run.
    int fieldSeenAtStart = -1;
    bool handlesPointer = false;
    bool throwInUpdate = false;
    std::vector<std::string> contacts;

    void Awake() override { Note("Awake"); }
    void Start() override {
        fieldSeenAtStart = field;
        Note("Start");
    }
    void Update() override {
        Note("Update");
        // Thrown after the note, so the journal still shows the failing Update.
        if (throwInUpdate) throw std::runtime_error("probe failure");
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnTriggerEnter(platform::Object& other) override {
        contacts.push_back("enter " + other.name());
        Note("Enter");
    }
    void OnTriggerExit(platform::Object& other) override {
        contacts.push_back("exit " + other.name());
        Note("Exit");
    }
    void OnPointerDown(const platform::PointerEvent& e) override { Note("Down" + std::to_string(e.pointerId)); }
    void OnDrag(const platform::PointerEvent& e) override { Note("Drag" + std::to_string(e.pointerId)); }
    void OnPointerUp(const platform::PointerEvent& e) override { Note("Up" + std::to_string(e.pointerId)); }
    void OnDestroy() override { Note("Destroy"); }
    [[nodiscard]] bool HandlesPointer() const override { return handlesPointer; }

private:
    void Note(const std::string& what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace sumfall::testing
