#include "core/FilesLogsUtils.h"

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/OwnerOnlyFiles.h"

#include <QFile>

namespace {

// A message that runs on (a whole file quoted in an error) would bury the log and fill the disk.
constexpr qsizetype kMaxPieceLength = 2000;

QString Bounded(const QString& piece) {
    if (piece.size() <= kMaxPieceLength)
        return piece;
    return piece.left(kMaxPieceLength) +
           QStringLiteral(" [... %1 caracteres omitidos]").arg(piece.size() - kMaxPieceLength);
}

QString Head() {
    const QDateTime now = Clock::Now();
    return QStringLiteral("[ ") + now.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" - ") + now.toString(QStringLiteral("HH:mm:ss"));
}

// One unbuffered append per line, so lines of processes sharing the file never mix. A new log is
// made owner-only: its lines quote voters' names and the database's errors.
void AppendLine(const QString& line) {
    QFile file(TFilesLogsUtils::LogFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   OwnerOnlyFiles::kFile))
        throw QuorvixError(file.errorString());
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (file.write(bytes) != bytes.size())
        throw QuorvixError(file.errorString());
}

} // namespace

std::shared_ptr<IFilesLogsUtils> TFilesLogsUtils::New() {
    return std::make_shared<TFilesLogsUtils>();
}

QString TFilesLogsUtils::LogFileName() {
    return AppInfo::ApplicationName() + QStringLiteral(".log");
}

IFilesLogsUtils& TFilesLogsUtils::WriteLog(const std::exception& error) {
    return WriteLog(ErrorText(error));
}

IFilesLogsUtils& TFilesLogsUtils::WriteLog(const QString& message) {
    AppendLine(Head() + QStringLiteral(" ] [ -> ") + Bounded(message) + QStringLiteral(" <- ]"));
    return *this;
}

IFilesLogsUtils& TFilesLogsUtils::WriteLog(const QString& context, const QString& message) {
    AppendLine(Head() + QStringLiteral(" ] [ ") + Bounded(context) + QStringLiteral(" ] [ -> ") +
               Bounded(message) + QStringLiteral(" <- ]"));
    return *this;
}
