// Buffered streams: text and binary mode, the modes of opening, moving
// about, buffers in DOS memory, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dosrt/base/memory.h"
#include "dosrt/dos/handles.h"
#include "dosrt/dos/process.h"
#include "dosrt/dos/streams.h"
#include "tests/unit/dosrt/host_fixture.h"

namespace {

using namespace dosrt;
using host_test::HostTest;

class StreamTest : public HostTest {
 protected:
  std::string read_all(const char* name, const char* mode) {
    dos::File* f = dos::file_open(name, mode);
    if (!f) return "<not opened>";
    std::string out;
    for (int c; (c = dos::file_getc(f)) >= 0;) out.push_back(char(c));
    EXPECT_TRUE(dos::file_eof(f));
    dos::file_close(f);
    return out;
  }
  void write_all(const char* name, const char* mode, const std::string& bytes) {
    dos::File* f = dos::file_open(name, mode);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::file_write(bytes.data(), 1, bytes.size(), f), bytes.size());
    EXPECT_EQ(dos::file_close(f), 0);
  }
};

TEST_F(StreamTest, TextModeReading) {
  struct Case {
    const char* name;
    std::string file, text;
  } cases[] = {
      {"CR LF lines", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"every CR dropped", "a\rb\r\r\nc", "ab\nc"},
      {"Ctrl-Z ends the text", "kept\r\n\x1A" "after", "kept\n"},
      {"Ctrl-Z first", "\x1A" "all hidden", ""},
      {"Shift-JIS kept", "\x95\x5c\r\n", "\x95\x5c\n"},
  };
  for (const Case& c : cases) {
    write("t.txt", c.file);
    EXPECT_EQ(read_all("t.txt", "r"), c.text) << c.name;
    EXPECT_EQ(read_all("t.txt", "rb"), c.file) << c.name;
  }
}

TEST_F(StreamTest, TextModeWriting) {
  write_all("t.txt", "w", "one\ntwo\n\n");
  EXPECT_EQ(read("t.txt"), "one\r\ntwo\r\n\r\n");
  write_all("b.bin", "wb", "one\ntwo\r\n");
  EXPECT_EQ(read("b.bin"), "one\ntwo\r\n");
}

// Text in blocks of any size through buffers of any size gives what it gives
// a byte at a time: carriage returns dropped where a refill splits the text,
// Ctrl-Z ending it, every line feed written as CR LF.
TEST_F(StreamTest, TextModeInBlocks) {
  std::string file, text;
  for (int i = 0; i < 300; ++i) {
    const std::string line = std::string(size_t(i % 23), char('a' + i % 26)) + (i % 5 ? "\r\n" : "\r\r\n");
    file += line;
    for (char c : line)
      if (c != '\r') text += c;
  }
  const std::string tail = "\x1A" "hidden\r\n";
  std::string written;
  for (char c : text) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const base::FarPtr buffer{0x0000, 0x2000};
  for (size_t buffer_size : {size_t(1), size_t(2), size_t(7), size_t(64), size_t(0)}) {
    for (size_t block : {size_t(1), size_t(5), size_t(100), size_t(5000)}) {
      const std::string where = "buffer " + std::to_string(buffer_size) + ", blocks of " + std::to_string(block);
      write("t.txt", file + tail);
      dos::File* f = dos::file_open("t.txt", "r");
      ASSERT_NE(f, nullptr);
      if (buffer_size) {
        ASSERT_EQ(dos::file_set_buffer(f, buffer, buffer_size), 0);
      }
      std::string got;
      std::vector<char> chunk(block);
      for (size_t n; (n = dos::file_read(chunk.data(), 1, block, f)) > 0;) got.append(chunk.data(), n);
      EXPECT_TRUE(dos::file_eof(f)) << where;
      EXPECT_EQ(dos::file_read(chunk.data(), 1, block, f), 0u) << where;  // the Ctrl-Z stays in the way
      dos::file_close(f);
      EXPECT_EQ(got, text) << where;

      f = dos::file_open("out.txt", "w");
      ASSERT_NE(f, nullptr);
      if (buffer_size) {
        ASSERT_EQ(dos::file_set_buffer(f, buffer, buffer_size), 0);
      }
      for (size_t at = 0; at < text.size(); at += block) {
        const size_t n = std::min(block, text.size() - at);
        EXPECT_EQ(dos::file_write(text.data() + at, 1, n, f), n) << where;
      }
      EXPECT_EQ(dos::file_close(f), 0) << where;
      EXPECT_EQ(read("out.txt"), written) << where;
    }
  }
}

TEST_F(StreamTest, GetsAndPrintf) {
  dos::File* out = dos::file_open("lines.txt", "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(dos::file_printf(out, "%s=%d\n", "vol", 10), 7);
  EXPECT_EQ(dos::file_puts("last", out), 0);
  dos::file_close(out);
  dos::File* in = dos::file_open("lines.txt", "r");
  ASSERT_NE(in, nullptr);
  char line[8];
  ASSERT_NE(dos::file_gets(line, sizeof line, in), nullptr);
  EXPECT_STREQ(line, "vol=10\n");
  // A buffer too short for the line takes what fits.
  char small[3];
  ASSERT_NE(dos::file_gets(small, sizeof small, in), nullptr);
  EXPECT_STREQ(small, "la");
  ASSERT_NE(dos::file_gets(line, sizeof line, in), nullptr);
  EXPECT_STREQ(line, "st");
  EXPECT_EQ(dos::file_gets(line, sizeof line, in), nullptr);
  dos::file_close(in);
}

TEST_F(StreamTest, CountedGetsCountsNulBytes) {
  write("zeros.txt", std::string("a\0b\r\nc", 6));
  dos::File* in = dos::file_open("zeros.txt", "r");
  ASSERT_NE(in, nullptr);
  char line[8];
  ASSERT_EQ(dos::file_gets_counted(line, sizeof line, in), 4u);
  EXPECT_EQ(std::string(line, 5), std::string("a\0b\n", 5));
  EXPECT_EQ(dos::file_gets_counted(line, sizeof line, in), 1u);
  EXPECT_EQ(dos::file_gets_counted(line, sizeof line, in), 0u);
  dos::file_close(in);
}

TEST_F(StreamTest, OpeningModes) {
  EXPECT_EQ(dos::file_open("missing", "r"), nullptr);
  EXPECT_EQ(dos::file_open("x", "q"), nullptr);
  EXPECT_EQ(dos::file_open("x", "rw"), nullptr);
  write("data", "0123456789");
  // "a" writes at the end whatever the position.
  dos::File* f = dos::file_open("data", "a+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos::file_seek(f, 2, dos::kSeekSet), 0);
  char two[2];
  EXPECT_EQ(dos::file_read(two, 1, 2, f), 2u);
  EXPECT_EQ(std::string(two, 2), "23");
  EXPECT_EQ(dos::file_write("AB", 1, 2, f), 2u);
  EXPECT_EQ(dos::file_tell(f), 12);
  dos::file_close(f);
  EXPECT_EQ(read("data"), "0123456789AB");
  // "r+" reads and writes in place, switching between them.
  f = dos::file_open("data", "r+b");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dos::file_getc(f), '0');
  EXPECT_EQ(dos::file_putc('x', f), 'x');
  EXPECT_EQ(dos::file_getc(f), '2');
  EXPECT_EQ(dos::file_tell(f), 3);
  EXPECT_EQ(dos::file_length(f), 12);
  dos::file_close(f);
  EXPECT_EQ(read("data"), "0x23456789AB");
  // "w" empties; a read-only stream refuses writes with its error flag.
  f = dos::file_open("data", "rb");
  EXPECT_EQ(dos::file_write("no", 1, 2, f), 0u);
  EXPECT_TRUE(dos::file_error(f));
  dos::file_close(f);
  write_all("data", "wb", "");
  EXPECT_EQ(read("data"), "");
  write_all("new.txt", "a", "made\n");
  EXPECT_EQ(read("new.txt"), "made\r\n");
}

TEST_F(StreamTest, SeekTellAndLargeBlocks) {
  std::string big(100000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  write_all("big.bin", "wb", big);
  EXPECT_EQ(read("big.bin"), big);
  dos::File* f = dos::file_open("big.bin", "rb");
  ASSERT_NE(f, nullptr);
  char head[10];
  EXPECT_EQ(dos::file_read(head, 1, 10, f), 10u);
  std::string rest(big.size(), '\0');
  EXPECT_EQ(dos::file_read(rest.data(), 1, rest.size(), f), big.size() - 10);
  EXPECT_EQ(rest.substr(0, big.size() - 10), big.substr(10));
  EXPECT_TRUE(dos::file_eof(f));
  ASSERT_EQ(dos::file_seek(f, -5, dos::kSeekEnd), 0);
  EXPECT_FALSE(dos::file_eof(f));
  EXPECT_EQ(dos::file_tell(f), int64_t(big.size()) - 5);
  ASSERT_EQ(dos::file_seek(f, -10, dos::kSeekCur), 0);
  EXPECT_EQ(dos::file_getc(f), (unsigned char)big[big.size() - 15]);
  EXPECT_EQ(dos::file_seek(f, -1, dos::kSeekSet), -1);
  // A target before the start fails and leaves the position where it was.
  EXPECT_EQ(dos::file_seek(f, -int64_t(big.size()) - 1, dos::kSeekEnd), -1);
  EXPECT_EQ(dos::file_seek(f, -int64_t(big.size()), dos::kSeekCur), -1);
  EXPECT_EQ(dos::file_getc(f), (unsigned char)big[big.size() - 14]);
  // Items are counted whole.
  ASSERT_EQ(dos::file_seek(f, -5, dos::kSeekEnd), 0);
  EXPECT_EQ(dos::file_read(head, 2, 4, f), 2u);
  dos::file_close(f);
}

// A seek to a byte the read buffer holds moves inside it: the bytes already
// read serve again (a change made to the file meanwhile through another
// handle is not seen, as with the C library's streams), and every read after
// the seek gives the file's bytes from its target on, also after a block
// large enough to bypass the buffer.
TEST_F(StreamTest, SeeksInsideTheReadBufferKeepIt) {
  std::string bytes(20000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 13 + i / 256);
  write_all("seek.bin", "wb", bytes);
  dos::File* f = dos::file_open("seek.bin", "rb");
  ASSERT_NE(f, nullptr);
  char first[10];
  ASSERT_EQ(dos::file_read(first, 1, sizeof first, f), sizeof first);
  write("seek.bin", std::string(100, 'X') + bytes.substr(100));  // behind the stream's back
  struct Step {
    int64_t offset;
    int whence;
    size_t read;
    size_t expect_from;  // where the bytes read stand in the original file
  } steps[] = {
      {0, dos::kSeekSet, 10, 0},      // back to the start: the buffered bytes, not the X
      {40, dos::kSeekCur, 5, 50},     // forward inside the buffer
      {-55, dos::kSeekCur, 3, 0},     // back again
      {9000, dos::kSeekSet, 8, 9000}, // out of the buffer: read anew
      {-8, dos::kSeekCur, 16, 9000},  // and back inside the new one
      {0, dos::kSeekCur, 9080, 9016},  // the buffer's rest, then a block larger than the buffer
      {-20, dos::kSeekCur, 20, 18076}, // back over bytes that block read past the buffer
  };
  for (const Step& step : steps) {
    ASSERT_EQ(dos::file_seek(f, step.offset, step.whence), 0) << step.expect_from;
    std::string got(step.read, '\0');
    ASSERT_EQ(dos::file_read(got.data(), 1, got.size(), f), got.size()) << step.expect_from;
    EXPECT_EQ(got, bytes.substr(step.expect_from, step.read)) << "step reading from " << step.expect_from;
    EXPECT_EQ(dos::file_tell(f), int64_t(step.expect_from + step.read));
  }
  dos::file_close(f);
  // Text: a seek back inside the buffer after its Ctrl-Z reads the text again.
  write("t.txt", "one\r\ntwo\x1A" "rest");
  f = dos::file_open("t.txt", "r");
  ASSERT_NE(f, nullptr);
  char line[16];
  EXPECT_EQ(dos::file_read(line, 1, sizeof line, f), 7u);
  EXPECT_TRUE(dos::file_eof(f));
  ASSERT_EQ(dos::file_seek(f, 5, dos::kSeekSet), 0);
  EXPECT_FALSE(dos::file_eof(f));
  EXPECT_EQ(dos::file_read(line, 1, sizeof line, f), 3u);
  EXPECT_EQ(std::string(line, 3), "two");
  dos::file_close(f);
}

TEST_F(StreamTest, BufferInDosMemory) {
  // A buffer at 2000:0000: what is written waits there until the flush.
  const base::FarPtr buffer{0x0000, 0x2000};
  base::memory().fill(buffer, 0, 64);
  dos::File* f = dos::file_open("out.bin", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dos::file_set_buffer(f, buffer, 64), 0);
  EXPECT_EQ(dos::file_write("held", 1, 4, f), 4u);
  char seen[4];
  base::memory().read(buffer, seen, 4);
  EXPECT_EQ(std::string(seen, 4), "held");
  EXPECT_EQ(read("out.bin"), "");
  EXPECT_EQ(dos::file_write(std::string(100, 'x').data(), 1, 100, f), 100u);
  dos::file_close(f);
  EXPECT_EQ(read("out.bin"), "held" + std::string(100, 'x'));
  // A buffer that would run past the end of memory is refused.
  f = dos::file_open("out.bin", "rb");
  EXPECT_EQ(dos::file_set_buffer(f, base::FarPtr{0x0000, 0xFFFF}, 0x20), -1);
  EXPECT_EQ(dos::file_set_buffer(f, buffer, 0), -1);
  ASSERT_EQ(dos::file_set_buffer(f, buffer, 16), 0);
  EXPECT_EQ(dos::file_getc(f), 'h');
  dos::file_close(f);
}

// A copy between streams, in the kernel or (while faults are set) through
// the buffer, leaves both streams where plain reads and writes would.
TEST_F(StreamTest, CopyBetweenStreams) {
  std::string source(10000, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = char(i * 13 + 1);
  const std::string with_crlf = [&] {
    std::string t;
    for (char c : source.substr(3, 5000)) t += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return t;
  }();
  struct Case {
    const char* name;
    const char* to_mode;
    int64_t n;
    const char* faults;
    int64_t copied;
    std::string result;  // of the destination, which held "old" and got "HDR" and "END" around the copy
  } cases[] = {
      {"in the kernel", "wb", 5000, "", 5000, "HDR" + source.substr(3, 5000) + "END"},
      {"through the buffer", "wb", 5000, "open:1000", 5000, "HDR" + source.substr(3, 5000) + "END"},
      {"past the end", "wb", 20000, "", 9997, "HDR" + source.substr(3) + "END"},
      {"past the end through the buffer", "wb", 20000, "open:1000", 9997, "HDR" + source.substr(3) + "END"},
      {"appending", "ab", 5000, "", 5000, "oldHDR" + source.substr(3, 5000) + "END"},
      {"into text", "w", 5000, "", 5000, "HDR" + with_crlf + "END"},
  };
  std::vector<char> buffer(1000);
  for (const Case& c : cases) {
    use_faults(c.faults);
    write("src.bin", source);
    write("dst.bin", "old");
    dos::File* from = dos::file_open("src.bin", "rb");
    dos::File* to = dos::file_open("dst.bin", c.to_mode);
    ASSERT_TRUE(from && to) << c.name;
    char head[3];
    EXPECT_EQ(dos::file_read(head, 1, 3, from), 3u) << c.name;  // the rest of a block waits in from's buffer
    dos::file_puts("HDR", to);                                   // and this in to's
    EXPECT_EQ(dos::file_copy(from, to, c.n, buffer.data(), buffer.size()), c.copied) << c.name;
    EXPECT_EQ(dos::file_tell(from), 3 + c.copied) << c.name;
    EXPECT_EQ(dos::file_eof(from) != 0, c.copied < c.n) << c.name;
    if (c.copied < c.n) EXPECT_EQ(dos::file_getc(from), -1) << c.name;
    else EXPECT_EQ(dos::file_getc(from), (unsigned char)source[size_t(3 + c.copied)]) << c.name;
    dos::file_puts("END", to);
    EXPECT_EQ(dos::file_error(to), 0) << c.name;
    dos::file_close(from);
    EXPECT_EQ(dos::file_close(to), 0) << c.name;
    EXPECT_EQ(read("dst.bin"), c.result) << c.name;
  }
}

TEST_F(StreamTest, CopyIntoAFullDisk) {
  use_faults("write-after:2500");
  write("src.bin", std::string(10000, 'a'));
  dos::File* from = dos::file_open("src.bin", "rb");
  dos::File* to = dos::file_open("dst.bin", "wb");
  std::vector<char> buffer(1000);
  EXPECT_EQ(dos::file_copy(from, to, 10000, buffer.data(), buffer.size()), 2500);
  EXPECT_NE(dos::file_error(to), 0);
  EXPECT_EQ(dos::file_error(from), 0);
  dos::file_close(from);
  dos::file_close(to);
  EXPECT_EQ(read("dst.bin"), std::string(2500, 'a'));
}

// The handle-level copy: from each handle's position, as far as asked or to
// the end, in the kernel or through the buffer, to the cache or the disk.
TEST_F(StreamTest, CopyBetweenHandles) {
  struct Case {
    const char* faults;
    dos::CopyTarget target;
  } cases[] = {
      {"", dos::CopyTarget::kCache},
      {"", dos::CopyTarget::kToDisk},
      {"open:1000", dos::CopyTarget::kCache},
      {"open:1000", dos::CopyTarget::kToDisk},
  };
  std::string source(70000, '\0');
  for (size_t i = 0; i < source.size(); ++i) source[i] = char(i * 31 + 7);
  char buffer[2048];
  for (const Case& c : cases) {
    use_faults(c.faults);
    write("src.bin", source);
    write("dst.bin", "0123456789");
    uint16_t from, to;
    ASSERT_EQ(dos::open("src.bin", dos::kRead, &from), dos::kOk);
    ASSERT_EQ(dos::open("dst.bin", dos::kReadWrite, &to), dos::kOk);
    int64_t at;
    dos::seek(from, 100, dos::kSeekSet, &at);
    dos::seek(to, 4, dos::kSeekSet, &at);
    uint64_t moved = 0;
    EXPECT_EQ(dos::copy_data(from, to, 30000, buffer, sizeof buffer, &moved, nullptr, c.target), dos::kOk);
    EXPECT_EQ(moved, 30000u);
    EXPECT_EQ(dos::copy_data(from, to, UINT64_MAX, buffer, sizeof buffer, &moved, nullptr, c.target), dos::kOk);
    EXPECT_EQ(moved, source.size() - 30100);
    dos::seek(from, 0, dos::kSeekCur, &at);
    EXPECT_EQ(at, int64_t(source.size()));
    dos::seek(to, 0, dos::kSeekCur, &at);
    EXPECT_EQ(at, int64_t(source.size()) - 96);
    // A handle that cannot take part.
    EXPECT_EQ(dos::copy_data(to, from, 1, buffer, sizeof buffer, &moved), dos::kAccessDenied);
    EXPECT_EQ(dos::copy_data(from, 1, 1, buffer, sizeof buffer, &moved), dos::kInvalidHandle);
    dos::close(from);
    dos::close(to);
    EXPECT_EQ(read("dst.bin"), "0123" + source.substr(100)) << c.faults;
  }
}

TEST_F(StreamTest, CloseAllFlushesEveryStream) {
  dos::File* a = dos::file_open("a.txt", "w");
  dos::File* b = dos::file_open("b.bin", "wb");
  ASSERT_TRUE(a && b);
  dos::file_puts("line\n", a);
  dos::file_putc('z', b);
  dos::close_all_files();
  EXPECT_EQ(read("a.txt"), "line\r\n");
  EXPECT_EQ(read("b.bin"), "z");
}

}  // namespace
