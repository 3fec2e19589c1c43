#pragma once

#include "rules/import/VoterLine.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

class TSQLiteDirectStatement;
class TTransaction;

// Stores the voters of a checked import file in `eleitores` ("NAO" for all), on the connection
// it is given, in batches: each batch is one write transaction that first checks the voter list
// may still change, so an election started during a long import stops it before its next batch.
// Voters go many to a statement, as a statement per voter costs more than its values; a refused
// statement is retried voter by voter, so one bad line keeps the others.
//
//     TVoterImportWriter writer(db);
//     writer.BeginBatch();
//     stored += writer.Insert(voters, 0, count, refusedLines);
//     writer.CommitBatch();
class TVoterImportWriter {
public:
    // Voters inserted by one statement at most (four values each, far below either engine's
    // limit of bound values).
    static constexpr int MaximumRowsPerStatement = 200;

    explicit TVoterImportWriter(QSqlDatabase db);
    ~TVoterImportWriter();
    TVoterImportWriter(const TVoterImportWriter&) = delete;
    TVoterImportWriter& operator=(const TVoterImportWriter&) = delete;

    // Opens the batch's transaction and checks the registry phase; QuorvixError with the
    // refusal's sentence (nothing of the batch is then written).
    void BeginBatch();
    // Commits the open batch; QuorvixError, after rolling it back, when the commit fails.
    void CommitBatch();

    // Inserts voters [first, end) of `voters` (at most MaximumRowsPerStatement) in the open
    // batch and answers how many were stored. The lines the database refuses are appended to
    // `refusedLines` and logged ("Insert"), one by one.
    int Insert(const QList<TVoterLine>& voters, int first, int end, QList<int>& refusedLines);

private:
    QSqlQuery& StatementFor(int rows);
    TSQLiteDirectStatement& DirectStatementFor(int rows);
    int InsertOneByOne(const QList<TVoterLine>& voters, int first, int end,
                       QList<int>& refusedLines);

    QSqlDatabase db_;
    std::unique_ptr<TTransaction> batch_;
    QSqlQuery single_;
    // The statement of the last chunk size; a shorter last chunk gets one of its own.
    QSqlQuery chunk_;
    int chunkRows_ = 0;
    // SQLite: the same statements through the engine's own interface, the texts bound as the
    // UTF-8 it stores; Qt's driver would wrap and convert every value on its way. Null elsewhere.
    std::unique_ptr<TSQLiteDirectStatement> directSingle_;
    std::unique_ptr<TSQLiteDirectStatement> directChunk_;
    int directChunkRows_ = 0;
};
