#include "dosrt/devices/interval_timer.h"

namespace dosrt::devices {

namespace {

constexpr uint64_t kNoEdge = UINT64_MAX;

bool gated(uint8_t mode) { return mode != 1 && mode != 5; }  // the gate pauses the count

uint32_t from_bcd(uint16_t v) {
  return uint32_t((v >> 12 & 0xF) * 1000 + (v >> 8 & 0xF) * 100 + (v >> 4 & 0xF) * 10 + (v & 0xF));
}

uint16_t to_bcd(uint32_t n) {
  return uint16_t((n / 1000 % 10) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | n % 10);
}

// The smallest multiple of n above x.
int64_t multiple_above(int64_t x, int64_t n) {
  const int64_t q = x >= 0 ? x / n : -((-x + n - 1) / n);
  return (q + 1) * n;
}

}  // namespace

IntervalTimer::IntervalTimer(Board& board) : board_(board) {
  board.claim(*this, kPort, kPort + 3);
  power_on();
}

void IntervalTimer::power_on() {
  for (Counter& c : counters_) c = Counter{};
  counters_[2].gate = false;
  program(0, {3, 3, false, 0x10000, true});
  program(1, {2, 1, false, 18, true});
  program(2, {3, 3, false, 0x10000, true});
}

uint64_t IntervalTimer::cycle() const { return board_.clock().cycles_at(board_.now(), kInput); }

int64_t IntervalTimer::elapsed(const Counter& c, const Stretch& s, uint64_t at) const {
  if (!c.running) return s.base;
  return s.base + (int64_t(at) - int64_t(s.start));
}

IntervalTimer::State IntervalTimer::state_in(const Counter& c, const Stretch& s, int64_t e) const {
  const int64_t m = modulus(c), n = s.count;
  const auto wrapped = [&](int64_t v) { return uint32_t(((v % m) + m) % m); };
  switch (c.mode) {
    case 0:
    case 1:
      return {wrapped(n - e), e >= n};
    case 2: {
      const int64_t r = e % n;
      return {wrapped(n - r), r != n - 1};
    }
    case 3: {
      // High for the first half (the larger one for an odd count), low for
      // the rest; the count runs down by two in each half, from the count
      // (less one when odd).
      const int64_t high = (n + 1) / 2, top = n & 1 ? n - 1 : n;
      const int64_t r = (e + (s.low_first ? high : 0)) % n;
      if (r < high) return {wrapped(top - 2 * r), true};
      return {wrapped(top - 2 * (r - high)), false};
    }
    default:  // 4 and 5: one cycle low when the count runs out
      return {wrapped(n - e), e != n};
  }
}

IntervalTimer::State IntervalTimer::state(const Counter& c, uint64_t at) const {
  if (c.waiting) return {c.now.count % modulus(c), c.mode != 0};
  if (!gated(c.mode) && !c.triggered) return {c.now.count % modulus(c), true};
  const Stretch& s = c.has_before && at < c.now.start ? c.before : c.now;
  const int64_t e = elapsed(c, s, at);
  if (e < 0) return {s.count % modulus(c), c.mode != 0 && c.mode != 1};
  State st = state_in(c, s, e);
  if (!c.running && (c.mode == 2 || c.mode == 3)) st.out = true;
  return st;
}

uint64_t IntervalTimer::edge_in(const Counter& c, const Stretch& s, uint64_t at) const {
  const int64_t e = elapsed(c, s, at), n = s.count;
  int64_t edge;
  switch (c.mode) {
    case 0:
    case 1:
      if (e >= n) return kNoEdge;
      edge = n;
      break;
    case 2:
      edge = multiple_above(e < 0 ? 0 : e, n);  // loading the count is no edge
      break;
    case 3: {
      const int64_t shift = s.low_first ? (n + 1) / 2 : 0;
      edge = multiple_above(e + shift, n) - shift;
      if (edge < 1) edge += n;
      break;
    }
    default:
      if (e >= n + 1) return kNoEdge;
      edge = n + 1;
      break;
  }
  return uint64_t(int64_t(s.start) + (edge - s.base));
}

uint64_t IntervalTimer::next_edge(const Counter& c, uint64_t at) const {
  if (c.waiting || !c.running || (!gated(c.mode) && !c.triggered)) return kNoEdge;
  if (c.has_before && at < c.now.start) {
    const uint64_t edge = edge_in(c, c.before, at);
    if (edge <= c.now.start) return edge;
    return edge_in(c, c.now, c.now.start);
  }
  return edge_in(c, c.now, at);
}

bool IntervalTimer::output(int counter) const { return state(counters_[counter], cycle()).out; }

uint64_t IntervalTimer::periods(int counter) const {
  const Counter& c = counters_[counter];
  if (c.waiting) return 0;
  const int64_t e = elapsed(c, c.now, cycle()), n = c.now.count;
  if (e < 0) return 0;
  if (c.mode == 2 || c.mode == 3) return uint64_t((e + (c.now.low_first ? (n + 1) / 2 : 0)) / n);
  return e >= n ? 1 : 0;
}

bool IntervalTimer::null_count(const Counter& c, uint64_t at) const {
  if (c.waiting) return true;
  if (!gated(c.mode)) return !c.triggered || c.next_count != c.now.count;
  return (c.has_before && at < c.now.start) || elapsed(c, c.now, at) < 0;
}

void IntervalTimer::follow_output(bool was_high) {
  const Counter& c = counters_[0];
  const uint64_t at = cycle();
  if (state(c, at).out && !was_high) {
    board_.set_line(kLine, false);
    board_.set_line(kLine, true);
  }
  const uint64_t edge = next_edge(c, at);
  if (edge == kNoEdge) board_.cancel_wake(*this);
  else board_.wake_at(*this, board_.clock().time_of_cycle(edge, kInput));
}

// Woken at a rising edge of counter 0's output.
void IntervalTimer::wake(Time) { follow_output(false); }

uint8_t IntervalTimer::read(uint16_t port) {
  if (port == kPort + 3) return 0xFF;  // the control register cannot be read
  return read_counter(counters_[port - kPort]);
}

void IntervalTimer::write(uint16_t port, uint8_t value) {
  const bool was = output(0);
  if (port == kPort + 3) control(value);
  else write_count(port - kPort, value);
  follow_output(was);
}

void IntervalTimer::control(uint8_t value) {
  const int n = value >> 6;
  if (n == 3) {
    read_back(value);
    return;
  }
  Counter& c = counters_[n];
  const uint8_t access = value >> 4 & 3;
  if (access == 0) {
    latch_count(c);
    return;
  }
  const uint8_t mode = value >> 1 & 7;
  c.mode = mode > 5 ? uint8_t(mode - 4) : mode;  // 6 and 7 are modes 2 and 3
  c.access = access;
  c.bcd = value & 1;
  c.control = value & 0x3F;
  c.waiting = true;
  c.triggered = false;
  c.has_before = false;
  c.running = !gated(c.mode) || c.gate;
  c.write_high = c.read_high = false;
  c.count_latched = c.status_latched = false;
}

// Read-back: bit 5 clear latches the counts, bit 4 clear the status, of the
// counters of bits 1-3.
void IntervalTimer::read_back(uint8_t value) {
  for (int n = 0; n < 3; ++n) {
    if (!(value & 2 << n)) continue;
    if (!(value & 0x20)) latch_count(counters_[n]);
    if (!(value & 0x10)) latch_status(n);
  }
}

void IntervalTimer::latch_count(Counter& c) {
  if (c.count_latched) return;  // the first latch holds until it is read
  c.latch = shown(c, state(c, cycle()).count);
  c.count_latched = true;
}

void IntervalTimer::latch_status(int n) {
  Counter& c = counters_[n];
  if (c.status_latched) return;
  const uint64_t at = cycle();
  c.status = uint8_t(state(c, at).out << 7 | null_count(c, at) << 6 | c.control);
  c.status_latched = true;
}

uint16_t IntervalTimer::shown(const Counter& c, uint32_t count) const {
  return c.bcd ? to_bcd(count) : uint16_t(count);
}

uint8_t IntervalTimer::read_counter(Counter& c) {
  if (c.status_latched) {
    c.status_latched = false;
    return c.status;
  }
  const uint16_t v = c.count_latched ? c.latch : shown(c, state(c, cycle()).count);
  switch (c.access) {
    case 1:
      c.count_latched = false;
      return uint8_t(v);
    case 2:
      c.count_latched = false;
      return uint8_t(v >> 8);
    default:
      c.read_high = !c.read_high;
      if (c.read_high) return uint8_t(v);
      c.count_latched = false;
      return uint8_t(v >> 8);
  }
}

void IntervalTimer::write_count(int n, uint8_t value) {
  Counter& c = counters_[n];
  uint16_t v;
  switch (c.access) {
    case 1: v = value; break;
    case 2: v = uint16_t(value << 8); break;
    default:
      if (!c.write_high) {
        c.written = value;
        c.write_high = true;
        if (c.mode == 0) c.waiting = true;  // the first byte stops the count
        return;
      }
      v = uint16_t(c.written | value << 8);
      c.write_high = false;
  }
  uint32_t count = c.bcd ? from_bcd(v) : v;
  if (count == 0) count = modulus(c);
  load(n, count);
}

// A new count: loaded on the next input cycle, except where the mode keeps
// the count in hand (modes 2 and 3 until its cycle or half ends, modes 1 and
// 5 until the next trigger).
void IntervalTimer::load(int n, uint32_t count) {
  Counter& c = counters_[n];
  const uint64_t at = cycle();
  const bool fresh = c.waiting;
  c.waiting = false;
  if (c.has_before && at >= c.now.start) c.has_before = false;
  if (!gated(c.mode)) {
    c.next_count = count;
    if (fresh) c.now.count = count;
    return;
  }
  const Stretch& current = c.has_before ? c.before : c.now;
  const int64_t e = elapsed(c, current, at);
  if ((c.mode == 2 || c.mode == 3) && !fresh && c.running && e >= 0) {
    if (!c.has_before) c.before = c.now;
    c.has_before = true;
    const int64_t old = c.before.count;
    Stretch next{count, 0, 0, false};
    if (c.mode == 2) {
      next.start = at + uint64_t(old - e % old);
    } else {
      const int64_t high = (old + 1) / 2, r = (e + (c.before.low_first ? high : 0)) % old;
      next.low_first = r < high;
      next.start = at + uint64_t(r < high ? high - r : old - r);
    }
    c.now = next;
    return;
  }
  c.has_before = false;
  c.now = {count, at + 1, 0, false};
}

void IntervalTimer::set_gate(int counter, bool high) {
  Counter& c = counters_[counter];
  if (c.gate == high) return;
  const bool was = output(0);
  const uint64_t at = cycle();
  c.gate = high;
  if (c.has_before && at >= c.now.start) c.has_before = false;
  if (!high) {
    if (gated(c.mode)) {
      if (c.has_before) c.now = c.before;  // the new count waits for the gate
      c.has_before = false;
      c.now.base = elapsed(c, c.now, at);
      c.running = false;
    }
  } else if (!c.waiting) {
    if (c.mode == 0 || c.mode == 4) {
      c.now.start = at;  // the count goes on from where it stopped
    } else {
      // Modes 1, 2, 3 and 5 start the count again from the top.
      c.now = {gated(c.mode) ? c.now.count : c.next_count, at + 1, 0, false};
      c.triggered = true;
    }
    c.running = true;
  } else {
    c.running = true;
  }
  if (counter == 0) follow_output(was);
}

IntervalTimer::Programming IntervalTimer::programming(int counter) const {
  const Counter& c = counters_[counter];
  return {c.mode, c.access, c.bcd, gated(c.mode) ? c.now.count : c.next_count, !c.waiting};
}

void IntervalTimer::program(int counter, const Programming& p) {
  Counter& c = counters_[counter];
  const bool was = output(0);
  const uint8_t mode = p.mode > 5 ? 3 : p.mode;
  const uint8_t access = p.access == 0 || p.access > 3 ? 3 : p.access;
  control(uint8_t(counter << 6 | access << 4 | mode << 1 | (p.bcd ? 1 : 0)));
  if (p.loaded) {
    const uint32_t count = p.count == 0 || p.count > modulus(c) ? modulus(c) : p.count;
    load(counter, count);
  }
  follow_output(was);
}

}  // namespace dosrt::devices
