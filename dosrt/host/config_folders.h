// Where a program's configuration file is looked for once it is not beside
// the program: the user's folder, then the site's folders.
//
//   $XDG_CONFIG_HOME/dosrt   when XDG_CONFIG_HOME is an absolute path,
//   $HOME/.config/dosrt      otherwise, when HOME is one;
//   <dir>/dosrt              for each absolute <dir> of $XDG_CONFIG_DIRS
//                            (":"-separated; /etc/xdg when it names none).
//
// Nothing installed with the programs acts as a configuration.
#pragma once
#include <string>
#include <vector>

namespace dosrt::host {

// The folders in that order, as DOS paths (CP932, host "/" separators, no
// drive); one the code page cannot hold is left out.
std::vector<std::string> config_folders();

}  // namespace dosrt::host
