#include "catalogue/collation.h"

#include "store/codepage.h"

namespace wm {

QLocale KindCollation::ChooseLocale(const QLocale& system) {
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::Polish, QLocale::Poland);
    return system;
}

KindCollation::KindCollation(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

const KindCollation& KindCollation::Instance() {
    static const KindCollation instance(ChooseLocale(QLocale::system()));
    return instance;
}

int KindCollation::Compare(std::string_view a, std::string_view b) const {
    const QString ua = ToUnicode(a);
    const QString ub = ToUnicode(b);
    // QCollator::compare puts the empty text before every other, also before
    // a text of characters the collation ignores, which sort keys hold equal
    // to it. The list is sorted by sort keys, so compare as they do.
    if (ua.isEmpty() || ub.isEmpty()) return collator_.sortKey(ua).compare(collator_.sortKey(ub));
    return collator_.compare(ua, ub);
}

} // namespace wm
