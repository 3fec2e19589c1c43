#pragma once

#include <QString>
#include <exception>
#include <memory>

class IFilesLogsUtils {
public:
    virtual ~IFilesLogsUtils() = default;
    virtual IFilesLogsUtils& WriteLog(const std::exception& error) = 0;
    virtual IFilesLogsUtils& WriteLog(const QString& message) = 0;
    virtual IFilesLogsUtils& WriteLog(const QString& context, const QString& message) = 0;
};

// Appends one line per call to "<application name>.log" in the working folder. File errors
// reach the caller as QuorvixError.
class TFilesLogsUtils final : public IFilesLogsUtils {
public:
    static std::shared_ptr<IFilesLogsUtils> New();

    IFilesLogsUtils& WriteLog(const std::exception& error) override;
    IFilesLogsUtils& WriteLog(const QString& message) override;
    IFilesLogsUtils& WriteLog(const QString& context, const QString& message) override;

    static QString LogFileName();
};
