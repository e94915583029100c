// The text job: layout, order, arcs, file.
#include "output/text_job.h"

namespace quillane {

// Only G-code and HPGL files end with a move home, and only when their own returnHome is set. SVG
// and DXF draw no travel, so they give false, and PenUpTravel then leaves out the way back.
bool ReturnsHome(const TextJob& job) {
  switch (job.format) {
    case StrokeFileFormat::kGcode:
      return job.gcode.returnHome;
    case StrokeFileFormat::kHpgl:
      return job.hpgl.returnHome;
    case StrokeFileFormat::kSvg:
    case StrokeFileFormat::kDxf:
      break;
  }
  return false;
}

// The figures are taken from result.strokes after ordering and after any arcs become chords, so
// they measure what is written. They stay in millimetres even when G-code is written in inches.
TextJobResult RunTextJob(const CharacterSet& set, std::string_view codes, const TextJob& job) {
  TextJobResult result;
  TextLayoutResult laid = LayoutTextStrokes(set, codes, job.layout);
  result.skippedCharacters = laid.skippedCharacters;
  result.strokes = OrderStrokes(std::move(laid.strokes), job.order);
  if (job.arcs == ArcOutput::kLines)
    result.strokes = ArcsAsLines(result.strokes, job.chordTolerance);
  result.drawingLength = DrawingLength(result.strokes);
  result.penUpTravel = PenUpTravel(result.strokes, job.order.home, ReturnsHome(job));
  switch (job.format) {
    case StrokeFileFormat::kSvg:
      result.bytes = WriteStrokesSvg(result.strokes, job.svg);
      break;
    case StrokeFileFormat::kDxf:
      // The DXF gets the default layer; the job carries no layer choice.
      result.bytes = WriteStrokesDxf(result.strokes);
      break;
    case StrokeFileFormat::kGcode:
      // Only the copy handed to the writer is scaled (25.4 mm becomes 1.0), so result.strokes and
      // its lengths stay in millimetres.
      result.bytes = WriteStrokesGcode(
          job.gcode.inches ? ScaledStrokes(result.strokes, 1.0 / kMmPerInch) : result.strokes,
          job.gcode);
      break;
    case StrokeFileFormat::kHpgl:
      result.bytes = WriteStrokesHpgl(result.strokes, job.hpgl);
      break;
  }
  return result;
}

}  // namespace quillane
