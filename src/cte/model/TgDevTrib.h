#pragma once
// Returned tax; the value comes before the percentage, as in the layout.

namespace cte {

class TgDevTrib {
 public:
  double vDevTrib = 0.0;
  double pDevTrib = 0.0;
};

}  // namespace cte
