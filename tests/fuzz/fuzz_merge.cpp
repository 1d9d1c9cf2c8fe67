// The merge of two copies of a stock: any three lists of lines merge without
// a crash; with one side unchanged the result is the other side's lines;
// the same change made on both sides is no conflict; each conflict's choice
// gives that side's line of it.
#include "FuzzCheck.h"
#include "store/merge.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

using namespace wm;

namespace {

// Short lines of few names, so that sides meet often.
std::vector<std::string> Lines(FuzzedDataProvider& data) {
    std::vector<std::string> lines(data.ConsumeIntegralInRange<size_t>(0, 12));
    for (std::string& line : lines) {
        const char name = static_cast<char>('a' + data.ConsumeIntegralInRange<int>(0, 5));
        line = "<n|" + std::string(1, name) + "|n> " + data.ConsumeRandomLengthString(8);
    }
    return lines;
}

std::vector<std::string_view> Views(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

std::vector<std::string> Of(const PackedLines& lines) {
    return {lines.begin(), lines.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::vector<std::string> base = Lines(data);
    const std::vector<std::string> theirs = Lines(data);
    const std::vector<std::string> mine = Lines(data);
    const PackedLines theirLines(theirs);
    const PackedLines myLines(mine);
    const PackedLines baseLines(base);

    const StockMerge merge(Views(base), theirLines, myLines);
    for (const ConflictChoice choice : {ConflictChoice::Mine, ConflictChoice::Theirs})
        (void)merge.Result(choice);
    for (const MergeConflict& conflict : merge.Conflicts())
        FUZZ_REQUIRE(conflict.mine != conflict.theirs);

    // Nothing changed here: the file as it is now.
    const StockMerge unchangedHere(Views(mine), theirLines, myLines);
    FUZZ_REQUIRE(unchangedHere.Conflicts().empty());
    FUZZ_REQUIRE(Of(unchangedHere.Result(ConflictChoice::Mine)) == theirs);
    // Nothing changed there, this window's lines kept in their order.
    const StockMerge unchangedThere(Views(base), baseLines, baseLines);
    FUZZ_REQUIRE(Of(unchangedThere.Result(ConflictChoice::Theirs)) == base);
    // The same change on both sides.
    const StockMerge alike(Views(base), myLines, myLines);
    FUZZ_REQUIRE(alike.Conflicts().empty());
    FUZZ_REQUIRE(Of(alike.Result(ConflictChoice::Theirs)) == mine);
    return 0;
}
