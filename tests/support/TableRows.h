// Included inside a test file's anonymous namespace, beside its row types, so
// that GoogleTest finds the printer by argument-dependent lookup.
// Every row of a table names what it checks; tests and messages show that.
template <class Row>
requires requires(const Row& row) {
    std::string_view(row.what);
}
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.what;
}
constexpr auto ByWhat = [](const auto& info) { return std::string(info.param.what); };
