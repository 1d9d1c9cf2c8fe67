// Reading a stock file and taking its settings: the reader loses no byte, a
// stock written and read again is the same lines (in memory and through a
// real file), and the settings are the file's own or the fallbacks.
#include "FuzzCheck.h"
#include "store/settings.h"
#include "store/stockfile.h"
#include "store/tagged.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

using namespace wm;
using wm::fuzz::OracleWhole;

namespace {

QString FilePath() {
    // A memory file system where there is one: the save's fsync costs nothing.
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? "/dev/shm/warmelio-fuzz-XXXXXX"
                                 : QDir::tempPath() + "/warmelio-fuzz-XXXXXX");
    return StockFilePath(dir.path());
}

bool SameSettings(const Settings& a, const Settings& b) {
    return a.ShowHints == b.ShowHints && a.ShowInfo == b.ShowInfo && a.ShowErrors == b.ShowErrors &&
           a.AskConfirm == b.AskConfirm && a.DynamicSearch == b.DynamicSearch &&
           a.ShowStats == b.ShowStats && a.Proportion == b.Proportion &&
           a.WindowWidth == b.WindowWidth && a.WindowHeight == b.WindowHeight;
}

Settings Fallbacks() {
    Settings s;
    s.ShowHints = s.ShowInfo = s.ShowErrors = s.AskConfirm = s.ShowStats = true;
    s.DynamicSearch = false;
    s.Proportion = 0;
    s.WindowWidth = 700;
    s.WindowHeight = 480;
    return s;
}

void CheckReading(std::string_view bytes, const PackedLines& lines) {
    // The lines and their breaks make up exactly the text before the first
    // zero byte; a break is CR LF, a lone CR or a lone LF.
    const std::string_view text = bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
    size_t at = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        FUZZ_REQUIRE(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        FUZZ_REQUIRE(text.substr(at, line.size()) == line);
        at += line.size();
        if (at == text.size()) {
            FUZZ_REQUIRE(k + 1 == lines.size());
            break;
        }
        FUZZ_REQUIRE(text[at] == '\r' || text[at] == '\n');
        at += text.substr(at, 2) == "\r\n" ? 2 : 1;
    }
    FUZZ_REQUIRE(at == text.size());
}

void CheckSettings(const PackedLines& lines) {
    LineList list;
    list.assign(lines);
    Settings state;
    state.SettingsText = "untouched";
    ApplySettingsLine(list, state);
    const bool recognised = !lines.empty() && TagValue(lines[0], 'o') == "opcje";
    if (!recognised) {
        FUZZ_REQUIRE(list.packed() == lines);
        FUZZ_REQUIRE(state.SettingsText == "untouched");
        FUZZ_REQUIRE(SameSettings(state, Fallbacks()));
    } else {
        const std::string_view line = lines[0];
        FUZZ_REQUIRE(state.SettingsText == line);
        FUZZ_REQUIRE(list.packed() == std::vector<std::string>(lines.begin() + 1, lines.end()));
        FUZZ_REQUIRE(state.ShowHints == (TagValue(line, 'h') == "1"));
        FUZZ_REQUIRE(state.ShowInfo == (TagValue(line, 'i') == "1"));
        FUZZ_REQUIRE(state.ShowErrors == (TagValue(line, 'b') == "1"));
        FUZZ_REQUIRE(state.AskConfirm == (TagValue(line, 'q') == "1"));
        FUZZ_REQUIRE(state.DynamicSearch == (TagValue(line, 's') == "1"));
        FUZZ_REQUIRE(state.ShowStats == (TagValue(line, 't') == "1"));
        const auto p = OracleWhole(TagValue(line, 'p'));
        const auto x = OracleWhole(TagValue(line, 'x'));
        const auto y = OracleWhole(TagValue(line, 'y'));
        if (p && x && y) {
            FUZZ_REQUIRE(state.Proportion == *p && state.WindowWidth == *x &&
                         state.WindowHeight == *y);
        } else {
            FUZZ_REQUIRE(state.Proportion == 0 && state.WindowWidth == 700 &&
                         state.WindowHeight == 480);
        }
    }
    // The settings saved and read back are the same settings.
    LineList again;
    again.assign({BuildSettingsLine(state)});
    Settings reread;
    ApplySettingsLine(again, reread);
    FUZZ_REQUIRE(again.empty());
    FUZZ_REQUIRE(SameSettings(reread, state));
}

// The lines read, changed in place as the bytes' lengths pick, against a
// vector of strings: the blocks lose no line through rewrites, removals and
// the compactions they cause, and a line just replaced or removed still reads.
void CheckChanges(const PackedLines& read) {
    PackedLines lines = read;
    std::vector<std::string> expected(read.begin(), read.end());
    for (size_t step = 0; step < read.size() && !expected.empty(); ++step) {
        const size_t pick = read[step].size();
        const size_t at = pick % expected.size();
        // A line of the container itself as the new line, now and then.
        const std::string_view line = pick % 3 == 0 ? lines[(pick / 3) % lines.size()] : read[step];
        const std::string copy(line);
        switch (pick % 4) {
        case 0:
            FUZZ_REQUIRE(lines.replace(at, line) == expected[at]);
            expected[at] = copy;
            break;
        case 1:
            FUZZ_REQUIRE(lines.remove(at) == expected[at]);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            lines.insertFront(line);
            expected.insert(expected.begin(), copy);
            break;
        default:
            lines.push_back(line);
            expected.push_back(copy);
            break;
        }
        FUZZ_REQUIRE(lines.DeadBytes() <= lines.LiveBytes());
    }
    FUZZ_REQUIRE(lines == PackedLines(expected));
    FUZZ_REQUIRE(PackedLines(lines) == lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PackedLines lines = SplitStockText(bytes);
    CheckReading(bytes, lines);
    CheckChanges(lines);
    // Written and read again: the same lines.
    FUZZ_REQUIRE(SplitStockText(JoinStockText(lines)) == lines);
    WriteStockFile(FilePath(), lines);
    FUZZ_REQUIRE(ReadStockFile(FilePath()) == lines);
    CheckSettings(lines);
    return 0;
}
