#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class IApuracao;
class IQuery;

// The two printouts of the election: the zero report at the start ("qxz") and the tally at the
// close ("qxa"). Both are the tally lines framed by a title, the date, the city and a signature
// block, saved as UTF-8 text lines ending in CR LF in the working folder.
class TElectionPrintout {
public:
    // The school's data the printouts end with.
    struct School {
        QString cidade;
        QString uf;
        QString responsavel;
    };

    static TElectionPrintout ZeroReport();
    static TElectionPrintout Tally();

    QString Title() const { return title_; }
    QString FileName() const { return fileName_; }

    // CIDADE, UF and RESPONSAVEL of the first row of "instituicao" (empty without one).
    static School ReadSchool(IQuery& query);
    // The whole printout; the tally lines come from `engine`.
    QStringList Compose(const School& school, IApuracao& engine, const QDateTime& now) const;
    // The same around given tally lines and an already written date line (a printout rebuilt to
    // be checked keeps the time it was printed at).
    QStringList Compose(const School& school, const QStringList& resultado,
                        const QString& dateLine) const;
    // Replaces the file at once: an interrupted save leaves the previous file whole.
    void Save(const QStringList& lines) const;
    // The file's bytes: each line in UTF-8 followed by CR LF.
    static QByteArray Bytes(const QStringList& lines);

    // "terça-feira, 14 de março de 2023 às 10:05:33", in Portuguese on every machine.
    static QString DateLine(const QDateTime& when);

private:
    TElectionPrintout(const QString& title, const QString& fileName);

    QString title_;
    QString fileName_;
};
