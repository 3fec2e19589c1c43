#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One slate as a printout shows it.
struct TSlateResult {
    QString numero;
    QString descricao;
    qint64 votos = 0;
    QString percentual; // as printed, "43,75"
};

// The figures a zero report or tally printout shows, read back from its lines: the printed
// documents draw their chart and QR code from exactly what the file says.
struct TPrintoutFigures {
    qint64 totalEleitores = 0;
    qint64 votaram = 0;
    qint64 abstencao = 0;
    QString percentualAbstencao;
    qint64 validos = 0;
    QString percentualValidos;
    qint64 brancos = 0;
    QString percentualBrancos;
    qint64 nulos = 0;
    QString percentualNulos;
    QList<TSlateResult> chapas;
    QString dataHora; // the printout's date line
    QString cidadeUf;
    QString responsavel;

    // The slates with the most votes, when some slate has any vote; in printout order.
    QList<int> PrimeiroLugar() const;
    // Two or more slates share the highest count (above zero).
    bool EmpateNoPrimeiroLugar() const { return PrimeiroLugar().size() > 1; }

    // Reads the figures of a printout's lines; QuorvixError when the lines are not a printout.
    static TPrintoutFigures Parse(const QStringList& lines);
};

// A printout file's lines (UTF-8, CR LF); QuorvixError when it cannot be read.
QStringList ReadPrintoutLines(const QString& path);
