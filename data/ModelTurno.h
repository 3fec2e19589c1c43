#pragma once

#include "data/ZeroDateTime.h"

#include <QString>
#include <QtGlobal>

// One row of `turno`: one public field per column, in the column order of the record layer.
class TModelTurno {
public:
    qint32 ID = 0;
    QString PRESIDENTE;
    QString MESARIO;
    QString TURNO;
    QString STATUS;
    QDateTime ABERTURA = ZeroDateTime();
    QDateTime FECHAMENTO = ZeroDateTime();
};
