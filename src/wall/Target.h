#pragma once

#include "platform/Template.h"

#include "wall/Symbol.h"

namespace sumfall {

class PlayField;

// A cell of the wall: a hidden one is revealed by a bullet of its own symbol or by the universal bullet;
// a bullet of another symbol costs a life.
class Target : public Symbol {
public:
    // Box of a hidden target, in its own units: taller than wide so a rising bullet cannot slip past it.
    static constexpr float HIDDEN_BODY_WIDTH = 1.2f;
    static constexpr float HIDDEN_BODY_HEIGHT = 1.8f;

    platform::Template explosion;
    // Left on a shown cell of the lowest row that stops a bullet: nothing there to hit, and the bullet ends.
    platform::Template spark;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    // Takes the place of Symbol's start: it does not draw (the first physics step does).
    void Start() override;
    void OnTriggerEnter(platform::Object& other) override;

private:
    void Reveal();
    // A bullet stopped here, in the lowest row, by a cell that has nothing to answer.
    void Blocked();
    [[nodiscard]] bool InLowestRow() const;
};

}  // namespace sumfall
