#include "core/platform/SecretProtection.h"

#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString KeyFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quorvix/secret.key");
}

[[noreturn]] void RefuseExposedKey() {
    throw QuorvixError(QStringLiteral("A chave de proteção de senhas ") + KeyFilePath() +
                       QStringLiteral(" pode ser lida por outros usuários ou não pertence a este "
                                      "usuário. Deixe-a legível só pelo seu dono (chmod 600), "
                                      "troque a senha do banco de dados e grave-a de novo."));
}

// False when there is no whole key; a key that others may read or that belongs to someone else
// is refused: whoever could read it can read every protected password.
bool ReadKey(const QByteArray& path, unsigned char* key) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        RefuseExposedKey();
    }
    const ssize_t got = ::read(fd, key, crypto_secretbox_KEYBYTES);
    ::close(fd);
    return got == static_cast<ssize_t>(crypto_secretbox_KEYBYTES);
}

// A whole key written beside `path`, or an empty name.
QByteArray WriteKeyBeside(const QByteArray& path, unsigned char* key) {
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    crypto_secretbox_keygen(key);
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         ::write(fd, key, crypto_secretbox_KEYBYTES) ==
                             static_cast<ssize_t>(crypto_secretbox_KEYBYTES) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (written)
        return temporary;
    ::unlink(temporary.constData());
    return QByteArray();
}

// The per-user key, made on first use in a file only its owner may read. It appears whole or not
// at all (written aside, then linked into place), so a program starting at the same moment never
// reads half a key; the first link wins and every other program reads that one.
void LoadOrCreateKey(unsigned char* key) {
    const QString path = KeyFilePath();
    const QByteArray nativePath = QFile::encodeName(path);
    if (ReadKey(nativePath, key))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    OwnerOnlyFiles::MakeFolder(folder);
    const QByteArray written = WriteKeyBeside(nativePath, key);
    if (!written.isEmpty()) {
        const bool linked = ::link(written.constData(), nativePath.constData()) == 0;
        const int linkError = errno;
        ::unlink(written.constData());
        if (linked)
            return;
        if (linkError == EEXIST && ReadKey(nativePath, key))
            return; // another program made it first
    }
    throw QuorvixError(QStringLiteral("Não foi possível criar a chave de proteção em ") + path);
}

void EnsureSodium() {
    if (sodium_init() < 0)
        throw QuorvixError(QStringLiteral("Não foi possível iniciar a proteção de senhas"));
}

} // namespace

namespace SecretProtection {

QString Protect(const QString& secret) {
    EnsureSodium();
    unsigned char key[crypto_secretbox_KEYBYTES];
    LoadOrCreateKey(key);
    const QByteArray plain = secret.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    return QString::fromLatin1(sealed.toBase64());
}

QString Unprotect(const QString& stored) {
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const int overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || decoded.decoded.size() < overhead || sodium_init() < 0)
        return stored;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!ReadKey(QFile::encodeName(KeyFilePath()), key))
        return stored;
    const QByteArray& sealed = decoded.decoded;
    QByteArray plain(sealed.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const bool opened =
        crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
            key) == 0;
    sodium_memzero(key, sizeof key);
    return opened ? QString::fromUtf8(plain) : stored;
}

} // namespace SecretProtection
