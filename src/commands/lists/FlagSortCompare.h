#pragma once

namespace commands {

// The header sorts' order of two flags: -1 when only the first is set, 1 when only the second is, 0 when
// they agree; reversed inverts it. Rows with the flag come first. (Two clear flags compare equal, as two set
// ones do: an order in which each of two rows comes before the other would leave the sort undefined.)
inline int CompareFlagsForSort(bool first, bool second, bool reversed) {
    const int order = first == second ? 0 : first ? -1 : 1;
    return reversed ? -order : order;
}

}  // namespace commands
