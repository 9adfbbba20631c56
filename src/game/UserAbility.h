#pragma once

namespace sumfall {

// Stock of one collectable ability; the HUD has room for at most ten of each.
class UserAbility {
public:
    static constexpr int MAX_COUNT = 10;

    void Add() {
        if (count < MAX_COUNT) ++count;
    }
    void Remove() {
        if (count > 0) --count;
    }
    void Clear() { count = 0; }
    [[nodiscard]] int GetCount() const { return count; }

private:
    int count = 0;
};

}  // namespace sumfall
