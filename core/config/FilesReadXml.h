#pragma once

#include <QDomDocument>
#include <QString>
#include <memory>

// Reads and writes the configuration file: root, one section, one element per setting.
class IFilesReadXml {
public:
    virtual ~IFilesReadXml() = default;
    virtual IFilesReadXml& CreateDocument(const QString& rootName) = 0;
    virtual IFilesReadXml& AddSection(const QString& name) = 0;
    virtual IFilesReadXml& AddElement(const QString& name, const QString& value) = 0;
    virtual IFilesReadXml& Save() = 0;
    virtual IFilesReadXml& ReadElement(const QString& section, const QString& key) = 0;
    virtual QString GetElement() const = 0;
};

class TFilesReadXml final : public IFilesReadXml {
public:
    // A reader bound to an existing file; "Arquivo não encontrado" when it is missing.
    static std::shared_ptr<IFilesReadXml> New(const QString& filePath);
    // A writer of the running program's configuration file.
    static std::shared_ptr<IFilesReadXml> New();

    explicit TFilesReadXml(QString filePath);

    IFilesReadXml& CreateDocument(const QString& rootName) override;
    IFilesReadXml& AddSection(const QString& name) override;
    IFilesReadXml& AddElement(const QString& name, const QString& value) override;
    IFilesReadXml& Save() override;
    IFilesReadXml& ReadElement(const QString& section, const QString& key) override;
    QString GetElement() const override { return value_; }

private:
    QString filePath_;
    QString value_;
    QDomDocument document_;
    QDomElement root_;
    QDomElement section_;
};
