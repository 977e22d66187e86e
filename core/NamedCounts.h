#pragma once
// A few amounts by name, ordered by name like a std::map, without a heap allocation while they fit
// inline. Names are interned: each distinct text is stored once for the run and the entries keep a
// view of it, so copying, comparing and adding up entries never copies a text. The maths report
// books a handful of names a spin, millions of times.
#include <algorithm>
#include <memory>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace named_counts {
// The one stored copy of `name`, valid for the rest of the run; safe from any thread.
std::string_view Intern(std::string_view name);
}  // namespace named_counts

template <class V>
class NamedCounts {
 public:
  using key_type = std::string_view;
  using mapped_type = V;
  using value_type = std::pair<std::string_view, V>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using size_type = size_t;
  static constexpr size_t kInline = 10;

  NamedCounts() = default;
  NamedCounts(const NamedCounts& o) { *this = o; }
  NamedCounts& operator=(const NamedCounts& o) {
    if (this == &o) return *this;
    size_ = o.size_;
    heap_ = o.heap_;
    if (heap_.empty()) CopyInline(o);
    return *this;
  }
  NamedCounts(NamedCounts&& o) noexcept { *this = std::move(o); }
  NamedCounts& operator=(NamedCounts&& o) noexcept {
    if (this == &o) return *this;
    size_ = o.size_;
    heap_ = std::move(o.heap_);
    if (heap_.empty()) CopyInline(o);
    o.heap_.clear();
    o.size_ = 0;
    return *this;
  }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() {
    size_ = 0;
    heap_.clear();
  }

  iterator find(std::string_view name) {
    const auto [it, found] = Place(name);
    return found ? it : end();
  }
  const_iterator find(std::string_view name) const { return const_cast<NamedCounts*>(this)->find(name); }
  bool contains(std::string_view name) const { return find(name) != end(); }
  size_t count(std::string_view name) const { return contains(name) ? 1 : 0; }
  const V& at(std::string_view name) const {
    const const_iterator it = find(name);
    if (it == end()) throw std::out_of_range("NamedCounts::at");
    return it->second;
  }
  // The amount of `name`, added at zero when it is not there yet.
  V& operator[](std::string_view name) {
    const auto [it, found] = Place(name);
    return found ? it->second : Insert(it, named_counts::Intern(name))->second;
  }
  // Like operator[] for a name Intern returned: an entry is found by the address of its text, and
  // nothing is looked up in the run's store.
  V& AtInterned(std::string_view interned) {
    for (value_type& entry : *this)
      if (entry.first.data() == interned.data() && entry.first.size() == interned.size()) return entry.second;
    const auto [it, found] = Place(interned);
    return found ? it->second : Insert(it, interned)->second;
  }

  bool operator==(const NamedCounts& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  value_type* data() { return heap_.empty() ? inline_.at : heap_.data(); }
  const value_type* data() const { return heap_.empty() ? inline_.at : heap_.data(); }
  void CopyInline(const NamedCounts& o) {
    for (size_t k = 0; k < o.size_; ++k) std::construct_at(inline_.at + k, o.inline_.at[k]);
  }
  // The entry of `name` and true, or where it would go and false. A handful of entries: a walk from
  // the last beats a search, and names booked in order are found or placed in one compare.
  std::pair<iterator, bool> Place(std::string_view name) {
    iterator it = end();
    while (it != begin()) {
      const int order = name.compare((it - 1)->first);
      if (order == 0) return {it - 1, true};
      if (order > 0) break;
      --it;
    }
    return {it, false};
  }
  iterator Insert(iterator at, std::string_view interned) {
    const size_t k = static_cast<size_t>(at - begin());
    if (heap_.empty() && size_ == kInline) heap_.assign(inline_.at, inline_.at + size_);
    if (!heap_.empty()) {
      heap_.insert(heap_.begin() + static_cast<std::ptrdiff_t>(k), value_type{interned, V{}});
    } else {
      value_type* const at = inline_.at;
      std::construct_at(at + size_);
      std::move_backward(at + k, at + size_, at + size_ + 1);
      at[k] = value_type{interned, V{}};
    }
    ++size_;
    return begin() + k;
  }

  // Entries from 0 to size_ are constructed as they are added: a new spin's record costs no
  // clearing of the slots it does not use.
  union Slots {
    Slots() {}
    value_type at[kInline];
  } inline_;
  std::vector<value_type> heap_;  // all the entries, once they outgrow inline_
  size_t size_ = 0;
};
