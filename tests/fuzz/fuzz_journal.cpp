// The journal's lines: any bytes read as an entry or not at all, never a
// crash; an entry read writes back to a line that reads as the same entry;
// and any entry the program makes, with any bytes in its values, reads back
// exactly from its line.
#include "FuzzCheck.h"
#include "store/journal.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace wm;

namespace {

constexpr std::string_view ChangeKeys = "niusoc";

HistoryEntry MadeEntry(FuzzedDataProvider& data) {
    HistoryEntry entry;
    entry.when = data.ConsumeRandomLengthString(24);
    entry.what =
        data.PickValueInArray({HistoryWhat::Added, HistoryWhat::Taken, HistoryWhat::KindAdded,
                               HistoryWhat::Modified, HistoryWhat::Deleted});
    entry.undone = data.ConsumeBool();
    entry.name = data.ConsumeRandomLengthString(64);
    entry.pieces = data.ConsumeIntegral<int64_t>();
    entry.note = data.ConsumeRandomLengthString(64);
    for (const char key : ChangeKeys)
        if (data.ConsumeBool())
            entry.changes.push_back(
                {key, data.ConsumeRandomLengthString(32), data.ConsumeRandomLengthString(32)});
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    if (data.ConsumeBool()) {
        const std::string line = data.ConsumeRemainingBytesAsString();
        if (const std::optional<HistoryEntry> read = ReadJournalLine(line))
            FUZZ_REQUIRE(ReadJournalLine(JournalLine(*read)) == read);
        return 0;
    }
    const HistoryEntry entry = MadeEntry(data);
    const std::string line = JournalLine(entry);
    FUZZ_REQUIRE(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
    const std::optional<HistoryEntry> read = ReadJournalLine(line);
    // An empty time or a made-up entry may be refused, but never misread.
    if (read) FUZZ_REQUIRE(*read == entry);
    if (!entry.when.empty()) FUZZ_REQUIRE(read.has_value());
    return 0;
}
