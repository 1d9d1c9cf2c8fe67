/*
 * Runs the edit-list panel: the user types or loads lines of parts, has them checked against the
 * stock, and adds or takes the pieces. A handler that works on the list reads the memo into a
 * MemoList, runs its steps through Run, and the memo then shows the codes the analysis wrote.
 * Stock changes go through a ChangeStep begun with Note as its text, and come after an analysis of
 * the same list. loadedFrom_ and orderHash_ remember where the memo's list came from, so loading
 * and clearing must keep them in step with the memo.
 */
#include "stock/ui/EditListPanel.h"

#include "catalogue/stockchanges.h"
#include "stock/bom.h"
#include "stock/editlist.h"
#include "stock/editlist_learn.h"
#include "stock/editlist_text.h"
#include "stock/order.h"
#include "stock/singlechange.h"
#include "stock/ui/BomLoad.h"
#include "stock/ui/DopasujDialog.h"
#include "stock/ui/NewKindsDialog.h"
#include "store/codepage.h"
#include "store/journal.h"
#include "store/numbers.h"
#include "store/stockfile.h"
#include "widgets/Controls.h"
#include "widgets/KindListBox.h"
#include "widgets/Memo.h"
#include "widgets/Platform.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>

namespace wm {
namespace {

const QString ProblemsText =
    "Wystąpiły problemy podczas analizy listy elementów. Linie o błednej składni zostały "
    "usunięte. Poniższe kody zostały dodane do linii w których występują błedy: \n \n <L> - "
    "element nie występuje na liscie magazynowej \n <N> - nazwa elementu nie jest jednoznaczna "
    "(występuje wiecej takich elementów) \n <I> - ilosc elementów nie jest liczbą";
// Appended to ProblemsText when pieces are taken; analysing and adding show the problems without
// it.
const QString ShortageLine = " \n <B> - brak wystarczajacej ilosci elementów w magazynie";
const QString ProblemsTitle = "Problemy z Lista";
const QString FoundText = "Analiza listy elementów została zakończona pomyslnie. Wszystkie "
                          "rodzaje elementów zostały odnalezione.";
// The largest number Boards accepts; its five digits just fit the field's maximum length.
constexpr int32_t MostBoards = 10000;

// "Stan wystarczy na 2 płytki.", on a line of its own, in the noun's Polish form for the number.
QString BoardsAllowedText(int64_t boards) {
    // 1 takes the singular; 2 to 4, 22 to 24 and so on take the second form, while 12 to 14 do
    // not. So 22 (ones 2, tens 22) gives "płytki", but 12 (tens 12) and 21 (ones 1) give "płytek".
    const int64_t ones = boards % 10;
    const int64_t tens = boards % 100;
    const char* noun = boards == 1                                             ? "płytkę"
                       : ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14) ? "płytki"
                                                                               : "płytek";
    return QString("\n\nStan wystarczy na %1 %2.").arg(boards).arg(QString::fromUtf8(noun));
}

// The first is selected when the dialog opens.
const QList<FileFilter> EditListFilters = {
    {"txt", "*.txt"}, {"Lista części CSV", "*.csv"}, {"Wszystkie pliki", "*"}};

// The memo's edit list for the logic, read from the memo once for all the
// steps of a handler.
class MemoList {
public:
    // typed_ must be set before list_, which is encoded from it; members are initialised in the
    // order of their declaration, not of this list.
    explicit MemoList(QPlainTextEdit* memo)
        : memo_(memo), typed_(SplitMemoText(MemoText(memo))), list_(EncodeEditLines(typed_)) {}

    // Runs one step on the list and shows its lines in the memo when it ends,
    // also when an error ends it, so the memo shows every code written so far.
    template <class Step> auto Run(Step&& step) {
        // Its destructor runs after the step's result has been made and also while an exception
        // leaves the step, so one guard covers both ways out.
        const ShownAtEnd shown(*this);
        return step(list_);
    }

private:
    // Not copyable, so that one Run shows the list once.
    class ShownAtEnd {
    public:
        explicit ShownAtEnd(MemoList& memo) : memo_(memo) {}
        ~ShownAtEnd() { memo_.Show(); }
        ShownAtEnd(const ShownAtEnd&) = delete;
        ShownAtEnd& operator=(const ShownAtEnd&) = delete;

    private:
        MemoList& memo_;
    };

    void Show() {
        // Decoded together with the text the list was last shown as, which is why typed_ has to
        // follow the memo after each step.
        QStringList shown = DecodeEditLines(list_.Lines(), typed_);
        const QString text = JoinMemoText(shown);
        // Untouched, the memo keeps its cursor and undo history.
        if (text != MemoText(memo_)) SetMemoText(memo_, text);
        // The memo's lines as a next step starts from them.
        typed_ = std::move(shown);
    }

    QPlainTextEdit* memo_;
    // The memo's lines as read at first, or as last shown by Show.
    QStringList typed_;
    // Made from typed_, so declared after it.
    EditList list_;
};

} // namespace

EditListPanel::EditListPanel(QWidget* parent, const PanelContext& context)
    : Panel(parent, "EdytujStanyP", 356, true, PanelId::EditList), context_(context),
      StanIloscM(Edit<QPlainTextEdit>(this, "StanIloscM", 5, 40, 300, 265)),
      Bevel3(Bevel(this, "Bevel3")),
      Label4(Label(this, "Label4", "Edycja Ilosci Elementow", 15, 12, 278, 16, true)),
      StanDodajListaSB(
          Button(this, "StanDodajListaSB",
                 "Dodaje do magazynu żądaną ilość elementów wszystkich pozycji z listy.", 5, 315)),
      StanZabierzListaSB(
          Button(this, "StanZabierzListaSB",
                 "Zabiera z magazynu żądaną ilość elementów wszystkich pozycji z listy.", 45, 315)),
      StanAnalizujListeSB(Button(this, "StanAnalizujListeSB",
                                 "Analizuje i sprawdza poprawność wpisów na liście edycji", 85,
                                 315)),
      StanZPlikuSB(
          Button(this, "StanZPlikuSB", "Wczytuje listę edytowanych elementów z pliku", 125, 315)),
      StanuElementWstawSB(Button(this, "StanuElementWstawSB",
                                 "Dodaje do listy edycji pole z listy magazynowej", 165, 315)),
      StanyOknoWyczyscSB(
          Button(this, "StanyOknoWyczyscSB", "Kasuje zawartość pola edycyjnego", 205, 315)),
      StanyOK(Button(this, "StanyOK", "Zamyka pole edycji", 270, 315)),
      DoCzegoE(Edit<QLineEdit>(this, "DoCzegoE", 270, 322, 0, 22)),
      // Beside the last button of the row, smaller than the Parts' own.
      StanDopasujSB(Button(this, "StanDopasujSB",
                           "Dopasowuje linie oznaczone <L> do rodzajów z magazynu i uczy "
                           "rodzaje ich nazw",
                           244, 322)),
      StanUtworzSB(Button(this, "StanUtworzSB", "Utwórz brakujące", 218, 12)),
      // In the title's frame after the boards, where the caption leaves room.
      StanKodyL(Label(this, "StanKodyL", QString(), 80, 12, 0, 16)),
      LiczbaPlytekL(Label(this, "LiczbaPlytekL", "×", 30, 12, 9, 16)),
      LiczbaPlytekE(Edit<QLineEdit>(this, "LiczbaPlytekE", 42, 10, 34, 21)) {
    // In the title, left of the centred caption at the least width and right
    // of the window's shopping-list button: the sign says what the number
    // does, the name and the hint what it is.
    LiczbaPlytekE->setText("1");
    // Five characters hold 10000 but also 99999, so the limit here does not replace the range
    // check in Boards.
    LiczbaPlytekE->setMaxLength(5);
    LiczbaPlytekE->setAlignment(Qt::AlignRight);
    LiczbaPlytekE->setAccessibleName("Liczba płytek");
    LiczbaPlytekE->setToolTip("Liczba płytek: ilości z listy (na jedną płytkę) są mnożone przez "
                              "nią przy analizie, dodawaniu i zabieraniu");
    LiczbaPlytekE->setProperty("hint", LiczbaPlytekE->toolTip());
    LiczbaPlytekL->setBuddy(LiczbaPlytekE);
    LiczbaPlytekL->setAccessibleName("Liczba płytek");
    // The filter turns a refused key into a null character. It judges single keys, so Boards still
    // reads and checks the whole text.
    OnTypedKey(LiczbaPlytekE, [](QChar& key) {
        if (!QuantityKeyPasses(key)) key = QChar();
    });
    StanDopasujSB->resize(23, 23);
    StanDopasujSB->setIconSize(QSize(16, 16));
    StanUtworzSB->resize(18, 18);
    StanUtworzSB->setIconSize(QSize(14, 14));
    StanKodyL->setFont(MainFont(false, 11));
    // Read by a screen reader as its text, the counts.
    StanKodyL->setAccessibleDescription("Kody na liście");
    NameByLabel(StanIloscM, Label4);
    // Between the buttons and StanyOK: narrow at the least width, so the
    // placeholder names it; the history keeps what is typed.
    DoCzegoE->setPlaceholderText("Do czego:");
    DoCzegoE->setAccessibleName("Do czego");
    DoCzegoE->setToolTip("Do czego są elementy z listy (np. nazwa płytki): zapisywane w historii");
    DoCzegoE->setProperty("hint", DoCzegoE->toolTip());
    StanIloscM->setLineWrapMode(QPlainTextEdit::NoWrap);
    StanIloscM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    OnClick(StanDodajListaSB, [this] { StanDodajListaSBClick(); });
    OnClick(StanZabierzListaSB, [this] { StanZabierzListaSBClick(); });
    OnClick(StanAnalizujListeSB, [this] { StanAnalizujListeSBClick(); });
    OnClick(StanZPlikuSB, [this] { StanZPlikuSBClick(); });
    OnClick(StanuElementWstawSB, [this] { InsertSelectedKind(); });
    // The origin goes together with the text: a leftover file name would become the note of the
    // next change, and a leftover hash would mark the next list added as the old order.
    OnClick(StanyOknoWyczyscSB, [this] {
        StanIloscM->clear();
        loadedFrom_.clear();
        orderHash_.clear();
    });
    OnClick(StanyOK, [this] { emit CloseRequested(); });
    OnClick(StanDopasujSB, [this] { StanDopasujSBClick(); });
    OnClick(StanUtworzSB, [this] { StanUtworzSBClick(); });
    // Follows typing as well as lines written by a step, so the handlers need not update the
    // counts themselves.
    connect(StanIloscM, &QPlainTextEdit::textChanged, this, [this] { ShowCodeCounts(); });
    for (const bool forward : {true, false}) {
        // Wherever the focus is in the panel; the memo takes it.
        auto* key =
            new QShortcut(forward ? QKeySequence(Qt::Key_F8) : QKeySequence(Qt::SHIFT | Qt::Key_F8),
                          this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, forward] { GoToCodedLine(forward); });
    }
}

void EditListPanel::ShowCodeCounts() {
    const QString counts = CodeCounts(SplitMemoText(MemoText(StanIloscM)));
    // Most typing leaves the counts alone; returning here saves measuring and placing the label on
    // such changes.
    if (counts == StanKodyL->text()) return;
    StanKodyL->setText(counts);
    PlaceCodeCounts();
}

void EditListPanel::PlaceCodeCounts() {
    // Between the boards' field and the centred caption's text, shown only
    // where the panel is wide enough for the whole count.
    const int caption = Label4->fontMetrics().horizontalAdvance(Label4->text());
    // The caption is centred in its label, so its text begins half the spare width in; 4 pixels
    // are kept as a gap. With the label at 15 and 478 wide, a caption of 150 and the counts at 80,
    // the room is 15 + 164 - 4 - 80 = 95.
    const int room = Label4->x() + (Label4->width() - caption) / 2 - 4 - StanKodyL->x();
    const int needed = StanKodyL->fontMetrics().horizontalAdvance(StanKodyL->text());
    // On a narrow panel the room can be negative, so the width is held at 0 or more. The label is
    // hidden when the count does not fit whole, since a cut number would mislead.
    StanKodyL->resize(std::max(0, std::min(needed, room)), StanKodyL->height());
    StanKodyL->setVisible(needed > 0 && needed <= room);
}

void EditListPanel::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    // Placed after the base class has handled the new size, because the room is measured from the
    // labels' geometry.
    PlaceCodeCounts();
}

void EditListPanel::GoToCodedLine(bool forward) {
    const QStringList lines = SplitMemoText(MemoText(StanIloscM));
    QTextCursor cursor = StanIloscM->textCursor();
    // The search starts from the cursor's line. A negative result means there is no line to go to,
    // and then cursor and focus stay where they are.
    const int line = NextCodedLine(lines, cursor.blockNumber(), forward);
    if (line < 0) return;
    // The line's index is used as a block number, which relies on the memo having one text block
    // for each line.
    cursor.setPosition(StanIloscM->document()->findBlockByNumber(line).position());
    StanIloscM->setTextCursor(cursor);
    StanIloscM->ensureCursorVisible();
    StanIloscM->setFocus(Qt::ShortcutFocusReason);
}

void EditListPanel::StanDopasujSBClick() {
    // The analysis is run for its codes, not its verdict, so that the offers rest on the present
    // stock and not on old <L> marks. No board count is needed, as names are all that matters
    // here.
    MemoList(StanIloscM).Run([&](EditList& list) { return AnalyseEditList(list, context_.stock); });
    // Read again after the analysis, since it may have changed or removed lines. memoLines and
    // lines come from this one reading, so offer.line is a valid index into both.
    QStringList memoLines = SplitMemoText(MemoText(StanIloscM));
    const std::vector<std::string> lines = EncodeEditLines(memoLines);
    const std::vector<NameOffer> offers = OffersFor(lines, context_.stock);
    if (offers.empty()) {
        context_.boxes.InfoMsg("Żadnej linii oznaczonej <L> nie można dopasować do rodzajów "
                               "z magazynu.",
                               "Dopasowanie");
        return;
    }
    // The dialog refers to offers, which therefore has to stay alive and unchanged until the
    // choices have been read.
    DopasujDialog dialog(offers, context_.stock, window());
    if (dialog.exec() != QDialog::Accepted) return;
    const std::vector<DopasujDialog::Choice> choices = dialog.Choices();
    if (choices.empty()) return;
    // The chosen kinds are indexes into the stock, so they are used at once, before anything else
    // can change it.
    LearnNames(offers, choices);
    for (const DopasujDialog::Choice& choice : choices) {
        const NameOffer& offer = offers[choice.offer];
        // choice.offer leads to the offer, and offer.line to the memo line; rows left as they are
        // have no choice, so their lines keep their text.
        memoLines[static_cast<qsizetype>(offer.line)] =
            ToUnicode(WithName(lines[offer.line], context_.stock.Name(choice.kind)));
    }
    SetMemoText(StanIloscM, JoinMemoText(memoLines));
    context_.view.ShowKindInfo();
    // The second analysis checks the renamed lines with the board count and tells the user the
    // outcome.
    StanAnalizujListeSBClick();
}

void EditListPanel::StanUtworzSBClick() {
    // Asked first, so a bad number ends the handler before the memo is touched.
    const std::optional<int32_t> boards = Boards();
    if (!boards) return;
    MemoList(StanIloscM).Run([&](EditList& list) {
        return AnalyseEditList(list, context_.stock, EditListUse::Check, *boards);
    });
    // Taken from the memo as the analysis left it, so a line gets a proposal by its fresh code.
    std::vector<NewKindProposal> proposals = NewKindProposals(SplitMemoText(MemoText(StanIloscM)));
    if (proposals.empty()) {
        context_.boxes.InfoMsg("Na liście nie ma linii oznaczonych <L>: nie ma rodzajów do "
                               "utworzenia.",
                               "Utwórz brakujące");
        return;
    }
    // The proposals move into the dialog; from here on they are read through dialog.Proposals().
    TUtworzBrakujaceF dialog(std::move(proposals), context_.stock, context_.boxes,
                             context_.settings.grossPrices, window());
    if (dialog.exec() != QDialog::Accepted) return;
    // The choice of gross prices is kept once the dialog is accepted, even when no new kind is to
    // be added.
    context_.settings.grossPrices = dialog.Gross();
    // Without lines no step is begun. The block ends the step before the memo and the views are
    // brought up to date.
    if (!dialog.Lines().empty()) {
        ChangeStep step = context_.changes.Begin(Note());
        AddNewKinds(step, dialog.Lines());
    }
    // The memo's text is compared with the renamed one and set only when they differ, which spares
    // the cursor and undo history.
    const QString memo = MemoText(StanIloscM);
    const QString named =
        JoinMemoText(NamedAfterNewKinds(SplitMemoText(memo), dialog.Proposals(), dialog.Rows()));
    if (named != memo) SetMemoText(StanIloscM, named);
    // New kinds alter the list of kinds itself, so it is refreshed here, unlike after matching,
    // where kinds only gain names.
    context_.view.RefreshKindList();
    context_.view.ShowKindInfo();
    // The lines now name kinds: adding the list brings their pieces in.
    StanAnalizujListeSBClick();
}

void EditListPanel::LearnNames(const std::vector<NameOffer>& offers,
                               const std::vector<DopasujDialog::Choice>& choices) {
    // Every kind that learns a name, as one step to undo.
    ChangeStep step = context_.changes.Begin(Note());
    for (const DopasujDialog::Choice& choice : choices) {
        if (!choice.synonym) continue;
        // Read inside the loop because two rows may choose the same kind, and the second name has
        // to be added to that kind's line as it stands then. The view is not used after Replace;
        // learnt is a string of its own.
        const std::string_view line = step.Stock()[choice.kind];
        const std::string learnt = WithSynonym(line, offers[choice.offer].name);
        // A name that changes nothing in the line causes no replacement.
        if (learnt != line) step.Replace(choice.kind, learnt);
    }
}

void EditListPanel::StanAnalizujListeSBClick() {
    const std::optional<int32_t> boards = Boards();
    if (!boards) return;
    MemoList memo(StanIloscM);
    // Stays empty unless pieces are short; the message then leaves out the sentence on how many
    // boards can be built.
    std::optional<int64_t> allowed;
    const Verdict verdict = memo.Run([&](EditList& list) {
        const Verdict analysed = AnalyseEditList(list, context_.stock, EditListUse::Check, *boards);
        // Worked out inside the same step, while the analysed list is at hand.
        if (analysed == VerdictShortage) allowed = BoardsAllowed(list, context_.stock);
        return analysed;
    });
    if (verdict == VerdictErrors) {
        // With errors the handler ends at this message: neither the board estimate nor the
        // shopping question follows.
        context_.boxes.ErrorMsg(ProblemsText, ProblemsTitle);
    } else if (verdict == VerdictShortage) {
        context_.boxes.InfoMsg(
            FoundText +
                " Niektórych elementów nie ma w magazynie w żądanej ilosci, zostały "
                "one oznaczone kodem <B>" +
                (allowed ? BoardsAllowedText(*allowed) : QString()),
            "Analiza Zakończona");
        // For a build of several boards, what is missing can go to the
        // shopping list at once.
        if (*boards > 1 &&
            context_.boxes.Confirm(
                QString("Czy dodać brakujące elementy na %1 płytek do listy zakupów? Minimalne "
                        "stany tych elementów zostaną podniesione do ilości potrzebnych na %1 "
                        "płytek.")
                    .arg(*boards),
                "Do kupienia")) {
            // Runs on the list analysed above, not on a new reading of the memo, and outside the
            // first Run, so the codes are already visible while the question is asked.
            memo.Run([&](EditList& list) {
                ChangeStep step = context_.changes.Begin(Note());
                RaiseMinimums(list, step, *boards);
            });
            context_.view.ShowKindInfo();
        }
    } else {
        context_.boxes.InfoMsg(FoundText, "Analiza Zakończona");
    }
}

void EditListPanel::StanDodajListaSBClick() {
    const std::optional<int32_t> boards = Boards();
    if (!boards) return;
    MemoList memo(StanIloscM);
    // Analysis and adding share one Run, so the memo is written once, after both. Nothing is added
    // when any line has an error, so a list is not brought in by halves on that account.
    const Verdict verdict = memo.Run([&](EditList& list) {
        const Verdict analysed = AnalyseEditList(list, context_.stock, EditListUse::Add, *boards);
        if (analysed != VerdictErrors) {
            ChangeStep step = context_.changes.Begin(Note());
            // Marks the step with the order's hash, which lets LoadOrderFile recognise the same
            // file later and ask before loading it again. A list that came from no order has an
            // empty hash and leaves the step unmarked.
            if (!orderHash_.empty()) step.MarkOrder(orderHash_);
            // The quantities are for one board, so the board count is passed here just as it was
            // to the analysis.
            AddEditList(list, step, *boards, context_.settings.priceUpdate,
                        context_.settings.grossPrices);
        }
        return analysed;
    });
    if (verdict == VerdictErrors) {
        context_.boxes.ErrorMsg(ProblemsText, ProblemsTitle);
        return;
    }
    context_.view.ShowKindInfo();
    context_.boxes.InfoMsg("Towary z listy zostały pomyslnie dodane do magazynu", "Dodawanie");
}

void EditListPanel::StanZabierzListaSBClick() {
    // The memo shows the analysed lines while the question is asked; the take
    // goes on from them.
    const std::optional<int32_t> boards = Boards();
    if (!boards) return;
    MemoList memo(StanIloscM);
    // This step only analyses: the stock stays as it is until the user has seen the codes and,
    // with a shortage, agreed.
    const Verdict verdict = memo.Run([&](EditList& list) {
        return AnalyseEditList(list, context_.stock, EditListUse::Take, *boards);
    });
    if (verdict == VerdictErrors) {
        context_.boxes.ErrorMsg(ProblemsText + ShortageLine, ProblemsTitle);
        return;
    }
    // Asked only about a shortage. A refusal leaves the stock untouched and the <B> codes in the
    // memo, so the user can edit the lines and try again.
    if (verdict == VerdictShortage &&
        !context_.boxes.Confirm(
            FoundText + " Niektórych elementów nie ma w magazynie w żądanej ilosci. Czy "
                        "chcesz je pominąc?",
            "Brak Elementów"))
        return;
    // A second Run on the same MemoList goes on from the analysed list, with the same board count
    // as the analysis.
    memo.Run([&](EditList& list) {
        ChangeStep step = context_.changes.Begin(Note());
        TakeEditList(list, step, *boards);
    });
    context_.view.ShowKindInfo();
    context_.boxes.InfoMsg("Towary z listy zostały pomyslnie zabrane z magazynu", "Zabieranie");
}

void EditListPanel::StanZPlikuSBClick() {
    const QString path = CurrentPlatform().OpenFileDialog(window(), EditListFilters);
    // A cancelled dialog gives an empty path and changes nothing.
    if (path.isEmpty()) return;
    QStringList lines; // a missing file empties the memo
    if (StockFileExists(path)) {
        // Kept beside the decoded lines because an order is recognised by a hash of the file's own
        // bytes.
        PackedLines file;
        try {
            file = ReadStockFile(path);
            lines = DecodeEditListFile(file);
        } catch (...) {
            // The error goes on to the caller after the memo is emptied, so the old list is not
            // mistaken for the file's.
            StanIloscM->clear(); // as when the memo was emptied before reading
            throw;
        }
        // Tried before the parts list, since an order may come under a file name that also fits a
        // parts list. LoadOrderFile keeps the origin fields itself, so this branch returns without
        // touching them.
        if (IsOrderFile(lines, IsBomFileName(path))) {
            LoadOrderFile(path, file, lines);
            return;
        }
        orderHash_.clear();
        // A parts list replaces the memo only when it reads.
        if (IsBomFileName(path) || StartsWithBomHeader(lines)) {
            LoadBom(StanIloscM, context_.boxes, path, lines);
            return;
        }
    }
    // A plain list is no order: without this, adding it would mark the order loaded before it.
    orderHash_.clear();
    SetMemoText(StanIloscM, JoinMemoText(lines));
    loadedFrom_ = QFileInfo(path).fileName();
}

void EditListPanel::SetOrderSupport(QString journalPath,
                                    std::function<void(const std::string&)> keepRate) {
    // Both parts are optional: with an empty path no journal is read, and with an empty function
    // the typed rate is used but not kept.
    journalPath_ = std::move(journalPath);
    keepRate_ = std::move(keepRate);
}

void EditListPanel::LoadOrderFile(const QString& path, const PackedLines& fileLines,
                                  const QStringList& lines) {
    const Order order = ReadOrder(lines);
    // Stays 1 for an order in złoty, whose prices need no conversion.
    double rate = 1;
    std::string hash;
    // An order that did not read skips the questions about repetition and rate and goes straight
    // to LoadOrder, which reports the problem.
    if (order.problem == OrderProblem::None) {
        std::string bytes;
        // A line break closes each line, so the division into lines counts too: "ab", "c" gives
        // other bytes than "a", "bc", which would be the same when simply joined.
        for (const std::string_view line : fileLines)
            bytes.append(line).append(1, '\n');
        hash = OrderFileHash(bytes);
        const std::vector<HistoryEntry> journal =
            journalPath_.isEmpty() ? std::vector<HistoryEntry>() : ReadJournal(journalPath_);
        // The unsaved changes are searched along with the journal, so an order added but not yet
        // saved is noticed too. Refusing leaves the memo and its origin as they were.
        if (const std::optional<std::string> added =
                OrderAddedAt(journal, context_.changes.Unsaved(), hash);
            added && !context_.boxes.Confirm("Zamówienie z pliku „" + QFileInfo(path).fileName() +
                                                 "” zostało już dodane do magazynu (" +
                                                 QString::fromStdString(*added) +
                                                 "). Czy wczytać je ponownie?",
                                             "Zamówienie już dodane"))
            return;
        if (order.currency != Currency::PLN) {
            const std::optional<std::string> typed =
                AskOrderRate(window(), context_.boxes, order, context_.settings.orderRate);
            // Cancelling the rate abandons the load before the memo, the hash or the file name has
            // changed.
            if (!typed) return;
            if (keepRate_) keepRate_(*typed);
            // AskOrderRate returns only text that has read as a finite number above 0, so it is
            // read here without another check.
            rate = ReadFrac(*typed);
        }
    }
    LoadOrder(StanIloscM, context_.boxes, path, order, context_.stock, rate);
    // After a problem the memo still holds its earlier list, so the hash and file name must go on
    // describing that one.
    if (order.problem != OrderProblem::None) return;
    orderHash_ = std::move(hash);
    loadedFrom_ = QFileInfo(path).fileName();
}

std::string EditListPanel::Note() const {
    // What the user typed comes before the loaded file's name, and spaces alone count as nothing
    // typed. With an empty field and a list from "plytka.txt" the note is "plytka.txt"; with
    // neither it is empty.
    const QString typed = DoCzegoE->text().trimmed();
    return FromUnicode(typed.isEmpty() ? loadedFrom_ : typed);
}

std::optional<int32_t> EditListPanel::Boards() const {
    const std::optional<int32_t> boards = TryReadWhole(FromUnicode(LiczbaPlytekE->text()));
    // An empty field, 0 and 10001 all end in the message below. The user is told here, so callers
    // simply return when there is no value.
    if (boards && *boards >= 1 && *boards <= MostBoards) return boards;
    context_.boxes.ErrorMsg(
        QString("Liczba płytek musi być liczbą całkowitą od 1 do %1.").arg(MostBoards));
    return std::nullopt;
}

void EditListPanel::InsertSelectedKind() {
    // A negative index means that no kind is selected.
    const int selected = context_.list.ItemIndex();
    // The panel's own visibility: the window itself need not be on screen.
    if (selected < 0 || !isVisibleTo(parentWidget())) return;
    QStringList lines = SplitMemoText(MemoText(StanIloscM));
    // The new line goes to the end with a quantity of 1, whatever line the cursor is on; the user
    // then corrects the number.
    lines.push_back(ToUnicode("<i|1|i> <n|" + context_.list.Item(selected) + "|n>"));
    SetMemoText(StanIloscM, JoinMemoText(lines));
}

} // namespace wm
