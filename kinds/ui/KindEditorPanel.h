#pragma once
#include "widgets/Panel.h"

#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace wm {

// The kind editor (RodzajP): adds, modifies and deletes kinds from the
// values typed into its fields.
class KindEditorPanel : public Panel {
    Q_OBJECT
public:
    KindEditorPanel(QWidget* parent, const PanelContext& context);

    // Fills the fields from a kind's line; the description comes decoded.
    void ShowKind(std::string_view line, const QString& description);
    // The folder a relative path of a datasheet is taken from: the stock file's.
    void SetStockFolder(const QString& folder) { stockFolder_ = folder; }

signals:
    void CloseRequested();

private:
    void NowyRodzajSBClick();
    void EdytujRodzajSBClick();
    void UsunRodzajSBClick();
    void WyczyscPolaRadzajeSBClick();
    void CenaJEKeyPress(QChar& key);
    void OtworzKarteSBClick();

    struct TypedKind;
    std::optional<TypedKind> ReadTypedKind() const;
    bool RefuseNameOfAnotherKind(std::optional<size_t> own) const;
    std::optional<std::string> CheckPrice();

    PanelContext context_;
    QString stockFolder_;
    QFrame* Bevel2;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label7;
    QLineEdit* NazwaRodzajE;
    QLineEdit* SynonimyRodzajE;
    QPlainTextEdit* OpisRodzajM;
    QLineEdit* CenaJE;
    QLineEdit* LokalizacjaRodzajE;
    QLineEdit* MinimumRodzajE;
    QLineEdit* KartaRodzajE;
    QToolButton* OtworzKarteSB;
    QToolButton* NowyRodzajSB;
    QToolButton* UsunRodzajSB;
    QToolButton* EdytujRodzajSB;
    QToolButton* WyczyscPolaRadzajeSB;
    QToolButton* RodzajOK;
};

} // namespace wm
