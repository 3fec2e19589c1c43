#pragma once

#include "data/ZeroDateTime.h"

#include <QString>
#include <QtGlobal>

// One row of `instituicao`: one public field per column, in the column order of the record layer.
class TModelInstituicao {
public:
    QString CIDADE;
    // Written as a date ("yyyy-MM-dd").
    QDateTime DATA_CADASTRO = ZeroDateTime();
    QString EMAIL;
    qint32 ID = 0;
    QString NOME;
    QString RESPONSAVEL;
    QString TELEFONE;
    QString TITULO;
    QString UF;
};
