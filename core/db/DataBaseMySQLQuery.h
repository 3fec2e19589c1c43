#pragma once

#include <QString>
#include <memory>

class TQueryComponent;

// Runs a window's query component on the form connection. The component given to the latest
// New is remembered for the thread; every operation acts on it.
class IDataBaseMySQLQuery {
public:
    virtual ~IDataBaseMySQLQuery() = default;
    virtual IDataBaseMySQLQuery& SQL(const QString& text) = 0;
    virtual IDataBaseMySQLQuery& SetParam(const QString& name, const QString& value) = 0;
    virtual IDataBaseMySQLQuery& SetParamInt(const QString& name, int value) = 0;
    // Mode 0: open the rows and stand on the first; mode 1: run without rows. An error is
    // logged ("Execute / Open") and kept, not passed on: the query then holds no rows, Failed()
    // is true and FailureMessage() is what the window shows.
    virtual IDataBaseMySQLQuery& Execute(int mode) = 0;
    // Closes the query and disconnects the form connection.
    virtual IDataBaseMySQLQuery& Close() = 0;
    virtual TQueryComponent* GetQuery() const = 0;
    // Whether the last Execute of this object failed.
    virtual bool Failed() const = 0;
    // After a failed Execute: "Sem conexão com banco de dados", a line break and the error's
    // text; empty otherwise.
    virtual QString FailureMessage() const = 0;
};

class TDataBaseMySQLQuery final : public IDataBaseMySQLQuery {
public:
    // Remembers the query and attaches it to the form connection, which shows the settings
    // dialog first when there is no configuration file. Connection errors reach the caller.
    static std::shared_ptr<IDataBaseMySQLQuery> New(TQueryComponent* query);
    static std::shared_ptr<IDataBaseMySQLQuery> New(TQueryComponent* query, int kind);

    IDataBaseMySQLQuery& SQL(const QString& text) override;
    IDataBaseMySQLQuery& SetParam(const QString& name, const QString& value) override;
    IDataBaseMySQLQuery& SetParamInt(const QString& name, int value) override;
    IDataBaseMySQLQuery& Execute(int mode) override;
    IDataBaseMySQLQuery& Close() override;
    TQueryComponent* GetQuery() const override;
    bool Failed() const override { return !failure_.isEmpty(); }
    QString FailureMessage() const override { return failure_; }

private:
    TQueryComponent& Query() const;

    QString failure_;
};
