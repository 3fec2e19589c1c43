/*
 * Routes FormExibir's modal runs to Run while the recorder lives. Run records the class name,
 * shows the window, returns its driver's result and hides the window.
 */
#include "tests/support/ModalRecorder.h"

#include <QDialog>
#include <QPointer>

ModalRecorder::ModalRecorder() {
    FormExibir::SetModalRunner([this](QDialog* form) { return Run(form); });
}

ModalRecorder::~ModalRecorder() {
    FormExibir::SetModalRunner({});
}

void ModalRecorder::OnWindow(const QString& className, Driver driver) {
    drivers_.insert(className, std::move(driver));
}

int ModalRecorder::Run(QDialog* form) {
    const QString className = QString::fromLatin1(form->metaObject()->className());
    shown_ << className;
    // QPointer turns null if the driver deletes the window, so the hide is skipped in that case.
    QPointer<QDialog> window(form);
    form->show();
    const Driver driver = drivers_.value(className);
    const int result = driver ? driver(form) : QDialog::Rejected;
    if (window)
        window->hide();
    return result;
}
