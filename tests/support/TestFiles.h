#pragma once
#include "store/settings.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace wm::test {

// A text of the tests' own source, UTF-8, as a widget shows it.
inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Writes lines, each followed by CR LF.
void WriteLines(const QString& path, const std::vector<std::string>& lines);
// Puts a stock file that exists but cannot be read in the folder, in place of
// the one there: without permission for a normal user; as root, a link to a
// file whose reads fail.
void WriteUnreadableStock(const QString& folder);
// A Windows-1250 line from UTF-8 text typed in a test.
std::string Cp(const char* utf8);

// A stock file as a test lays it out: the settings line these settings
// build, then the kind lines. It starts with every switch off and the
// smallest client size, 680 x 430; each setter changes one thing, e.g.
// TestStock(kinds).ShowErrors(true).ShowStats(true).
class TestStock {
public:
    explicit TestStock(std::vector<std::string> kinds = {});
    // The settings of a new stock file, as DefaultSettingsLine holds them.
    static TestStock NewFile(std::vector<std::string> kinds = {});

    TestStock& ShowHints(bool on) { return Set(&Settings::ShowHints, on); }
    TestStock& ShowInfo(bool on) { return Set(&Settings::ShowInfo, on); }
    TestStock& ShowErrors(bool on) { return Set(&Settings::ShowErrors, on); }
    TestStock& AskConfirm(bool on) { return Set(&Settings::AskConfirm, on); }
    TestStock& DynamicSearch(bool on) { return Set(&Settings::DynamicSearch, on); }
    TestStock& ShowStats(bool on) { return Set(&Settings::ShowStats, on); }
    TestStock& SearchWithoutPolish(bool on) { return Set(&Settings::searchWithoutPolish, on); }
    TestStock& RecognizeValues(bool on) { return Set(&Settings::recognizeValues, on); }
    // The information and error boxes and the questions, all on or all off.
    TestStock& Boxes(bool on) { return ShowInfo(on).ShowErrors(on).AskConfirm(on); }
    // What adding an order does to prices, and the rate last typed.
    TestStock& Prices(PriceUpdate update) { return Set(&Settings::priceUpdate, update); }
    TestStock& OrderRate(std::string rate) { return Set(&Settings::orderRate, std::move(rate)); }
    TestStock& Proportion(int32_t proportion) { return Set(&Settings::Proportion, proportion); }
    // The stored client size.
    TestStock& Size(int32_t width, int32_t height) {
        return Set(&Settings::WindowWidth, width).Set(&Settings::WindowHeight, height);
    }

    // Writes the file at path, each line followed by CR LF.
    void Write(const QString& path) const;

private:
    template <class T> TestStock& Set(T Settings::*field, T value) {
        settings_.*field = value;
        return *this;
    }

    Settings settings_;
    std::vector<std::string> kinds_;
};

} // namespace wm::test
