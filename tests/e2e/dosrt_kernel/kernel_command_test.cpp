// dosrt kernel: making the stand-in kernel resident in the persistent machine.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/e2e.h"

namespace {

TEST(KernelCommand, MakesTheKernelResidentOnceAndKeepsItsBlock) {
  e2e::Scratch s;
  e2e::Options small;
  small.env["DOSRT_MEMORY"] = "128";
  e2e::Result r = s.run("dosrt", {"kernel"}, small);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "The kernel is resident at segment 0081: " + s.path("machine").string() + "\n");
  std::string image = s.read("machine");

  r = s.run("dosrt", {"kernel"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "The kernel is already resident at segment 0081; nothing changed.\n");
  EXPECT_EQ(s.read("machine"), image);

  // The block owns itself, so a program's end leaves it; drvstat finds it.
  r = s.run("dosrt", {"mem"});
  EXPECT_EQ(r.out,
            "Block     Bytes  Owner     Name\n"
            "0081         80  KERNEL    KERNEL\n"
            "0087     128912  free\n"
            "Free: 128912 bytes in 1 block, largest 128912 bytes\n");
  EXPECT_EQ(s.run("drvstat", {}).status, 0);
}

TEST(KernelCommand, OnTopOfABootedMachine) {
  e2e::Scratch s;
  ASSERT_EQ(s.run("dosrt", {"boot"}).status, 0);
  e2e::Result r = s.run("dosrt", {"kernel"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("The kernel is resident at segment ", 0), 0u) << r.out;
}

TEST(KernelCommand, RefusesArguments) {
  e2e::Scratch s;
  e2e::Result r = s.run("dosrt", {"kernel", "extra"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "usage: dosrt kernel\n");
  EXPECT_FALSE(s.exists("machine"));
}

TEST(KernelCommand, DamagedImageIsLeftAlone) {
  e2e::Scratch s;
  s.write("machine", "not a machine");
  e2e::Result r = s.run("dosrt", {"kernel"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(s.read("machine"), "not a machine");
}

}  // namespace
