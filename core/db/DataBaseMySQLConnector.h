#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <memory>

// The form connection: the one the windows' own queries run on.
class IDataBaseMySQLConnector {
public:
    virtual ~IDataBaseMySQLConnector() = default;
    // Configured by the file's protocol: "MariaDB-5" with the server settings (the server must
    // answer, one reconnection is tried), "sqlite-3" with the database file; any other protocol
    // leaves the connection as it is, unconfigured.
    virtual QSqlDatabase GetConnection() = 0;
    // Kind 1: the server settings. Kind 0: as GetConnection().
    virtual QSqlDatabase GetConnection(int kind) = 0;
    virtual QStringList Parameters() const = 0;
};

class TDataBaseMySQLConnector final : public IDataBaseMySQLConnector {
public:
    // Shows the settings dialog first when "config/Tolvek.config" does not exist.
    static std::shared_ptr<IDataBaseMySQLConnector> New();

    QSqlDatabase GetConnection() override;
    QSqlDatabase GetConnection(int kind) override;
    QStringList Parameters() const override;

    static QString ConnectionName();
    static void Disconnect();
};
