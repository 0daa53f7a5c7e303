#ifndef HOSTBASE_PATHKITOVERRIDE_H
#define HOSTBASE_PATHKITOVERRIDE_H

#include "HostbaseUtilExport.h"

#include <string>

// Stand-in only: lets the demo host and the tests place the module directory
// wherever their data lies. The real host library has no such call.
namespace zld_public {

// Makes moduleHomeDir return dir (UTF-8; a trailing separator is added when
// missing). An empty text restores the directory of the executable.
HOSTBASE_UTIL_EXPORT void overrideModuleHomeDir(const std::string &dir);

} // namespace zld_public

#endif
