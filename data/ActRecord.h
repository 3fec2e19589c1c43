#pragma once

#include "data/OcorrenciasTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The record of acts: every administrative act of the election, one row each in `ocorrencias`,
// written in the act's own transaction and chained by SHA-256, so that a row changed, removed or
// inserted afterwards breaks every hash from there on. Nothing is ever recorded per vote: no
// vote, choice or voting time may be told from the record.
//
// A row's HASH is the SHA-256 (64 lower-case hex digits) of the UTF-8 bytes of
//   "quorvix-ocorrencia-v1\n" followed, for ANTERIOR, ID, MOMENTO, COMPUTADOR, USUARIO, ATO and
//   DETALHE in this order, by each field's length in bytes (decimal), ':', the field, '\n'
// where ID is decimal and MOMENTO is "yyyy-MM-dd HH:mm:ss" (UTC, the engine's clock). ANTERIOR
// is the previous row's HASH; the first row of a database holds 64 zeros, the first row after a
// new election the head of the chain that was archived.
namespace ActRecord {

// The acts (ATO) the programs record.
namespace Act {
inline const QString RegistroIniciado = QStringLiteral("Registro iniciado");
inline const QString NovoRegistro = QStringLiteral("Novo registro");
inline const QString Login = QStringLiteral("Login");
inline const QString LoginRecusado = QStringLiteral("Login recusado");
inline const QString SenhaAlterada = QStringLiteral("Senha alterada");
inline const QString TurnoAberto = QStringLiteral("Turno aberto");
inline const QString TurnoFechado = QStringLiteral("Turno fechado");
inline const QString EleicaoIniciada = QStringLiteral("Eleição iniciada");
inline const QString EleicaoEncerrada = QStringLiteral("Eleição encerrada");
inline const QString LiberacaoCancelada = QStringLiteral("Liberação cancelada");
inline const QString CabineAberta = QStringLiteral("Cabine aberta");
inline const QString CabineFechada = QStringLiteral("Cabine fechada");
inline const QString CadastroIncluido = QStringLiteral("Cadastro incluído");
inline const QString CadastroAlterado = QStringLiteral("Cadastro alterado");
inline const QString CadastroExcluido = QStringLiteral("Cadastro excluído");
inline const QString ImportacaoEleitores = QStringLiteral("Importação de eleitores");
inline const QString Ferramentas = QStringLiteral("Ferramentas");
inline const QString ConferirApuracao = QStringLiteral("Conferir apuração");
} // namespace Act

// 64 zeros: what the first row of a database follows.
QString Origin();
QString HashOf(const OcorrenciaRow& row);
// The first characters of a hash, as the printed record shows each row.
QString Short(const QString& hash);

// The user named on the acts this process records from now on (empty: none).
void SetUser(const QString& login);
QString User();
QString ThisComputer();

// Adds the table where missing and gives an empty record its first row, each in a transaction of
// its own; outside any transaction (on MariaDB creating a table would end it). The programs call
// it once their database answers.
void Prepare(QSqlDatabase db);
// The database was replaced (a file copied in its place): Prepare looks again.
void Forget();

// Appends one act in the write transaction open on `db` (TTransaction): the last row is locked
// (MariaDB) or the file already is (SQLite), so the rows of two computers form one chain. Without
// an open transaction, one is opened for this act alone. Errors are QuorvixError; inside a
// transaction they make its commit fail.
OcorrenciaRow Append(QSqlDatabase db, const QString& act, const QString& detail,
                     const QString& user);
OcorrenciaRow Append(QSqlDatabase db, const QString& act, const QString& detail);
// The same on this thread's record connection.
OcorrenciaRow Record(const QString& act, const QString& detail);

// Every row goes and a new chain begins with one row that follows (and names) the head of the
// old one, or `previousHead` when given (a database put in place of another). In the caller's
// transaction, else in one of its own.
OcorrenciaRow StartNewChain(QSqlDatabase db, const QString& act, const QString& detail,
                            const QString& previousHead = QString());

// The chain recomputed.
struct Check {
    QList<OcorrenciaRow> rows;
    // The ID of the first row that breaks the chain (0: none), and why, in Portuguese.
    qint64 brokenAt = 0;
    QString problem;
    // The last row's hash as stored.
    QString head;
    bool Intact() const { return brokenAt == 0; }
};
Check Verify(const QList<OcorrenciaRow>& rows);
Check Verify(QSqlDatabase db);

// The record as a text file for an archive: one line per act with every field and its full
// hash (enough to recompute the chain), then the head; UTF-8, lines ending in CR LF.
QByteArray AsText(const QList<OcorrenciaRow>& rows);
// The archived record's file name.
inline const QString ArchivedFile = QStringLiteral("Ocorrencias.txt");

// The index in `rows` of the last close of the election (-1: none).
int LastCloseIndex(const QList<OcorrenciaRow>& rows);

// What a printout anchors: the head of the chain and the number of acts up to it.
struct Anchor {
    QString head;
    qint64 acts = 0;
};
// The zero report is written before the start is recorded: its anchor is what the last start
// followed, or the head as it stands before any start.
Anchor AtStart(const QList<OcorrenciaRow>& rows);
// The tally's: the last close itself, or the head as it stands before any close.
Anchor AtClose(const QList<OcorrenciaRow>& rows);

} // namespace ActRecord
