/*
 * Hands out permission gates. acquireAccessGate copies the installed factory and the configured
 * path under one mutex, then either calls the factory or builds a gate from the rights file. A
 * file gate keeps its own set of rights, so a later edit of the file or call of setRightsFile
 * reaches only gates acquired afterwards.
 */
#include "CAccessGate.h"
#include "AccessGateControl.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

namespace zld_service {

namespace {

std::mutex controlMutex;
AccessGateFactory installedFactory;
std::string configuredRightsFile;

std::string trimmed(const std::string &text)
{
    const char *blanks = " \t\r\n\f\v";
    const std::string::size_type first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last = text.find_last_not_of(blanks);
    // For " A\r" first and last are both 1, so the length is 1 and the result "A"; this also
    // strips the CR of a CRLF file.
    return text.substr(first, last - first + 1);
}

// Gate over a fixed set of rights read once when it is acquired.
class RightsFileGate : public CAccessGate
{
public:
    RightsFileGate(bool isReady, std::set<std::string> heldRights)
        : ready(isReady), rights(std::move(heldRights))
    {
    }

    int queryReady() const override { return ready ? standInReady : standInNotReady; }

    int queryRight(int, const std::string &rightCode, int) const override
    {
        // A failed read can leave some rights in the set, and they are denied as well.
        if (!ready)
            return standInRightDenied;
        return rights.count(rightCode) ? standInRightHeld : standInRightDenied;
    }

private:
    bool ready;
    std::set<std::string> rights;
};

boost::shared_ptr<CAccessGate> makeRightsFileGate(const std::string &configured)
{
    std::string path = configured;
    if (path.empty()) {
        // getenv returns null for an unset variable, which must not reach std::string.
        const char *fromEnvironment = std::getenv("HOSTBASE_RIGHTS_FILE");
        path = fromEnvironment ? fromEnvironment : "";
    }
    std::set<std::string> rights;
    if (path.empty())
        return boost::make_shared<RightsFileGate>(true, rights);

    std::ifstream in(path);
    if (!in)
        return boost::make_shared<RightsFileGate>(false, rights);
    std::string line;
    while (std::getline(in, line)) {
        const std::string code = trimmed(line);
        if (!code.empty() && code[0] != '#')
            rights.insert(code);
    }
    // The normal end of the file sets eofbit and failbit too, so only badbit tells a read error.
    return boost::make_shared<RightsFileGate>(!in.bad(), rights);
}

} // namespace

CAccessGate::~CAccessGate() = default;

boost::shared_ptr<CAccessGate> acquireAccessGate(const std::string &service, bool connect)
{
    AccessGateFactory factory;
    std::string rightsFile;
    {
        // Only the copying is locked: a factory that calls one of the setters would otherwise
        // deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(controlMutex);
        factory = installedFactory;
        rightsFile = configuredRightsFile;
    }
    if (factory)
        return factory(service, connect);
    return makeRightsFileGate(rightsFile);
}

void setAccessGateFactory(AccessGateFactory factory)
{
    std::lock_guard<std::mutex> lock(controlMutex);
    installedFactory = std::move(factory);
}

void setRightsFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(controlMutex);
    configuredRightsFile = path;
}

} // namespace zld_service
