#include "dosrt/sound/ym2203.h"

namespace dosrt::sound {

uint8_t Ym2203::read(uint8_t pins, Cycles now) {
  core_.advance(now);
  return (pins & 1) ? core_.read() : core_.status(now);
}

void Ym2203::write(uint8_t pins, uint8_t value, Cycles now) {
  if (pins & 1)
    core_.write(value, now);
  else
    core_.select(value);
}

}  // namespace dosrt::sound
