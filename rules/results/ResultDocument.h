#pragma once

#include "rules/results/ClassTurnout.h"
#include "rules/results/PrintoutFigures.h"

#include <QList>
#include <QString>
#include <QStringList>

// A shift as the printed documents list it, with the people who sign.
struct TShiftSigners {
    QString turno;
    QString presidente;
    QString mesario;
    QString abertura;   // "dd/MM/yyyy HH:mm", empty when not recorded
    QString fechamento; // idem; empty while the shift is open
};

// Everything a printed zero report or tally shows: the school and the election, the shifts and
// their signers, every line of the printout file as it stands, the figures read from those lines,
// the digest of the file's bytes, and for the tally the turnout of each class.
struct TResultDocument {
    enum class Kind { Zeresima, Apuracao };

    Kind kind = Kind::Apuracao;
    QString escola;
    QString titulo;
    QString cidade;
    QString uf;
    QString responsavel;
    QList<TShiftSigners> turnos;
    QStringList linhas;
    TPrintoutFigures figuras;
    QString digest;
    QList<TClassTurnout> turmas; // tally only; the last row is the total
    // The record of acts as the document anchors it: the head at the start (zero report) or at
    // the close (tally) and the number of acts up to it; empty without a record.
    QString registro;
    qint64 atos = 0;

    QString FileName() const { return FileNameOf(kind); }
    static QString FileNameOf(Kind kind); // "qxz" or "qxa"
    QString DocumentName() const;         // "ZERÉSIMA" or "BOLETIM DE APURAÇÃO"
    QString QrPayload() const;

    // Reads the printout file of the working folder and the school, shifts and classes from the
    // database. QuorvixError "Arquivo ainda não foi gerado." without the file; the error of the
    // file or the database otherwise.
    static TResultDocument Read(Kind kind);
};
