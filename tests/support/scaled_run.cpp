/*
 * Re-runs named test functions of the current test program in a child with QT_SCALE_FACTOR set,
 * and can write an offscreen screen layout for that child. isScaled() tests only that the variable
 * is set. failures() returns the child's merged output when it crashes or exits non-zero.
 */
#include "support/scaled_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace scaled_run {

namespace {
const char kScaleVariable[] = "QT_SCALE_FACTOR";
constexpr int kRunTimeoutMs = 120000;
}  // namespace

bool isScaled() { return qEnvironmentVariableIsSet(kScaleVariable); }

QString failures(const QString &scaleFactor, const QStringList &functions,
                 const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kScaleVariable), scaleFactor);
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(env);
    // Output and error are merged so the report keeps them in the order they were written.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), functions);
    // A child still running after two minutes is killed and reported by its scale alone, without
    // its output.
    if (!child.waitForFinished(kRunTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("did not finish at scale %1").arg(scaleFactor);
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return {};
    return QString::fromUtf8(child.readAll());
}

QStringList offscreenScreen(const QSize &size, const QString &folder)
{
    // Under another platform plugin, or when the file cannot be written, the list is empty and the
    // child keeps its default screen.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return {};
    const QString config = QDir(folder).filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // A device pixel ratio of 1 and 96 logical dpi leave QT_SCALE_FACTOR as the only scaling.
    file.write(QStringLiteral(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    // A NAME=value entry for failures() to pass on to the child.
    return {QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + config};
}

}  // namespace scaled_run
