#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wm {

// The values of electronic parts as names write them, in any of their forms:
// 4k7, 4,7k, 4.7 k, 4700, 4,7kOhm; 100n, 100nF, 0,1u, 0.1µF; 2R2, 2,2om.
//
// The rule, applied to each word of a name (a run of letters, digits and µ;
// a point or comma between two digits and a dash between two letters or
// digits stay inside the word, so 4,7k and JQC-3F are one word each):
// - A value is a number (digits with one point or comma between them) and
//   then at most a prefix and a unit: 100nF, 0,25W, 16V, 10R, 4.7kOhm, 1MHz.
//   Prefixes: p n u µ m k K M G (m milli, M mega); units: Ohm, ohm, om or R
//   for ohms, F, H, V, A, W, Hz (their letters of either case).
// - Or one to three digits, a prefix or R (ohms) standing for the decimal
//   point, and one or two digits: 4k7, 2R2, 1M0, 4k99, 3p3, and then at most
//   a unit (but for R). More digits after the letter make a part number:
//   2N3904, 1n4148.
// - A number alone may have its prefix and unit as the next word, after
//   blanks: 4,7 k, 100 nF, 10 kOhm, the unit as usually written (F, not f)
//   and not R (so "4700 nr 2" or "10 na" hold no ohms or amperes); a lone m
//   after a blank is metres.
// - A word that starts with a letter is no value (NE555, R1, BC547), nor one
//   with letters that are no prefix and unit (5mm, 74HC595, 2x5, DIP8).
// - A plain whole number is a value (4700) unless it is a size or a code: one
//   of the imperial SMD sizes (0201 0402 0603 0805 1206 1210 1812 2010 2512),
//   two or more digits starting with 0, or more than six digits.
// - A number directly before % is a tolerance, not a value. No value has
//   more than nine digits.
class ElectricValue {
public:
    enum Unit : uint8_t { None, Ohm, Farad, Henry, Volt, Ampere, Watt, Hertz };

    // Significant digits times ten to the power, in the unit.
    ElectricValue(uint64_t digits, int power, Unit unit);
    static ElectricValue FromKey(uint64_t key) { return ElectricValue(key); }

    uint64_t Key() const { return key_; }
    Unit NamedUnit() const { return static_cast<Unit>(key_ >> UnitShift); }
    // The same number, and the same unit where both name one.
    bool Matches(ElectricValue other) const {
        if (((key_ ^ other.key_) & NumberBits) != 0) return false;
        return NamedUnit() == None || other.NamedUnit() == None || NamedUnit() == other.NamedUnit();
    }
    bool operator==(const ElectricValue& other) const = default;

private:
    explicit ElectricValue(uint64_t key) : key_(key) {}
    static constexpr int UnitShift = 48;
    static constexpr uint64_t NumberBits = (uint64_t{1} << UnitShift) - 1;
    uint64_t key_ = 0;
};

// The value a whole text is, blanks at its ends aside.
std::optional<ElectricValue> ReadValue(std::string_view text);

// Appends the values the words of a text are.
void ValuesIn(std::string_view text, std::vector<ElectricValue>& values);

} // namespace wm
