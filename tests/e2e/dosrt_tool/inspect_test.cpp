// dosrt inspect: what each kind of file is, its structure, the first byte
// of a damaged one that does not fit, as text and as JSON; nothing written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "tests/support/e2e.h"
#include "tests/unit/kernel/music_file.h"

namespace {

std::string bytes(const char* s, size_t n) { return std::string(s, n); }
std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A sound library: fixed header, text, 22 time and reserved bytes (37 in all).
std::string lis_header() { return bytes("Rirer\x01\x00\x20\x1a", 9) + bytes("text\n\0", 6) + std::string(22, '\0'); }
std::string lis_entry(const std::string& name, const std::string& id, const std::string& data, int32_t size) {
  std::string e = "\x01" + name + std::string(13 - name.size(), '\0') + le32(uint32_t(size)) + id +
                  std::string(16 - id.size(), '\0');
  return e + data;
}
std::string lis_entry(const std::string& name, const std::string& id, const std::string& data) {
  return lis_entry(name, id, data, int32_t(data.size()));
}

// A bundle entry: attribute 20h, 12:34:56 on 1999-05-03.
std::string bundle_entry(const std::string& name, const std::string& data, int32_t size) {
  return std::string("\x01\x20") + bytes("\x5c\x64", 2) + bytes("\xa3\x26", 2) + le32(uint32_t(size)) + name +
         std::string(14 - name.size(), '\0') + data;
}
std::string bundle_entry(const std::string& name, const std::string& data) {
  return bundle_entry(name, data, int32_t(data.size()));
}

const std::string kLibrary = lis_header() + lis_entry("A.SBJ", "FM", "abcd") + lis_entry("B.SBJ", "OPN", "xy") + '\0';
const std::string kObject = bytes("VORX3.00 sound object\0FMDRV\0rest", 33);
const std::string kBundle = bytes("Db2\x1a", 4) + bundle_entry("ONE.TXT", "hello") + '\0';
const std::string kStub = "MZstub";
const std::string kBound = kStub + bytes("Db2\x1a", 4) + bundle_entry("ONE.TXT", "hi") + '\0' + "*" + le32(6);

class Inspect : public ::testing::Test {
 protected:
  e2e::Result inspect(const std::vector<std::string>& args, const e2e::Options& options = {}) {
    return s_.run("dosrt", args, options);
  }
  e2e::Scratch s_;
};

TEST_F(Inspect, SaysWhatEachFileIsAndShowsItsStructure) {
  s_.write("lib.lis", kLibrary);
  s_.write("a.sbj", kObject);
  s_.write("data.dat", kBundle);
  s_.write("bound.exe", kBound);
  s_.write("plain.exe", kStub);
  s_.write("other.bin", "hello");
  e2e::Result r = inspect({"inspect", "lib.lis", "a.sbj", "data.dat", "bound.exe", "plain.exe", "other.bin"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "lib.lis: sound-library\n"
            "  version_major: 1\n  version_minor: 0\n  revision: 32\n  header_size: 37\n  end_offset: 111\n"
            "  entries: 2\n"
            "    1: offset=37 name=A.SBJ driver_id=FM size=4 data_offset=71\n"
            "    2: offset=75 name=B.SBJ driver_id=OPN size=2 data_offset=109\n"
            "a.sbj: sound-object\n  size: 33\n  driver_id: FMDRV\n"
            "data.dat: bundle-library\n  end_offset: 33\n  end_marker: present\n  entries: 1\n"
            "    1: offset=4 name=ONE.TXT size=5 attribute=32 date=1999-05-03 time=12:34:56 data_offset=28\n"
            "bound.exe: bound-program\n  program_length: 6\n  entries_offset: 10\n  trailer_offset: 37\n"
            "  end_offset: 36\n  end_marker: present\n  entries: 1\n"
            "    1: offset=10 name=ONE.TXT size=2 attribute=32 date=1999-05-03 time=12:34:56 data_offset=34\n"
            "plain.exe: program\n  length: 6\n  bundle: none: no trailer that points inside the file\n"
            "other.bin: unknown\n  length: 5\n");
  EXPECT_EQ(s_.read("lib.lis"), kLibrary) << "only read";
  EXPECT_EQ(s_.read("bound.exe"), kBound) << "only read";
}

TEST_F(Inspect, JsonIsOneDocumentPerFile) {
  s_.write("lib.lis", lis_header() + lis_entry("A.SBJ", "FM", "abcd"));
  s_.write("q\"uote.dat", bytes("Db2\x1a", 4) + bundle_entry("T\\AB", ""));
  e2e::Result r = inspect({"inspect", "--json", "lib.lis", "q\"uote.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "{\"file\": \"lib.lis\", \"kind\": \"sound-library\", \"header\": {\"version_major\": 1, "
            "\"version_minor\": 0, \"revision\": 32, \"header_size\": 37}, \"entries\": [{\"offset\": 37, \"name\": "
            "\"A.SBJ\", \"driver_id\": \"FM\", \"size\": 4, \"data_offset\": 71}], \"damage\": {\"offset\": 75, "
            "\"reason\": \"the file ends before the end marker\"}}\n"
            "{\"file\": \"q\\\"uote.dat\", \"kind\": \"bundle-library\", \"header\": {\"end_offset\": 28, "
            "\"end_marker\": \"missing\"}, \"entries\": [{\"offset\": 4, \"name\": \"T\\\\AB\", \"size\": 0, "
            "\"attribute\": 32, \"date\": \"1999-05-03\", \"time\": \"12:34:56\", \"data_offset\": 28}], "
            "\"damage\": null}\n");
}

TEST_F(Inspect, NamesTheFirstByteThatDoesNotFit) {
  struct Case {
    const char* name;
    std::string file;
    std::string kind;
    std::string damage;  // the damage line, empty for none
  } cases[] = {
      {"library header cut in its fixed part", "Rirer\x01", "sound-library",
       "damaged at byte 6: the file ends inside the fixed header"},
      {"library header cut in its text", bytes("Rirer\x01\x00\x20\x1atex", 12), "sound-library",
       "damaged at byte 12: the file ends inside the header"},
      {"library of another version", bytes("Rirer\x02\x00\x20\x1a", 9), "sound-library",
       "damaged at byte 5: version 2 is not the version 1 this format has"},
      {"library entry past the end", lis_header() + lis_entry("A.SBJ", "FM", "ab", 9), "sound-library",
       "damaged at byte 51: the size of entry 1 (9) runs past the end of the file (2 bytes left)"},
      {"library entry of negative size", lis_header() + lis_entry("A.SBJ", "FM", "", -1), "sound-library",
       "damaged at byte 51: the size of entry 1 is negative (-1)"},
      {"library entry header cut", lis_header() + lis_entry("A.SBJ", "FM", "").substr(0, 10), "sound-library",
       "damaged at byte 47: the file ends inside the header of entry 1"},
      {"bundle entry past the end", bytes("Db2\x1a", 4) + bundle_entry("A", "abc", 4), "bundle-library",
       "damaged at byte 10: the size of entry 1 (4) runs past the end of the file (3 bytes left)"},
      {"bundle entry header cut", bytes("Db2\x1a\x01\x20", 6), "bundle-library",
       "damaged at byte 6: the file ends inside the header of entry 1"},
      {"object header text cut", "VORX3.00 sound objectFM", "sound-object",
       "damaged at byte 23: the file ends inside the header text"},
      {"bad magic", bytes("Rirex\x01\x00\x20\x1a", 9), "unknown", ""},
      {"bound trailer past the start", kStub + "*" + le32(100), "program", ""},
  };
  for (const Case& c : cases) {
    s_.write("f.bin", c.file);
    e2e::Result r = inspect({"inspect", "f.bin"});
    EXPECT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "f.bin: " + c.kind) << c.name;
    size_t at = r.out.find("  damaged at");
    std::string damage = at == std::string::npos ? "" : r.out.substr(at + 2, r.out.size() - at - 3);
    EXPECT_EQ(damage, c.damage) << c.name;
    e2e::Result json = inspect({"inspect", "--json", "f.bin"});
    EXPECT_EQ(json.out.find("\"damage\": null") == std::string::npos, !c.damage.empty()) << c.name;
  }
}

std::string crc_hex(const std::string& data) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lx", crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
  return hex;
}

// The lines of a text report that begin with prefix (after their indent).
std::vector<std::string> lines_with(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at);
    size_t text = line.find_first_not_of(' ');
    if (text != std::string::npos && line.compare(text, prefix.size(), prefix) == 0) found.push_back(line.substr(text));
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return found;
}

TEST_F(Inspect, MusicShowsEverySectionAndTrackWithItsCrc) {
  std::string packed(3000, 'r');
  for (size_t i = 0; i < packed.size(); i += 7) packed[i] = char(i * 5);
  kernel_test::MusicFile m;
  m.sections[0].value = 0xA01F;
  m.sections[0].tracks = {kernel_test::music_track({{"OPN", 0x11}, {"PSG", 0x22}}, "hello"),
                          kernel_test::music_track({{"PSG", 0x02}}, packed, true)};
  m.sections.push_back({0x0200, {kernel_test::music_track({{"FM", 0x31}}, "other")}});
  m.records = {{"FM", 1}};
  s_.write("song.mus", kernel_test::build_music(m));
  e2e::Result r = inspect({"inspect", "song.mus"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.out, "song.mus: "), std::vector<std::string>{"song.mus: music"});
  EXPECT_EQ(lines_with(r.out, "text_1: "), std::vector<std::string>{"text_1: t1"});
  std::vector<std::string> sections = lines_with(r.out, "sections: ");
  EXPECT_EQ(sections, std::vector<std::string>{"sections: 2"});
  std::vector<std::string> tracks = lines_with(r.out, "tracks: ");
  ASSERT_EQ(tracks, std::vector<std::string>{"tracks: 3"});
  std::string listing = r.out.substr(r.out.find("tracks: 3"));
  EXPECT_NE(listing.find("section=1 "), std::string::npos);
  EXPECT_NE(listing.find("candidates=OPN=11,PSG=22 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("data_size=5 method=stored crc32=" + crc_hex("hello")), std::string::npos) << listing;
  EXPECT_NE(listing.find("data_size=3000 method=FZ packed_size="), std::string::npos) << listing;
  EXPECT_NE(listing.find("crc32=" + crc_hex(packed)), std::string::npos) << listing;
  EXPECT_NE(listing.find("section=2 "), std::string::npos) << listing;
  EXPECT_NE(listing.find("crc32=" + crc_hex("other")), std::string::npos) << listing;
  EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("driver=FM "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("value=a01f"), std::string::npos) << r.out;
}

TEST_F(Inspect, DamagedMusicIsNamedWhereItStopsFitting) {
  kernel_test::MusicFile base;
  base.sections[0].tracks = {kernel_test::music_track({{"OPN", 0x11}}, "hello")};
  const std::string whole = kernel_test::build_music(base);
  kernel_test::MusicFile wrong_version = base;
  wrong_version.version = 3;
  kernel_test::MusicFile past_end = base;
  past_end.sections[0].tracks[0].declared_size = 5000;
  // The track's data offset field: the only place the file holds where its
  // data ("hello", the last five bytes) begins.
  const size_t offset_field = whole.find(le32(uint32_t(whole.size() - 5)));
  ASSERT_NE(offset_field, std::string::npos);
  std::string offset_past_end = whole;
  offset_past_end.replace(offset_field, 4, le32(0x7FFFFFF0));
  kernel_test::MusicFile section_past_end = base;
  section_past_end.records = {{"FM", 1}};
  section_past_end.sections.push_back({0x0200, {}});
  std::string section_cut = kernel_test::build_music(section_past_end);
  const size_t record_field = section_cut.find(std::string("FM\0", 3)) + 3;  // the record's section offset
  section_cut.replace(record_field, 4, le32(0x7FFFFFF0));
  kernel_test::MusicFile bad_fz = base;
  bad_fz.sections[0].tracks = {kernel_test::music_track({{"OPN", 0x11}}, "hello", true)};
  bad_fz.sections[0].tracks[0].packed = std::string("\xE5\xE5\xFF\xFF", 4);
  struct Case {
    const char* name;
    std::string file;
    std::string damage;  // a part of the damage line
  } cases[] = {
      {"header cut", whole.substr(0, 20), "damaged at byte 20: the file ends inside the header"},
      {"version", kernel_test::build_music(wrong_version), "damaged at byte 5: version 3 is not the version 2"},
      {"data past the end", kernel_test::build_music(past_end),
       "damaged at byte " + std::to_string(offset_field + 4) + ": the data of this track runs past the end"},
      {"data offset past the end", offset_past_end,
       "damaged at byte " + std::to_string(offset_field) + ": the data of this track runs past the end"},
      {"section past the end", section_cut,
       "damaged at byte " + std::to_string(record_field) + ": section 2 lies past the end of the file"},
      {"damaged FZ data", kernel_test::build_music(bad_fz), ": the FZ data of this track cannot be unpacked"},
  };
  for (const Case& c : cases) {
    s_.write("f.mus", c.file);
    e2e::Result r = inspect({"inspect", "f.mus"});
    EXPECT_EQ(r.status, 0) << c.name;
    std::vector<std::string> damage = lines_with(r.out, "damaged at byte ");
    ASSERT_EQ(damage.size(), 1u) << c.name << r.out;
    EXPECT_NE(damage[0].find(c.damage), std::string::npos) << c.name << ": " << damage[0];
  }
}

std::string sample(const std::string& name) {
  return e2e::read_file(e2e::program("drvload").parent_path() / ".." / "samples" / name);
}

TEST_F(Inspect, DriverModulesShowTheirHeader) {
  const std::string driver = sample("minimal.qdr");
  ASSERT_GT(driver.size(), 0x30u);
  std::string outside = driver;
  outside[0x24] = '\xFF';  // the title offset, far past the image
  outside[0x25] = '\xFF';
  s_.write("minimal.qdr", driver);
  s_.write("outside.qdr", outside);
  s_.write("short.qdr", driver.substr(0, 0x20));
  e2e::Result r = inspect({"inspect", "minimal.qdr", "outside.qdr", "short.qdr"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.out, "minimal.qdr: "), std::vector<std::string>{"minimal.qdr: driver-module"});
  EXPECT_EQ(lines_with(r.out, "id: "), std::vector<std::string>(3, "id: MINIMAL"));
  EXPECT_EQ(lines_with(r.out, "type: ")[0], "type: other");
  EXPECT_EQ(lines_with(r.out, "version: ")[0], "version: 1.00");
  EXPECT_EQ(lines_with(r.out, "title: "), std::vector<std::string>{"title: Minimal driver 1.00"});
  std::vector<std::string> damage = lines_with(r.out, "damaged at byte ");
  ASSERT_EQ(damage.size(), 2u) << r.out;
  EXPECT_EQ(damage[0].substr(0, 20), "damaged at byte 36: ") << damage[0];
  EXPECT_NE(damage[0].find("title offset FFFFh lies outside its image"), std::string::npos) << damage[0];
  EXPECT_EQ(damage[1].substr(0, 20), "damaged at byte 32: ") << damage[1];
  EXPECT_NE(damage[1].find("too few for the module header"), std::string::npos) << damage[1];
}

TEST_F(Inspect, MachineImagesShowTheirChainAndKernelSlots) {
  ASSERT_EQ(s_.run("dosrt", {"kernel"}).status, 0);
  s_.write("minimal.qdr", sample("minimal.qdr"));
  ASSERT_EQ(s_.run("drvload", {"minimal"}).status, 0);
  const std::string image = s_.read("machine");
  e2e::Result r = inspect({"inspect", "machine"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_with(r.out, "machine: "), std::vector<std::string>{"machine: machine-image"});
  EXPECT_EQ(lines_with(r.out, "kernel: ").size(), 1u);
  EXPECT_NE(r.out.find("name=KERNEL"), std::string::npos) << r.out;
  std::vector<std::string> slots = lines_with(r.out, "slots: ");
  EXPECT_EQ(slots, std::vector<std::string>{"slots: 1"}) << r.out;
  EXPECT_NE(r.out.find("1: slot=0 segment="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" id=MINIMAL\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
  EXPECT_EQ(s_.read("machine"), image) << "only read";

  std::string broken = image;
  broken[16 + 0x800] = 'X';  // the first memory control block's mark
  s_.write("broken.img", broken);
  s_.write("cut.img", image.substr(0, 1000));
  r = inspect({"inspect", "broken.img", "cut.img"});
  std::vector<std::string> damage = lines_with(r.out, "damaged at byte ");
  ASSERT_EQ(damage.size(), 2u) << r.out;
  EXPECT_NE(damage[0].find("damaged at byte 2064: memory control chain broken at segment 0080"), std::string::npos)
      << damage[0];
  EXPECT_EQ(damage[1], "damaged at byte 1000: an image holds 1048592 bytes, this one 1000");
  EXPECT_EQ(s_.run("dosrt", {"mem"}).status, 0) << "the machine itself is left as it was";
  EXPECT_EQ(s_.read("machine"), image);
}

// The converter's text files are known by their names, in any case, and read
// as it reads them: text mode, a setting's cleanup, a song at each separator
// (also one that ends the text).  Offsets count the carriage returns.
TEST_F(Inspect, TheConvertersTextFilesAreReadAsTheConverterReadsThem) {
  const std::string settings = "; comment\r\n1:OPN(0)\r\n2 OPN(1)\r\n3:\"A B\" ; c\r\n1:FM(0)\r\n";
  const std::string song = "\"comment\r\na,b,c\r\n\r\n*\r\nd\r\n*\r\n";
  s_.write("TUNECONV.CFG", settings);
  s_.write("song.BGM", song);
  s_.write("notes.txt", song);
  e2e::Result r = inspect({"inspect", "TUNECONV.CFG", "song.BGM", "notes.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "TUNECONV.CFG: configuration\n"
            "  lines: 5\n"
            "  channel_1: FM(0)\n"
            "  channel_2: SSG(1)\n"
            "  channel_3: A B\n"
            "  settings: 3\n"
            "    1: line=2 offset=11 channel=1 assignment=OPN(0)\n"
            "    2: line=4 offset=31 channel=3 assignment=A B\n"
            "    3: line=5 offset=44 channel=1 assignment=FM(0)\n"
            "  damaged at byte 21: line 3 names channel 2 without the colon that must follow it; the converter "
            "passes over it\n"
            "song.BGM: song-text\n"
            "  lines: 6\n"
            "  songs: 3\n"
            "    1: song=1 first_line=1 offset=0 channel_lines=1 comments=1 pass_through=1\n"
            "    2: song=2 first_line=5 offset=22 channel_lines=1 comments=0 pass_through=0\n"
            "    3: song=3 first_line=7 offset=28 channel_lines=0 comments=0 pass_through=0\n"
            "notes.txt: unknown\n"
            "  length: 28\n");
  EXPECT_EQ(s_.read("TUNECONV.CFG"), settings) << "only read";
}

// The two renderers show one report: for a file of every kind, the JSON
// document names the kind the text names, holds every header field the
// text shows with the same value, and every list the text shows.
TEST_F(Inspect, JsonCarriesWhatTheTextShowsForEveryKind) {
  ASSERT_EQ(s_.run("dosrt", {"kernel"}).status, 0);
  kernel_test::MusicFile m;
  m.sections[0].tracks = {kernel_test::music_track({{"OPN", 0x11}}, "hello", true)};
  const std::vector<std::pair<std::string, std::string>> files = {
      {"lib.lis", kLibrary},
      {"a.sbj", kObject},
      {"data.dat", kBundle},
      {"bound.exe", kBound},
      {"plain.exe", kStub},
      {"other.bin", "hello"},
      {"song.mus", kernel_test::build_music(m)},
      {"minimal.qdr", sample("minimal.qdr")},
      {"tuneconv.cfg", "1:OPN(0)\n2 x\n"},
      {"s.bgm", "a,b\n*\n"},
  };
  std::vector<std::string> args = {"inspect"};
  for (const auto& [name, contents] : files) {
    s_.write(name, contents);
    args.push_back(name);
  }
  args.insert(args.end(), {"machine", "NUL"});
  const e2e::Result text = inspect(args);
  args.insert(args.begin() + 1, "--json");
  const e2e::Result json = inspect(args);
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(json.status, 0) << json.err;
  std::vector<std::string> docs;
  for (size_t at = 0, end; (end = json.out.find('\n', at)) != std::string::npos; at = end + 1)
    docs.push_back(json.out.substr(at, end - at));
  ASSERT_EQ(docs.size(), args.size() - 2) << json.out;
  size_t doc = 0;
  bool in_list = false;
  for (size_t at = 0, end; (end = text.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = text.out.substr(at, end - at);
    if (line[0] != ' ') {  // "<file>: <kind>" begins the next file's report
      const size_t colon = line.rfind(": ");
      ASSERT_LT(doc, docs.size());
      EXPECT_EQ(docs[doc++].rfind("{\"file\": \"" + line.substr(0, colon) + "\", \"kind\": \"" +
                                      line.substr(colon + 2) + "\", \"header\": {",
                                  0),
                0u)
          << line;
      in_list = false;
      continue;
    }
    const std::string& d = docs[doc - 1];
    if (line.rfind("    ", 0) == 0 || line.rfind("  damaged at byte ", 0) == 0) continue;
    const std::string field = line.substr(2, line.find(": ") - 2), value = line.substr(line.find(": ") + 2);
    const bool list = d.find("\"" + field + "\": [") != std::string::npos;
    in_list = in_list || list;
    if (list) continue;
    EXPECT_FALSE(in_list) << "a header field after a list: " << line;
    // A number, or a text (which may look like one: "0160", a hexadecimal offset).
    const std::string key = "\"" + field + "\": ";
    const bool number =
        d.find(key + value + ",") != std::string::npos || d.find(key + value + "}") != std::string::npos;
    EXPECT_TRUE(number || d.find(key + "\"" + value + "\"") != std::string::npos) << key << value << " in " << d;
  }
  EXPECT_EQ(doc, docs.size());
}

TEST_F(Inspect, AFileThatCannotBeReadIsNamedAndTheOthersStillShown) {
  s_.write("a.sbj", kObject);
  e2e::Result r = inspect({"inspect", "missing.lis", "a.sbj"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.lis"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "a.sbj: sound-object\n  size: 33\n  driver_id: FMDRV\n");
  // A device is named, never read: the console would wait for the keyboard.
  e2e::Options keyboard;
  keyboard.input = "Rirer";
  r = inspect({"inspect", "con", "NUL"}, keyboard);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "con: device\nNUL: device\n");
}

// Options come before the names; after "--" every word is a name, and a
// word that only looks like an option is refused instead of being looked
// for as a file.
TEST_F(Inspect, OptionsEndAtTheFirstNameOrAtDoubleDash) {
  s_.write("--json", kObject);
  e2e::Result r = inspect({"inspect", "--", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "--json: sound-object\n  size: 33\n  driver_id: FMDRV\n");
  EXPECT_EQ(inspect({"inspect", "--json", "--", "--json"}).out.rfind("{\"file\": \"--json\", ", 0), 0u);
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"inspect"}, {"inspect", "--json"}, {"inspect", "--"}, {"inspect", "--jsn", "--json"}}) {
    r = inspect(wrong);
    EXPECT_EQ(r.status, 2) << wrong.back();
    EXPECT_EQ(r.out, "") << wrong.back();
    EXPECT_NE(r.err.find("usage: dosrt inspect"), std::string::npos) << r.err;
  }
  EXPECT_NE(inspect({"inspect", "--jsn", "a"}).err.find("unknown option '--jsn'"), std::string::npos);
}

}  // namespace
