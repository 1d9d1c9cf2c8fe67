#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wm {

enum class HistoryWhat { Added, Taken, KindAdded, Modified, Deleted };
struct FieldChange {
    char key;
    std::string before, after;
    bool operator==(const FieldChange&) const = default;
};
struct HistoryEntry {
    std::string when;
    HistoryWhat what = HistoryWhat::Added;
    bool undone = false;
    std::string name;
    int64_t pieces = 0;
    std::string note;
    std::vector<FieldChange> changes;
    bool operator==(const HistoryEntry&) const = default;
};

} // namespace wm
