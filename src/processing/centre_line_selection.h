// The "Centre Lines" tool's work on a drawing: the selected entities that close into loops are an
// outline, and the outline is replaced by its centre lines.
#pragma once

#include <cstddef>

#include "model/entity.h"
#include "processing/centre_lines.h"

namespace quillane {

struct CentreLineReplacement {
  std::size_t loops = 0;     // closed loops of selected entities taken as the outline
  std::size_t strokes = 0;   // chains of centre lines that took their place
  std::size_t leftOpen = 0;  // selected entities in no closed loop, left as they were
};

// Finds the closed loops among the selected entities by their end points (within
// kChainTolerance, whatever their chain numbers or order, so a drawing's loose lines close as
// well as a converted glyph's chains), removes the loops' entities and appends their centre lines
// as new chains numbered after the list's highest. Selected entities that close no loop stay
// where they are and keep their selection; everything added is unselected. With no loop the list
// is left alone.
CentreLineReplacement ReplaceSelectedLoopsByCentreLines(EntityList& list,
                                                        const CentreLineOptions& options = {});

}  // namespace quillane
