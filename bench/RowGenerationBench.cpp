#include <benchmark/benchmark.h>

#include "platform/Services.h"

#include "equations/RowStringGenerator.h"
#include "game/Game.h"

namespace {

// One row of each stage's kind of equation, through the registry as the wall asks for it.
void BM_GenerateRow(benchmark::State& state) {
    sumfall::platform::Services::Get().ResetToDefaults();
    auto& game = sumfall::Game::GetInstance();
    game.Load(static_cast<int>(state.range(0)));
    const std::string key = game.getTask();
    auto& registry = sumfall::RowStringGenerator::GetInstance();
    for (auto _ : state) benchmark::DoNotOptimize(registry.GenerateRow(key));
    state.SetLabel(key);
}
BENCHMARK(BM_GenerateRow)->DenseRange(1, 16)->Unit(benchmark::kNanosecond);

}  // namespace
