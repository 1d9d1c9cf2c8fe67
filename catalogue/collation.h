#pragma once
#include <QCollator>
#include <string_view>

namespace wm {

// Alphabetical order of kind names without regard to letter case, by the
// user's language; Polish when the system names none.
class KindCollation {
public:
    static const KindCollation& Instance();
    static QLocale ChooseLocale(const QLocale& system);
    explicit KindCollation(const QLocale& locale);

    int Compare(std::string_view a, std::string_view b) const;
    const QCollator& Collator() const { return collator_; }

private:
    QCollator collator_;
};

} // namespace wm
