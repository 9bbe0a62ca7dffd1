/*
 * Builds a device's lock file name from its resolved path and reports which of four lock folders
 * hold such a file.
 */
#include "support/lock_files.h"

#include <QFileInfo>
#include <QRegularExpression>

QStringList lockFilesOf(const QString &device)
{
    // A device that went away is looked for by its own name.
    QString name = QFileInfo(device).canonicalFilePath();
    if (name.isEmpty())
        name = device;
    // /dev/pts/3 becomes pts/3, then pts_3, giving LCK..pts_3.
    name.remove(QRegularExpression(QStringLiteral("^/dev/")));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList found;
    for (const char *dir : {"/var/lock", "/run/lock", "/tmp", "/var/tmp"}) {
        const QString path = QString::fromLatin1(dir) + QStringLiteral("/LCK..") + name;
        if (QFileInfo::exists(path))
            found << path;
    }
    return found;
}
