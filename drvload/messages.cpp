#include "drvload/messages.h"

#include "dosrt/base/module_header.h"
#include "dosrt/dos/console.h"
#include "dosrt/host/codepage.h"
#include "drvload/drvload.h"

namespace drvload {

namespace dos = dosrt::dos;
using dosrt::host::cp932;

namespace {

// The report's type column, with a line end; a type the loader does not
// name shows its word.
void type_name(uint16_t type) {
  switch (type) {
    case dosrt::base::kSoundDriver: dos::print("SOUND-Driver\n"); return;
    case dosrt::base::kTimerDriver: dos::print("TIMER-Driver\n"); return;
    case dosrt::base::kOtherDriver: dos::print("ETC-Driver\n"); return;
    default: dos::print(cp932("謎(%04x)\n"), type); return;
  }
}

}  // namespace

void usage() {
  dos::print("Multi module music driver DEDEDO/VZN qdr driver loader version %s\n", kDrvloadVersion);
  dos::print("        by the DEDEDO/VZN development team\n");
  dos::print("usage ;\n");
  dos::print("        drvload.exe <-|/[w]> [filename] <driver's option...>\n");
  dos::print("option ;\n");
  dos::print("%s", cp932("        w     強制組み込み\n"));
}

void kernel_not_resident() { dos::print("%s", cp932("DEDEDO/VZN が常駐してません。\n")); }

void option_error() { dos::print("%s", cp932("オプションのエラーです。\n")); }

void loading() { dos::print("loading..."); }

void loading_done() { dos::print("\r"); }

void module_not_found(const char* resolved_name) { dos::print(cp932("'%s' が見つかりません。\n"), resolved_name); }

void module_cant_open(const char* resolved_name) { dos::print(cp932("'%s' が open できません。\n"), resolved_name); }

void not_enough_memory(int64_t bytes) {
  dos::print(cp932("メモリーが %llubytes 足りません。\n"), static_cast<unsigned long long>(bytes));
}

void already_registered() { dos::print("%s", cp932("同じIDのドライバがすでに組み込まれています。\n")); }

void module_title(dosrt::base::FarPtr title) { dos::print_dollar(title); }

void channels_available(int16_t channels) { dos::print(cp932("音源が %dチャンネル使用可能です。\n"), int(channels)); }

void no_sound_hardware() { dos::print("%s", cp932("音源が搭載されていません。\n")); }

void timer_initialised() { dos::print("%s", cp932("タイマーを初期化しました。\n")); }

void timer_unusable() { dos::print("%s", cp932("タイマーが使用不能です。\n")); }

void cant_install() { dos::print("%s", cp932("組み込めません。\n")); }

void driver_table_full() { dos::print("%s", cp932("QORVZNのドライバーテーブルがいっぱいです。\n")); }

void resident_report(const char* id, uint16_t segment, uint16_t file_size, uint16_t type) {
  dos::print(cp932("常駐しました。 \n   Enabled : [%s] seg=%04x(h) size=%5u(Bytes) Type="), id, segment,
             unsigned(file_size));
  type_name(type);
}

void end_of_installation() { dos::print("\n"); }

}  // namespace drvload
