#pragma once

#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"

#include <memory>

class QCheckBox;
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
    void ChooseLibraryFile();
    void ChooseCaFile();
    void SaveTypedSettings();
    // Kind 0: SQLite ("sqlite-3", port 0); kind 1: MariaDB ("MariaDB-5", port 3306), with the
    // TLS choice and CA file of the dialog. The password is stored protected for the current
    // user.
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
    QLineEdit* EmptyRequiredField() const;

    bool saved_ = false;
    QLabel* hostLabel_ = nullptr;
    QLabel* databaseLabel_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLabel* passwordLabel_ = nullptr;
    QLabel* libraryLabel_ = nullptr;
    QLabel* protocolLabel_ = nullptr;
    QComboBox* protocolCombo_ = nullptr;
    QLineEdit* hostEdit_ = nullptr;
    QLineEdit* databaseEdit_ = nullptr;
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* libraryEdit_ = nullptr;
    QPushButton* chooseLibraryButton_ = nullptr;
    QCheckBox* tlsCheck_ = nullptr;
    QLabel* caLabel_ = nullptr;
    QLineEdit* caEdit_ = nullptr;
    QPushButton* chooseCaButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QFileDialog* libraryDialog_ = nullptr;
};
