#pragma once

#include <QString>
#include <stdexcept>

// An error whose text is meant for the user, as it stands.
class QuorvixError : public std::runtime_error {
public:
    explicit QuorvixError(const QString& text);
    const QString& Text() const { return text_; }

private:
    QString text_;
};

// Abandons an event handler without any message (raised after a required field was found empty).
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "SilentAbort"; }
};

// The text of any error, in the form the user and the log get it.
QString ErrorText(const std::exception& error);
