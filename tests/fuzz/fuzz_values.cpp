// Parts' values and the text without Polish letters: a text that is one value
// holds just that value, a match is mutual, the index of values kept in step
// by changes finds what one built anew finds, and folding is idempotent and
// leaves no Polish letter.
#include "FuzzCheck.h"
#include "catalogue/polish.h"
#include "catalogue/valueindex.h"
#include "catalogue/values.h"
#include "store/packedlines.h"
#include "store/tagged.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace wm;

namespace {

// Checks one text by itself, against what a lone value, a pair of values and the folded text must
// satisfy.
void CheckText(std::string_view text) {
    std::vector<ElectricValue> held;
    ValuesIn(text, held);
    // Most fuzzed texts are no value as a whole and skip this block; for them ValuesIn may still
    // find several values or none.
    if (const auto value = ReadValue(text)) {
        FUZZ_REQUIRE(held.size() == 1 && held.front() == *value);
        FUZZ_REQUIRE(value->Matches(*value));
    }
    // Neighbours alone are compared, which keeps the work linear; with fewer than two values the
    // loop does not run.
    for (size_t k = 1; k < held.size(); ++k)
        FUZZ_REQUIRE(held[k].Matches(held[k - 1]) == held[k - 1].Matches(held[k]));
    const std::string folded = FoldPolish(text);
    // Folding swaps byte for byte, so a position in the folded text is the same position in the
    // original.
    FUZZ_REQUIRE(folded.size() == text.size());
    FUZZ_REQUIRE(!HasPolishLetter(folded));
    FUZZ_REQUIRE(FoldPolish(folded) == folded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> names;
    for (int k = 0; k < 6 && input.remaining_bytes() > 0; ++k)
        names.push_back(input.ConsumeRandomLengthString(40));
    // The index wraps, so any number gives a line: with three names, line(5) joins names[2] with
    // names[0]. It divides by the count of names, so it must not be called while there are none.
    const auto line = [&](size_t k) {
        return KindLine(names[k % names.size()], "1", "0", names[(k + 1) % names.size()], "", "0");
    };
    for (const std::string& name : names)
        CheckText(name);
    if (names.empty()) return 0;
    PackedLines lines;
    for (size_t k = 0; k < names.size(); ++k)
        lines.push_back(line(k));
    ValueIndex index;
    index.Build(lines);
    // Changes followed one by one.
    while (input.remaining_bytes() > 0) {
        const int what = input.ConsumeIntegralInRange(0, 3);
        const size_t at =
            lines.size() ? input.ConsumeIntegralInRange<size_t>(0, lines.size() - 1) : 0;
        // Drawn before the kind of change is looked at, so a removal uses up input for it too.
        const std::string next = line(input.ConsumeIntegral<uint8_t>());
        if (what == 0) {
            lines.push_back(next);
            index.Append(next);
        } else if (lines.empty()) {
            continue;
        } else if (what == 1) {
            lines.replace(at, next);
            index.Replace(at, next);
        } else if (what == 2) {
            lines.remove(at);
            index.Remove(at);
        } else {
            // The list is rebuilt with the new line before the one at this position; as the
            // position is at most size - 1, this branch never adds at the end.
            PackedLines inserted;
            for (size_t k = 0; k < lines.size(); ++k) {
                if (k == at) inserted.push_back(next);
                inserted.push_back(lines[k]);
            }
            lines = std::move(inserted);
            index.Insert(at, next);
        }
    }
    ValueIndex built;
    built.Build(lines);
    FUZZ_REQUIRE(index.Count() == lines.size());
    // The names also hold values whose lines were replaced or removed since, so an entry left
    // behind in the index shows up as a difference.
    for (const std::string& name : names) {
        std::vector<ElectricValue> held;
        ValuesIn(name, held);
        for (const ElectricValue value : held)
            FUZZ_REQUIRE(index.Find(value) == built.Find(value));
    }
    return 0;
}
