#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"
#include "platform/headless/HeadlessBackend.h"

namespace sumfall::testing {

// A headless engine on an empty screen, with a recording log and a seeded random source.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Services::Get().ResetToDefaults();
        log = std::make_shared<platform::fakes::RecordingLog>();
        platform::Services::Get().SetLog(log);
        platform::Services::Get().random().Seed(7);
        backend = std::make_unique<platform::HeadlessBackend>(width, height);
        engine = std::make_unique<platform::Engine>(*backend);
        engine->RegisterScreen("Test", [](platform::Engine&) {});
        engine->LoadScreenNow("Test");
    }
    void TearDown() override {
        engine.reset();
        platform::Services::Get().ResetToDefaults();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    // Runs frames until simulated seconds have passed.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

    platform::Object* MakeCamera() {
        auto* cam = engine->CreateObject("MainCamera");
        cam->AddComponent<platform::Camera>();
        return cam;
    }
    platform::Object* MakeCanvas() {
        auto* canvas = engine->CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        return canvas;
    }
    // A UI child of the canvas placed by its lower-left corner and size in canvas units.
    platform::Object* MakeRect(platform::Object* parent, const std::string& name, float x, float y, float w, float h) {
        auto* o = engine->CreateObject(name, parent);
        auto* rt = o->AddComponent<platform::RectTransform>();
        rt->Place({0, 0}, {w, h}, {x, y}, {0, 0});
        return o;
    }

    // Pointer input in window pixels (origin top-left), delivered at the next frame.
    void Pointer(platform::InputEvent::Type type, int id, float x, float y) {
        platform::InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = x;
        e.y = y;
        engine->PushInput(e);
    }
    void Key(platform::Key k, bool down = true) {
        platform::InputEvent e;
        e.type = down ? platform::InputEvent::Type::KeyDown : platform::InputEvent::Type::KeyUp;
        e.key = k;
        engine->PushInput(e);
    }

    int width = 540;
    int height = 960;
    std::shared_ptr<platform::fakes::RecordingLog> log;
    std::unique_ptr<platform::HeadlessBackend> backend;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace sumfall::testing
