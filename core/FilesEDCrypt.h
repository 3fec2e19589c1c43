#pragma once

#include <QString>
#include <memory>

class IFilesEDCrypt {
public:
    virtual ~IFilesEDCrypt() = default;
    virtual QString EncryptMD5(const QString& text) const = 0;
};

// The password digest in its stored form: MD5, each byte upper-case hex without a leading zero.
// Stored passwords depend on this exact form, collisions included.
class TFilesEDCrypt final : public IFilesEDCrypt {
public:
    static std::shared_ptr<IFilesEDCrypt> New();
    QString EncryptMD5(const QString& text) const override;
};
