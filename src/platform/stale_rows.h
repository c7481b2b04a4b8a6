#pragma once

#include <algorithm>
#include <climits>
#include <vector>

namespace platform {

// The parts of a picture's rows that lag behind what they should show, one span per row:
// marking is a comparison or two, with no list to sort or merge. A row's span takes in whatever
// lies between two marked parts of it; bringing those pixels up to date changes nothing.
class Stale_Rows {
 public:
  void Resize(int rows) {
    spans_.assign(static_cast<std::size_t>(rows < 0 ? 0 : rows), kNone);
    top_ = static_cast<int>(spans_.size());
    bottom_ = -1;
  }
  // Pixels from..to of a row within the picture.
  void Mark(int row, int from, int to) {
    Span_& s = spans_[static_cast<std::size_t>(row)];
    s.from = std::min(s.from, from);
    s.to = std::max(s.to, to);
    top_ = std::min(top_, row);
    bottom_ = std::max(bottom_, row);
  }
  bool Empty() const { return top_ > bottom_; }
  // The rows marked lie between these.
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  // The marked span of a row between Top() and Bottom(); false when none.
  bool Span(int row, int& from, int& to) const {
    const Span_& s = spans_[static_cast<std::size_t>(row)];
    from = s.from;
    to = s.to;
    return from <= to;
  }
  // Hands each stale row's span to f(row, from, to), top to bottom, and forgets it.
  template <class F>
  void Take(F&& f) {
    for (int row = top_; row <= bottom_; ++row) {
      Span_& s = spans_[static_cast<std::size_t>(row)];
      if (s.from <= s.to) f(row, s.from, s.to);
      s = kNone;
    }
    top_ = static_cast<int>(spans_.size());
    bottom_ = -1;
  }
  void Clear() {
    Take([](int, int, int) {});
  }

 private:
  struct Span_ {
    int from, to;
  };
  static constexpr Span_ kNone{INT_MAX, -1};
  std::vector<Span_> spans_;
  int top_ = 0, bottom_ = -1;
};

}  // namespace platform
