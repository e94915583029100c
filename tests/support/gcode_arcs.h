// G2/G3 as the G-code definitions give them, for the tests that replay our G-code: an arc about
// the start plus (I, J), clockwise for G2 and counter-clockwise for G3, a whole turn when it ends
// where it began, traced as points about `step` apart.
#pragma once

#include <algorithm>
#include <cmath>

#include "support/svg_reference.h"

namespace quillane::gcoderef {

inline void TraceTurn(svgref::Polyline& path, bool counterClockwise, Point from, Point to, double i,
                      double j, double step = 0.05) {
  const Point c{from.x + i, from.y + j};
  const double r = std::hypot(i, j);
  const double a0 = std::atan2(from.y - c.y, from.x - c.x);
  const double turn = counterClockwise ? 1.0 : -1.0;
  double sweep = std::fmod(turn * (std::atan2(to.y - c.y, to.x - c.x) - a0) + 4 * M_PI, 2 * M_PI);
  if (sweep < 1e-9) sweep = 2 * M_PI;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep * r / step)));
  for (int k = 1; k <= steps; ++k) {
    const double a = a0 + turn * sweep * k / steps;
    path.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

}  // namespace quillane::gcoderef
