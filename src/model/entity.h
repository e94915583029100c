// The stroke records every part of the editor reads and changes: points, entity kinds, entities
// and ordered entity lists.
#pragma once

#include <cstdint>
#include <vector>

namespace quillane {

// A position in drawing units; y grows upwards (viewports mirror it when they draw).
struct Point {
  double x = 0.0;
  double y = 0.0;

  friend bool operator==(const Point&, const Point&) = default;
};

// Stored as a byte because files and history keep the raw value: 0 comes from arc segmentation and
// the older file form, 1 from drawing. Consumers test for an arc and treat anything else as a line.
enum class EntityKind : std::uint8_t {
  kSegmentLine = 0,
  kLine = 1,
  kArcClockwise = 2,
  kArcCounterClockwise = 3,
};

inline bool IsArcKind(EntityKind kind) {
  return kind == EntityKind::kArcClockwise || kind == EntityKind::kArcCounterClockwise;
}

// One stroke element, copied by value. An arc whose start equals its end is a full circle; its
// radius is always the distance from center to start, `radius` being a cache for offsetting only.
struct Entity {
  // The small fields first share one 8-byte word: an entity is 64 bytes, not 72, which drawings
  // of millions of entities feel in every copy.
  EntityKind kind = EntityKind::kLine;
  bool selected = false;
  std::int32_t chain = 0;
  Point start;
  Point end;
  Point center;
  double radius = 0.0;

  bool IsArc() const { return IsArcKind(kind); }
  friend bool operator==(const Entity&, const Entity&) = default;
};
static_assert(sizeof(Entity) == 64, "an entity fills one cache line");

// Entities in drawing order. Users and commands number them from 1 (see entity_list.h); inside
// they are a plain vector.
using EntityList = std::vector<Entity>;

inline Entity MakeLine(Point start, Point end, std::int32_t chain = 0) {
  Entity e;
  e.kind = EntityKind::kLine;
  e.start = start;
  e.end = end;
  e.chain = chain;
  return e;
}

inline Entity MakeArc(EntityKind kind, Point start, Point end, Point center,
                      std::int32_t chain = 0) {
  Entity e;
  e.kind = kind;
  e.start = start;
  e.end = end;
  e.center = center;
  e.chain = chain;
  return e;
}

}  // namespace quillane
