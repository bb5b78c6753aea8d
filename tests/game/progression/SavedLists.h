#pragma once
// Saved int lists as the progression tests write them: levels by index, pieces by entry.
#include <cstddef>
#include <vector>

namespace savedlists {

using List = std::vector<int>;

inline List Zeros(size_t n) { return List(n, 0); }
inline List With(List l, size_t at, int v) {
    l[at] = v;
    return l;
}
inline List Repeat(int id, int times, List tail = {}) {
    List l(static_cast<size_t>(times), id);
    l.insert(l.end(), tail.begin(), tail.end());
    return l;
}

} // namespace savedlists
