#pragma once

#include "data/ZeroDateTime.h"

#include <QString>
#include <QtGlobal>

// One row of `votacao`: one public field per column, in the column order of the record layer.
class TModelVotacao {
public:
    qint32 ID = 0;
    QDateTime DATA_HORA = ZeroDateTime();
    QString RA;
    QString VOTO;
    QString SITUACAO;
};
