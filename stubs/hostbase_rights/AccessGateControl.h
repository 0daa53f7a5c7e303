#ifndef HOSTBASE_ACCESSGATECONTROL_H
#define HOSTBASE_ACCESSGATECONTROL_H

#include "CAccessGate.h"

#include <functional>
#include <string>

// Stand-in only: how the demo host grants rights and how tests script the
// gate. The real host library has none of this.
namespace zld_service {

// Answers of the stand-in's own gate.
enum StandInAnswer : int {
    standInReady = 0,
    standInNotReady = 1,
    standInRightDenied = 1,
    standInRightHeld = 2
};

using AccessGateFactory =
    std::function<boost::shared_ptr<CAccessGate>(const std::string &service, bool connect)>;

// Replaces what acquireAccessGate returns; an empty factory restores the
// rights-file gate.
HOSTBASE_RIGHTS_EXPORT void setAccessGateFactory(AccessGateFactory factory);

// The rights file of the logged-in user: one right code per line, exact case,
// blank lines and lines starting with '#' ignored. An empty path falls back
// to the environment variable HOSTBASE_RIGHTS_FILE; with neither, the gate is
// ready and denies every right. A named file that cannot be read leaves the
// gate not ready. The file is read at every acquireAccessGate.
HOSTBASE_RIGHTS_EXPORT void setRightsFile(const std::string &path);

} // namespace zld_service

#endif
