// The lines' blocks: every line's bytes survive appends, rewrites, removals,
// front inserts and the compactions they cause; a line just replaced or
// removed stays readable until the next change; copies and moves; reading a
// file whose length is not what it said.
#include "store/packedlines.h"
#include "store/stockfile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>

using namespace wm;

namespace {

// Freed memory is overwritten from here on, so that a view of freed bytes
// reads other bytes instead of, by luck, the old ones.
void ScribbleOverFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_PERTURB, 0x5A);
#endif
}

std::vector<std::string> Contents(const PackedLines& lines) {
    return {lines.begin(), lines.end()};
}

class RandomText {
public:
    explicit RandomText(unsigned seed) : random_(seed) {}
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    // Mostly short lines, empty ones, and now and then one larger than a block.
    std::string Line() {
        const size_t length = Below(50) == 0 ? 5000 + Below(5000) : Below(120);
        std::string line(length, ' ');
        for (char& c : line)
            c = static_cast<char>(Below(256));
        return line;
    }

private:
    std::mt19937 random_;
};

// A plain vector of strings as the definition; views of the container's own
// lines as new lines too, since callers pass them.
TEST(PackedLines, RandomChangesKeepEveryLineAndTheLineJustChanged) {
    ScribbleOverFreedMemory();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomText random(seed);
        PackedLines packed;
        std::vector<std::string> expected;
        size_t compactions = 0;
        for (int step = 0; step < 2000; ++step) {
            const size_t deadBefore = packed.DeadBytes();
            const size_t action = expected.empty() ? 0 : random.Below(12);
            // A view of a line of the container, or a new line.
            const size_t from = expected.empty() ? 0 : random.Below(expected.size());
            const bool own = !expected.empty() && random.Below(4) == 0;
            const std::string fresh = random.Line();
            const std::string_view line = own ? packed[from] : std::string_view(fresh);
            const std::string copy(line);
            if (action <= 2) {
                packed.push_back(line);
                expected.push_back(copy);
            } else if (action <= 7) {
                const size_t at = random.Below(expected.size());
                const std::string_view old = packed.replace(at, line);
                ASSERT_EQ(old, expected[at]) << "seed " << seed << ", step " << step;
                expected[at] = copy;
            } else if (action <= 9) {
                const size_t at = random.Below(expected.size());
                const std::string_view old = packed.remove(at);
                ASSERT_EQ(old, expected[at]) << "seed " << seed << ", step " << step;
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (action == 10) {
                packed.insertFront(line);
                expected.insert(expected.begin(), copy);
            } else if (random.Below(20) == 0) {
                packed.clear();
                expected.clear();
            }
            ASSERT_EQ(Contents(packed), expected) << "seed " << seed << ", step " << step;
            // The dead bytes never outweigh the live ones for long.
            ASSERT_LE(packed.DeadBytes(), packed.LiveBytes()) << "seed " << seed;
            if (packed.DeadBytes() < deadBefore && !packed.empty()) ++compactions;
        }
        EXPECT_GT(compactions, 10u) << "seed " << seed;
    }
}

TEST(PackedLines, RewritingOneLineOverAndOverHoldsLittleMore) {
    PackedLines packed{"a", "b", "c"};
    for (int i = 0; i < 100000; ++i)
        packed.replace(1, std::string(100, static_cast<char>('a' + i % 26)));
    EXPECT_EQ(packed[0], "a");
    EXPECT_EQ(packed[1], std::string(100, static_cast<char>('a' + 99999 % 26)));
    EXPECT_EQ(packed[2], "c");
    // One smallest block beside what compaction keeps, not ten megabytes.
    EXPECT_LT(packed.HeldBytes(), 16384u);
}

PackedLines WithDeadBytesInManyBlocks() {
    PackedLines lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26)));
    for (size_t i = 0; i < lines.size(); i += 3)
        lines.replace(i, "rewritten " + std::to_string(i));
    return lines;
}

TEST(PackedLines, CopyIsOneCompactBlockOfItsOwn) {
    PackedLines source = WithDeadBytesInManyBlocks();
    ASSERT_GT(source.BlockCount(), 1u);
    ASSERT_GT(source.DeadBytes(), 0u);
    const std::vector<std::string> before = Contents(source);
    PackedLines copied(source);
    PackedLines assigned{"to be overwritten"};
    assigned = source;
    for (const PackedLines* copy : {&copied, &assigned}) {
        EXPECT_EQ(Contents(*copy), before);
        EXPECT_EQ(copy->BlockCount(), 1u);
        EXPECT_EQ(copy->DeadBytes(), 0u);
        EXPECT_EQ(copy->HeldBytes(), copy->LiveBytes());
    }
    // The copies keep their bytes when the source changes and goes.
    for (size_t i = 0; i < source.size(); ++i)
        source.replace(i, "x");
    source = PackedLines();
    EXPECT_EQ(Contents(copied), before);
    EXPECT_EQ(Contents(assigned), before);
}

TEST(PackedLines, MoveKeepsTheBytesWhereTheyAre) {
    PackedLines source = WithDeadBytesInManyBlocks();
    const std::vector<std::string> before = Contents(source);
    const std::vector<std::string_view> views(source.begin(), source.end());
    PackedLines moved(std::move(source));
    PackedLines assigned{"to be overwritten"};
    assigned = std::move(moved);
    // A view taken before both moves still reads the line, at the same place.
    ASSERT_EQ(assigned.size(), views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(assigned[i].data(), views[i].data());
        EXPECT_EQ(views[i], before[i]);
    }
    // What was moved from is empty and usable; what was moved to changes on.
    EXPECT_TRUE(source.empty());
    EXPECT_EQ(source.HeldBytes(), 0u);
    source.push_back("again");
    EXPECT_EQ(Contents(source), std::vector<std::string>{"again"});
    assigned.push_back("more");
    EXPECT_EQ(assigned.back(), "more");
    EXPECT_EQ(assigned.front(), before.front());
}

// A line's place names a window of sixteen megabytes of its block and the
// length in 24 bits: lines starting on either side of a window's edge and
// running across it, and lines longer than the length's bits, through
// reading, rewriting, compaction and copying.
TEST(PackedLines, LinesAcrossWindowsAndLongerThanAPlaceHolds) {
    constexpr size_t Window = size_t{1} << 24;
    std::string text;
    std::vector<std::string> expected;
    const auto add = [&](std::string line) {
        text += line;
        text += "\r\n";
        expected.push_back(std::move(line));
    };
    // Short lines, then one that ends so the next line starts at offset.
    const auto fillTo = [&](size_t offset) {
        while (text.size() + 2000 < offset)
            add(std::string(300 + text.size() % 700, static_cast<char>('a' + text.size() % 26)));
        add(std::string(offset - text.size() - 2, 'f'));
    };
    fillTo(Window);
    add(std::string(Window + 5, 'L')); // from a window's first byte past the next
    fillTo(3 * Window - 1);
    add("across");                     // from a window's last byte
    add(std::string(Window - 1, 'M')); // the longest length a place holds
    add("end");
    PackedLines lines = SplitStockText(text);
    ASSERT_EQ(Contents(lines), expected);

    const std::string longer(Window + 100, 'N');
    EXPECT_EQ(lines.replace(3, longer), expected[3]);
    expected[3] = longer;
    lines.insertFront(longer);
    expected.insert(expected.begin(), longer);
    ASSERT_EQ(Contents(lines), expected);
    const PackedLines copy(lines);
    const std::vector<std::string> copied = expected;
    EXPECT_EQ(Contents(copy), copied);
    // The long lines rewritten short: the dead bytes come to outweigh the
    // live ones, and the lines move into one new block.
    bool compacted = false;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].size() < Window - 1) continue;
        const size_t deadBefore = lines.DeadBytes();
        EXPECT_EQ(lines.replace(i, "short"), expected[i]);
        expected[i] = "short";
        compacted = compacted || lines.DeadBytes() < deadBefore;
    }
    EXPECT_TRUE(compacted);
    EXPECT_EQ(Contents(lines), expected);
    EXPECT_EQ(Contents(copy), copied);
}

// Read straight into the lines' block: the bytes once and the views, and no
// more than the text before a zero byte when most of the file lies past it.
TEST(PackedLines, ReadStockHoldsItsBytesOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stock.wlx");
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "<n|kind " + std::to_string(i) + "|n> <i|1|i>\r\n";
    test::WriteBytes(path, text);
    const PackedLines lines = ReadStockFile(path);
    EXPECT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.BlockCount(), 1u);
    EXPECT_EQ(lines.HeldBytes(), text.size());
    EXPECT_EQ(lines.LiveBytes(), text.size() - 2 * 20000);

    test::WriteBytes(path, "<n|a|n>\r\n" + std::string(1, '\0') + text);
    const PackedLines cut = ReadStockFile(path);
    EXPECT_EQ(Contents(cut), std::vector<std::string>{"<n|a|n>"});
    EXPECT_LT(cut.HeldBytes(), 100u);
}

// A pipe tells no length ahead, as a file growing while read tells a wrong
// one: the block grows, and the lines and the stamp are those of every byte.
TEST(PackedLines, ReadStockWithoutAKnownLengthReadsEveryByte) {
    QTemporaryDir dir;
    const QString file = dir.filePath("stock.wlx");
    const QString pipe = dir.filePath("pipe.wlx");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::string text;
    for (int i = 0; i < 150000; ++i)
        text += "<n|kind " + std::to_string(i) + "|n>" + (i % 3 ? "\r\n" : i % 2 ? "\r" : "\n");
    ASSERT_GT(text.size(), 2 * StockFilePiece);
    text += std::string(1, '\0') + "past the zero";
    test::WriteBytes(file, text);
    StockFileStamp fromFile;
    const PackedLines expected = ReadStockFile(file, &fromFile);
    std::thread writer([&] { test::WriteBytes(pipe, text); });
    StockFileStamp fromPipe;
    const PackedLines lines = ReadStockFile(pipe, &fromPipe);
    writer.join();
    EXPECT_EQ(lines.size(), 150000u);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(fromPipe.size, static_cast<int64_t>(text.size()));
    EXPECT_EQ(fromPipe.hashLow, fromFile.hashLow);
    EXPECT_EQ(fromPipe.hashHigh, fromFile.hashHigh);
}

} // namespace
