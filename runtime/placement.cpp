// Placement arithmetic on screen pixels, and the backend's list of monitors.
#include "runtime/placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "runtime/backend.h"
#include "runtime/textmetrics.h"

namespace rt {
namespace {

constexpr int32_t kGapPx = 3;       // between a window and the rectangle it is put beside
constexpr int32_t kCascadePx = 16;  // a window that would sit exactly on another moves this far

int64_t Overlap(const PxRect& a, const PxRect& b) {
  const int64_t w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const int64_t h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const PxRect& r, const PxRect& area) {
  return r.x >= area.x && r.y >= area.y && r.right() <= area.right() && r.bottom() <= area.bottom();
}

// Distance between the centres, twice over (whole numbers).
int64_t CentreDistance(const PxRect& a, const PxRect& b) {
  return std::llabs(int64_t{a.x} * 2 + a.w - (int64_t{b.x} * 2 + b.w)) +
         std::llabs(int64_t{a.y} * 2 + a.h - (int64_t{b.y} * 2 + b.h));
}

// Along one axis: pos where the window fits between low and low + extent; else the first side
// of the rectangle [at, at + size) that fits, the opposite one first; else pos.
int32_t AlongAxis(int32_t pos, int32_t length, int32_t at, int32_t size, int32_t low,
                  int32_t extent) {
  const auto fits = [&](int64_t p) { return p >= low && p + length <= int64_t{low} + extent; };
  if (fits(pos)) return pos;
  const int32_t after = at + size + kGapPx, before = at - length - kGapPx;
  for (const int32_t side : pos < low ? std::array{after, before} : std::array{before, after})
    if (fits(side)) return side;
  return pos;
}

int32_t ClampAxis(int32_t pos, int32_t size, int32_t low, int32_t extent) {
  if (size >= extent) return low;
  return std::clamp(pos, low, low + extent - size);
}

}  // namespace

PxRect WorkArea(const Monitor& m) {
  const PxRect& a = m.area;
  const PxRect& k = m.work;
  const int32_t x = std::max(a.x, k.x), y = std::max(a.y, k.y);
  const int32_t r = std::min(a.right(), k.right()), b = std::min(a.bottom(), k.bottom());
  if (r <= x || b <= y) return a;
  return {x, y, r - x, b - y};
}

double PxPerDuX(const Font& font) {
  return MeasureFont(font).avg_char_width_px / 4.0;
}

double PxPerDuY(const Font& font) {
  return MeasureFont(font).height_px / 8.0;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> list = CurrentBackend().Monitors();
  if (list.empty()) {
    const Backend& b = CurrentBackend();
    const PxRect screen{0, 0, b.ScreenWidth(), b.ScreenHeight()};
    list.push_back({screen, screen});
  }
  return list;
}

const Monitor& MonitorShowing(const std::vector<Monitor>& monitors, const PxRect& r) {
  const Monitor* best = &monitors.front();
  int64_t best_overlap = -1, best_distance = 0;
  for (const Monitor& m : monitors) {
    const int64_t overlap = Overlap(m.area, r);
    const int64_t distance = CentreDistance(m.area, r);
    if (overlap > best_overlap || (overlap == best_overlap && distance < best_distance)) {
      best = &m;
      best_overlap = overlap;
      best_distance = distance;
    }
  }
  return *best;
}

PxRect ClampInto(const PxRect& r, const PxRect& area) {
  return {ClampAxis(r.x, r.w, area.x, area.w), ClampAxis(r.y, r.h, area.y, area.h), r.w, r.h};
}

PxRect PlaceBeside(const PxRect& want, const PxRect& beside, const std::vector<Monitor>& monitors,
                   const std::vector<PxRect>& others) {
  if (monitors.empty()) return want;
  const PxRect work = WorkArea(MonitorShowing(monitors, beside));
  PxRect r = want;
  // Leaving on one side: the other side of the rectangle along that axis, else the same side.
  r.x = AlongAxis(r.x, r.w, beside.x, beside.w, work.x, work.w);
  r.y = AlongAxis(r.y, r.h, beside.y, beside.h, work.y, work.h);
  r = ClampInto(r, work);
  if (Overlap(r, beside) > 0) {
    const PxRect sides[] = {{r.x, beside.bottom() + kGapPx, r.w, r.h},
                            {beside.right() + kGapPx, r.y, r.w, r.h},
                            {r.x, beside.y - r.h - kGapPx, r.w, r.h},
                            {beside.x - r.w - kGapPx, r.y, r.w, r.h}};
    for (const PxRect& side : sides) {
      if (Inside(side, work) && Overlap(side, beside) == 0) {
        r = side;
        break;
      }
    }
  }
  // Another window at the same corner would hide this one exactly: step aside, down or up.
  for (int tries = 0; tries < 8; ++tries) {
    const bool taken = std::any_of(others.begin(), others.end(),
                                   [&](const PxRect& o) { return o.x == r.x && o.y == r.y; });
    if (!taken) break;
    const PxRect down = ClampInto({r.x + kCascadePx, r.y + kCascadePx, r.w, r.h}, work);
    r = down.x != r.x || down.y != r.y
            ? down
            : ClampInto({r.x - kCascadePx, r.y - kCascadePx, r.w, r.h}, work);
  }
  return r;
}

}  // namespace rt
