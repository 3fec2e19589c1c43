#pragma once

#include <QString>
#include <QtGlobal>

// One row of `eleitores`: one public field per column, in the column order of the record layer.
class TModelEleitor {
public:
    qint32 ID = 0;
    QString SERIE;
    QString NOME;
    QString RA;
    QString DIGITO;
    QString VOTOU;
};
