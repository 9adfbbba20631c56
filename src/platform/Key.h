#pragma once

namespace sumfall::platform {

// The keys the game reads; anything else arrives as Other.
enum class Key { Other, Left, Right, Up, Down, A, D, Num1, Num2, Num3, Num4, Num5, Escape, P, F3, Space, Enter, COUNT };

}  // namespace sumfall::platform
