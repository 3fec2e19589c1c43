#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// "Dados para conexão com o banco": writes the database settings file. It cannot be closed
// before "Gravar" was pressed; the edits are enabled per engine once a protocol is chosen.
class TFrmsConfigDB final : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    // Owned by the application (no owner); deleted when the handle goes.
    static std::shared_ptr<IFormExibir> New();

    explicit TFrmsConfigDB(QWidget* owner = nullptr);

    int Exibir() override { return ShowModal(); }

    void FormShow() override;
    void ComboBoxProtocoloChange();
    void Button1Click();
    void ButtonGravarClick();
    // Kind 0: SQLite ("sqlite-3", port 0); kind 1: MariaDB ("MariaDB-5", port 3306). The
    // password is stored protected for the current user.
    void SaveSettings(const QString& host, const QString& database, const QString& user,
                      const QString& password, const QString& library, int kind);

    bool Saved() const { return saved_; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void BuildControls();

    bool saved_ = false;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBoxProtocolo = nullptr;
    QLineEdit* EditHost = nullptr;
    QLineEdit* EditNomeBanco = nullptr;
    QLineEdit* EditUsuario = nullptr;
    QLineEdit* EditSenha = nullptr;
    QLineEdit* EditCaminhoBiblioteca = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* ButtonGravar = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
};
