#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

// The stock while the program runs: one kind line per kind in file order, as
// Windows-1250 bytes exactly as in the file. Every change goes through these
// methods and bumps the version, so caches derived from the lines know when
// they are stale.
class LineList {
public:
    size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](size_t index) const { return lines_[index]; }
    const std::vector<std::string>& lines() const { return lines_; }
    uint64_t version() const { return version_; }

    void clear();
    void assign(std::vector<std::string> lines);
    void append(std::string line);
    void replace(size_t index, std::string line);
    void remove(size_t index);
    void insertFront(std::string line);

private:
    void Touch();

    std::vector<std::string> lines_;
    uint64_t version_ = 0;
};

// The index of the first line whose name, lower-cased, equals the given name
// trimmed and lower-cased; -1 when none does.
int FindKindIndex(const LineList& lines, std::string_view name);

} // namespace wm
