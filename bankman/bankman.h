// The sound library manager's entry.
#pragma once

namespace bankman {

// bankman [options] library [[prefix]file]...; argv holds CP932 texts.
int bankman_main(int argc, char** argv);

}  // namespace bankman
