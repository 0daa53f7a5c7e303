/*
 * Looks up a style sheet below the module directory that CPathKit reports. The three names are
 * checked before a path is built from them, and an unfit name gives the same empty result as a
 * missing file.
 */
#include "CSkinCatalog.h"
#include "CPathKit.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace zld_public {

namespace {

// One plain name: nothing that could lead the lookup out of the skin tree.
bool isPlainComponent(const QString &part)
{
    // Only a whole name of "." or ".." is refused, so "a..b" passes.
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
        && !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\'))
        && !part.contains(QChar(0));
}

} // namespace

std::string CSkinCatalog::locateSkinSheet(const std::string &file, const std::string &product,
                                          const std::string &theme)
{
    const QString fileName = QString::fromStdString(file);
    const QString productName = QString::fromStdString(product);
    const QString themeName = QString::fromStdString(theme);
    if (!isPlainComponent(fileName) || !isPlainComponent(productName)
        || !isPlainComponent(themeName))
        return std::string();

    // The module directory already ends with a separator: "/opt/x/" with file f, product p and
    // theme t gives "/opt/x/skin/p/t/f".
    const QString path = QDir::fromNativeSeparators(QString::fromStdString(CPathKit::moduleHomeDir()))
        + QStringLiteral("skin/") + productName + QLatin1Char('/') + themeName + QLatin1Char('/')
        + fileName;
    const QFileInfo info(path);
    // A directory of that name does not count.
    if (!info.isFile())
        return std::string();
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath())).toStdString();
}

} // namespace zld_public
