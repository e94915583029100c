// The settings store port: text values addressed by section and key, with an in-memory store for
// tests and tools. The shell supplies the persistent implementation.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillane {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored text, or nullopt when the key is absent or cannot be read.
  virtual std::optional<std::string> Read(std::string_view section, std::string_view key) const = 0;

  // Creates or replaces the value.
  virtual void Write(std::string_view section, std::string_view key, std::string_view value) = 0;

  // Puts what was written where the store keeps it; false with `error` (the user's words) when
  // that failed, so the caller can say the settings were not kept.
  virtual bool Sync(std::string* error = nullptr) {
    (void)error;
    return true;
  }

  // Something about the store the user should hear once (a damaged store set aside); empty when
  // there is nothing to say.
  virtual std::string Notice() const { return {}; }

  // The stored text, or `fallback` when there is none.
  std::string ReadText(std::string_view section, std::string_view key,
                       std::string_view fallback) const;
};

// Keeps everything in a map; section and key names are compared exactly.
class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> Read(std::string_view section, std::string_view key) const override;
  void Write(std::string_view section, std::string_view key, std::string_view value) override;

  bool Contains(std::string_view section, std::string_view key) const;
  std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace quillane
