#include "core/config/FilesReadXml.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"
#include "core/OwnerOnlyFiles.h"
#include "core/config/FilesDFUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// The settings file is a few hundred bytes, three levels deep. Anything far beyond that is
// refused before the document is built: a deeply nested file would take minutes to parse.
constexpr qint64 kMaxBytes = 64 * 1024;
constexpr int kMaxDepth = 16;

// Why the content is not shaped like a settings file; empty when it may be parsed. Whether it is
// well-formed is left to the document parser.
QString ShapeProblem(const QByteArray& content) {
    if (content.size() > kMaxBytes)
        return QStringLiteral("Arquivo de configuração maior que %1 bytes").arg(kMaxBytes);
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return QStringLiteral("Arquivo de configuração com mais de %1 níveis de elementos")
                .arg(kMaxDepth);
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return {};
}

[[noreturn]] void LogAndFail(const QString& context, const QString& error, const QString& failure) {
    TFilesLogsUtils::New()->WriteLog(context, error);
    throw QuorvixError(failure);
}

// The user sees why, and which file: the log is not where anyone looks first.
[[noreturn]] void FailReading(const QString& path, const QString& cause) {
    LogAndFail(QStringLiteral("ReadElement"), cause,
               LibMessages::ms_not_read + QStringLiteral(" de ") + QDir::toNativeSeparators(path) +
                   QStringLiteral(": ") + cause);
}

} // namespace

std::shared_ptr<IFilesReadXml> TFilesReadXml::New(const QString& filePath) {
    if (!QFile::exists(filePath))
        throw QuorvixError(QStringLiteral("Arquivo não encontrado"));
    return std::make_shared<TFilesReadXml>(filePath);
}

std::shared_ptr<IFilesReadXml> TFilesReadXml::New() {
    return std::make_shared<TFilesReadXml>(TFilesDFUtils::ConfigFilePath());
}

TFilesReadXml::TFilesReadXml(QString filePath) : filePath_(std::move(filePath)) {}

IFilesReadXml& TFilesReadXml::CreateDocument(const QString& rootName) {
    document_ = QDomDocument();
    document_.appendChild(document_.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    root_ = document_.createElement(rootName);
    document_.appendChild(root_);
    return *this;
}

IFilesReadXml& TFilesReadXml::AddSection(const QString& name) {
    section_ = document_.createElement(name);
    root_.appendChild(section_);
    return *this;
}

IFilesReadXml& TFilesReadXml::AddElement(const QString& name, const QString& value) {
    if (section_.isNull())
        LogAndFail(QStringLiteral("AddElement"), QStringLiteral("Seção inexistente"),
                   LibMessages::ms_param_add_reg);
    QDomElement element = document_.createElement(name);
    element.appendChild(document_.createTextNode(value));
    section_.appendChild(element);
    return *this;
}

IFilesReadXml& TFilesReadXml::Save() {
    // Written whole or not at all: a half-written file would stop every program at start. It holds
    // the server password: its owner's alone.
    QString error;
    if (!OwnerOnlyFiles::Replace(filePath_, document_.toByteArray(2), &error))
        LogAndFail(QStringLiteral("Save"), error, LibMessages::ms_param_not_save);
    return *this;
}

IFilesReadXml& TFilesReadXml::ReadElement(const QString& section, const QString& key) {
    const QString path = QFileInfo(filePath_).absoluteFilePath();
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        FailReading(path, file.errorString());
    // One byte more than allowed is enough to know the file is too large.
    const QByteArray content = file.read(kMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        FailReading(path, file.errorString());
    const QString problem = ShapeProblem(content);
    if (!problem.isEmpty())
        FailReading(path, problem);
    QDomDocument document;
    QString parseError;
    int line = 0;
    int column = 0;
    if (!document.setContent(content, &parseError, &line, &column))
        FailReading(
            path, QStringLiteral("%1 (linha %2, coluna %3)").arg(parseError).arg(line).arg(column));
    const QDomElement sectionElement = document.documentElement().firstChildElement(section);
    if (sectionElement.isNull())
        FailReading(path, QStringLiteral("Seção não encontrada: ") + section);
    for (QDomElement element = sectionElement.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() != key)
            continue;
        // The settings dialog writes an empty password or library as an empty element; which
        // elements may not be empty is the connection's to say.
        value_ = element.text();
    }
    return *this;
}
