#pragma once

#include "widgets/FormExibir.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// Stands in for every modal window of the process while it lives: each window is shown
// (so its show handler runs), handed to the driver the test gave for its class, then hidden,
// and the driver's result is returned as the modal result. A window without a driver is
// closed with QDialog::Rejected. Shown() lists the class names in order.
class ModalRecorder {
public:
    using Driver = std::function<int(QDialog* form)>;

    ModalRecorder();
    ~ModalRecorder();
    ModalRecorder(const ModalRecorder&) = delete;
    ModalRecorder& operator=(const ModalRecorder&) = delete;

    // className as moc knows it, for example "TFormBuscaChapa".
    void OnWindow(const QString& className, Driver driver);
    const QStringList& Shown() const { return shown_; }

private:
    int Run(QDialog* form);

    QHash<QString, Driver> drivers_;
    QStringList shown_;
};
