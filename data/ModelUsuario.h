#pragma once

#include <QString>
#include <QtGlobal>

// One row of `usuarios`: one public field per column, in the column order of the record layer.
class TModelUsuario {
public:
    qint32 ID = 0;
    QString NIVEL;
    QString NOME;
    // The password as typed until the record layer stores its digest.
    QString SENHA;
    QString USUARIO;
};
