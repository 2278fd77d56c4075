#include "databind/messages.h"

#include <algorithm>

#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"

namespace databind {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

// A fatal message: the text and a line feed.
void line(const char* text) { dos::print("%s\n", cp932(text)); }

// Index 0 and the fields 13 to 15, which name no month, show as blanks.
const char* month_name(unsigned field) {
  static const char* const kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return field < 13 ? kMonths[field] : "";
}

}  // namespace

void banner() { dos::print("%s\n", "db.lib & DATABIND.EXE version 1.10  Rebuilt for the dosrt machine, 2026"); }

void usage() {
  dos::print("%s\n",
             "Usage:\n"
             "File Entry   ; databind l (lib_file|exe_file)\n"
             "File Link    ; databind a (lib_file) (obj_file)\n"
             "EXE  Link    ; databind e (exe_file) (lib_file)\n"
             "File Extract ; databind x (lib_file) <output_dir>");
}

void end_of_run() { dos::print("\n"); }

void invalid_option(char command) { dos::print(cp932("%c オプションは無効です."), command); }

void memory_not_allocated() { line("メモリが確保できませんでした."); }
void not_enough_memory() { line("メモリーが足りません."); }
void file_not_found() { line("ファイルが見つかりません."); }
void bad_file() { line("ファイルが不正です."); }
void bad_file_name() { line("ファイル名が不正です."); }
void disk_full() { line("ディスクがいっぱいです."); }
void cant_create_library() { line("libファイルが作成できません."); }
void cant_update_library() { line("libファイルがupdateできません."); }
void cant_update_executable() { line("EXEファイルがupdateできません."); }
void cant_make_a_file() { line("Can't make a file."); }

void bundle_form(BundleForm form) {
  switch (form) {
    case BundleForm::kLibrary: line("DATABINDフォーマット level.2"); return;
    case BundleForm::kBound: line("EXEBINDフォーマット level.1"); return;
    case BundleForm::kBadBound: line("EXEBIND のフォーマットが違います。"); return;
    case BundleForm::kUnknown: line("フォーマットが違います。"); return;
  }
}

void listing_title(const char* file) { dos::print(cp932("★DATABIND listing... %s\n"), file); }

void listing_heading() { dos::print("\n NAME________ SIZE____ FP______ DATE_____ TIME____ LINKTYPE__\n"); }

void listing_row(const bundle_entry* e, int64_t offset, LinkType link) {
  dos::print(" %-12s %8ld %8ld %02d-%3s-%02d %02d:%02d:%02d %s\n", e->name, long(e->size), long(offset), e->date & 0x1F,
             month_name((e->date >> 5) & 0x0F), (1980 + (e->date >> 9)) % 100, e->time >> 11, (e->time >> 5) & 0x3F,
             (e->time & 0x1F) * 2, link == kLinkExebind ? "EXEBIND" : "DATABIND");
}

void creating_library(const char* library) { dos::print(cp932("★File creating... %s\n"), library); }
void adding_to_library(const char* library) { dos::print(cp932("★File Adding... %s\n"), library); }
void adding_file(const char* name) { dos::print("%-14s : ", name); }
void file_added() { dos::print(" done.\n"); }

void progress_marks(char mark, int64_t count) {
  char line[64];
  std::fill(line, line + sizeof line, mark);
  while (count > 0) {
    size_t n = size_t(std::min<int64_t>(count, sizeof line));
    dos::console_write(1, line, n);
    count -= int64_t(n);
  }
}

void binding(const char* executable, int64_t library_length, int64_t executable_length) {
  dos::print(cp932("★EXE File Packing Overlay ... %s\n"), executable);
  dos::print("  (dbd:%ldbytes exe:%ldbytes) ", long(library_length), long(executable_length));
}

void piece_mark() { dos::print("o"); }

void bound() { dos::print("  done.\n\nThe DATABINDED file was installed in EXE file.\n"); }

void extracting_title(const char* file) { dos::print(cp932("★DATABIND extracting... %s\n"), file); }
void overwrite_question(const char* target) { dos::print("%s is already staying. overwrite (y/[n])?", target); }
void overwriting() { dos::print(" Overwrite!\n"); }
void skipping() { dos::print(" Skip!\n"); }
void extracting_entry(const char* name) { dos::print("%-20s extracting ", name); }
void disk_full_question() { dos::print("Disk full?\n"); }
void entry_done() { dos::print("\n"); }

}  // namespace databind
