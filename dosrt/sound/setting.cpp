#include "dosrt/sound/setting.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace dosrt::sound {

namespace {

struct KindInfo {
  const char* word;
  BoardKind kind;
  uint16_t port;
  int irq;
  unsigned span;  // the offset of the board's last port from its first
  int dma;
};

constexpr KindInfo kKinds[] = {
    {"opn", BoardKind::kOpn, 0x188, 12, 2, -1},
    {"opna", BoardKind::kOpna, 0x188, 12, 6, -1},
    {"opl2", BoardKind::kOpl2, 0x388, -1, 1, -1},
    {"sb", BoardKind::kSb, 0x220, 7, 0x0E, 1},
};

constexpr int kLowestIrq = 3, kHighestIrq = 15;
constexpr unsigned kHighestDma = 3;

const KindInfo* find_kind(std::string_view word) {
  for (const KindInfo& k : kKinds) {
    const std::string_view name = k.word;
    if (name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(),
                                                 [](char a, char b) { return a == std::tolower(uint8_t(b)); }))
      return &k;
  }
  return nullptr;
}

std::optional<unsigned> parse_number(std::string_view text, unsigned base) {
  if (base == 16 && !text.empty() && (text.back() == 'h' || text.back() == 'H')) text.remove_suffix(1);
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned n = 0;
  for (char c : text) {
    const int d = std::isdigit(uint8_t(c))                    ? c - '0'
                  : (base == 16 && std::isxdigit(uint8_t(c))) ? std::tolower(c) - 'a' + 10
                                                              : -1;
    if (d < 0) return std::nullopt;
    n = n * base + unsigned(d);
  }
  return n;
}

std::string quoted(std::string_view text) {
  std::string q = "'";
  q += text;
  q += "'";
  return q;
}

std::string hex(unsigned port) {
  char s[8];
  std::snprintf(s, sizeof s, "%04Xh", port);
  return s;
}

// The DMA part of a board, ".dma" at its end.
bool parse_dma(const KindInfo& kind, std::string_view text, BoardSetting& board, std::string* error) {
  if (kind.dma < 0) {
    *error = std::string(kind.word) + " has no DMA channel";
    return false;
  }
  const auto dma = parse_number(text, 10);
  if (!dma || *dma > kHighestDma) {
    *error = quoted(text) + " is not a DMA channel (give 0 to 3)";
    return false;
  }
  board.dma = int(*dma);
  return true;
}

// One board: kind[@port][:irq][.dma].
std::optional<BoardSetting> parse_board(std::string_view item, std::string* error) {
  const size_t dot = item.find('.');
  const std::string_view dma_text = dot == std::string_view::npos ? std::string_view() : item.substr(dot + 1);
  item = item.substr(0, dot);
  const size_t colon = item.find(':');
  const std::string_view irq_text = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
  item = item.substr(0, colon);
  const size_t at = item.find('@');
  const std::string_view port_text = at == std::string_view::npos ? std::string_view() : item.substr(at + 1);
  const KindInfo* kind = find_kind(item.substr(0, at));
  if (!kind) {
    *error = "unknown board " + quoted(item.substr(0, at));
    return std::nullopt;
  }
  BoardSetting board{kind->kind, kind->port, kind->irq, kind->dma};
  if (at != std::string_view::npos) {
    const auto port = parse_number(port_text, 16);
    if (!port || *port > 0xFFFF) {
      *error = quoted(port_text) + " is not a port (give it in hexadecimal, like 188 or 288h)";
      return std::nullopt;
    }
    board.port = uint16_t(*port);
    if (*port + kind->span > 0xFFFF) {
      *error = "the ports of " + std::string(kind->word) + " at " + hex(board.port) + " run past FFFFh";
      return std::nullopt;
    }
  }
  if (colon != std::string_view::npos) {
    if (kind->irq < 0) {
      *error = std::string(kind->word) + " has no interrupt line";
      return std::nullopt;
    }
    const auto irq = parse_number(irq_text, 10);
    if (!irq || *irq < unsigned(kLowestIrq) || *irq > unsigned(kHighestIrq)) {
      *error = quoted(irq_text) + " is not an IRQ (give 3 to 15)";
      return std::nullopt;
    }
    board.irq = int(*irq);
  }
  if (dot != std::string_view::npos && !parse_dma(*kind, dma_text, board, error)) return std::nullopt;
  return board;
}

}  // namespace

const char* board_word(BoardKind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return k.word;
  return "?";
}

std::vector<uint16_t> board_ports(const BoardSetting& board) {
  const unsigned p = board.port;
  std::vector<unsigned> ports;
  switch (board.kind) {
    case BoardKind::kOpn: ports = {p, p + 2}; break;
    case BoardKind::kOpna: ports = {p, p + 2, p + 4, p + 6}; break;
    case BoardKind::kOpl2: ports = {p, p + 1}; break;
    case BoardKind::kSb: ports = {p + 6, p + 8, p + 9, p + 0x0A, p + 0x0C, p + 0x0E, 0x388, 0x389}; break;
  }
  std::sort(ports.begin(), ports.end());
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  std::vector<uint16_t> result;
  for (unsigned q : ports) result.push_back(uint16_t(q));
  return result;
}

std::optional<std::vector<BoardSetting>> parse_sound_setting(std::string_view value, std::string* error) {
  std::vector<BoardSetting> boards;
  if (value.empty()) value = kDefaultSound;
  std::string lowered(value);
  for (char& c : lowered) c = char(std::tolower(uint8_t(c)));
  if (lowered == "none") return boards;
  std::vector<uint16_t> taken;
  for (size_t from = 0; from <= value.size();) {
    size_t plus = value.find('+', from);
    if (plus == std::string_view::npos) plus = value.size();
    const auto board = parse_board(value.substr(from, plus - from), error);
    if (!board) return std::nullopt;
    for (uint16_t port : board_ports(*board)) {
      if (std::find(taken.begin(), taken.end(), port) != taken.end()) {
        *error = "port " + hex(port) + " of " + board_word(board->kind) + " is taken by an earlier card";
        return std::nullopt;
      }
      taken.push_back(port);
    }
    for (const BoardSetting& earlier : boards)
      if (board->irq >= 0 && earlier.irq == board->irq) {
        *error =
            "IRQ " + std::to_string(board->irq) + " of " + board_word(board->kind) + " is taken by an earlier card";
        return std::nullopt;
      }
    boards.push_back(*board);
    from = plus + 1;
  }
  return boards;
}

}  // namespace dosrt::sound
