// Reading one card whose note is folded many times (2 MB at 500,000 folds): the time per fold must not grow with
// the card, so the reported complexity is linear. Run by hand: parlovox_vcard_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "friends/vcard_codec.hh"

namespace {

std::string cardWithFolds(std::int64_t folds) {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Folded\r\nNOTE:";
    for (std::int64_t i = 0; i < folds; ++i)
        text += "x\r\n ";
    return text + "x\r\nEND:VCARD\r\n";
}

void readsAFoldedCard(benchmark::State &state) {
    const std::string text = cardWithFolds(state.range(0));
    for (auto _ : state) {
        const auto read = parlovox::friends::vcard::read(text);
        if (read.cards.size() != 1)
            state.SkipWithError("the card was not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(readsAFoldedCard)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
