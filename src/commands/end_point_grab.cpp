// The End snap that the vertex-grabbing commands require.
#include "commands/end_point_grab.h"

#include "commands/command_engine.h"
#include "commands/object_snap.h"

namespace quillane {

std::optional<Point> GrabbedEndPoint(const CommandEngine& engine, const PointInput& input) {
  // Typed points skip snapping everywhere else; here the snap is what picks the vertex.
  const PointInput resolved = input.typed ? engine.ResolvePoint(input.raw, 0, false) : input;
  if (!resolved.objectSnapped || resolved.tag != SnapLabel(SnapKind::kEnd)) return std::nullopt;
  return resolved.snapped;
}

}  // namespace quillane
