#pragma once

#include "core/Errors.h"
#include "core/db/Query.h"
#include "data/CRUD.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The statements of one table and how its access class reports errors.
struct CRUDStatements {
    QString table;
    QStringList columns;
    QString searchColumn;
    QString list;
    QString searchPrefix;
    QString byName;
    QString byId;
    QString insert;
    QString update;
    QString remove;
    // fail: errors become "Não foi possível realizar essa consulta"; otherwise they are only
    // logged.
    bool failOnError = true;
};

namespace CRUDSupport {

// What a window asks before it deletes a row.
inline const QString DeleteQuestion = QStringLiteral("Excluir registro selecionado?");

// Runs one shared operation: logs an error with the operation's name as context and fails or
// swallows it as the table says. Returns the swallowed error's text (empty on success).
QString Guard(const CRUDStatements& statements, const QString& context,
              const std::function<void()>& operation);

// The table's column with that name (case ignored); an error for any other text.
QString CheckedColumn(const CRUDStatements& statements, const QString& column);

QString DateTimeText(const QDateTime& value); // "yyyy-MM-dd HH:mm:ss"
QString DateText(const QDateTime& value);     // "yyyy-MM-dd"

// Writes one line to the program's log; a log that cannot be written is ignored.
void Log(const QString& context, const QString& text);

// A change of one row (`change` runs it and gives the row's ID). For the registries (school,
// slates, voters, poll workers, users) it is recorded in the record of acts in the same
// transaction, the caller's or one of its own; votes and shifts are not recorded here.
void RecordedChange(const CRUDStatements& statements, const QString& act,
                    const std::function<qint64()>& change);
extern const QString Inserted;
extern const QString Updated;
extern const QString Deleted;

// Rows of a statement on the given query.
int CountRows(IQuery& query, const QString& sql);

} // namespace CRUDSupport

// The shared operations, for access classes of tables whose record type is Model. Each object
// holds its own owner, record, query and rows: two objects of one class never see each other's.
template <class Interface, class Model> class TCRUDTable : public Interface {
public:
    ICRUD& Insert() override {
        Run(QStringLiteral("Insert"), [this] {
            CRUDSupport::RecordedChange(Statements(), CRUDSupport::Inserted, [this] {
                IQuery& query = Query().SQL(Statements().insert);
                BindRecord(query, true);
                return query.ExecSQL().LastInsertId();
            });
        });
        return *this;
    }

    ICRUD& Read() override {
        Run(QStringLiteral("Read"), [this] { Keep(Query().SQL(Statements().list).Open()); });
        return *this;
    }

    ICRUD& Read(const QString& text) override {
        Run(QStringLiteral("Read"), [this, text] {
            Keep(Query()
                     .SQL(Statements().byName)
                     .SetParam(Statements().searchColumn,
                               QStringLiteral("%") + text + QStringLiteral("%"))
                     .Open());
        });
        return *this;
    }

    ICRUD& Read(qint32 id) override {
        Run(QStringLiteral("Read"), [this, id] {
            Keep(Query()
                     .SQL(Statements().byId)
                     .SetParam(QStringLiteral("ID"), QString::number(id))
                     .Open());
        });
        return *this;
    }

    ICRUD& Read(const QString& column, const QString& text) override {
        Run(QStringLiteral("Read"), [this, column, text] {
            const QString name = CRUDSupport::CheckedColumn(Statements(), column);
            Keep(Query()
                     .SQL(Statements().searchPrefix + name + QStringLiteral(" like :") + name)
                     .SetParam(name, QStringLiteral("%") + text + QStringLiteral("%"))
                     .Open());
        });
        return *this;
    }

    ICRUD& Update(qint32 id) override {
        Run(QStringLiteral("Update"), [this, id] {
            CRUDSupport::RecordedChange(Statements(), CRUDSupport::Updated, [this, id] {
                IQuery& query = Query().SQL(Statements().update);
                BindRecord(query, false);
                query.SetParamInt(QStringLiteral("ID"), id).ExecSQL();
                return qint64(id);
            });
        });
        return *this;
    }

    ICRUD& Delete(qint32 id) override {
        Run(QStringLiteral("Delete"), [this, id] {
            CRUDSupport::RecordedChange(Statements(), CRUDSupport::Deleted, [this, id] {
                Query().SQL(Statements().remove).SetParamInt(QStringLiteral("ID"), id).ExecSQL();
                return qint64(id);
            });
        });
        return *this;
    }

    QString GetLastID() override {
        QString result;
        Run(QStringLiteral("GetLastID"), [this, &result] {
            const QVariant greatest =
                Query()
                    .SQL(QStringLiteral("select max(ID) as ID from ") + Statements().table)
                    .Open()
                    .DataSet()
                    .FieldValue(QStringLiteral("ID"));
            bool isNumber = false;
            const qlonglong id = greatest.toString().toLongLong(&isNumber);
            if (greatest.isNull() || !isNumber)
                throw QuorvixError(QStringLiteral("'") + greatest.toString() +
                                   QStringLiteral("' não é um valor inteiro válido"));
            result = QString::number(id + 1);
        });
        return result;
    }

    bool IsEmpty() override {
        Read();
        return dataSet_.IsEmpty();
    }

    DataSet GetDataSet() override {
        DataSet rows = dataSet_;
        rows.First();
        return rows;
    }

    int RowsAffected() const override { return query_->RowsAffected(); }

    QString LastError() const override { return lastError_; }

protected:
    void SetOwner(QObject* owner) { owner_ = owner; }
    void SetRecord(const std::shared_ptr<Model>& record) { record_ = record; }
    QObject* Owner() const { return owner_; }

    // The record; its absence is an error of the operation with the given text.
    std::shared_ptr<Model> Record(const QString& missing) const {
        std::shared_ptr<Model> record = record_.lock();
        if (!record)
            throw QuorvixError(missing);
        return record;
    }

    // This object's query on the record connection.
    IQuery& Query() const { return *query_; }

    // For the special operations that swallow their errors as the shared ones do.
    void SetLastError(const QString& text) { lastError_ = text; }

    virtual const CRUDStatements& Statements() const = 0;
    // Sets every parameter of the insert (forInsert) or update statement from the record.
    virtual void BindRecord(IQuery& query, bool forInsert) = 0;

private:
    void Run(const QString& context, const std::function<void()>& operation) {
        lastError_ = CRUDSupport::Guard(Statements(), context, operation);
    }

    // A failed Read leaves the rows as they were.
    void Keep(IQuery& query) { dataSet_ = query.DataSet(); }

    QPointer<QObject> owner_;
    // The caller keeps the record: one it lets go of counts as missing, never as freed memory.
    std::weak_ptr<Model> record_;
    std::shared_ptr<IQuery> query_ = TQuery::New();
    DataSet dataSet_;
    QString lastError_;
};
