#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;

// The one-method interface that New(owner, ...) of a modal window returns:
//
//     static std::shared_ptr<IFormExibir> New(QWidget* owner, ...);
//     TFormBuscaChapa::New(this)->Exibir();
//
// A window that hands more back to its opener declares its own interface deriving from this one.
class IFormExibir {
public:
    virtual ~IFormExibir() = default;
    // Shows the window modally and returns its result once it is closed.
    virtual int Exibir() = 0;
};

namespace FormExibir {

// How windows are shown modally: QDialog::exec(), or what a test installed in its place.
using ModalRunner = std::function<int(QDialog* form)>;
int RunModal(QDialog* form);
// Installs a stand-in for every modal showing of the process; an empty runner restores exec().
void SetModalRunner(ModalRunner runner);

// The handle New() returns: the window is deleted when the last handle goes, unless its owner
// deleted it first.
template <class Interface, class Form> std::shared_ptr<Interface> Share(Form* form) {
    QPointer<QWidget> window(form);
    return std::shared_ptr<Interface>(form, [window](Interface*) { delete window.data(); });
}

} // namespace FormExibir
