/*
 * Forwards to the engine on every call, so no layout size is cached.
 */
#include "platform/Canvas.h"

#include "platform/Engine.h"

namespace sumfall::platform {

Vec2 Canvas::Size() const { return engine().CanvasSize(); }

float Canvas::ScaleFactor() const { return engine().CanvasScale(); }

}  // namespace sumfall::platform
