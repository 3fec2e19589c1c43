#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Trelvane {

// The backup window's own connection to the database the main program's configuration names,
// apart from the process's record and form connections. Closed and released with its scope.
class TBackupConnection {
public:
    TBackupConnection();
    ~TBackupConnection();
    TBackupConnection(const TBackupConnection&) = delete;
    TBackupConnection& operator=(const TBackupConnection&) = delete;

    // Reads "config/Tolvek.config" of the working folder ("Arquivo não encontrado" without it)
    // and connects. An SQLite file must exist: it is opened for reading only, never created.
    void Open();
    // Reads the table `sistema`: the database opens and is readable.
    void CheckSistema();
    QStringList Parameters() const { return parameters_; }
    // The connection itself, open after Open().
    QSqlDatabase Database() const;

private:
    QString name_;
    QStringList parameters_;
};

} // namespace Trelvane
