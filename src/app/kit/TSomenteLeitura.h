#pragma once
// A field that shows a value the clerk cannot type into (a total worked out by
// the form, a tax the rules fill in). Tab, Enter and a window's first field
// pass over it, so that what is typed next lands in a field that keeps it.
class QWidget;

namespace app::kit {

class TSomenteLeitura {
 public:
  // A read-only line edit, spin box or date, or text of several lines; the
  // line edit inside a combo or a date belongs to that control and is not one.
  [[nodiscard]] static bool Campo(const QWidget& w);
};

}  // namespace app::kit
