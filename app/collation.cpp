/*
 * Compares kind names by the rules of the user's language, ignoring case, through one shared
 * collator made on first use.
 */
#include "app/collation.h"

#include "store/codepage.h"

namespace wm {

QLocale KindCollation::ChooseLocale(const QLocale& system) {
    // A system locale that names no language falls back to Polish.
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
    return collator_.compare(ToUnicode(a), ToUnicode(b));
}

} // namespace wm
