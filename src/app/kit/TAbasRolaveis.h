#pragma once
// A tab widget whose pages scroll under its titles: laid out inside a scroll
// area, the titles scroll away with the page and the clerk no longer sees
// which tab is shown. Montar puts the tab widget in the scroll area's place
// and gives each page a scroll area of its own; a page that holds only an
// inner tab widget passes that on to the inner pages, so every row of titles
// stays in view. Page objects stay what they were (code that shows, hides or
// switches pages keeps working).
class QScrollArea;
class QTabWidget;

namespace app::kit {

class TAbasRolaveis {
 public:
  // `abas` lies inside `rolagem`, whose parent has a layout; throws
  // std::invalid_argument otherwise. `rolagem` is deleted.
  static void Montar(QScrollArea& rolagem, QTabWidget& abas);
  // Each page of `abas` scrolls inside itself; a page that already does is
  // left as it is, so pages added later are given theirs by a second call.
  static void RolarPaginas(QTabWidget& abas);
};

}  // namespace app::kit
