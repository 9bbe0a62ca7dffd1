#pragma once

#include <QString>
#include <QStringList>

// The lock files kept for a device while a program holds it open, named
// after its real path (LCK..pts_3 for a link to /dev/pts/3): a program that
// ends cleanly leaves none behind.
QStringList lockFilesOf(const QString &device);
