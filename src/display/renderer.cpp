// The viewport redraw and its primitives. A full redraw runs in one pass with no event processing
// inside it, so it must be cheap: entities outside the window are culled by their box before any
// point is mapped, and lines of one colour and width go to the canvas in batches.
#include "display/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "geometry/arcs.h"
#include "geometry/tolerances.h"
#include "model/character_set.h"

namespace quillane {
namespace {

// Segments handed to the canvas per call: large enough that the call cost vanishes, small enough
// that the canvas's own copy of them stays in cache.
constexpr std::size_t kBatchSegments = 4096;

// World to surface: the mirror of y about the view's centre. The view's WorldToSurface computes the
// same; it is kept inline here because every drawn point passes through it.
class SurfaceMap {
 public:
  explicit SurfaceMap(const View& view) : mirror_(2.0 * view.ViewCenter().y) {}
  Point operator()(Point world) const { return {world.x, mirror_ - world.y}; }

 private:
  double mirror_;
};

// The visible world window widened by a margin; a box that misses it cannot touch the view.
struct CullWindow {
  double minX, minY, maxX, maxY;

  CullWindow(const View& view, double markerUnitsPerPixel) {
    const double margin = kCullMarginPixels * std::max(view.UnitsPerPixel(), markerUnitsPerPixel);
    minX = view.Left() - margin;
    maxX = static_cast<double>(view.Left()) + view.Width() + margin;
    minY = view.Top() - margin;
    maxY = static_cast<double>(view.Top()) + view.Height() + margin;
  }

  // Written so that a box with a coordinate that is not a number is never visible.
  bool Touches(double x0, double y0, double x1, double y1) const {
    return x1 >= minX && x0 <= maxX && y1 >= minY && y0 <= maxY;
  }

  bool Touches(const Entity& e) const {
    if (e.IsArc()) {
      // The whole circle against the window: cheaper than the arc's extents, never smaller, and
      // done in squares so a culled arc costs no square root.
      const double rx = e.start.x - e.center.x;
      const double ry = e.start.y - e.center.y;
      const double outX = std::max({minX - e.center.x, 0.0, e.center.x - maxX});
      const double outY = std::max({minY - e.center.y, 0.0, e.center.y - maxY});
      return outX * outX + outY * outY <= rx * rx + ry * ry;
    }
    return Touches(std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y),
                   std::max(e.start.x, e.end.x), std::max(e.start.y, e.end.y));
  }
};

// Collects consecutive segments of one colour and width and hands them over in one call. Anything
// drawn directly on the canvas in between must Flush first so the drawing order is kept.
class LineRun {
 public:
  explicit LineRun(Canvas& canvas) : canvas_(canvas), segments_(kBatchSegments) {}
  ~LineRun() { Flush(); }

  void Use(Rgb color, int width) {
    if (color == color_ && width == width_) return;
    Flush();
    color_ = color;
    width_ = width;
  }
  // A plain store into a buffer of fixed size: this runs once per drawn line or chord.
  void Add(Point from, Point to) {
    segments_[count_++] = {from, to};
    if (count_ == kBatchSegments) Flush();
  }
  void Flush() {
    if (count_ == 0) return;
    // The pen is set on every flush: markers drawn between runs change it.
    canvas_.SetPenColor(color_);
    canvas_.SetPenWidth(width_);
    canvas_.DrawLines(std::span<const Segment>(segments_.data(), count_));
    count_ = 0;
  }

 private:
  Canvas& canvas_;
  Rgb color_ = 0;
  int width_ = 1;
  std::vector<Segment> segments_;
  std::size_t count_ = 0;
};

// Chord step: one degree for every time the radius fits into the visible width, clamped.
double ChordStep(const View& view, double radius) {
  const double step = static_cast<double>(view.Width()) / radius * kDegree;
  if (!(step >= kMinArcStep)) return kMinArcStep;
  return std::min(step, kMaxArcStep);
}

// The direction of the current chord point, advanced by a fixed rotation: one multiply-add per
// point instead of a sine and a cosine. Over the few hundred steps of one walk the drift stays
// near 1e-14 of the radius; every walk restarts from exact values.
// Most arcs of one redraw share a clamped step, so the step's sine and cosine are kept for the
// next.
struct StepRotation {
  double step = 0.0;  // the step's size; the arc's sense gives its sign
  double cos = 1.0;
  double sin = 0.0;

  void Use(double newStep) {
    if (newStep == step) return;
    step = newStep;
    cos = std::cos(step);
    sin = std::sin(step);
  }
};

class Rotor {
 public:
  Rotor(const StepRotation& rotation, bool clockwise)
      : stepCos_(rotation.cos), stepSin_(clockwise ? -rotation.sin : rotation.sin) {}
  void Reset(double cos, double sin) {
    cos_ = cos;
    sin_ = sin;
  }
  void Advance() {
    const double c = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = c;
  }
  double Cos() const { return cos_; }
  double Sin() const { return sin_; }

 private:
  double stepCos_, stepSin_;
  double cos_ = 1.0, sin_ = 0.0;
};

// Appends the chords of an arc (or, with xScale ≠ 1, an elliptical arc) in surface coordinates.
// The angles walk from the start direction to the end direction in the arc's own sense, passing
// through 0 / 2π when they have to; the step limits bound each walk to a few hundred points, and a
// direction that is not a number ends the walk at once.
template <typename Sink>
void ArcChords(const View& view, const ArcRecord& arc, double radius, double xScale,
               StepRotation& rotation, Sink&& sink) {
  const SurfaceMap toSurface(view);
  const bool clockwise = arc.kind == EntityKind::kArcClockwise;
  const double stepSize = ChordStep(view, radius);
  const double step = clockwise ? -stepSize : stepSize;
  const double a0 = PointAngle(arc.center, arc.start);
  const double a1 = PointAngle(arc.center, arc.end);
  const double rx = radius * xScale;
  rotation.Use(stepSize);
  Rotor rotor(rotation, clockwise);
  Point pen = toSurface(arc.start);
  // The start direction's cosine and sine are the start's offset over the radius; the walks that
  // restart at 0 or a full turn begin on the +x axis.
  const double startRadius = Distance(arc.center, arc.start);
  const double startCos = startRadius > 0.0 ? (arc.start.x - arc.center.x) / startRadius : 1.0;
  const double startSin = startRadius > 0.0 ? (arc.start.y - arc.center.y) / startRadius : 0.0;
  // Chords to the points at `from`, from + step, … while `inRange`; the pen may already stand on
  // the first of them.
  auto walk = [&](double from, bool skipFirst, auto inRange) {
    double angle = from;
    if (skipFirst) {
      rotor.Reset(startCos, startSin);
    } else {
      rotor.Reset(1.0, 0.0);
    }
    for (; inRange(angle); angle += step, rotor.Advance()) {
      if (skipFirst) {
        skipFirst = false;
        continue;
      }
      const Point next =
          toSurface({arc.center.x + rx * rotor.Cos(), arc.center.y + radius * rotor.Sin()});
      sink(pen, next);
      pen = next;
    }
  };
  // The pen already stands on the start, so the start's own angle is skipped.
  if (clockwise) {
    auto downTo = [](double limit) { return [limit](double a) { return a >= limit; }; };
    if (a0 <= a1) {
      walk(a0, true, downTo(0.0));
      walk(kFullTurn, false, downTo(a1));
    } else {
      walk(a0, true, downTo(a1));
    }
  } else {
    auto upTo = [](double limit) { return [limit](double a) { return a <= limit; }; };
    if (a0 >= a1) {
      walk(a0, true, upTo(kFullTurn));
      walk(0.0, false, upTo(a1));
    } else {
      walk(a0, true, upTo(a1));
    }
  }
  sink(pen, toSurface(arc.end));
}

// The radius PlotArc draws with, or nothing for an arc too large (or broken) to draw.
std::optional<double> PlotRadius(double radius, double limit) {
  if (radius == 0.0) radius = kPlotZeroRadius;
  if (!(radius <= limit) || !std::isfinite(radius)) return std::nullopt;
  return radius;
}

void DrawSquare(Canvas& canvas, Point surfaceCenter, double half) {
  canvas.DrawRectangle({surfaceCenter.x - half, surfaceCenter.y - half},
                       {surfaceCenter.x + half, surfaceCenter.y + half});
}

// The chevron's tip (the middle of the stroke) and the direction of travel there.
struct Chevron {
  Point tip;
  double direction;
};

Chevron ChevronOf(const Entity& entity) {
  if (!entity.IsArc()) {
    return {{(entity.start.x + entity.end.x) / 2.0, (entity.start.y + entity.end.y) / 2.0},
            PointAngle(entity.start, entity.end)};
  }
  const double radius = Distance(entity.center, entity.start);
  const double halfSweep = ArcSweep(entity) / 2.0;
  const double startAngle = PointAngle(entity.center, entity.start);
  const bool clockwise = entity.kind == EntityKind::kArcClockwise;
  const double tipAngle = clockwise ? startAngle - halfSweep : startAngle + halfSweep;
  // Travel is the radius direction turned a right angle in the arc's own sense.
  return {PolarPoint(entity.center, radius, tipAngle),
          clockwise ? tipAngle - kRightAngle : tipAngle + kRightAngle};
}

void DrawGrid(Canvas& canvas, const View& view, GridIntervals grid, Rgb color) {
  const double perPixel = view.UnitsPerPixel();
  const double spacing = grid.x / perPixel;
  if (spacing < kMinGridSpacingPixels) return;
  const double factor = spacing < kFullGridSpacingPixels ? 2.0 : 1.0;
  const double gx = grid.x * factor;
  const double gy = grid.y * factor;
  if (gy / perPixel < kMinGridRowPixels) return;

  // Dots sit on multiples of the spacing, so the grid stays anchored at the origin. Positions are
  // index × spacing rather than a running sum, which could stall far from the origin.
  const double left = view.Left();
  const double top = view.Top();
  const double lastX = std::trunc(left + view.Width()) + 1.0;
  const double lastY = std::trunc(top + view.Height()) + 1.0;
  const double firstI = std::trunc(left / gx) - 1.0;
  const double firstJ = std::trunc(top / gy) - 1.0;
  const SurfaceMap toSurface(view);
  std::vector<Point> dots;
  for (double i = firstI; i * gx <= lastX; i += 1.0) {
    for (double j = firstJ; j * gy <= lastY; j += 1.0) dots.push_back(toSurface({i * gx, j * gy}));
  }
  canvas.SetPenColor(color);
  canvas.SetPenWidth(kGridDotPixels);
  canvas.DrawDots(dots);
}

void DrawFrameLines(Canvas& canvas, const View& view, const RenderOptions& options) {
  const SurfaceMap toSurface(view);
  canvas.SetPenWidth(1);
  canvas.SetDashStyle(DashStyle::kDashDot);
  canvas.SetPenColor(options.colors.zeroLines);
  std::vector<Segment> lines{{toSurface({-kZeroLineReach, 0.0}), toSurface({kZeroLineReach, 0.0})},
                             {toSurface({0.0, kZeroLineReach}), toSurface({0.0, -kZeroLineReach})}};
  // With the zero lines the width lines outline the character box 0..w by 0..21.
  const double w = options.characterWidth;
  if (!options.overviewMode && w != 0.0 && std::isfinite(w)) {
    lines.push_back({toSurface({w, 0.0}), toSurface({w, kCharacterHeight})});
    lines.push_back({toSurface({0.0, kCharacterHeight}), toSurface({w, kCharacterHeight})});
  }
  canvas.DrawLines(lines);
  canvas.SetDashStyle(DashStyle::kSolid);
}

}  // namespace

RenderOptions MakeRenderOptions(const Settings& settings, bool overviewMode,
                                double characterWidth) {
  RenderOptions options;
  options.colors = settings.colors;
  options.gridOn = settings.general.gridOn;
  options.gridX = settings.general.gridX;
  options.gridY = settings.general.gridY;
  options.showAllPoints = settings.general.showAllPoints;
  options.overviewMode = overviewMode;
  options.characterWidth = characterWidth;
  return options;
}

GridIntervals CorrectGridIntervals(double gridX, double gridY) {
  auto correct = [](double interval) {
    interval = std::fabs(interval);
    return interval == 0.0 || !std::isfinite(interval) ? 1.0 : interval;
  };
  return {correct(gridX), correct(gridY)};
}

PlotResult PlotViewport(Canvas& canvas, const View& view, const EntityList& entities,
                        const RenderOptions& options) {
  PlotResult result;
  result.grid = {options.gridX, options.gridY};
  canvas.SetDashStyle(DashStyle::kSolid);
  canvas.SetPenWidth(1);
  if (options.clearSurface) canvas.Clear(options.colors.background);
  // A viewport with no pixels (minimised, not laid out yet) shows nothing.
  if (view.PixelWidth() <= 0 || view.PixelHeight() <= 0) return result;

  if (options.gridOn) {
    result.grid = CorrectGridIntervals(options.gridX, options.gridY);
    DrawGrid(canvas, view, result.grid, options.colors.grid);
  }
  DrawFrameLines(canvas, view, options);

  const double markerUnits =
      options.markerUnitsPerPixel > 0.0 ? options.markerUnitsPerPixel : view.UnitsPerPixel();
  const CullWindow window(view, markerUnits);
  const SurfaceMap toSurface(view);
  const ColorSettings& colors = options.colors;
  Point previousEnd = kNoPreviousEnd;
  LineRun run(canvas);
  StepRotation rotation;
  for (const Entity& e : entities) {
    const bool visible = window.Touches(e);
    if (!options.overviewMode && visible) {
      // The marker goes down first so the entity is drawn over it.
      if (Distance(previousEnd, e.start) > kCoincidence) {
        run.Flush();
        PlotStartMarker(canvas, view, e, colors.locationMarker, markerUnits);
      } else if (options.showAllPoints) {
        run.Flush();
        PlotStartMarker(canvas, view, e, colors.endPoints, markerUnits);
      }
    }
    previousEnd = e.end;
    if (!visible) continue;
    ++result.entitiesDrawn;

    const bool highlighted = e.selected && !options.plainEntities;
    const Rgb color = highlighted                           ? colors.selectedText
                      : e.IsArc() && !options.plainEntities ? colors.arc
                                                            : colors.text;
    run.Use(color, highlighted ? kSelectedPenPixels : 1);
    if (!e.IsArc()) {
      run.Add(toSurface(e.start), toSurface(e.end));
      continue;
    }
    const ArcRecord arc = ToArcRecord(e);
    if (const auto radius = PlotRadius(arc.radius, kMaxPlotRadius)) {
      ArcChords(view, arc, *radius, 1.0, rotation, [&run](Point a, Point b) { run.Add(a, b); });
    }
    if (!options.overviewMode && highlighted) {
      run.Flush();
      PlotCenterBox(canvas, view, e, color);
    }
  }
  run.Flush();
  canvas.SetPenWidth(1);
  return result;
}

void PlotArc(Canvas& canvas, const View& view, const ArcRecord& arc, Rgb color) {
  const auto radius = PlotRadius(arc.radius, kMaxPlotRadius);
  if (!radius) return;
  std::vector<Segment> chords;
  StepRotation rotation;
  ArcChords(view, arc, *radius, 1.0, rotation, [&chords](Point a, Point b) {
    chords.push_back({a, b});
  });
  canvas.SetPenColor(color);
  canvas.DrawLines(chords);
}

void PlotEllipseArc(Canvas& canvas, const View& view, const ArcRecord& arc, double ratio,
                    Rgb color) {
  const auto radius = PlotRadius(arc.radius, kMaxEllipsePlotRadius);
  if (!radius || !(ratio > 0.0) || !std::isfinite(ratio)) return;
  std::vector<Segment> chords;
  StepRotation rotation;
  ArcChords(view, arc, *radius, ratio, rotation, [&chords](Point a, Point b) {
    chords.push_back({a, b});
  });
  canvas.SetPenColor(color);
  canvas.DrawLines(chords);
}

void PlotStartMarker(Canvas& canvas, const View& view, const Entity& entity, Rgb color) {
  PlotStartMarker(canvas, view, entity, color, view.UnitsPerPixel());
}

void PlotStartMarker(Canvas& canvas, const View& view, const Entity& entity, Rgb color, double u) {
  const SurfaceMap toSurface(view);
  const Point p = toSurface(entity.start);
  const double half = kMarkerHalfPixels * u;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(1);
  DrawSquare(canvas, p, half);
  const Segment cross[] = {{{p.x - half, p.y}, {p.x + half, p.y}},
                           {{p.x, p.y - half}, {p.x, p.y + half}}};
  canvas.DrawLines(cross);

  // The legs are (−leg, ±leg) turned by the direction of travel, in world orientation, so they
  // trail behind the tip at 45°.
  const Chevron chevron = ChevronOf(entity);
  const double leg = kChevronLegPixels * u;
  const double c = std::cos(chevron.direction);
  const double s = std::sin(chevron.direction);
  auto legEnd = [&](double dx, double dy) {
    return toSurface({chevron.tip.x + dx * c - dy * s, chevron.tip.y + dx * s + dy * c});
  };
  const Point tip = toSurface(chevron.tip);
  const Segment legs[] = {{tip, legEnd(-leg, leg)}, {tip, legEnd(-leg, -leg)}};
  canvas.SetPenWidth(kChevronPenPixels);
  canvas.DrawLines(legs);
  canvas.SetPenWidth(1);
}

void PlotCenterBox(Canvas& canvas, const View& view, const Entity& entity, Rgb color) {
  canvas.SetPenColor(color);
  canvas.SetPenWidth(1);
  DrawSquare(canvas, SurfaceMap(view)(entity.center), kCenterBoxHalfPixels * view.UnitsPerPixel());
}

}  // namespace quillane
