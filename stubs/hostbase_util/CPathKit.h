#ifndef HOSTBASE_CPATHKIT_H
#define HOSTBASE_CPATHKIT_H

#include "HostbaseUtilExport.h"

#include <string>

namespace zld_public {

class HOSTBASE_UTIL_EXPORT CPathKit
{
public:
    // Directory of the running module, UTF-8, always ending with a separator so
    // that relative parts can be appended directly.
    static std::string moduleHomeDir();
};

} // namespace zld_public

#endif
