/*
 * Feeds typed quantities to AddPieces and TakePieces and checks both the result code and the
 * rebuilt stock line. The table's rows go through one parameterised test, which picks the call by
 * the row's Op and expects an empty line whenever the change is refused. Plain tests beside it
 * cover stored counts that throw instead of giving a result, and the filter for single keys. No
 * test keeps state for another, so their order does not matter.
 */
#include "stock/singlechange.h"
#include "store/errors.h"
#include "store/tagged.h"

#include <gtest/gtest.h>

using namespace wm;

namespace {

enum class Op { Add, Take };

struct ChangeCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    Op op;
    std::string line;
    // Kept as QString because a row can hold characters with no place in the code page, such as
    // the one in "12Ω".
    QString quantity;
    ChangeResult result;
    // The line after the change (only when done).
    std::string expected;
};

// Counts are passed as text so that rows can store forms no integer would produce, such as "007"
// or "x". The other fields are fixed, and the blank ending "opis " shows that a change carries the
// description over untrimmed.
std::string Kind(const char* onHand, const char* used) {
    return KindLine("BC547", onHand, used, "npn", "opis ", "0,3");
}

// GoogleTest prints the parameter through this; without it a failure would show the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const ChangeCase& c) {
    return out << c.name;
}

class SingleChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SingleChangeTest, RebuildsTheLineOrRefuses) {
    const ChangeCase& c = GetParam();
    const SingleChange change =
        c.op == Op::Add ? AddPieces(c.line, c.quantity) : TakePieces(c.line, c.quantity);
    EXPECT_EQ(change.result, c.result);
    // A refusal must hand back no line at all, so nothing half changed can be stored by mistake.
    EXPECT_EQ(change.line, c.result == ChangeResult::Done ? c.expected : std::string());
}

// From 5 on hand and 2 used, taking 1 gives 4 and 3, so the sum stays 7, while adding 1 gives 6
// and leaves the 2. Taking 5 ends at 0 and is done; taking 6 would end at -1 and is a shortage.
// With -2147483648 on hand, taking 1 would be both short and out of range, and shortage wins.
INSTANTIATE_TEST_SUITE_P(
    Quantities, SingleChangeTest,
    ::testing::Values(
        ChangeCase{"AddRaisesOnHandOnly", Op::Add, Kind("5", "2"), "1", ChangeResult::Done,
                   Kind("6", "2")},
        ChangeCase{"TakeMovesToUsed", Op::Take, Kind("5", "2"), "1", ChangeResult::Done,
                   Kind("4", "3")},
        ChangeCase{"TakeAllIsNoShortage", Op::Take, Kind("5", "2"), "5", ChangeResult::Done,
                   Kind("0", "7")},
        ChangeCase{
            "TakeOneTooManyIsShortage", Op::Take, Kind("5", "2"), "6", ChangeResult::Shortage, {}},
        ChangeCase{"PastedBlanksTrimmed", Op::Add, Kind("5", "2"), " \t12 ", ChangeResult::Done,
                   Kind("17", "2")},
        ChangeCase{"EmptyIsNoNumber", Op::Add, Kind("5", "2"), "", ChangeResult::NotANumber, {}},
        ChangeCase{"DecimalPointIsNoNumber",
                   Op::Take,
                   Kind("5", "2"),
                   "1.5",
                   ChangeResult::NotANumber,
                   {}},
        ChangeCase{"LetterIsNoNumber", Op::Add, Kind("5", "2"), "1a", ChangeResult::NotANumber, {}},
        ChangeCase{"UnencodableIsNotTrimmedAway",
                   Op::Add,
                   Kind("5", "2"),
                   QString::fromUtf8("12Ω"),
                   ChangeResult::NotANumber,
                   {}},
        ChangeCase{"QuantityBeyond32BitsIsNoNumber",
                   Op::Add,
                   Kind("5", "2"),
                   "2147483648",
                   ChangeResult::NotANumber,
                   {}},
        ChangeCase{"ZeroRewritesSameNumbers", Op::Take, Kind("5", "2"), "0", ChangeResult::Done,
                   Kind("5", "2")},
        ChangeCase{"NegativeAddGoesBelowZero", Op::Add, Kind("5", "2"), "-8", ChangeResult::Done,
                   Kind("-3", "2")},
        ChangeCase{"NegativeTakeLowersUsed", Op::Take, Kind("5", "2"), "-3", ChangeResult::Done,
                   Kind("8", "-1")},
        ChangeCase{"AddCopiesUsedAsStored", Op::Add, Kind("007", "007"), "1", ChangeResult::Done,
                   Kind("8", "007")},
        ChangeCase{"TakeRewritesBothInDecimal", Op::Take, Kind("007", "007"), "1",
                   ChangeResult::Done, Kind("6", "8")},
        ChangeCase{"TagsComeOutInFixedOrderOtherTextDropped", Op::Add,
                   "x <c|0,3|c><u|2|u> <o|opis |o> <i|5|i><s|npn|s> y <n|BC547|n> z", "1",
                   ChangeResult::Done, Kind("6", "2")},
        ChangeCase{"AddPastTheTopRefused",
                   Op::Add,
                   Kind("2147483647", "0"),
                   "1",
                   ChangeResult::OutOfRange,
                   {}},
        ChangeCase{"AddUpToTheTopAllowed", Op::Add, Kind("2147483640", "0"), "7",
                   ChangeResult::Done, Kind("2147483647", "0")},
        ChangeCase{"AddPastTheBottomRefused",
                   Op::Add,
                   Kind("-2147483648", "0"),
                   "-1",
                   ChangeResult::OutOfRange,
                   {}},
        ChangeCase{"NegativeTakePastTheTopRefused",
                   Op::Take,
                   Kind("2147483647", "0"),
                   "-1",
                   ChangeResult::OutOfRange,
                   {}},
        ChangeCase{"TakeRaisingUsedPastTheTopRefused",
                   Op::Take,
                   Kind("5", "2147483647"),
                   "1",
                   ChangeResult::OutOfRange,
                   {}},
        ChangeCase{"ShortageBeforeRange",
                   Op::Take,
                   Kind("-2147483648", "0"),
                   "1",
                   ChangeResult::Shortage,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A bad stored count is an exception because the file is at fault, whereas a bad typed quantity is
// an ordinary result code.
TEST(SingleChange, StoredCountsThatDoNotReadThrow) {
    EXPECT_THROW(AddPieces(Kind("x", "2"), "1"), ConversionError);
    EXPECT_THROW(TakePieces(Kind("5", "x"), "1"), ConversionError);
    // Add copies the used count as text and never reads it.
    EXPECT_EQ(AddPieces(Kind("5", "x"), "1").line, Kind("6", "x"));
    // The quantity is checked before the stored count is read.
    EXPECT_EQ(AddPieces(Kind("x", "2"), "y").result, ChangeResult::NotANumber);
}

TEST(SingleChange, KeyFilterPassesDigitsAndBackspaceOnly) {
    for (const char c : std::string("0123456789\b"))
        EXPECT_TRUE(QuantityKeyPasses(QChar(c))) << int(c);
    // The filter is narrower than the calls themselves: '-' and the blank are stopped here
    // although AddPieces accepts "-8" and trims blanks around a number.
    for (const QChar c :
         {QChar('-'), QChar('+'), QChar(' '), QChar('.'), QChar('\r'), QChar(22), QChar('a')})
        EXPECT_FALSE(QuantityKeyPasses(c)) << int(c.unicode());
}

} // namespace
