#pragma once
// Every row of a table names what it checks; tests and messages show that.
#include <ostream>
#include <string>
#include <string_view>

namespace wm::test {

// Prints a row as its name. A test file keeps its rows in its anonymous
// namespace and brings this in there (using wm::test::operator<<), so that
// GoogleTest finds it by argument-dependent lookup.
template <class Row>
requires requires(const Row& row) {
    std::string_view(row.what);
}
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.what;
}

// Names each instance of a parametrized test after its row.
inline constexpr auto ByWhat = [](const auto& info) { return std::string(info.param.what); };

} // namespace wm::test
