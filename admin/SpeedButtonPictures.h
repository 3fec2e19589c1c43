#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the start form's speed buttons, drawn by the program itself.
enum class TSpeedPicture {
    CadastroChapas,
    CadastroEleitor,
    CadastroMesarioPresidente,
    Eleitores,
    Comprovante,
    Liberar,
    Tolvek,
    Ferramentas
};

namespace SpeedButtonPictures {

// The picture at size × size device pixels.
QPixmap Pixmap(TSpeedPicture picture, int size);
// The picture for a button, sharp on ordinary and high-density screens.
QIcon Icon(TSpeedPicture picture);

} // namespace SpeedButtonPictures
