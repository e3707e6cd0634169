// A page's drop-down choice as a table of rows. Each row has the item the list shows (`item`) and
// the word the command line writes (`value`), beside whatever the page does with it. The one way,
// for every page, to describe such a choice and to read the row that a list or a word selects.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_description.h"
#include "platform/controls.h"

namespace tobri {

template <class Row>
class ChoiceRows {
 public:
  // `initial`: the row the list starts on, and the row read when a list shows none of them.
  template <size_t N>
  constexpr ChoiceRows(const Row (&rows)[N], size_t initial = 0)
      : rows_(rows), initial_(initial < N ? initial : 0) {}
  constexpr ChoiceRows(std::span<const Row> rows, size_t initial = 0)
      : rows_(rows), initial_(initial < rows.size() ? initial : 0) {}

  // The row whose item the list shows.
  const Row& Selected(const vcl::TControl& list) const { return WithItem(list.Text()); }

  const Row& WithItem(std::string_view item) const {
    for (const Row& row : rows_)
      if (item == row.item) return row;
    return rows_[initial_];
  }

  // The row of a command-line value, as a page's check_choices receives it.
  const Row& WithValue(std::string_view value) const {
    for (const Row& row : rows_)
      if (value == row.value) return row;
    return rows_[initial_];
  }

  // The choice for the page's description: `--option VALUE` selects the row's item in `list`,
  // and the window's list starts on the initial row.
  PageChoice Choice(std::string option, std::string help, std::string list) const {
    PageChoice choice{std::move(option), {}, std::move(help), std::move(list)};
    for (const Row& row : rows_) choice.values.push_back({row.value, row.item});
    choice.initial = initial_;
    return choice;
  }

 private:
  std::span<const Row> rows_;
  size_t initial_;
};

}  // namespace tobri
