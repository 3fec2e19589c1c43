#pragma once

#include <QString>
#include <QtGlobal>

// One row of `chapas`: one public field per column, in the column order of the record layer.
class TModelChapa {
public:
    qint32 ID = 0;
    QString DESCRICAO;
    QString NUMERO;
};
