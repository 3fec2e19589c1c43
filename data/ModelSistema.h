#pragma once

#include <QString>
#include <QtGlobal>

// One row of `sistema`: one public field per column, in the column order of the record layer.
class TModelSistema {
public:
    qint32 ID = 0;
    QString VERSAO;
    QString COD;
};
