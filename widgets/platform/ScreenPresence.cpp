/*
 * Finds out whether there is a screen from the chosen Qt platform list, skipping headless
 * platforms and asking the platform layer about each remaining one.
 */
#include "widgets/platform/ScreenPresence.h"

#include "widgets/platform/ScreenPresencePlatform.h"

namespace {

QString PlatformSetting(const QStringList& arguments, const QProcessEnvironment& environment) {
    const int option = arguments.indexOf(QStringLiteral("-platform"));
    // The first argument is skipped, as the program's own name goes there; a "-platform" with no
    // value after it falls back to the environment.
    if (option > 0 && option + 1 < arguments.size())
        return arguments.at(option + 1);
    return environment.value(QStringLiteral("QT_QPA_PLATFORM"));
}

} // namespace

namespace ScreenPresence {

bool Available(const QStringList& arguments, const QProcessEnvironment& environment) {
    // No setting splits into one empty entry, so the platform layer judges the system's default.
    const QStringList platforms = PlatformSetting(arguments, environment).split(QLatin1Char(';'));
    for (const QString& entry : platforms) {
        // "offscreen:fontconfig" and the like: the options follow the name.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (name == QLatin1String("offscreen") || name == QLatin1String("minimal"))
            continue;
        if (Platform::DisplayReachable(name, environment))
            return true;
    }
    return false;
}

} // namespace ScreenPresence
