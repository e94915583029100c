// The in-memory settings store and the read-with-fallback helper of the port.
#include "model/settings_store.h"

namespace quillane {

// Built on the store's own Read, so every store type shares this fallback rule.
std::string SettingsStore::ReadText(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  std::optional<std::string> value = Read(section, key);
  // The fallback is used only for a missing key; a stored empty string is returned as it is.
  return value ? std::move(*value) : std::string(fallback);
}

std::optional<std::string> MemorySettingsStore::Read(std::string_view section,
                                                     std::string_view key) const {
  const auto it = values_.find(std::make_pair(std::string(section), std::string(key)));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void MemorySettingsStore::Write(std::string_view section, std::string_view key,
                                std::string_view value) {
  // An existing value is overwritten, so the last write wins.
  values_[std::make_pair(std::string(section), std::string(key))] = std::string(value);
}

bool MemorySettingsStore::Contains(std::string_view section, std::string_view key) const {
  return values_.contains(std::make_pair(std::string(section), std::string(key)));
}

}  // namespace quillane
