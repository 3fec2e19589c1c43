#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class TQueryComponent;

// Runs a window's query component on the form connection. Each object holds the component it
// was made for; every operation acts on that component only.
class IDataBaseMySQLQuery {
public:
    virtual ~IDataBaseMySQLQuery() = default;
    virtual IDataBaseMySQLQuery& SQL(const QString& text) = 0;
    virtual IDataBaseMySQLQuery& SetParam(const QString& name, const QString& value) = 0;
    virtual IDataBaseMySQLQuery& SetParamInt(const QString& name, int value) = 0;
    // Opens the rows and stands on the first. An error is logged ("Execute / Open") and kept,
    // not passed on: the component then holds no rows, Failed() is true and FailureMessage() is
    // what the window shows.
    virtual IDataBaseMySQLQuery& Open() = 0;
    // Runs the statement without rows; errors as Open.
    virtual IDataBaseMySQLQuery& ExecSQL() = 0;
    // Closes the component and disconnects the form connection.
    virtual IDataBaseMySQLQuery& Close() = 0;
    virtual TQueryComponent* GetQuery() const = 0;
    // Whether the last Open or ExecSQL of this object failed.
    virtual bool Failed() const = 0;
    // After a failure: "Sem conexão com banco de dados", a line break and the error's text;
    // empty otherwise.
    virtual QString FailureMessage() const = 0;
};

class TDataBaseMySQLQuery final : public IDataBaseMySQLQuery {
public:
    // Binds the component to the form connection, which shows the settings dialog first when
    // there is no configuration file. Connection errors reach the caller.
    static std::shared_ptr<IDataBaseMySQLQuery> New(TQueryComponent* query);
    static std::shared_ptr<IDataBaseMySQLQuery> New(TQueryComponent* query, int kind);

    explicit TDataBaseMySQLQuery(TQueryComponent* query);

    IDataBaseMySQLQuery& SQL(const QString& text) override;
    IDataBaseMySQLQuery& SetParam(const QString& name, const QString& value) override;
    IDataBaseMySQLQuery& SetParamInt(const QString& name, int value) override;
    IDataBaseMySQLQuery& Open() override;
    IDataBaseMySQLQuery& ExecSQL() override;
    IDataBaseMySQLQuery& Close() override;
    TQueryComponent* GetQuery() const override { return query_; }
    bool Failed() const override { return !failure_.isEmpty(); }
    QString FailureMessage() const override { return failure_; }

private:
    TQueryComponent& Query() const;
    IDataBaseMySQLQuery& Run(bool withRows);

    // The window owns the component; a component it has deleted is reported, never used.
    QPointer<TQueryComponent> query_;
    QString failure_;
};
