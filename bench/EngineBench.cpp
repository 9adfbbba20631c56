/*
 * Times the engine's frame on a headless backend, loaded with a grid of drifting trigger bodies.
 * Each benchmark builds its Scene before the loop, so only the Frame calls are measured. The
 * bodies are not put back between iterations, so they sink further as a run goes on.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/SpriteRenderer.h"
#include "platform/TriggerBody.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using namespace sumfall::platform;

// Moves down a little each step, as the wall's rows and the bullets do.
class Drifter : public Component {
public:
    float speed = 0.001f;
    void FixedUpdate() override {
        Vec3 p = gameObject().position();
        // One speed for all bodies keeps the grid's spacing, apart from float rounding.
        p.y -= speed;
        gameObject().SetPosition(p);
    }
};

struct Scene {
    // Declared before the engine, which draws through it, so it is destroyed after it.
    HeadlessBackend backend{540, 960};
    std::unique_ptr<Engine> engine;
    explicit Scene(int bodies, bool sprites) {
        // The services are shared by the whole process, so what an earlier benchmark set is
        // cleared first.
        Services::Get().ResetToDefaults();
        engine = std::make_unique<Engine>(backend);
        engine->RegisterScreen("Bench", [](Engine&) {});
        engine->LoadScreenNow("Bench");
        engine->CreateObject("MainCamera")->AddComponent<Camera>();
        // A wall-like grid: columns 0.7 apart, boxes slightly smaller, so neighbours do not touch.
        for (int i = 0; i < bodies; ++i) {
            Object* o = engine->CreateObject("Body");
            // Integer division picks the row: body 16 is column 1, row 1, at (-4.2, -4.3).
            o->SetPosition({(i % 15 - 7) * 0.7f, (i / 15) * 0.7f - 5.0f, 0});
            o->SetLocalScale({0.6f, 0.6f, 1});
            o->AddComponent<TriggerBody>();
            o->AddComponent<Drifter>();
            if (sprites) o->AddComponent<SpriteRenderer>()->sprite = "cell";
        }
        engine->Frame(0.0f);  // runs the Starts
    }
};

void BM_FixedStep300(benchmark::State& state) {
    Scene s(300, true);
    for (auto _ : state) s.engine->Frame(Engine::FIXED_STEP);  // one step plus a frame's update phase
    state.SetLabel("300 objects with a mover, a trigger body and a sprite");
}
BENCHMARK(BM_FixedStep300)->Unit(benchmark::kMicrosecond);

void BM_Contacts(benchmark::State& state) {
    // No sprites, so their drawing does not blur how the cost grows with the bodies.
    Scene s(static_cast<int>(state.range(0)), false);
    for (auto _ : state) s.engine->Frame(Engine::FIXED_STEP);
    state.SetComplexityN(state.range(0));
}
// Complexity fits a growth curve through the three sizes.
BENCHMARK(BM_Contacts)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_HeadlessFrame(benchmark::State& state) {
    Scene s(300, true);
    // A 60 Hz frame's time, not one fixed step as in BM_FixedStep300.
    for (auto _ : state) s.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
