/*
 * Protects secrets with the Windows data protection functions, bound to the current user. Protect
 * seals the UTF-8 bytes and returns them as Base64. Unprotect reverses both steps and returns the
 * stored text unchanged when it is not strict Base64 or the system cannot open it. Both go through
 * Run.
 */
#include "core/platform/SecretProtection.h"

#include "core/Errors.h"

#include <QByteArray>

// <windows.h> must come first: <dpapi.h> relies on its types.
#include <windows.h>

#include <dpapi.h>

namespace {

// Sets *ok and returns the system's output copied into a QByteArray, or an empty array on failure.
// The const_cast is only there because DATA_BLOB holds a non-const pointer.
QByteArray Run(const QByteArray& input, bool protect, bool* ok) {
    DATA_BLOB in{static_cast<DWORD>(input.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(input.constData()))};
    DATA_BLOB out{0, nullptr};
    const BOOL done = protect
                          ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)
                          : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out);
    *ok = done != FALSE;
    if (!*ok)
        return {};
    // The copy must be taken before LocalFree, because out.pbData is memory the system allocated.
    QByteArray result(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
    LocalFree(out.pbData);
    return result;
}

} // namespace

namespace SecretProtection {

QString Protect(const QString& secret) {
    bool ok = false;
    const QByteArray sealed = Run(secret.toUtf8(), true, &ok);
    if (!ok)
        throw QuorvixError(QStringLiteral("Não foi possível proteger a senha"));
    return QString::fromLatin1(sealed.toBase64());
}

QString Unprotect(const QString& stored) {
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return stored;
    bool ok = false;
    const QByteArray plain = Run(decoded.decoded, false, &ok);
    return ok ? QString::fromUtf8(plain) : stored;
}

} // namespace SecretProtection
