/*
 * Hashes the UTF-8 bytes of a text with MD5 and writes each of the 16 digest bytes as upper-case
 * hex without padding.
 */
#include "core/FilesEDCrypt.h"

#include <QCryptographicHash>

std::shared_ptr<IFilesEDCrypt> TFilesEDCrypt::New() {
    return std::make_shared<TFilesEDCrypt>();
}

QString TFilesEDCrypt::EncryptMD5(const QString& text) const {
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    QString result;
    for (const char byte : digest)
        result += QString::number(static_cast<unsigned char>(byte), 16).toUpper();
    return result;
}
