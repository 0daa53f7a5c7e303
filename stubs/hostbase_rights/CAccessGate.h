#ifndef HOSTBASE_CACCESSGATE_H
#define HOSTBASE_CACCESSGATE_H

#include "HostbaseRightsExport.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace zld_service {

// The permission service of the logged-in user.
class HOSTBASE_RIGHTS_EXPORT CAccessGate
{
public:
    virtual ~CAccessGate();

    // 0 when the service is ready to answer right queries.
    virtual int queryReady() const = 0;
    // 2 when the logged-in user holds the function right rightCode.
    virtual int queryRight(int scope, const std::string &rightCode, int target) const = 0;
};

// The gate of a permission service; null when none is available.
HOSTBASE_RIGHTS_EXPORT boost::shared_ptr<CAccessGate> acquireAccessGate(const std::string &service,
                                                                        bool connect);

} // namespace zld_service

#endif
