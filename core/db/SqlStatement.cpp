#include "core/db/SqlStatement.h"

#include "core/Errors.h"
#include "core/db/DbConnections.h"
#include "core/db/SQLiteDirectStatement.h"
#include "core/db/TransactionState.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {

bool IsNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

QString AsText(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
}

bool IsTextInDataSet(int type) {
    return type == QMetaType::QDateTime || type == QMetaType::QDate ||
           type == QMetaType::QByteArray;
}

QString AsDataSetText(int type, const QVariant& value) {
    return type == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : AsText(value);
}

QSqlRecord Normalised(QSqlRecord record) {
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const int type = field.metaType().id();
        if (!IsTextInDataSet(type))
            continue;
        QSqlField text(field.name(), QMetaType(QMetaType::QString), field.tableName());
        if (!field.isNull())
            text.setValue(AsDataSetText(type, field.value()));
        record.replace(i, text);
    }
    return record;
}

// The rows as Normalised would give them, without a record built by the driver for each row:
// every row is a copy of the columns with its values set.
class RowReader {
public:
    explicit RowReader(const QSqlRecord& driverColumns) {
        QList<int> types;
        types.reserve(driverColumns.count());
        for (int i = 0; i < driverColumns.count(); ++i)
            types << driverColumns.field(i).metaType().id();
        Describe(driverColumns, types);
    }
    RowReader(const QSqlRecord& driverColumns, const QList<int>& types) {
        Describe(driverColumns, types);
    }

    template <typename ValueAt> void Add(const ValueAt& valueAt) {
        QSqlRecord row = columns_;
        for (int i = 0; i < types_.size(); ++i) {
            const QVariant value = valueAt(i);
            if (!IsTextInDataSet(types_.at(i)))
                row.setValue(i, value);
            else if (!value.isNull())
                row.setValue(i, AsDataSetText(types_.at(i), value));
        }
        rows_.push_back(std::move(row));
    }

    DataSet Rows() { return DataSet(columns_, std::move(rows_)); }

private:
    void Describe(const QSqlRecord& driverColumns, const QList<int>& types) {
        types_ = types;
        // Shared, not copied, where no column is read as text.
        columns_ = std::any_of(types.begin(), types.end(), IsTextInDataSet)
                       ? Normalised(driverColumns)
                       : driverColumns;
    }

    QSqlRecord columns_;
    QList<int> types_;
    QVector<QSqlRecord> rows_;
};

[[noreturn]] void Fail(const QSqlDatabase& db, const QString& error) {
    DbConnections::NoteFailure(db.connectionName());
    TransactionState::MarkFailed(db.connectionName(), error);
    throw QuorvixError(error);
}

const QString LostTransaction =
    QStringLiteral("A transação foi perdida: a conexão com o banco de dados foi reiniciada");

// A statement that only reads may be sent again after the session was lost.
bool IsRead(const QString& sql) {
    qsizetype start = 0;
    while (start < sql.size() && sql.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    const QStringView head = QStringView(sql).mid(start, end - start);
    return head.compare(u"select", Qt::CaseInsensitive) == 0 ||
           head.compare(u"show", Qt::CaseInsensitive) == 0;
}

// The server no longer had the session; sent: the statement may have run before the loss.
struct Loss {
    QSqlError error;
    bool sent = false;
};

// The statement through SQLite's own interface, kept on the connection: Qt's driver copies every
// bound value and every value read, and builds a record for each row. False, with nothing run,
// where a value is of a type it binds some other way.
bool ExecuteDirect(const QSqlDatabase& db, TSQLiteDirectStatement& statement,
                   const QStringList& names, const SqlParams& params, SqlResult& result) {
    if (statement.ParameterCount() != names.size())
        return false; // Qt's driver words the mismatch
    for (int i = 0; i < names.size(); ++i) {
        if (!statement.Bind(i + 1, params.Value(names.at(i))))
            return false;
    }
    result = SqlResult();
    TSQLiteDirectStatement::StepResult step = statement.Step();
    if (step == TSQLiteDirectStatement::StepResult::Failed)
        Fail(db, statement.Error());
    const int columns = statement.ColumnCount();
    result.isSelect = columns > 0;
    if (result.isSelect) {
        const TSQLiteDirectStatement::Columns& described =
            statement.Describe(step == TSQLiteDirectStatement::StepResult::Row);
        RowReader reader(described.record, described.types);
        for (; step == TSQLiteDirectStatement::StepResult::Row; step = statement.Step())
            reader.Add([&](int column) { return statement.Value(column); });
        if (step == TSQLiteDirectStatement::StepResult::Failed)
            Fail(db, statement.Error());
        result.rows = reader.Rows();
    } else {
        result.rowsAffected = statement.Changes();
        const qint64 id = statement.LastInsertRowId();
        result.lastInsertId = id != 0 ? id : -1;
    }
    // Lets go of the file's read lock.
    statement.Reset();
    return true;
}

// Runs the statement and reads its rows into result. Returns the loss when the server no longer
// has the session (nothing was read then); any other error is thrown.
std::optional<Loss> Execute(QSqlDatabase db, const QString& positional, const QStringList& names,
                            const SqlParams& params, SqlResult& result) {
    // The connections of the programs keep their statements prepared; others prepare afresh.
    const auto keptOrFail = [&](auto prepared) {
        try {
            return prepared(db, positional);
        } catch (const QuorvixError& error) {
            Fail(db, error.Text());
        }
    };
    TSQLiteDirectStatement* direct = keptOrFail(DbConnections::PreparedDirect);
    if (direct && ExecuteDirect(db, *direct, names, params, result))
        return std::nullopt;
    QSqlQuery* kept = keptOrFail(DbConnections::Prepared);
    std::optional<QSqlQuery> fresh;
    if (!kept) {
        fresh.emplace(db);
        fresh->setForwardOnly(true);
        // A failed prepare followed by exec reports a misleading parameter count: stop here.
        if (!fresh->prepare(positional)) {
            if (DbConnections::IsSessionLost(db, fresh->lastError()))
                return Loss{fresh->lastError(), false};
            Fail(db, fresh->lastError().text());
        }
    }
    QSqlQuery& query = kept ? *kept : *fresh;
    for (int i = 0; i < names.size(); ++i)
        query.bindValue(i, params.Value(names.at(i)));
    if (!query.exec()) {
        // Copied: dropping the connection drops its kept statements.
        const QSqlError error = query.lastError();
        if (DbConnections::IsSessionLost(db, error)) {
            // The driver resets a kept statement, a round trip of its own, before sending it: a
            // loss there means the statement never left.
            const bool sent = !error.driverText().endsWith(
                QCoreApplication::translate("QMYSQLResult", "Unable to reset statement"));
            return Loss{error, sent};
        }
        Fail(db, error.text());
    }

    result = SqlResult();
    result.isSelect = query.isSelect();
    if (result.isSelect) {
        RowReader reader(query.record());
        while (query.next())
            reader.Add([&](int column) { return query.value(column); });
        if (query.lastError().isValid())
            Fail(db, query.lastError().text());
        result.rows = reader.Rows();
    } else {
        result.rowsAffected = query.numRowsAffected();
        // qulonglong on MariaDB, qlonglong on SQLite.
        const QVariant id = query.lastInsertId();
        result.lastInsertId = id.isValid() ? id.toLongLong() : -1;
    }
    query.finish();
    return std::nullopt;
}

struct ParsedStatement {
    QString positional;
    QStringList names;
};

// The programs run the same few dozen statements over and over: each is parsed once per thread.
const ParsedStatement& Parsed(const QString& sql) {
    constexpr int Limit = 256; // statements with values written in them are not kept forever
    thread_local QHash<QString, ParsedStatement> parsed;
    auto found = parsed.constFind(sql);
    if (found != parsed.constEnd())
        return found.value();
    if (parsed.size() >= Limit)
        parsed.clear();
    ParsedStatement statement;
    statement.names = SqlStatement::PlaceholderNames(sql, &statement.positional);
    return parsed.insert(sql, statement).value();
}

// Names are nearly always written in capitals already: those are shared, not copied.
QString UpperName(const QString& name) {
    const bool upper = std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x80 && !(c >= u'a' && c <= u'z');
    });
    return upper ? name : name.toUpper();
}

} // namespace

qsizetype SqlParams::IndexOf(const QString& upperName) const {
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (values_.at(i).first == upperName)
            return i;
    }
    return -1;
}

void SqlParams::Set(const QString& name, const QVariant& value) {
    QString key = UpperName(name);
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    const qsizetype at = IndexOf(key);
    if (at >= 0)
        values_[at].second = value;
    else
        values_.emplace_back(std::move(key), value);
}

bool SqlParams::Has(const QString& name) const {
    return IndexOf(UpperName(name)) >= 0;
}

QVariant SqlParams::Value(const QString& name) const {
    const qsizetype at = IndexOf(UpperName(name));
    return at >= 0 ? values_.at(at).second : QVariant();
}

namespace SqlStatement {

QStringList PlaceholderNames(const QString& sql, QString* positional) {
    QStringList names;
    QString out;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            out += c;
            continue;
        }
        const bool afterColon = i > 0 && sql.at(i - 1) == QLatin1Char(':');
        if (c == QLatin1Char(':') && !afterColon && i + 1 < sql.size() &&
            IsNameStart(sql.at(i + 1))) {
            int end = i + 1;
            while (end < sql.size() && IsNamePart(sql.at(end)))
                ++end;
            names << sql.mid(i + 1, end - i - 1);
            out += QLatin1Char('?');
            i = end - 1;
            continue;
        }
        out += c;
    }
    if (positional)
        *positional = out;
    return names;
}

bool KeptPrepared(const QSqlDatabase& db, const QString& sql) {
    try {
        const QString& positional = Parsed(sql).positional;
        return DbConnections::PreparedDirect(db, positional) != nullptr ||
               DbConnections::Prepared(db, positional) != nullptr;
    } catch (const QuorvixError&) {
        return false;
    }
}

SqlResult Run(QSqlDatabase db, const QString& sql, const SqlParams& params) {
    if (!db.isOpen())
        Fail(db, QStringLiteral("Sem conexão com banco de dados"));
    if (TransactionState::IsLost(db.connectionName()))
        throw QuorvixError(LostTransaction);
    // A copy (shared text, no parsing): the cache may change before this statement is done.
    const ParsedStatement parsed = Parsed(sql);
    const QString& positional = parsed.positional;
    const QStringList& names = parsed.names;

    for (const QString& name : names) {
        if (!params.Has(name))
            Fail(db, QStringLiteral("Parâmetro sem valor: ") + name);
    }
    SqlResult result;
    const std::optional<Loss> lost = Execute(db, positional, names, params, result);
    if (!lost)
        return result;
    // The server ended the session. Inside a transaction the work so far is gone with it.
    // Outside one, a statement that never reached the server, or only reads, is sent once more
    // on a new session; a write might have run before its answer was lost.
    if (TransactionState::IsActive(db.connectionName())) {
        DbConnections::Drop(db);
        throw QuorvixError(LostTransaction);
    }
    if ((lost->sent && !IsRead(positional)) || !DbConnections::Reconnect(db)) {
        DbConnections::Drop(db);
        Fail(db, lost->error.text());
    }
    const std::optional<Loss> again = Execute(db, positional, names, params, result);
    if (again) {
        DbConnections::Drop(db);
        Fail(db, again->error.text());
    }
    return result;
}

} // namespace SqlStatement
