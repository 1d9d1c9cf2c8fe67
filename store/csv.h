#pragma once
#include <QChar>
#include <QString>
#include <QStringView>
#include <vector>

// Records of the comma-separated files that spreadsheets, design tools and
// shops export, read leniently: any of tab, semicolon or comma, fields
// trimmed, quotes doubled inside quoted fields.
namespace wm {

bool CsvBlank(QChar c);
QStringView CsvTrim(QStringView text);

// The separator used most often in the line outside quotes; on a tie the one
// less likely to stand inside a column's name.
QChar CsvSeparatorOf(QStringView header);

// A text's records, from its first line on. Records end at a line break
// outside quotes; the lines come joined by '\n', whatever the file used.
// Quoted fields are unescaped in place, so a field is a view of the text.
class CsvRecords {
public:
    CsvRecords(QString text, QChar separator, int firstLine)
        : text_(std::move(text)), data_(text_.constData()), separator_(separator),
          line_(firstLine) {}
    // A moved text keeps its buffer; a copy would write into the other's.
    CsvRecords(CsvRecords&&) = default;
    CsvRecords(const CsvRecords&) = delete;
    CsvRecords& operator=(const CsvRecords&) = delete;
    CsvRecords& operator=(CsvRecords&&) = delete;
    ~CsvRecords() = default;

    // The views hold until the next call. False at the end of the text or at
    // a quote never closed (see unclosedAt).
    bool Next(std::vector<QStringView>& fields);

    // The line where the next record starts.
    int Line() const { return line_; }

    // The line where a quote never closed opened; 0 while none did.
    int unclosedAt = 0;

private:
    bool AtFieldEnd() const;
    // Leaves pos_ on the separator or line break that ends the field.
    bool ReadField(QStringView& field);
    // The text to unquote a field in: a text shared with the caller is
    // copied only when a field needs it, which most files never do.
    QChar* Writable();

    QString text_;
    const QChar* data_;
    QChar* writable_ = nullptr;
    QChar separator_;
    int line_;
    qsizetype pos_ = 0;
};

} // namespace wm
