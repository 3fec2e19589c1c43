#pragma once

#include "forms/FormCadastroPadrao.h"
#include "widgets/FormExibir.h"

#include <QtGlobal>
#include <memory>

class QComboBox;
class QLineEdit;
class TModelEleitor;

// One voter: class or role, name, RA and its check digit. A new voter has not voted ("NAO"); an
// edit keeps the voter's mark.
class TFormCadastroEleitores : public TFormCadastroPadrao, public IFormExibir {
    Q_OBJECT

public:
    // id 0 with insert for a new voter; a stored voter's ID without insert to edit it.
    TFormCadastroEleitores(QWidget* owner, qint32 id, bool insert);
    ~TFormCadastroEleitores() override;

    static std::shared_ptr<IFormExibir> New(QWidget* owner, qint32 id, bool insert);
    int Exibir() override { return ShowModal(); }

    void FormCreate();
    void GetRegisterDB();
    void GetRegisterForm();
    void Save() override;

private:
    void BuildControls();

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelEleitor> eleitor_;

    QLineEdit* idEdit_ = nullptr;
    QComboBox* classCombo_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* raEdit_ = nullptr;
    QLineEdit* digitEdit_ = nullptr;
};
