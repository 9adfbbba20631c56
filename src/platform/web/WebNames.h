#pragma once

#include <string>
#include <unordered_map>

namespace sumfall::platform {

// Strings the page needs again and again (sprite names, labels, clip names) cross into JavaScript once and
// are then passed by number, which saves decoding UTF-8 for every draw call.
class WebNames {
public:
    // The number the page knows the text by; valid until the next BeginFrame.
    [[nodiscard]] int Id(const std::string& text);
    // Once a frame, before drawing: forgets everything when too much piled up (scores and timers make new
    // texts all the time).
    void BeginFrame();

    static constexpr std::size_t MAX_NAMES = 8192;

private:
    std::unordered_map<std::string, int> ids_;
};

}  // namespace sumfall::platform
