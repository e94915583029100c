// Path data: commands with implicit repetition, relative forms, arc flags that may be written
// without separators ("a5 5 0 01 10 0"), and the endpoint-to-centre conversion of arcs.
#include "import/svg_font_format_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "geometry/arc_fitting.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace quillane {
namespace {

// Curves are cut into chords about this long (drawing units) before arcs are fitted to them.
constexpr double kFlattenStep = 0.25;
// Bounds on the chord count of one curve or arc: a curve 0.5 long would want 2 chords but gets 4,
// and one 100 long would want 400 but is held to 256.
constexpr int kMinChords = 4;
constexpr int kMaxChords = 256;

// Chords for a curve this long (scaled units), bounded in doubles: a huge or non-finite length
// from hostile numbers must not reach the conversion to int.
int ChordsFor(double length) {
  // Rounded up, so a length of 1.1 gives 4.4 and then 5 chords before the bounds apply.
  const double wanted = std::ceil(length / kFlattenStep);
  // Written as a negated less-than so that NaN and infinity, for which the comparison is false,
  // return the maximum before any cast to int.
  if (!(wanted < kMaxChords)) return kMaxChords;  // NaN too
  return std::max(kMinChords, static_cast<int>(wanted));
}
// Radii this close (relative) make an arc circular.
constexpr double kCircularSlack = 1e-9;

// A cursor over the path text. Every read first skips spaces, tabs, line breaks and commas, and
// pos_ moves only when a read succeeds, so a failed read leaves the position where it was.
class PathScanner {
 public:
  explicit PathScanner(std::string_view data) : data_(data) {}

  void SkipSeparators() {
    while (pos_ < data_.size() && (IsSpace(data_[pos_]) || data_[pos_] == ',')) ++pos_;
  }
  bool AtEnd() {
    SkipSeparators();
    return pos_ >= data_.size();
  }
  std::optional<char> Command() {
    SkipSeparators();
    if (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_])))
      return data_[pos_++];
    return std::nullopt;
  }
  // Only peeks at the next character and consumes nothing; the reader uses it to decide whether a
  // bare number repeats the previous command.
  bool NumberNext() {
    SkipSeparators();
    if (pos_ >= data_.size()) return false;
    const char c = data_[pos_];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  std::optional<double> Number() {
    SkipSeparators();
    std::size_t end = pos_;
    // An optional sign, then digits with an optional fraction; a lone "." or "-" has no digits and
    // fails. "1.5.5" reads as 1.5 followed by .5, since a second dot ends the number.
    if (end < data_.size() && (data_[end] == '+' || data_[end] == '-')) ++end;
    bool digits = false;
    while (end < data_.size() && std::isdigit(static_cast<unsigned char>(data_[end])))
      ++end, digits = true;
    if (end < data_.size() && data_[end] == '.') {
      ++end;
      while (end < data_.size() && std::isdigit(static_cast<unsigned char>(data_[end])))
        ++end, digits = true;
    }
    if (!digits) return std::nullopt;
    // The exponent is taken only when a digit follows it, so in "2e" the number is 2 and the 'e'
    // stays to be read as a command letter.
    if (end < data_.size() && (data_[end] == 'e' || data_[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < data_.size() && (data_[exponent] == '+' || data_[exponent] == '-')) ++exponent;
      if (exponent < data_.size() && std::isdigit(static_cast<unsigned char>(data_[exponent]))) {
        end = exponent;
        while (end < data_.size() && std::isdigit(static_cast<unsigned char>(data_[end]))) ++end;
      }
    }
    std::string_view text = data_.substr(pos_, end - pos_);
    // std::from_chars does not accept a leading '+', so it is dropped here.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out-of-range text such as "1e400" makes from_chars report an error; either way the position
    // stays where it was.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    pos_ = end;
    return value;
  }
  // Exactly one character per flag, which is how "01" yields two flags with no separator between
  // them.
  std::optional<bool> Flag() {
    SkipSeparators();
    if (pos_ < data_.size() && (data_[pos_] == '0' || data_[pos_] == '1'))
      return data_[pos_++] == '1';
    return std::nullopt;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  std::string_view data_;
  std::size_t pos_ = 0;
};

// Holds the current and subpath start points in font units and scales them only when an entity is
// emitted. Each MoveTo starts a new chain number, so every subpath gets its own chain; lines drawn
// before any MoveTo get chain 0.
class PathBuilder {
 public:
  explicit PathBuilder(double scale) : scale_(scale) {}

  void MoveTo(Point p) {
    current_ = start_ = p;
    ++chain_;
  }
  void LineTo(Point p) {
    out_.push_back(MakeLine(Scaled(current_), Scaled(p), chain_));
    current_ = p;
  }
  void Close() {
    // Adds the closing line only when the pen is away from the start, so an already closed subpath
    // gets no zero-length line.
    if (!(current_ == start_)) LineTo(start_);
    current_ = start_;
  }
  // Points along a curve from the current point; the chords are fitted with arcs.
  void CurveTo(const std::vector<Point>& controls) {
    // The length of the control polygon in scaled units, which bounds the curve's length from
    // above; for controls (1,0) then (1,1) from (0,0) at scale 1 it is 2, giving 8 chords.
    double length = 0.0;
    Point previous = current_;
    for (Point p : controls) length += Distance(Scaled(previous), Scaled(p)), previous = p;
    const int chords = ChordsFor(length);
    const Point from = current_;
    std::vector<Point> points{from};
    points.insert(points.end(), controls.begin(), controls.end());
    std::vector<Point> walk;
    // Samples at t = 1/chords up to 1; the start is left out because the pen is already there.
    for (int i = 1; i <= chords; ++i) walk.push_back(Bezier(points, double(i) / chords));
    // The last sample is set to the exact endpoint, so rounding in the interpolation cannot leave
    // a gap before the next command.
    walk.back() = controls.back();
    AddFitted(walk);
  }
  void ArcTo(double rx, double ry, double rotationDegrees, bool large, bool sweep, Point to);

  Point Current() const { return current_; }
  EntityList Take() { return std::move(out_); }

 private:
  Point Scaled(Point p) const { return {p.x * scale_, p.y * scale_}; }

  // De Casteljau interpolation on a copy of the points, so the caller's vector is untouched; it
  // needs at least one point.
  static Point Bezier(std::vector<Point> points, double t) {
    for (std::size_t n = points.size() - 1; n > 0; --n)
      for (std::size_t i = 0; i < n; ++i)
        points[i] = {points[i].x + (points[i + 1].x - points[i].x) * t,
                     points[i].y + (points[i + 1].y - points[i].y) * t};
    return points.front();
  }

  void AddFitted(const std::vector<Point>& walk) {
    // Counts from one: the index one past the lines already emitted, so first to last number the
    // new lines, and first - 1 is the zero-based index of the first of them.
    const std::size_t first = out_.size() + 1;
    for (Point p : walk) LineTo(p);
    const std::size_t last = out_.size();
    // Fitting runs only when at least three chords were added.
    if (last >= first + 2) {
      FitArcs(out_, static_cast<std::ptrdiff_t>(first), static_cast<std::ptrdiff_t>(last), {});
      // Runs to the present end of out_ rather than to last, covering whatever FitArcs left after
      // the first new line.
      for (std::size_t i = first - 1; i < out_.size(); ++i) {
        out_[i].selected = false;
        out_[i].chain = chain_;
      }
    }
  }

  double scale_;
  Point current_;
  Point start_;
  std::int32_t chain_ = 0;
  EntityList out_;
};

// The endpoint-to-centre conversion of the SVG arc, with radii too small for the chord scaled up
// as renderers do.
void PathBuilder::ArcTo(double rx, double ry, double rotationDegrees, bool large, bool sweep,
                        Point to) {
  const Point from = current_;
  // Coincident endpoints draw nothing.
  if (from == to) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A zero radius turns the arc into a straight line.
  if (rx == 0.0 || ry == 0.0) {
    LineTo(to);
    return;
  }
  const double phi = rotationDegrees * kDegree;
  const double cosPhi = std::cos(phi);
  const double sinPhi = std::sin(phi);
  // Half the chord, rotated by -phi into the ellipse's own axes.
  const double hx = (from.x - to.x) / 2.0;
  const double hy = (from.y - to.y) / 2.0;
  const double x1 = cosPhi * hx + sinPhi * hy;
  const double y1 = -sinPhi * hx + cosPhi * hy;
  // Above 1 the radii cannot span the chord. From (0,0) to (10,0) with both radii 2, x1 is -5 and
  // lambda 6.25, so the radii grow by 2.5 to 5 and the arc becomes a semicircle.
  const double lambda = (x1 / rx) * (x1 / rx) + (y1 / ry) * (y1 / ry);
  if (lambda > 1.0) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  // In units of the radii, so that huge radii do not overflow the squares.
  const double u = x1 / rx;
  const double v = y1 / ry;
  const double unitLambda = u * u + v * v;
  // Clamped at zero because after that scaling rounding can make the ratio slightly negative; in
  // the example it is 0 and the centre is the chord's midpoint (5,0).
  double coefficient = std::sqrt(std::max(0.0, (1.0 - unitLambda) / unitLambda));
  // Chooses which of the two possible centres lies on the requested side.
  if (large == sweep) coefficient = -coefficient;
  const double cx1 = coefficient * rx * v;
  const double cy1 = -coefficient * ry * u;
  const Point center{cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2.0,
                     sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2.0};
  // Equal radii make one exact arc entity, with no flattening or fitting.
  if (std::fabs(rx - ry) <= kCircularSlack * std::max(rx, ry)) {
    // Positive angles turn from +x towards +y: counter-clockwise in the font's upward y.
    out_.push_back(MakeArc(sweep ? EntityKind::kArcCounterClockwise : EntityKind::kArcClockwise,
                           Scaled(from), Scaled(to), Scaled(center), chain_));
    current_ = to;
    return;
  }
  const auto angleOf = [&](double ux, double uy) { return std::atan2(uy, ux); };
  // Angles are measured on the unit circle of the ellipse, and delta is then brought into the
  // direction the sweep flag asks for.
  const double theta1 = angleOf((x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = angleOf((-x1 - cx1) / rx, (-y1 - cy1) / ry) - theta1;
  if (sweep && delta < 0.0) delta += kFullTurn;
  if (!sweep && delta > 0.0) delta -= kFullTurn;
  // Angle times the larger radius in scaled units, an upper bound on the length that sets the
  // chord count.
  const double around = std::fabs(delta) * std::max(rx, ry) * scale_;
  const int chords = ChordsFor(around);
  std::vector<Point> walk;
  for (int i = 1; i <= chords; ++i) {
    const double t = theta1 + delta * i / chords;
    const double ex = rx * std::cos(t);
    const double ey = ry * std::sin(t);
    walk.push_back({cosPhi * ex - sinPhi * ey + center.x, sinPhi * ex + cosPhi * ey + center.y});
  }
  // The last point is the exact endpoint, as in CurveTo.
  walk.back() = to;
  AddFitted(walk);
}

// The number of arguments each command takes.
int ArgumentCount(char command) {
  switch (std::toupper(static_cast<unsigned char>(command))) {
    case 'M':
    case 'L':
    case 'T':
      return 2;
    case 'H':
    case 'V':
      return 1;
    case 'C':
      return 6;
    case 'S':
    case 'Q':
      return 4;
    case 'A':
      return 7;
    case 'Z':
      return 0;
    default:
      return -1;
  }
}

}  // namespace

PathRead ReadGlyphPath(std::string_view data, double scale) {
  PathRead read;
  PathScanner scanner(data);
  PathBuilder path(scale);
  // Stays set between letters, so bare numbers repeat the command.
  char command = 0;   // none yet, or after Z
  Point lastControl;  // the reflected control point of S and T
  char lastCommand = 0;
  bool damaged = false;
  while (!scanner.AtEnd()) {
    if (const std::optional<char> next = scanner.Command()) {
      command = *next;
      if (ArgumentCount(command) < 0) {
        damaged = true;
        break;
      }
    } else if (command == 0 || ArgumentCount(command) == 0 || !scanner.NumberNext()) {
      damaged = true;
      break;
    }
    const char c = command;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool relative = c != upper;
    // Relative coordinates count from the pen position before this repetition, so in "l1 0 1 0"
    // the second pair starts at (1,0).
    const Point origin = relative ? path.Current() : Point{};
    const auto point = [&]() -> std::optional<Point> {
      const std::optional<double> x = scanner.Number();
      const std::optional<double> y = x ? scanner.Number() : std::nullopt;
      if (!y) return std::nullopt;
      return Point{origin.x + *x, origin.y + *y};
    };
    // A reflection is used only right after C or S for S, or after Q or T for T; otherwise the
    // control point is the current point. lastCommand is stored in upper case, so relative forms
    // match too.
    const Point reflected =
        (std::string_view(upper == 'S' ? "CS" : "QT").find(lastCommand) != std::string_view::npos)
            ? Point{2 * path.Current().x - lastControl.x, 2 * path.Current().y - lastControl.y}
            : path.Current();
    bool ok = true;
    switch (upper) {
      case 'Z':
        path.Close();
        command = 0;  // numbers after Z need a new command
        break;
      case 'M': {
        const auto p = point();
        if (!(ok = p.has_value())) break;
        path.MoveTo(*p);
        // Extra pairs after a move are lines, keeping the move's relative or absolute form.
        command = relative ? 'l' : 'L';  // further pairs are lines
        break;
      }
      case 'L': {
        const auto p = point();
        if ((ok = p.has_value())) path.LineTo(*p);
        break;
      }
      case 'H':
      case 'V': {
        const auto v = scanner.Number();
        if (!(ok = v.has_value())) break;
        Point p = path.Current();
        (upper == 'H' ? p.x : p.y) = *v + (relative ? (upper == 'H' ? p.x : p.y) : 0.0);
        path.LineTo(p);
        break;
      }
      case 'C':
      case 'S':
      case 'Q':
      case 'T': {
        std::vector<Point> controls;
        if (upper == 'S' || upper == 'T') controls.push_back(reflected);
        const int given = upper == 'C' ? 3 : (upper == 'T' ? 1 : 2);
        for (int i = 0; i < given && ok; ++i) {
          const auto p = point();
          if ((ok = p.has_value())) controls.push_back(*p);
        }
        if (!ok) break;
        // The control point just before the endpoint: for Q the given control, for T the reflected
        // one.
        lastControl = controls[controls.size() - 2];
        path.CurveTo(controls);
        break;
      }
      case 'A': {
        const auto rx = scanner.Number();
        const auto ry = rx ? scanner.Number() : std::nullopt;
        const auto rotation = ry ? scanner.Number() : std::nullopt;
        const auto large = rotation ? scanner.Flag() : std::nullopt;
        const auto sweep = large ? scanner.Flag() : std::nullopt;
        const auto p = sweep ? point() : std::nullopt;
        if (!(ok = p.has_value())) break;
        path.ArcTo(*rx, *ry, *rotation, *large, *sweep, *p);
        break;
      }
    }
    // A failed read stops the loop, but everything already drawn is kept.
    if (!ok) {
      damaged = true;
      break;
    }
    lastCommand = upper;
  }
  // A damaged path still hands back the entities read before the damage.
  read.complete = !damaged;
  read.entities = path.Take();
  return read;
}

}  // namespace quillane
