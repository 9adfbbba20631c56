/*
 * Runs an image's alpha up or down through a repeating call. A public fade method picks a length
 * and a tick name, StartFade resets the shared counter and starts the repetition, and the tick
 * sets the alpha from the counter until it reaches the limit and cancels itself. The tick names
 * must match those registered in Awake.
 */
#include "hud/ImageFlash.h"

#include <cstdio>
#include <stdexcept>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Services.h"

namespace sumfall {

namespace {
platform::Image& ImageOf(const platform::Object& o) {
    auto* image = o.GetComponent<platform::Image>();
    if (!image) throw std::runtime_error("ImageFlash needs an image on \"" + o.name() + "\"");
    return *image;
}
}  // namespace

void ImageFlash::Awake() {
    RegisterCall("UnhideAnimate", [this] { UnhideAnimate(); });
    RegisterCall("HideAnimate", [this] { HideAnimate(); });
}

void ImageFlash::StartFade(std::int32_t limit, const char* tick) {
    gameObject().SetActive(true);
    curCount = 0;
    countLimit = limit;
    InvokeRepeating(tick, 0.0f, TICK_INTERVAL);
}

void ImageFlash::FastUnhide() { StartFade(FAST_TICKS, "UnhideAnimate"); }

void ImageFlash::SlowUnhide() { StartFade(SLOW_TICKS, "UnhideAnimate"); }

void ImageFlash::SlowHide() { StartFade(SLOW_TICKS, "HideAnimate"); }

void ImageFlash::Unhide() { gameObject().SetActive(false); }

// With a limit of 40, count 0 gives alpha 0, count 20 gives 0.5, and count 40 sets 1 and stops.
void ImageFlash::UnhideAnimate() {
    platform::Image& image = ImageOf(gameObject());
    float a = 1.0f;
    if (curCount < countLimit)
        a = (1.0f / static_cast<float>(countLimit)) * static_cast<float>(curCount);
    else
        CancelInvoke("UnhideAnimate");
    image.color.a = a;
    ++curCount;
}

// Mirrors the fade in: with a limit of 100, count 25 gives 0.75. The last tick writes an exact 0,
// free of rounding, but leaves the object active; Unhide is what deactivates it.
void ImageFlash::HideAnimate() {
    platform::Image& image = ImageOf(gameObject());
    float a = 1.0f - (1.0f / static_cast<float>(countLimit)) * static_cast<float>(curCount);
    // As a stream prints a float (six significant digits); no stream, so the browser build carries no locale code.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(a));
    platform::Services::Get().log().Info(text);
    if (curCount >= countLimit) {
        CancelInvoke("HideAnimate");
        a = 0.0f;
    }
    image.color.a = a;
    ++curCount;
}

}  // namespace sumfall
