/*
 * Splits a text into records of trimmed fields, with Next() calling ReadField() for one field at a
 * time. The two share pos_ and line_: ReadField() stops on the character that ends the field, and
 * Next() steps over it and ends the record if it is a line break.
 */
#include "store/csv.h"

#include <algorithm>
#include <array>

namespace wm {

bool CsvBlank(QChar c) {
    return c.unicode() <= 32;
}

QStringView CsvTrim(QStringView text) {
    while (!text.isEmpty() && CsvBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && CsvBlank(text.back()))
        text.chop(1);
    return text;
}

QChar CsvSeparatorOf(QStringView header) {
    // The order settles ties, since max_element returns the first of equal counts: one tab and one
    // comma give the tab.
    constexpr std::array<char16_t, 3> candidates = {u'\t', u';', u','};
    std::array<int, 3> uses{};
    bool quoted = false;
    for (const QChar c : header) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (size_t k = 0; k < candidates.size(); ++k)
            uses[k] += c == candidates[k] ? 1 : 0;
    }
    const auto most = std::max_element(uses.begin(), uses.end());
    return *most > 0 ? QChar(candidates[static_cast<size_t>(most - uses.begin())]) : QChar(',');
}

bool CsvRecords::Next(std::vector<QStringView>& fields) {
    fields.clear();
    // After an unclosed quote each later call fails too. A line break that ends the text adds no
    // empty record.
    if (pos_ >= text_.size() || unclosedAt > 0) return false;
    for (;;) {
        QStringView field;
        if (!ReadField(field)) return false;
        fields.push_back(field);
        if (pos_ >= text_.size()) return true;
        if (data_[pos_++] == '\n') {
            ++line_;
            return true;
        }
    }
}

bool CsvRecords::AtFieldEnd() const {
    return pos_ >= text_.size() || data_[pos_] == separator_ || data_[pos_] == '\n';
}

bool CsvRecords::ReadField(QStringView& field) {
    const qsizetype start = pos_;
    // The field's end is tested first, because a tab separator is itself blank and would be
    // skipped.
    while (!AtFieldEnd() && CsvBlank(data_[pos_]))
        ++pos_;
    if (pos_ >= text_.size() || data_[pos_] != '"') {
        while (!AtFieldEnd())
            ++pos_;
        field = CsvTrim(QStringView(data_ + start, pos_ - start));
        return true;
    }
    const int opened = line_;
    const qsizetype begin = ++pos_;
    qsizetype out = begin; // never past pos_: unescaping only shortens
    for (;;) {
        if (pos_ >= text_.size()) {
            unclosedAt = opened;
            return false;
        }
        const QChar c = data_[pos_++];
        if (c == '"') {
            if (pos_ >= text_.size() || data_[pos_] != '"') break;
            // In "a""b" the second inner quote is skipped here, so from then on out lags one
            // behind and b moves from offset 4 to 3.
            ++pos_;
        } else if (c == '\n') {
            ++line_;
        }
        // Until a doubled quote each character stands where it is.
        if (out != pos_ - 1) Writable()[out] = c;
        ++out;
    }
    // Text after the closing quote is kept, as lenient readers do.
    const qsizetype rest = pos_;
    while (!AtFieldEnd())
        ++pos_;
    for (const QChar c : CsvTrim(QStringView(data_ + rest, pos_ - rest)))
        Writable()[out++] = c;
    // Offsets, not pointers, are kept up to here because Writable() may have moved data_ to
    // another buffer.
    field = QStringView(data_ + begin, out - begin);
    return true;
}

QChar* CsvRecords::Writable() {
    if (!writable_) {
        // Views already given point into the shared text, which holds still.
        writable_ = text_.data();
        data_ = writable_;
    }
    return writable_;
}

} // namespace wm
