/*
 * Keeps the user's text as a QString beside its std::string copy. ErrorText returns that text for
 * a QuorvixError and decodes what() as UTF-8 for any other exception.
 */
#include "core/Errors.h"

QuorvixError::QuorvixError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text) {}

QString ErrorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const QuorvixError*>(&error))
        return own->Text();
    return QString::fromUtf8(error.what());
}
