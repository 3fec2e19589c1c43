#include "election/BoothKeys.h"

#include <QKeyEvent>

namespace BoothKeys {

QChar VoteKey(const QKeyEvent& event) {
    const int key = event.key();
    // Delete, on its own or as the keypad's decimal key with NumLock off.
    if (key == Qt::Key_Delete)
        return QLatin1Char(',');
    if (!event.modifiers().testFlag(Qt::KeypadModifier))
        return QChar();
    switch (key) {
    // The decimal key with NumLock on: "," on a Brazilian layout, "." on a US one.
    case Qt::Key_Comma:
    case Qt::Key_Period:
        return QLatin1Char(',');
    case Qt::Key_Minus:
        return QLatin1Char('-');
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return QChar(13);
    // The digits with NumLock off, each on its own key.
    case Qt::Key_Insert:
        return QLatin1Char('0');
    case Qt::Key_End:
        return QLatin1Char('1');
    case Qt::Key_Down:
        return QLatin1Char('2');
    case Qt::Key_PageDown:
        return QLatin1Char('3');
    case Qt::Key_Left:
        return QLatin1Char('4');
    case Qt::Key_Clear:
        return QLatin1Char('5');
    case Qt::Key_Right:
        return QLatin1Char('6');
    case Qt::Key_Home:
        return QLatin1Char('7');
    case Qt::Key_Up:
        return QLatin1Char('8');
    case Qt::Key_PageUp:
        return QLatin1Char('9');
    default:
        break;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QLatin1Char(char('0' + (key - Qt::Key_0)));
    return QChar();
}

} // namespace BoothKeys
