#pragma once

#include <set>
#include <string>

#include "platform/web/WebNames.h"

namespace sumfall::platform {

// Sound through WebAudio: the same synthesised clips as the desktop, made at the audio context's rate, mixed
// by the page through a limiter (and with the rest stepping back under a lead cue) as the desktop's CueMixer
// does. The browser keeps the context locked until the first touch, click or key; sounds before that are silent.
// Nothing is made before the first frame is up: the context, then a clip at each of the page's idle moments
// (StartStep, called by WebBackend::IdleWork), so neither start-up nor any frame waits for the synthesiser.
class WebAudio {
public:
    explicit WebAudio(WebNames& names);

    // One step of making the sound: the audio context, then the next clip. Returns false once all is made.
    bool StartStep();

    void Play(const std::string& clip, float volume);
    [[nodiscard]] bool Available() const { return rate_ > 0; }

private:
    WebNames& names_;
    int rate_ = 0;
    bool contextMade_ = false;
    bool started_ = false;
    std::size_t nextClip_ = 0;
    std::set<std::string> unknownReported_;
};

}  // namespace sumfall::platform
