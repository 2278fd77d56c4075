#include "tests/unit/kernel/music_file.h"

#include "tests/unit/kernel/fz_pack.h"

namespace kernel_test {

namespace {

void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}

void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

std::string stored_bytes(const MusicTrack& t) {
  if (!t.fz) return t.data;
  return t.packed.empty() ? fz_pack(t.data, t.escape) : t.packed;
}

// One pass over the layout; the offsets come from the previous pass.
std::string lay_out(const MusicFile& m, const std::vector<uint32_t>& section_at,
                    const std::vector<std::vector<uint32_t>>& data_at, std::vector<uint32_t>* section_out,
                    std::vector<std::vector<uint32_t>>* data_out) {
  std::string s = m.magic;
  s += char(m.version);
  s += char(m.value1);
  s += char(m.value2);
  s += '\0';
  s += m.header_text;
  s += '\0';
  for (const std::string& t : m.texts) s += t + '\0';
  s += std::string(16, '\0');
  for (uint8_t v : m.values) s += char(v);
  s += std::string(4, '\0');
  for (const MusicRecord& r : m.records) {
    s += '\0';
    s += r.id;
    s += '\0';
    put32(s, section_at[r.section]);
  }
  s += m.table_end;
  s += '\0';
  put32(s, 0);
  section_out->assign(m.sections.size(), 0);
  for (size_t i = 0; i < m.sections.size(); ++i) {
    (*section_out)[i] = uint32_t(s.size());
    const MusicSection& sec = m.sections[i];
    put16(s, sec.value);
    for (size_t k = 0; k < sec.tracks.size(); ++k) {
      const MusicTrack& t = sec.tracks[k];
      s += '\x10';
      for (size_t c = 0; c < 4; ++c) {
        MusicCandidate cand = c < t.candidates.size() ? t.candidates[c] : MusicCandidate{};
        s += cand.id;
        if (!cand.raw_id) s += '\0';
        s += char(cand.attribute);
      }
      put32(s, data_at[i][k]);
      put32(s, uint32_t(t.declared_size >= 0 ? t.declared_size : int64_t(t.data.size())));
      s += t.fz ? "FZ" : "--";
      put16(s, uint32_t(stored_bytes(t).size()));
    }
    s += '\xFF';
  }
  data_out->assign(m.sections.size(), {});
  for (size_t i = 0; i < m.sections.size(); ++i)
    for (const MusicTrack& t : m.sections[i].tracks) {
      (*data_out)[i].push_back(uint32_t(s.size()));
      s += stored_bytes(t);
    }
  return s;
}

}  // namespace

MusicTrack music_track(std::vector<MusicCandidate> candidates, std::string data, bool fz) {
  MusicTrack t;
  t.candidates = std::move(candidates);
  t.data = std::move(data);
  t.fz = fz;
  return t;
}

std::string build_music(const MusicFile& m) {
  std::vector<uint32_t> sections(m.sections.size(), 0), next_sections;
  std::vector<std::vector<uint32_t>> data, next_data;
  for (const MusicSection& sec : m.sections) data.emplace_back(sec.tracks.size(), 0);
  lay_out(m, sections, data, &next_sections, &next_data);
  return lay_out(m, next_sections, next_data, &sections, &data);
}

}  // namespace kernel_test
