#pragma once

#include <string>
#include <vector>

#include "app/shell/command_line.h"

namespace app {

// `args` are the arguments after the program name, read by the toolkit's own parser. Options
// take their value as the next argument or after "=" (--app-dir=DIR); one argument that is no
// option is the FILE.hvd to load. The toolkit's own options (-platform, -style, ...) are taken
// and left for it. Help and version win over the other options; an unknown option or a bad
// value is an error of one line with exit code 2. Needs no application object, so that it
// runs before the toolkit looks for a display.
ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args);

}  // namespace app
