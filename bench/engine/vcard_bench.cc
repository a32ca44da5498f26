// Reading one card whose note is folded many times (2 MB at 500,000 folds), and making a friend of a card with as
// many numbers and addresses as a card may hold: the time per fold, number or address must not grow with the card,
// so the reported complexities are linear. Run by hand: parlovox_vcard_bench.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <parlovox/friend.hh>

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

// Half the numbers and addresses repeat one before them, as duplicates a merged book leaves.
std::string cardWithNumbers(std::int64_t each) {
    std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Crowded\r\n";
    for (std::int64_t i = 0; i < each; ++i) {
        text += "TEL:+3361" + std::to_string(100000 + i / 2) + "\r\n";
        text += "IMPP:sip:user" + std::to_string(i / 2) + "@example.org\r\n";
    }
    return text + "END:VCARD\r\n";
}

void makesAFriendOfACrowdedCard(benchmark::State &state) {
    const auto read = parlovox::friends::vcard::read(cardWithNumbers(state.range(0)));
    if (read.cards.size() != 1) {
        state.SkipWithError("the card was not read");
        return;
    }
    for (auto _ : state) {
        auto contact = std::make_shared<parlovox::Friend>();
        parlovox::friends::vcard::applyToFriend(read.cards.front(), *contact);
        benchmark::DoNotOptimize(parlovox::friends::vcard::fromFriend(*contact));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(makesAFriendOfACrowdedCard)
    ->Arg(60)
    ->Arg(120)
    ->Arg(240)
    ->Arg(480)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

} // namespace
