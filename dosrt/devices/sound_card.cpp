#include "dosrt/devices/sound_card.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dosrt/base/fatal.h"
#include "dosrt/host/host_env.h"
#include "dosrt/sound/card.h"

namespace dosrt::devices {

namespace {

// One chip of a card at its ports.  The chip works out its state from the
// time of each access; only a chip wired to an IRQ needs waking, when its
// interrupt output is due to change.  A chip on a DMA channel moves its bytes
// through the controller, and catches up whenever software looks at it.
class SoundChip final : public Device, public DmaControllers::Client, public sound::DmaLink {
 public:
  SoundChip(Board& board, std::unique_ptr<sound::Chip> chip, int irq)
      : board_(board), chip_(std::move(chip)), clock_{chip_->master_hz()}, irq_(irq) {}

  void map(uint16_t port, uint8_t pins) {
    pins_.push_back({port, pins});
    board_.claim(*this, port, port);
  }

  void wire_dma(DmaControllers& dma, int channel) {
    dma_ = &dma;
    channel_ = channel;
    dma.connect(channel, *this);
    chip_->connect_dma(*this);
  }

  const char* name() const override { return chip_->name(); }
  uint8_t read(uint16_t port) override {
    const uint8_t value = chip_->read(pins_of(port), cycles_now());
    settle();
    return value;
  }
  void write(uint16_t port, uint8_t value) override {
    chip_->write(pins_of(port), value, cycles_now());
    settle();
  }
  void wake(Time t) override {
    woken_at_ = kNever;  // the board took the wake-up off
    chip_->advance(board_.clock().cycles_at(t, clock_));
    settle();
  }

  void catch_up() override {
    chip_->advance(cycles_now());
    settle();
  }
  unsigned to_chip(uint8_t* bytes, unsigned n) override { return dma_->read_transfer(channel_, bytes, n); }
  unsigned from_chip(const uint8_t* bytes, unsigned n) override { return dma_->write_transfer(channel_, bytes, n); }
  void request(bool high) override { dma_->set_request(channel_, high); }

 private:
  sound::Cycles cycles_now() const { return board_.clock().cycles_at(board_.now(), clock_); }

  uint8_t pins_of(uint16_t port) const {
    for (const auto& [p, pins] : pins_)
      if (p == port) return pins;
    return 0;
  }

  // Puts the interrupt output on the line and asks for the next change; a
  // wake-up already asked for the same time is left alone.
  void settle() {
    if (irq_ < 0) return;
    if (chip_->irq_line() != line_) {
      line_ = !line_;
      board_.set_line(irq_, line_);
    }
    const sound::Cycles next = chip_->next_event();
    const Time at = next == sound::kNever ? kNever : board_.clock().time_of_cycle(next, clock_);
    if (at == woken_at_) return;
    woken_at_ = at;
    if (at == kNever)
      board_.cancel_wake(*this);
    else
      board_.wake_at(*this, at);
  }

  Board& board_;
  std::unique_ptr<sound::Chip> chip_;
  Frequency clock_;
  int irq_;
  std::vector<std::pair<uint16_t, uint8_t>> pins_;
  bool line_ = false;
  Time woken_at_ = kNever;
  DmaControllers* dma_ = nullptr;
  int channel_ = -1;
};

}  // namespace

void install_sound_cards(Board& board, DmaControllers& dma) {
  const char* value = host::host_setting("DOSRT_SOUND");
  std::string error;
  const auto settings = sound::parse_sound_setting(value ? value : "", &error);
  if (!settings)
    base::fatal(
        "DOSRT_SOUND=" + std::string(value) + ": " + error +
        " (give none, or opn, opna, opl2 or sb, each with @port and :irq if wanted, sb with .dma too, joined with +)");
  for (const sound::BoardSetting& setting : *settings) {
    sound::Card card = sound::build_card(setting);
    for (size_t i = 0; i < card.chips.size(); ++i) {
      const int irq = int(i) == card.irq_chip ? setting.irq : -1;
      SoundChip& chip = board.add(std::make_unique<SoundChip>(board, std::move(card.chips[i]), irq));
      for (const sound::PortUse& use : card.ports)
        if (use.chip == i) chip.map(use.port, use.pins);
      if (int(i) == card.dma_chip) chip.wire_dma(dma, setting.dma);
    }
  }
}

}  // namespace dosrt::devices
