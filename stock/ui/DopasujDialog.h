#pragma once
#include "stock/editlist_learn.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;

namespace wm {

class Catalogue;

// The lines marked "<L>" with the kinds they may stand for, in one dialog:
// each row offers its kinds (the first chosen; the last entry leaves the
// line as it is) and whether the kind keeps the line's name as a synonym.
class DopasujDialog : public QDialog {
    Q_OBJECT
public:
    DopasujDialog(const std::vector<NameOffer>& offers, const Catalogue& stock, QWidget* parent);

    struct Choice {
        size_t offer = 0; // among the offers given
        uint32_t kind = 0;
        bool synonym = false;
    };
    // The rows not left as they are.
    std::vector<Choice> Choices() const;

private:
    struct Row {
        QComboBox* kinds;
        QCheckBox* synonym;
    };
    const std::vector<NameOffer>& offers_;
    std::vector<Row> rows_;
};

} // namespace wm
