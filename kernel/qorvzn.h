// The kernel client library, qorvzn: the one road from the tools to the
// resident kernel behind interrupt 50h.
//
// The library exists in two versions whose operations partly share names and
// differ in behaviour.  Both live in this one library, each in a namespace of
// its own, so a program states its version once and tests can use both:
//
//   qorvzn99   version 0.99, linked into the loader:  using namespace qorvzn99;
//   qorvzn10   version 0.10, linked into the status viewer (queries by slot and
//              name, music data and driver data loading)
//
// Each version keeps its own library state (kernel_missing, the track slot
// table, ...), so detecting in one does not open the other.  Every guarded
// operation is refused, without calling the kernel, until a detection of its
// own version has found the kernel.  kernel_reset() of each version puts its
// state back to program start, for in-process tests.
//
// Operations that behave the same in both versions (kernel_pad_name) have one
// implementation and are visible in both namespaces.  Names are CP932 texts
// in host memory; blocks, padded names handed to the kernel and the music
// table live in guest memory and travel as far pointers.
#pragma once
#include "kernel/qorvzn10.h"
#include "kernel/qorvzn99.h"
