// One regeneration of a matrix animation on a 64-row, 32-column matrix (2,048
// cells), as an editor runs it after every control change: the pattern's
// frames, their copy into the cell tables and the intensity and saturation
// pass, then the intensity pass alone as a fader move runs it. Every kind at
// size 64 with "Loop" on; number 10 where the kind takes a colour count (the
// fixed 2 of Fountain and Headlight, 3 of Border Lines). Wave 2 is the worst
// case at 852 frames. Reported: frames, time, and heap allocations per
// regeneration once the tables are sized.
#include "Effect.h"
#include "EffectGenerator.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 64;
constexpr int kColumns = 32;

struct SKind
{
    const char* name;
    int kind;
    int number;
};

const SKind kKinds[] = {
    {"Circles", 0, 10}, {"Rhombus", 1, 10}, {"Fountain", 2, 2}, {"Headlight", 3, 2},
    {"BorderLines", 4, 3}, {"Rainbow", 5, 10}, {"Wave", 6, 10}, {"Wave2", 7, 10},
};

void BindAnimation(EffectGenerator& gen, const SKind& kind, CMatrixAnimEffect*& effect)
{
    gen.SetTargetCount(kRows * kColumns);
    effect = new CMatrixAnimEffect(kRows, kColumns, 120, false, true, false);
    effect->m_kind = kind.kind;
    effect->m_number = kind.number;
    effect->m_size = 64;
    effect->m_loop = true;
    effect->m_intensity = 80;
    effect->m_saturation = 20;
    gen.SetEffect(effect, EffectGenerator::kModeColor);
}

void BM_RegenerateMatrix64x32(benchmark::State& state, SKind kind)
{
    EffectGenerator gen;
    CMatrixAnimEffect* effect = nullptr;
    BindAnimation(gen, kind, effect);
    gen.Regenerate();   // sizes the tables and the frame store once
    const long long before = AllocationCount();
    for (auto _ : state) {
        gen.Regenerate();
        benchmark::DoNotOptimize(gen.GetColorTargets().back()->m_red.data());
    }
    state.counters["frames"] = gen.GetStepCount();
    state.counters["allocs/regen"] =
        double(AllocationCount() - before) / double(state.iterations());
}

void BM_IntensityMatrix64x32(benchmark::State& state, SKind kind)
{
    EffectGenerator gen;
    CMatrixAnimEffect* effect = nullptr;
    BindAnimation(gen, kind, effect);
    gen.Regenerate();
    const long long before = AllocationCount();
    int intensity = 0;
    for (auto _ : state) {
        effect->m_intensity = 50 + (intensity++ % 50);
        gen.ApplyIntensity();
        benchmark::DoNotOptimize(gen.GetColorTargets().back()->m_red.data());
    }
    state.counters["frames"] = gen.GetStepCount();
    state.counters["allocs/pass"] = double(AllocationCount() - before) / double(state.iterations());
}

const bool kRegistered = [] {
    for (const SKind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_RegenerateMatrix64x32/") + kind.name).c_str(),
                                     BM_RegenerateMatrix64x32, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_IntensityMatrix64x32/") + kind.name).c_str(),
                                     BM_IntensityMatrix64x32, kind)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
