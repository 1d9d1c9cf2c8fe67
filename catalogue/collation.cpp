#include "catalogue/collation.h"

#include "catalogue/collationweights.h"
#include "store/codepage.h"

#include <stdexcept>
#include <unicode/ucol.h>

namespace wm {
namespace {

UCollator* OpenCollator(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().replace('-', '_').toLatin1();
    UCollator* collator = ucol_open(name.constData(), &status);
    if (U_FAILURE(status)) {
        // A language without rules of its own falls back to the root order.
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    // Case does not count: the secondary strength compares letters and their
    // accents only. Normalization is left off: every Windows-1250 character
    // is a precomposed letter or a sign without a combining mark in front,
    // so any text of them is in the form ICU needs without it (FCD), and
    // checking that for every name would cost a sixth of the keys' time.
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        throw std::runtime_error(std::string("ICU collator unavailable: ") + u_errorName(status));
    }
    return collator;
}

// The name's characters, without a QString in between.
const UChar* Utf16(std::string_view name, std::u16string& text) {
    const auto& map = UnicodeMap();
    text.resize(name.size());
    for (size_t k = 0; k < name.size(); ++k)
        text[k] = map[static_cast<unsigned char>(name[k])];
    return reinterpret_cast<const UChar*>(text.data());
}

} // namespace

QLocale KindCollation::ChooseLocale(const QLocale& system) {
    if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::Polish, QLocale::Poland);
    return system;
}

KindCollation::KindCollation(const QLocale& locale)
    : locale_(locale), collator_(OpenCollator(locale)) {}

const CollationWeights* KindCollation::Table() const {
    // Several key makers may ask at once.
    std::call_once(tableMade_, [this] { weights_ = CollationWeights::For(collator_); });
    return weights_.get();
}

KindCollation::~KindCollation() {
    ucol_close(collator_);
}

const KindCollation& KindCollation::Instance() {
    static const KindCollation instance(ChooseLocale(QLocale::system()));
    return instance;
}

int KindCollation::Compare(std::string_view a, std::string_view b) const {
    std::u16string ta;
    std::u16string tb;
    const UChar* ua = Utf16(a, ta);
    const UChar* ub = Utf16(b, tb);
    return ucol_strcoll(collator_, ua, static_cast<int32_t>(ta.size()), ub,
                        static_cast<int32_t>(tb.size()));
}

KindCollation::KeyMaker::KeyMaker(const KindCollation& collation, bool byTable)
    : weights_(byTable ? collation.Table() : nullptr) {
    if (weights_) return;
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_clone(collation.collator_, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU collator unavailable: ") + u_errorName(status));
}

KindCollation::KeyMaker::~KeyMaker() {
    if (collator_) ucol_close(collator_);
}

void KindCollation::KeyMaker::Append(std::string_view name, std::string& keys) {
    if (weights_) {
        weights_->Append(name, keys);
        return;
    }
    const UChar* text = Utf16(name, text_);
    const auto size = static_cast<int32_t>(text_.size());
    const size_t at = keys.size();
    // Room for most keys at once; a longer one is asked for again.
    size_t room = 4 * name.size() + 16;
    keys.resize(at + room);
    auto length = static_cast<size_t>(ucol_getSortKey(collator_, text, size,
                                                      reinterpret_cast<uint8_t*>(keys.data() + at),
                                                      static_cast<int32_t>(room)));
    if (length > room) {
        keys.resize(at + length);
        ucol_getSortKey(collator_, text, size, reinterpret_cast<uint8_t*>(keys.data() + at),
                        static_cast<int32_t>(length));
    }
    keys.resize(at + length);
}

} // namespace wm
