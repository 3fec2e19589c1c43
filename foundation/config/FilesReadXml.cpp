/*
 * Builds, saves and reads XML settings files through chained calls that share one in-memory
 * document, its root and the current section. Writing runs CreateDocument, then AddSection before
 * each group of AddElement calls, then Save. Reading runs ReadElement, which stores the value
 * GetElement hands back. Failures are logged with a context and thrown as QuorvixError with a
 * library message.
 */
#include "config/FilesReadXml.h"

#include "config/FilesDFUtils.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/LibMessages.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Logs the technical detail but throws only the user-facing message.
[[noreturn]] void LogAndFail(const QString& context, const QString& error, const QString& failure) {
    TFilesLogsUtils::New()->WriteLog(context, error);
    throw QuorvixError(failure);
}

} // namespace

std::shared_ptr<IFilesReadXml> TFilesReadXml::New(const QString& filePath) {
    // Only this overload checks that the file exists. With New(), a missing file shows up only
    // when it is read.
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
    // Each new section becomes the current one, so sections are filled one after another and
    // cannot be returned to.
    section_ = document_.createElement(name);
    root_.appendChild(section_);
    return *this;
}

IFilesReadXml& TFilesReadXml::AddElement(const QString& name, const QString& value) {
    // AddElement before any AddSection fails instead of writing outside a section.
    if (section_.isNull())
        LogAndFail(QStringLiteral("AddElement"), QStringLiteral("Seção inexistente"),
                   LibMessages::ms_param_add_reg);
    QDomElement element = document_.createElement(name);
    element.appendChild(document_.createTextNode(value));
    section_.appendChild(element);
    return *this;
}

IFilesReadXml& TFilesReadXml::Save() {
    // Written whole or not at all: a half-written file would stop every program at start.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        LogAndFail(QStringLiteral("Save"), file.errorString(), LibMessages::ms_param_not_save);
    file.write(document_.toByteArray(2));
    // commit replaces the target only if every write succeeded; otherwise the old file stays.
    if (!file.commit())
        LogAndFail(QStringLiteral("Save"), file.errorString(), LibMessages::ms_param_not_save);
    return *this;
}

IFilesReadXml& TFilesReadXml::ReadElement(const QString& section, const QString& key) {
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        LogAndFail(QStringLiteral("ReadElement"), file.errorString(), LibMessages::ms_not_read);
    QDomDocument document;
    QString parseError;
    if (!document.setContent(&file, &parseError))
        LogAndFail(QStringLiteral("ReadElement"), parseError, LibMessages::ms_not_read);
    // Only the first section of that name under the root is searched.
    const QDomElement sectionElement = document.documentElement().firstChildElement(section);
    if (sectionElement.isNull())
        LogAndFail(QStringLiteral("ReadElement"),
                   QStringLiteral("Seção não encontrada: ") + section, LibMessages::ms_not_read);
    // Every matching child is read and the last one wins: two <Port> entries give the second's
    // text. No match leaves value_ unchanged.
    for (QDomElement element = sectionElement.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() != key)
            continue;
        const QDomNode text = element.firstChild();
        // An empty element such as <Port/> has no text child and counts as a failure, not as an
        // empty value.
        if (text.isNull() || !text.isText())
            LogAndFail(QStringLiteral("ReadElement"), LibMessages::ms_field_null,
                       LibMessages::ms_not_read);
        value_ = text.nodeValue();
    }
    return *this;
}
