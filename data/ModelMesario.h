#pragma once

#include "data/ZeroDateTime.h"

#include <QString>
#include <QtGlobal>

// One row of `mesario`: one public field per column, in the column order of the record layer.
class TModelMesario {
public:
    qint32 ID = 0;
    QDateTime ENTRADA = ZeroDateTime();
    QDateTime SAIDA = ZeroDateTime();
    QString SERIE;
    QString NOME;
    QString RA;
    QString DIGITO;
    QString FUNCAO;
};
