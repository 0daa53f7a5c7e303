#ifndef HOSTBASE_CSKINCATALOG_H
#define HOSTBASE_CSKINCATALOG_H

#include "HostbaseUtilExport.h"

#include <string>

namespace zld_public {

class HOSTBASE_UTIL_EXPORT CSkinCatalog
{
public:
    // Path (UTF-8) of the style sheet file of a product in a theme, found in
    // the "skin" directory beside the module as skin/<product>/<theme>/<file>.
    // Empty when there is no such file.
    static std::string locateSkinSheet(const std::string &file, const std::string &product,
                                       const std::string &theme);
};

} // namespace zld_public

#endif
