/*
 * Hands queued input to the caller and keeps draw lists and sounds in memory instead of drawing or
 * playing them. The queries read the list from the latest Render, so a test must render a frame
 * after a change before asking what is shown.
 */
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Services.h"

namespace sumfall::platform {

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    // Events are appended to out in the order they were queued, and each is handed over once.
    while (!queued_.empty()) {
        out.push_back(queued_.front());
        queued_.pop_front();
    }
}

void HeadlessBackend::Render(const DrawList& list) {
    last_ = list;
    ++renders_;
}

void HeadlessBackend::Prepare(const DrawList& looks) {
    prepared.push_back(looks);
    if (prepared.size() > MAX_PREPARED) prepared.pop_front();
}

void HeadlessBackend::PlaySound(const std::string& clip, float volume) {
    played.push_back({clip, volume});
    // Trims in bulk: the 4097th sound drops the oldest 2048 and leaves 2049, so positions in the
    // list shift at that moment.
    if (played.size() > 4096) played.erase(played.begin(), played.begin() + 2048);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    Services::Get().log().Error("No screenshot of " + path + ": the headless backend draws no pixels");
    return false;
}

void HeadlessBackend::Resize(int width, int height) {
    // WindowSize gives the new size at once, while the event waits for the next PollEvents.
    width_ = width;
    height_ = height;
    InputEvent e;
    e.type = InputEvent::Type::Resized;
    e.width = width;
    e.height = height;
    queued_.push_back(e);
}

std::vector<std::string> HeadlessBackend::Texts() const {
    std::vector<std::string> out;
    for (const auto& c : last_.commands)
        if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

bool HeadlessBackend::Shows(const std::string& text) const {
    auto t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
}

int HeadlessBackend::CountSprite(const std::string& sprite) const {
    return static_cast<int>(std::count_if(last_.commands.begin(), last_.commands.end(), [&](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Sprite && c.sprite == sprite;
    }));
}

}  // namespace sumfall::platform
