/*
 * Computes SHA-256 digests as lower-case hexadecimal, either of bytes in memory or of a file
 * streamed through the hash. It also groups digests for reading and normalizes typed ones for
 * comparison.
 */
#include "rules/results/PrintoutDigest.h"

#include "core/Errors.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace PrintoutDigest {

QString Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuorvixError(QStringLiteral("Não foi possível ler o arquivo \"") +
                           QDir::toNativeSeparators(path) + QStringLiteral("\": ") +
                           file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A false return or a device error means the digest would not cover the whole file, so it
    // throws rather than return a digest.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        throw QuorvixError(QStringLiteral("Não foi possível ler o arquivo \"") +
                           QDir::toNativeSeparators(path) + QStringLiteral("\": ") +
                           file.errorString());
    return QString::fromLatin1(hash.result().toHex());
}

QString Grouped(const QString& digest) {
    QStringList groups;
    // 64 digits give 16 groups of 4; a length that is not a multiple of four leaves a shorter last
    // group.
    for (int at = 0; at < digest.size(); at += 4)
        groups << digest.mid(at, 4);
    return groups.join(QLatin1Char(' '));
}

QString Normalized(const QString& typed) {
    QString digest = typed.toLower();
    // Whitespace and hyphens are dropped anywhere, so "AB12 cd34-..." becomes one run of digits
    // before the 64-digit check.
    digest.remove(QRegularExpression(QStringLiteral("[\\s\\-]")));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(digest).hasMatch() ? digest : QString();
}

} // namespace PrintoutDigest
