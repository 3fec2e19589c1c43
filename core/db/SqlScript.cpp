/*
 * Splits a schema script into statements by joining the trimmed lines of each until one ends with
 * ";", and reads such a script from a UTF-8 file.
 */
#include "core/db/SqlScript.h"

#include <QFile>

namespace SqlScript {

QStringList Split(const QString& script) {
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += line;
        // A ";" counts only at a line's end, so "a; b" on one line stays one statement, and
        // trailing text with no ";" is still kept as the last statement.
        if (line.endsWith(QLatin1Char(';'))) {
            current.chop(1);
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QStringList ReadFile(const QString& path, bool* ok) {
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    return Split(QString::fromUtf8(file.readAll()));
}

} // namespace SqlScript
