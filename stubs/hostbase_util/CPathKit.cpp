/*
 * Finds the directory that relative parts are appended to: the override when one is set, otherwise
 * the executable's directory. Both come out with native separators and a closing one.
 */
#include "CPathKit.h"
#include "PathKitOverride.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <mutex>

namespace zld_public {

namespace {

std::mutex overrideMutex;
std::string overriddenDir;

QString withTrailingSeparator(const QString &dir)
{
    QString text = QDir::toNativeSeparators(dir);
    if (!text.endsWith(QDir::separator()))
        text += QDir::separator();
    return text;
}

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot tell; ask the kernel.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // Where /proc does not exist, the working directory is the last resort.
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
    return QDir::currentPath();
}

} // namespace

std::string CPathKit::moduleHomeDir()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex);
        if (!overriddenDir.empty())
            return overriddenDir;
    }
    return withTrailingSeparator(executableDir()).toStdString();
}

void overrideModuleHomeDir(const std::string &dir)
{
    std::lock_guard<std::mutex> lock(overrideMutex);
    // Empty text must stay empty: withTrailingSeparator would turn it into a lone separator, which
    // moduleHomeDir would take for an override.
    overriddenDir = dir.empty() ? std::string()
                                : withTrailingSeparator(QString::fromStdString(dir)).toStdString();
}

} // namespace zld_public
