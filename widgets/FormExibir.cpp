#include "widgets/FormExibir.h"

#include <QDialog>

namespace {
FormExibir::ModalRunner& Runner() {
    static FormExibir::ModalRunner runner;
    return runner;
}
} // namespace

namespace FormExibir {

int RunModal(QDialog* form) {
    if (Runner()) {
        // Hold a copy: the runner may be replaced while the window is open.
        const ModalRunner runner = Runner();
        return runner(form);
    }
    return form->exec();
}

void SetModalRunner(ModalRunner runner) {
    Runner() = std::move(runner);
}

} // namespace FormExibir
