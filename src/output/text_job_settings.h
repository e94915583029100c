// The Export Text choices kept between sessions, in the settings store's "Export Text" section.
#pragma once

#include "model/settings_store.h"
#include "output/text_job.h"

namespace quillane {

// The stored choices over the defaults; a value that is missing or not understood keeps its
// default.
TextJob LoadTextJob(const SettingsStore& store);
void SaveTextJob(SettingsStore& store, const TextJob& job);

}  // namespace quillane
