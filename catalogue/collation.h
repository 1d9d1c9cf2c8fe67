#pragma once
#include <QLocale>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct UCollator;

namespace wm {

class CollationWeights;

// Alphabetical order of kind names without regard to letter case, by the
// user's language; Polish when the system names none. One ICU collator both
// compares names and makes the sort keys the kind list is ordered by, so the
// two cannot disagree.
class KindCollation {
public:
    static const KindCollation& Instance();
    static QLocale ChooseLocale(const QLocale& system);
    explicit KindCollation(const QLocale& locale);
    ~KindCollation();
    KindCollation(const KindCollation&) = delete;
    KindCollation& operator=(const KindCollation&) = delete;

    const QLocale& Locale() const { return locale_; }
    // Whether the language's rules allow keys from a table of the
    // characters' weights rather than from ICU name by name: much faster for
    // many names, but with equal keys for names that differ only in accents.
    // The table is made at the first call, in about a hundredth of a second.
    bool KeysByTable() const { return Table() != nullptr; }

    // Below, equal to or above zero as a goes before, with or after b. The
    // empty name goes before every other, but equals a name made only of
    // characters the collation ignores: exactly as their sort keys compare.
    int Compare(std::string_view a, std::string_view b) const;

    // Makes sort keys for one thread at a time: each maker has a collator of
    // its own, so several can work side by side.
    class KeyMaker {
    public:
        // From the table when asked for and the language allows one.
        KeyMaker(const KindCollation& collation, bool byTable);
        ~KeyMaker();
        KeyMaker(const KeyMaker&) = delete;
        KeyMaker& operator=(const KeyMaker&) = delete;

        // Appends the name's sort key, which ends with its only zero byte.
        // Keys that differ, compared byte by byte, order as Compare does;
        // names with equal keys may still differ by Compare (with the table's
        // keys: in accents or case), and are ordered by it.
        void Append(std::string_view name, std::string& keys);

    private:
        const CollationWeights* weights_;
        UCollator* collator_ = nullptr;
        std::u16string text_;
    };

private:
    QLocale locale_;
    UCollator* collator_;
    // The keys' table when the language's rules allow one, else null and
    // ICU makes each key.
    const CollationWeights* Table() const;

    mutable std::once_flag tableMade_;
    mutable std::unique_ptr<const CollationWeights> weights_;
};

} // namespace wm
