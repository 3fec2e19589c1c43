/*
 * Inserts imported voters into eleitores inside batches that BeginBatch opens and CommitBatch
 * closes, each batch a transaction held in batch_ that Insert requires. Insert binds up to
 * MaximumRowsPerStatement voters into one multi-row insert. It uses the direct SQLite statement
 * when the constructor got one, and QSqlQuery otherwise. A chunk statement is prepared again only
 * when the row count changes. When the multi-row statement fails, InsertOneByOne retries each
 * voter with the one-row statement, counting the stored voters and appending and logging the
 * refused lines.
 */
#include "rules/import/VoterImportWriter.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "core/db/SQLiteDirectStatement.h"
#include "core/db/Transaction.h"
#include "data/RegistryPhase.h"

#include <QSqlError>
#include <QStringList>

namespace {

// SERIE, NOME, RA and DIGITO are bound for each voter; VOTOU is the literal 'NAO' written into the
// statement text.
constexpr int ValuesPerVoter = 4;

// The placeholder of each value, named once: Qt binds a value by name with a lookup, but by
// position it first composes a name for the position, which cost more than the inserting.
const QStringList& PlaceholderNames() {
    // Built once, on first use: 200 rows of 4 values give the names :v0 to :v799.
    static const QStringList names = [] {
        QStringList list;
        const int count = TVoterImportWriter::MaximumRowsPerStatement * ValuesPerVoter;
        for (int value = 0; value < count; ++value)
            list << QStringLiteral(":v") + QString::number(value);
        return list;
    }();
    return names;
}

// One statement inserts `rows` voters: a statement per voter costs more than its values.
QString InsertStatement(int rows) {
    QString statement =
        QStringLiteral("insert into eleitores (SERIE, NOME, RA, DIGITO, VOTOU) values ");
    const QStringList& names = PlaceholderNames();
    for (int row = 0; row < rows; ++row) {
        // Row r uses names 4r to 4r+3: for two rows the text ends "values (:v0, :v1, :v2, :v3,
        // 'NAO'), (:v4, :v5, :v6, :v7, 'NAO')".
        const int first = row * ValuesPerVoter;
        statement += (row == 0 ? QStringLiteral("(") : QStringLiteral(", (")) + names.at(first) +
                     QStringLiteral(", ") + names.at(first + 1) + QStringLiteral(", ") +
                     names.at(first + 2) + QStringLiteral(", ") + names.at(first + 3) +
                     QStringLiteral(", 'NAO')");
    }
    return statement;
}

void Prepare(QSqlQuery& query, int rows) {
    if (!query.prepare(InsertStatement(rows)))
        throw QuorvixError(query.lastError().text());
}

void Bind(QSqlQuery& query, int first, const TVoterLine& voter) {
    const QStringList& names = PlaceholderNames();
    query.bindValue(names.at(first), voter.SERIE);
    query.bindValue(names.at(first + 1), voter.NOME);
    query.bindValue(names.at(first + 2), voter.RA);
    query.bindValue(names.at(first + 3), voter.DIGITO);
}

void BindDirectly(TSQLiteDirectStatement& statement, int first, const TVoterLine& voter) {
    // The direct interface numbers its parameters from 1, hence the +1; whether each QString is
    // null is passed along with its text.
    const QString* values[] = {&voter.SERIE, &voter.NOME, &voter.RA, &voter.DIGITO};
    for (int value = 0; value < ValuesPerVoter; ++value)
        statement.BindText(first + value + 1, *values[value], values[value]->isNull());
}

void LogInsertError(int line, const QString& error) {
    try {
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("Insert"),
                                         QStringLiteral("linha %1: ").arg(line) + error);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the import; the window lists the lines.
    }
}

} // namespace

TVoterImportWriter::TVoterImportWriter(QSqlDatabase db)
    : db_(db), single_(db), chunk_(db),
      directSingle_(TSQLiteDirectStatement::Prepare(db, InsertStatement(1))) {
    Prepare(single_, 1);
}

TVoterImportWriter::~TVoterImportWriter() = default;

void TVoterImportWriter::BeginBatch() {
    // The transaction is opened before the check, so the phase is read inside the batch; on
    // refusal batch_ is dropped, so Insert and CommitBatch refuse until the next BeginBatch.
    batch_ = std::make_unique<TTransaction>(db_);
    // An election started since the table was cleared ends the import before this batch: its
    // voters are the ones it started with.
    const RegistryPhase::Refusal refusal = RegistryPhase::CheckImport(db_);
    if (refusal != RegistryPhase::Refusal::None) {
        batch_.reset();
        throw QuorvixError(RegistryPhase::ImportReason(refusal));
    }
}

void TVoterImportWriter::CommitBatch() {
    if (!batch_)
        throw QuorvixError(QStringLiteral("Nenhum lote de eleitores aberto."));
    // batch_ is emptied before the commit, so the writer holds no open batch afterwards whether
    // Commit succeeds or throws.
    const std::unique_ptr<TTransaction> batch = std::move(batch_);
    batch->Commit();
}

QSqlQuery& TVoterImportWriter::StatementFor(int rows) {
    // Calls of 200, 200 and 50 voters prepare two statements: the second call reuses the first.
    if (rows != chunkRows_) {
        chunk_ = QSqlQuery(db_);
        Prepare(chunk_, rows);
        chunkRows_ = rows;
    }
    return chunk_;
}

TSQLiteDirectStatement& TVoterImportWriter::DirectStatementFor(int rows) {
    if (rows != directChunkRows_) {
        directChunk_.reset();
        directChunk_ = TSQLiteDirectStatement::Prepare(db_, InsertStatement(rows));
        directChunkRows_ = rows;
    }
    return *directChunk_;
}

int TVoterImportWriter::Insert(const QList<TVoterLine>& voters, int first, int end,
                               QList<int>& refusedLines) {
    if (!batch_)
        throw QuorvixError(QStringLiteral("Nenhum lote de eleitores aberto."));
    if (end - first > MaximumRowsPerStatement)
        throw QuorvixError(QStringLiteral("Eleitores demais numa instrução."));
    // A range of one voter or none goes straight to the single statement; an empty range stores 0.
    if (end - first <= 1)
        return InsertOneByOne(voters, first, end, refusedLines);
    if (directSingle_) {
        TSQLiteDirectStatement& statement = DirectStatementFor(end - first);
        for (int index = first; index < end; ++index)
            BindDirectly(statement, (index - first) * ValuesPerVoter, voters.at(index));
        // A failed direct run falls back voter by voter, just as the Qt path below does.
        return statement.Run() ? end - first : InsertOneByOne(voters, first, end, refusedLines);
    }
    QSqlQuery& statement = StatementFor(end - first);
    for (int index = first; index < end; ++index)
        Bind(statement, (index - first) * ValuesPerVoter, voters.at(index));
    if (statement.exec())
        return end - first;
    // A refused statement stores none of its rows, so they are tried one by one to store the
    // others and name the refused lines.
    return InsertOneByOne(voters, first, end, refusedLines);
}

int TVoterImportWriter::InsertOneByOne(const QList<TVoterLine>& voters, int first, int end,
                                       QList<int>& refusedLines) {
    // Each voter runs alone, so a refusal costs only its own line and the loop goes on.
    int stored = 0;
    for (int index = first; index < end; ++index) {
        const TVoterLine& voter = voters.at(index);
        if (directSingle_) {
            BindDirectly(*directSingle_, 0, voter);
            if (directSingle_->Run()) {
                ++stored;
            } else {
                refusedLines << voter.line;
                LogInsertError(voter.line, directSingle_->Error());
            }
            continue;
        }
        Bind(single_, 0, voter);
        if (single_.exec()) {
            ++stored;
        } else {
            refusedLines << voter.line;
            LogInsertError(voter.line, single_.lastError().text());
        }
    }
    return stored;
}
